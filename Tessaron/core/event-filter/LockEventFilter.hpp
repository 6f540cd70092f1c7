// A native event filter that is to tell when the desktop session is locked and unlocked. It lets every event
// through and has no detection of its own yet: nothing creates or installs it, and its signal is not emitted.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class LockEventFilter : public QObject, public QAbstractNativeEventFilter {
	Q_OBJECT
public:
	explicit LockEventFilter(QObject *parent = nullptr);

	// Never consumes the event.
	bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
	void sessionLockedChanged(bool locked);
};
