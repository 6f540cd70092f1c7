// Notifications through the desktop's notification service (freedesktop.org Desktop Notifications, on the session bus):
// an incoming call with "Accept" and "Decline" actions, which replaces the previous call notification and is closed
// when the call ends; the service's actions and closings come back as call actions. A missed call is told with one
// action, which shows the calls history; a received message is left to the program's own window. GUI thread; the
// service's calls block it.
#pragma once

#include <QDBusInterface>
#include <QMap>
#include <QPointer>
#include <QSet>

#include "AbstractNotificationBackend.hpp"

class CallGui;

class NotificationBackend : public AbstractNotificationBackend {
	Q_OBJECT
public:
	struct CurrentNotification {
		NotificationType type;
		QVariantMap data;
	};

	explicit NotificationBackend(QObject *parent = nullptr);

	void sendNotification(NotificationType type, const QVariantMap &data) override;
	// The service's identifier of the call notification ("displayName", "call" of the map); 0 when nothing was
	// sent. The caller's name is the body, as plain text.
	uint sendCallNotification(const QVariantMap &data);
	// "Missed call", with the caller's name as plain text; clicked, it shows the calls history.
	void sendMissedCallNotification(const QString &displayName);
	// Asks the service to close the notification, and forgets it.
	void closeNotification(uint id);

signals:
	// The service closed a notification this back end sent (reason: 1 expired, 2 dismissed, 3 closed on
	// request, 4 other).
	void notificationClosed(uint id, uint reason);

private slots:
	void onActionInvoked(uint id, const QString &key);
	void onNotificationClosed(uint id, uint reason);

private:
	// The service's identifier of the notification sent; 0 when none was.
	uint
	notify(uint replaces, const QString &summary, QString body, const QStringList &actions, const QVariantMap &hints);
	static CallGui *callOf(const CurrentNotification &notification);
	// The main window, raised on its calls history.
	static void showCallHistory();

	QDBusInterface *mInterface = nullptr;
	// The service reads notification bodies as markup ("body-markup" among its capabilities).
	bool mBodyMarkup = false;
	uint mActiveCallNotifId = 0;
	QMap<uint, CurrentNotification> mCurrentNotifications;
	// The missed-call notifications still shown.
	QSet<uint> mMissedCallNotifIds;
};
