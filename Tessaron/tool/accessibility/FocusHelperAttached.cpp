/*
 * Filters the focus events of the parent item and turns their reason into two flags, which QML
 * reads as properties. A parent that is no Quick item is not watched, so its flags stay false.
 */
#include "FocusHelperAttached.hpp"

#include <QFocusEvent>

FocusHelperAttached::FocusHelperAttached(QObject *parent) : QObject(parent) {
	if (auto item = qobject_cast<QQuickItem *>(parent)) {
		m_item = item;
		item->installEventFilter(this);
	}
}

bool FocusHelperAttached::keyboardFocus() const {
	return m_keyboardFocus;
}

bool FocusHelperAttached::otherFocus() const {
	return m_otherFocus;
}

bool FocusHelperAttached::eventFilter(QObject *watched, QEvent *event) {
	if (m_item && watched == m_item && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
		const bool focusIn = event->type() == QEvent::FocusIn;
		const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
		// Focus gained by a mouse click sets neither flag, and losing focus clears both.
		m_keyboardFocus = focusIn && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
		m_otherFocus = focusIn && reason == Qt::OtherFocusReason;
		emit keyboardFocusChanged();
		emit otherFocusChanged();
	}
	return QObject::eventFilter(watched, event);
}
