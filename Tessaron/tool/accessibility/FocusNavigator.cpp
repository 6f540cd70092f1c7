/*
 * Combines two sources: an application-wide event filter records the reason of focus-in events,
 * and the focusObjectChanged slot records the item and passes both on.
 */
#include "FocusNavigator.hpp"

#include <QFocusEvent>
#include <QGuiApplication>

FocusNavigator::FocusNavigator(QObject *parent) : QObject(parent) {
	connect(qGuiApp, &QGuiApplication::focusObjectChanged, this, &FocusNavigator::onFocusObjectChanged);
	qGuiApp->installEventFilter(this);
}

bool FocusNavigator::doesLastFocusWasKeyboard() const {
	return mLastFocusWasKeyboard;
}

// Null once the item is destroyed, because the pointer is a QPointer.
QQuickItem *FocusNavigator::getLastFocusItem() const {
	return mLastFocusItem;
}

bool FocusNavigator::eventFilter(QObject *watched, QEvent *event) {
	if (event->type() == QEvent::FocusIn) {
		const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
		mLastFocusWasKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
	}
	// The filter only observes; the event goes on to its receiver.
	return QObject::eventFilter(watched, event);
}

void FocusNavigator::onFocusObjectChanged(QObject *object) {
	auto item = qobject_cast<QQuickItem *>(object);
	// Focus on something other than a Quick item clears the stored item.
	mLastFocusItem = item;
	if (!item) return;
	emit focusChanged(item, mLastFocusWasKeyboard);
	emit lastFocusItemChanged();
}
