#include "SingleApplicationPrivate.hpp"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <tessaron/private-files.hh>

#include "InterruptWatcher.hpp"

namespace {
// The profile's folder, the user's alone: it holds the configuration, the lock and the socket.
QString profileFolder() {
	return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/orvane");
}
} // namespace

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

bool SingleApplicationPrivate::lockProfile() {
	const QString folder = profileFolder();
	if (!tessaron::files::makePrivateFolder(QFile::encodeName(folder).toStdString())) QDir().mkpath(folder);
	lock = std::make_unique<QLockFile>(folder + QStringLiteral("/instance.lock"));
	// Held for the life of the process, however long: only a lock left by a process that ended is taken over, never
	// one older than Qt's default half minute whose owner cannot be checked (a home shared by another machine).
	lock->setStaleLockTime(0);
	return lock->tryLock(0);
}

QString SingleApplicationPrivate::socketPath() const {
	return profileFolder() + QStringLiteral("/instance.socket");
}

void SingleApplicationPrivate::startPrimary() {
	InterruptWatcher::install(q_ptr);
	if (getBus().isConnected() && !getBus().registerObject(QStringLiteral("/"), this, QDBusConnection::ExportAllSlots))
		qWarning() << "Failed to register single application object on DBus.";
	socket = std::make_unique<InstanceSocket>(socketPath());
	connect(socket.get(), &InstanceSocket::received, this, &SingleApplicationPrivate::handleMessageReceived);
	socket->listen();
	instanceNumber = 0;
}

void SingleApplicationPrivate::startSecondary(bool profileLocked) {
	InterruptWatcher::install(q_ptr);
	if (profileLocked) lock.reset();
	const QDBusConnection bus = getBus();
	overBus = bus.isConnected() && bus.interface()->isServiceRegistered(QString::fromLatin1(ServiceName));
	qInfo().noquote() << (overBus ? "Another instance runs: this start's orders go to it over the session bus."
	                              : "Another instance runs on this profile: this start's orders go to it through "
	                                "its local socket.");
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
