// The application class that keeps one instance of the program per profile (its configuration folder): the first
// process holds the profile's lock and owns the single-instance service on the D-Bus session bus, any later one
// becomes a secondary that forwards its orders to it, over the bus or through the profile's local socket. The
// application object derives from it, so the check is the very first step of start-up.
#pragma once

#include <QByteArray>
#include <QFlags>
#include <QGuiApplication>
#include <QString>

class SingleApplicationPrivate;

class SingleApplication : public QGuiApplication {
	Q_OBJECT
public:
	// Only User has an effect (the session bus rather than the system bus); the others are accepted.
	enum Mode { User = 1, System = 2, SecondaryNotification = 4, ExcludeAppVersion = 8, ExcludeAppPath = 16 };
	Q_DECLARE_FLAGS(Options, Mode)
	// Accepted and ignored: every message waits for the primary's answer.
	enum SendMode { NonBlocking = 0, BlockUntilPrimaryExit = 1 };

	// The first process on the profile is the primary (with a bus, unless the service runs on it already); later
	// ones, told by the lock file, are secondaries; ends the process with code 0 when another instance runs and
	// secondaries are not allowed. `timeout` and `userData` are not used.
	SingleApplication(int &argc,
	                  char *argv[],
	                  bool allowSecondary = false,
	                  Options options = Mode::User,
	                  int timeout = 1000,
	                  const QString &userData = QString());
	~SingleApplication() override;

	bool isPrimary() const;
	bool isSecondary() const;
	unsigned instanceId() const;

	// From a secondary: hands `message` to the primary (`timeout` in ms, -1 for the bus default), over the bus or
	// through the profile's local socket, and waits for its answer. False from the primary, when no primary can be
	// reached or when it did not take the message.
	bool sendMessage(const QByteArray &message, int timeout, SendMode sendMode = NonBlocking);

signals:
	// An order that another instance sent (or that the application raised itself with instance 0).
	void receivedMessage(uint instanceId, QByteArray message);

private:
	SingleApplicationPrivate *d_ptr;
	friend class SingleApplicationPrivate;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SingleApplication::Options)
