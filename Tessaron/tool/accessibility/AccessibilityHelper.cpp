#include "AccessibilityHelper.hpp"

#include <QAccessible>
#include <QCoreApplication>
#include <QThread>

QPointer<QObject> AccessibilityHelper::sMainWindow;

void AccessibilityHelper::setMainWindow(QObject *window) {
	sMainWindow = window;
}

void AccessibilityHelper::announceMessage(const QString &message, QObject *context, bool assertive) {
	if (!QCoreApplication::instance()) return;
	if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
		announceInGuiThread(message, context, assertive);
		return;
	}
	// The accessibility layer and the windows belong to the GUI thread: engine-thread callers are handed over.
	QPointer<QObject> guardedContext = context;
	const bool hadContext = context != nullptr;
	QMetaObject::invokeMethod(
	    QCoreApplication::instance(),
	    [message, guardedContext, hadContext, assertive]() {
		    if (hadContext && !guardedContext) return;
		    announceInGuiThread(message, guardedContext, assertive);
	    },
	    Qt::QueuedConnection);
}

void AccessibilityHelper::announceInGuiThread(const QString &message, QObject *context, bool assertive) {
	QObject *target = context ? context : sMainWindow.data();
	if (!target) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
	QAccessibleAnnouncementEvent event(target, message);
	event.setPoliteness(assertive ? QAccessible::AnnouncementPoliteness::Assertive
	                              : QAccessible::AnnouncementPoliteness::Polite);
	QAccessible::updateAccessibility(&event);
#else
	// Qt before 6.8 has no announcement event: the message travels as a value change of the target, the only
	// event that carries a text, and the politeness cannot be told.
	Q_UNUSED(assertive)
	QAccessibleValueChangeEvent event(target, message);
	QAccessible::updateAccessibility(&event);
#endif
}
