/*
 * Passes incoming and missed calls to the desktop's notification service over D-Bus and turns its
 * signals back into call actions. Both senders go through notify(), whose nonzero id is the link
 * to everything that follows: call ids are kept with their data in mCurrentNotifications,
 * missed-call ids in mMissedCallNotifIds. ActionInvoked and NotificationClosed look the id up
 * there, and an id found in neither is ignored. An id is therefore forgotten as soon as it is
 * dealt with, so that a late signal about it does nothing.
 */
#include "NotificationBackend.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusReply>
#include <QQuickWindow>
#include <QtDebug>

#include "core/call/CallGui.hpp"
#include "core/utils/AppUtils.hpp"
#include "tool/Utils.hpp"

namespace {
// The bus name and the interface name are the same text but fill different D-Bus arguments, hence
// two constants.
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

// The closing reason of a notification the user dismissed.
constexpr uint Dismissed = 2;
} // namespace

NotificationBackend::NotificationBackend(QObject *parent) : AbstractNotificationBackend(parent) {
	QDBusConnection bus = QDBusConnection::sessionBus();
	mInterface = new QDBusInterface(Service, Path, Interface, bus, this);
	// Without the service no signal is connected, and mInterface stays non-null but invalid: the
	// other methods test isValid(), not the pointer.
	if (!mInterface->isValid()) {
		qWarning() << "Notification service unavailable:" << mInterface->lastError().message();
		return;
	}
	// A service that reads the body as markup gets the caller's name escaped; another shows it as it is.
	const QDBusReply<QStringList> capabilities = mInterface->call(QStringLiteral("GetCapabilities"));
	// A failed GetCapabilities call counts as "no markup", so bodies are then sent unescaped.
	mBodyMarkup = capabilities.isValid() && capabilities.value().contains(QStringLiteral("body-markup"));
	// The slots are matched by their text: their parameters must keep fitting the signal's D-Bus
	// types, here an unsigned id and a string, and a mismatch shows only at run time.
	bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
	bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
	            SLOT(onNotificationClosed(uint, uint)));
}

void NotificationBackend::sendNotification(NotificationType type, const QVariantMap &data) {
	switch (type) {
		case ReceivedMessage:
			// A message is told by the program's own window, which opens its conversation: a desktop notice
			// beside it would tell it twice.
			break;
		case ReceivedCall:
			sendCallNotification(data);
			break;
	}
}

uint NotificationBackend::notify(
    uint replaces, const QString &summary, QString body, const QStringList &actions, const QVariantMap &hints) {
	if (!mInterface->isValid()) return 0;
	// Names and texts from peers are plain text: a service that reads markup gets them escaped.
	if (mBodyMarkup) body = body.toHtmlEscaped();
	const QString icon = AppUtils::getIconAsPng(AppUtils::getAppIcon(QStringLiteral("logo")).toString(), QSize(64, 64));
	// A `replaces` of 0 asks for a new notification, another value takes the place of the one with
	// that id. The last argument, -1, leaves the display time to the service.
	QDBusReply<uint> reply = mInterface->call(QStringLiteral("Notify"), QStringLiteral(APPLICATION_NAME), replaces,
	                                          icon, summary, body, actions, hints, -1);
	if (!reply.isValid()) {
		qWarning() << "Notify() failed:" << reply.error().message();
		return 0;
	}
	return reply.value();
}

void NotificationBackend::sendMissedCallNotification(const QString &displayName) {
	// A click on the notification ("default") or its button shows the calls history, the missed call on top.
	const QStringList actions{QStringLiteral("default"),
	                          QCoreApplication::translate("NotificationBackend", "missed_call_show_history")};
	// Passing 0 gives each missed call a notification of its own, whereas an incoming call reuses
	// the id of the active one.
	const uint id = notify(0, QCoreApplication::translate("NotificationBackend", "missed_call"), displayName, actions,
	                       {{QStringLiteral("category"), QStringLiteral("call.unanswered")}});
	if (id != 0) mMissedCallNotifIds.insert(id);
}

void NotificationBackend::showCallHistory() {
	QQuickWindow *window = AppUtils::getMainWindow();
	if (!window) return;
	AppUtils::smartShowWindow(window);
	// The function is looked up by name in the main window's QML at run time, so renaming it there
	// breaks this without a compile error.
	QMetaObject::invokeMethod(window, "goToCallHistory");
}

CallGui *NotificationBackend::callOf(const CurrentNotification &notification) {
	// Null when the map has no "call" entry or it holds another type; callers must test the
	// result.
	return qobject_cast<CallGui *>(notification.data.value(QStringLiteral("call")).value<QObject *>());
}

