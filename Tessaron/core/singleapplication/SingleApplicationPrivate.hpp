// The single-instance service that the primary instance exports on the bus (object "/", interface
// "org.tessaron.DBus.SingleApplication"): handleMessageReceived hands an order to the application, kill ends
// it. Also decides the role of the process at start.
#pragma once

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QLockFile>
#include <memory>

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
	// Without a bus: takes the lock file of the user's instance (in the configuration folder) for the life of the
	// process; false when another process holds it.
	bool lockAlone();
	void startPrimary();
	void startSecondary();
	// Ends the event loop with `code`.
	static void terminate(int code);

	SingleApplication *q_ptr;
	SingleApplication::Options options;
	unsigned instanceNumber = 0;
	std::unique_ptr<QLockFile> lock;

public slots:
	void handleMessageReceived(uint instanceId, QByteArray message);
	void kill();
};
