#include "SingleApplicationPrivate.hpp"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDebug>
#include <QDir>
#include <QStandardPaths>

#include "InterruptWatcher.hpp"

SingleApplicationPrivate::SingleApplicationPrivate(SingleApplication *application, SingleApplication::Options options) :
    QDBusAbstractAdaptor(application), q_ptr(application), options(options) {}

QDBusConnection SingleApplicationPrivate::getBus() const {
	return options.testFlag(SingleApplication::User) ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
}

QString SingleApplicationPrivate::busProblem() const {
	// Without the session bus's address, Qt tries dbus-launch in its place and tells of dbus-launch's failure, not of
	// the address missing.
	if (options.testFlag(SingleApplication::User) && qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
		return QStringLiteral("the bus address is missing: DBUS_SESSION_BUS_ADDRESS unset");
	return getBus().lastError().message();
}

bool SingleApplicationPrivate::lockAlone() {
	const QString folder =
	    QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/orvane");
	QDir().mkpath(folder);
	lock = std::make_unique<QLockFile>(folder + QStringLiteral("/instance.lock"));
	// A lock left by a process that ended is taken over.
	return lock->tryLock(0);
}

void SingleApplicationPrivate::startPrimary() {
	InterruptWatcher::install(q_ptr);
	if (getBus().isConnected() && !getBus().registerObject(QStringLiteral("/"), this, QDBusConnection::ExportAllSlots))
		qWarning() << "Failed to register single application object on DBus.";
	instanceNumber = 0;
}

void SingleApplicationPrivate::startSecondary() {
	InterruptWatcher::install(q_ptr);
	instanceNumber = 1;
}

void SingleApplicationPrivate::terminate(int code) {
	QCoreApplication::exit(code);
}

void SingleApplicationPrivate::handleMessageReceived(uint instanceId, QByteArray message) {
	emit q_ptr->receivedMessage(instanceId, message);
}

void SingleApplicationPrivate::kill() {
	terminate(0);
}
