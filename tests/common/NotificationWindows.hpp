// The notification windows the program shows (incoming calls, received messages), as a test finds them.
#pragma once

#include <QGuiApplication>
#include <QJSValue>
#include <QQuickWindow>
#include <algorithm>

#include "core/call/CallGui.hpp"

namespace notifications {
inline QVariantMap notificationData(QObject *window) {
	QVariant data = window->property("notificationData");
	if (data.userType() == qMetaTypeId<QJSValue>()) data = data.value<QJSValue>().toVariant();
	return data.toMap();
}

// The notification windows open now, of one kind (by a key of their data), the lowest first.
inline QList<QQuickWindow *> notificationWindows(const QString &key = QString()) {
	QList<QQuickWindow *> windows;
	for (QWindow *window : QGuiApplication::topLevelWindows()) {
		auto quick = qobject_cast<QQuickWindow *>(window);
		if (!quick || !quick->isVisible() || !quick->property("notificationData").isValid()) continue;
		if (!key.isEmpty() && !notificationData(quick).contains(key)) continue;
		windows << quick;
	}
	std::sort(windows.begin(), windows.end(), [](QQuickWindow *a, QQuickWindow *b) { return a->y() > b->y(); });
	return windows;
}

inline CallGui *callOf(QObject *window) {
	return qobject_cast<CallGui *>(notificationData(window).value("call").value<QObject *>());
}
} // namespace notifications
