// The application's own pop-up notification windows: small frameless windows that stay on top in the
// bottom-right corner of every screen, one kind per event (a received message, a received call). GUI thread,
// child of the QML engine. The engine-thread decisions (notifyReceivedCall, notifyReceivedMessages) choose
// whether an event deserves a window and hand over to createNotification in the GUI thread.
#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QVariantMap>
#include <list>
#include <memory>

#include "AbstractNotificationBackend.hpp"
#include "tool/AbstractObject.hpp"

namespace tessaron {
class Call;
class CallLog;
class ChatRoom;
class ChatMessage;
} // namespace tessaron

class Notifier : public QObject, public AbstractObject {
	Q_OBJECT
public:
	using NotificationType = AbstractNotificationBackend::NotificationType;

	struct Notification {
		// The window's QML file in the notification folder.
		QString filename;
		// Seconds the window stays open when nobody closes it.
		int timeout = 0;
		int type = 0;
	};
	// The kinds; a kind missing from it reads as an empty record.
	static const QHash<int, Notification> Notifications;

	// Compiles each kind's window on the application's QML engine: a kind that does not compile stops the
	// program at once.
	explicit Notifier(QObject *parent = nullptr);
	~Notifier() override;

	// One window of the kind on every screen, showing `data` as its "notificationData". False when five or more
	// windows are alive already (the notification is dropped); true otherwise, also without any screen.
	bool createNotification(NotificationType type, const QVariantMap &data);
	// The windows of the kind alive whose "notificationData" holds the same `key` as `data` take the entries of
	// `data` and stay their whole time again: a burst of messages from one conversation keeps one window per screen
	// (each has a scene and a renderer of its own) showing the latest. False when there is no such window.
	bool refreshNotification(NotificationType type, const QString &key, const QVariantMap &data);
	// Shows a prepared window and removes it after `timeout` milliseconds.
	void showNotification(QQuickWindow *window, int timeout);

	// The windows alive, all screens together.
	int getInstancesNumber() const;
	// Deletes the windows at once: before the QML engine goes, whose bindings they use.
	void deleteNotifications();

	// Engine thread. A call that starts ringing: its window, unless the receiving account takes no notification
	// (the call then goes to the account's voicemail when it forwards there under do-not-disturb) or
	// do-not-disturb is on.
	static void notifyReceivedCall(const std::shared_ptr<tessaron::Call> &call);
	// Engine thread. A call that rang unanswered: a desktop notification, unless the receiving account takes no
	// notification, do-not-disturb is on, or the main window is active (its badge shows it).
	static void notifyMissedCall(const std::shared_ptr<tessaron::CallLog> &callLog);
	// Engine thread. The incoming messages of one conversation: the chat sound and a message window, unless the
	// conversation is muted, the messages are the user's own or read, the account takes no notification, the
	// conversation is on screen in the active main window, or do-not-disturb is on. While the main window is not
	// active, the desktop's notification service tells it too.
	static void notifyReceivedMessages(const std::shared_ptr<tessaron::ChatRoom> &room,
	                                   const std::list<std::shared_ptr<tessaron::ChatMessage>> &messages);

	DECLARE_ABSTRACT_OBJECT(Notifier)

public slots:
	// Removes the window held by the variant; a window is counted down and deleted once only, whichever of its
	// time-out, its closing and its own request comes first.
	void deleteNotification(QVariant notification);
	void deleteNotificationOnTimeout(QVariant notification);

private slots:
	void onWindowClosing();

private:
	QQuickWindow *createWindow(NotificationType type, const QVariantMap &data, QScreen *screen);
	void prepareWindow(QQuickWindow *window, QScreen *screen, int timeout);

	QHash<QString, int> mScreenHeightOffset;
	int mInstancesNumber = 0;
	QRecursiveMutex mMutex;
	QList<QQmlComponent *> mComponents;
	QList<QPointer<QQuickWindow>> mWindows;
};
