// The single-instance service that the primary instance exports on the bus (object "/", interface
// "org.tessaron.DBus.SingleApplication"): handleMessageReceived hands an order to the application, kill ends
// it. Also decides the role of the process at start, and holds the profile's lock and local socket.
#pragma once

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QLockFile>
#include <memory>

#include "InstanceSocket.hpp"
#include "SingleApplication.hpp"

class SingleApplicationPrivate : public QDBusAbstractAdaptor {
	Q_OBJECT
	Q_CLASSINFO("D-Bus Interface", "org.tessaron.DBus.SingleApplication")
public:
	static constexpr char ServiceName[] = "org.orvane.SingleApplication";

	SingleApplicationPrivate(SingleApplication *application, SingleApplication::Options options);

	QDBusConnection getBus() const;
	// Why the bus is not reached, in words the user can act on.
	QString busProblem() const;
	// Takes the lock file of the profile's instance (in the configuration folder) for the life of the process; false
	// when another process holds it.
	bool lockProfile();
	// Listens on the profile's local socket too.
	void startPrimary();
	// Hands the orders over the bus when the single-instance service runs on it, else through the profile's local
	// socket. `profileLocked`: this start took the profile's lock (the service on the bus runs another profile),
	// which it leaves.
	void startSecondary(bool profileLocked);
	// The local socket of the profile's instance, beside its lock.
	QString socketPath() const;
	// Ends the event loop with `code`.
	static void terminate(int code);

	SingleApplication *q_ptr;
	SingleApplication::Options options;
	unsigned instanceNumber = 0;
	// A secondary's way to the primary.
	bool overBus = false;
	std::unique_ptr<QLockFile> lock;
	std::unique_ptr<InstanceSocket> socket;

public slots:
	void handleMessageReceived(uint instanceId, QByteArray message);
	void kill();
};
