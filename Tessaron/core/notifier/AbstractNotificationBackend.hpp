// The base of the back ends that hand a notification (its kind and its data map) to a notification service of
// the desktop.
#pragma once

#include <QObject>
#include <QVariantMap>

#include "tool/AbstractObject.hpp"

class AbstractNotificationBackend : public QObject, public AbstractObject {
	Q_OBJECT
public:
	// The kinds of notification, shared with the in-app notification windows.
	enum NotificationType { ReceivedMessage = 0, ReceivedCall = 1 };
	Q_ENUM(NotificationType)

	using QObject::QObject;

	virtual void sendNotification(NotificationType type, const QVariantMap &data) = 0;

	DECLARE_ABSTRACT_OBJECT(AbstractNotificationBackend)
};