uint NotificationBackend::sendCallNotification(const QVariantMap &data) {
	QPointer<CallGui> call = qobject_cast<CallGui *>(data.value(QStringLiteral("call")).value<QObject *>());
	const QString summary = QCoreApplication::translate("NotificationBackend", "incoming_call");

	// The urgency has to travel as a D-Bus byte, hence the explicit uchar: a plain 2 would be sent
	// as a 32-bit integer. "resident" asks the service to keep the notification after an action,
	// so onActionInvoked closes it itself.
	const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(2)},
	                        {QStringLiteral("resident"), true},
	                        {QStringLiteral("x-gnome-priority"), 2},
	                        {QStringLiteral("x-gnome-stack"), QStringLiteral("persistent")},
	                        {QStringLiteral("transient"), false},
	                        {QStringLiteral("category"), QStringLiteral("call.incoming")}};
	// The list alternates keys and labels: the key ("accept", "decline") comes back in
	// onActionInvoked, the translated label is only shown. The keys must stay equal to those
	// compared there.
	const QStringList actions{
	    QStringLiteral("accept"), QCoreApplication::translate("NotificationBackend", "accept_button"),
	    QStringLiteral("decline"), QCoreApplication::translate("NotificationBackend", "decline_button")};
	const uint id =
	    notify(mActiveCallNotifId, summary, data.value(QStringLiteral("displayName")).toString(), actions, hints);
	// On failure the previous active id and its entry are left as they were.
	if (id == 0) return 0;
	mActiveCallNotifId = id;
	mCurrentNotifications.insert(id, {ReceivedCall, data});
	if (call && call->getCore())
		connect(call->getCore(), &CallCore::stateChanged, this, [this, id, call](TessaronEnums::CallState state) {
			if (state != TessaronEnums::CallState::End && state != TessaronEnums::CallState::Error) return;
			qDebug() << "Call ended or error, remove toast";
			// The QPointer reads null if the call object was deleted in the meantime. deleteLater
			// is used because this runs inside a signal of the call's own core.
			if (call) call->deleteLater();
			closeNotification(id);
		});
	qDebug() << "Notification d'appel envoyée, id =" << id;
	return id;
}

void NotificationBackend::closeNotification(uint id) {
	if (!mInterface->isValid()) {
		qWarning() << "invalid interface, return";
		return;
	}
	mInterface->call(QStringLiteral("CloseNotification"), id);
	// Once the entry is gone, the NotificationClosed signal that answers this request finds
	// nothing and is not announced again.
	mCurrentNotifications.remove(id);
	if (mActiveCallNotifId == id) mActiveCallNotifId = 0;
}

void NotificationBackend::onActionInvoked(uint id, const QString &key) {
	// remove() tells whether the id was a missed call's and forgets it in one step. The key is not
	// looked at, as a missed call has a single action.
	if (mMissedCallNotifIds.remove(id)) {
		showCallHistory();
		closeNotification(id);
		return;
	}
	auto it = mCurrentNotifications.constFind(id);
	// The id may belong to a notification already forgotten here or to one of another program.
	if (it == mCurrentNotifications.cend()) return;
	qDebug() << "Action invoquée — id:" << id << "key:" << key;
	if (it->type == ReceivedCall) {
		CallGui *call = callOf(*it);
		if (!call || !call->getCore()) {
			qWarning() << "Could not retrieve call associated to notification, return";
			return;
		}
		if (key == QStringLiteral("accept")) {
			qDebug() << "Accept call";
			AppUtils::openCallsWindow(call);
			emit call->getCore()->lAccept(false);
		} else if (key == QStringLiteral("decline")) {
			qDebug() << "Decline call";
			emit call->getCore()->lDecline();
		}
	}
	qDebug() << "Close notification";
	// Forgotten before the service is asked to close it: closeNotification returns before its own
	// removal when the interface is invalid. With the entry gone, the closing that follows an
	// "accept" cannot reach the decline in onNotificationClosed.
	mCurrentNotifications.remove(id);
	closeNotification(id);
}

void NotificationBackend::onNotificationClosed(uint id, uint reason) {
	mMissedCallNotifIds.remove(id);
	auto it = mCurrentNotifications.find(id);
	if (it == mCurrentNotifications.end()) return;
	qDebug() << "Notification fermée — id:" << id << "raison:" << reason;
	// A copy, since erasing invalidates the iterator and the data is still needed to find the
	// call. The entry goes before the signal is emitted, so receivers see the notification as
	// already forgotten.
	const CurrentNotification notification = *it;
	mCurrentNotifications.erase(it);
	// The next incoming call then opens a new notification instead of replacing one that is gone.
	if (mActiveCallNotifId == id) mActiveCallNotifId = 0;
	emit notificationClosed(id, reason);
	// Only the user declines a call: a notification the service let expire leaves the call ringing.
	if (notification.type != ReceivedCall || reason != Dismissed) return;
	CallGui *call = callOf(notification);
	if (!call || !call->getCore()) {
		qWarning() << "Could not retrieve call associated to notification, return";
		return;
	}
	emit call->getCore()->lDecline();
}
