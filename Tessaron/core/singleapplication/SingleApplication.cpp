#include "SingleApplication.hpp"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDebug>
#include <cstdlib>

#include "SingleApplicationPrivate.hpp"

namespace {
// An order waits for the running instance as long as the session bus's default.
constexpr int DefaultTimeoutMs = 25000;
} // namespace

SingleApplication::SingleApplication(
    int &argc, char *argv[], bool allowSecondary, Options options, int, const QString &) :
    QGuiApplication(argc, argv),
    d_ptr(new SingleApplicationPrivate(this, options)) {
	QDBusConnection bus = d_ptr->getBus();
	// Every start takes the profile's lock, with a bus or without: a start in another session (su, ssh, sudo -u),
	// whose bus does not carry the running instance's service, must not run a second program on the same
	// configuration and databases. A desktop installed without a session bus still gets its window.
	const bool profileLocked = d_ptr->lockProfile();
	const bool alone =
	    profileLocked &&
	    (!bus.isConnected() || bus.registerService(QString::fromLatin1(SingleApplicationPrivate::ServiceName)));
	if (!bus.isConnected())
		qWarning().noquote() << "No D-Bus session bus (" + d_ptr->busProblem() + "): " +
		                            (alone ? "running as the only instance; other starts reach it through its local "
		                                     "socket."
		                                   : "another instance runs, which this start's orders reach through its "
		                                     "local socket.");
	if (alone) {
		d_ptr->startPrimary();
	} else if (allowSecondary) {
		d_ptr->startSecondary(profileLocked);
	} else {
		delete d_ptr;
		std::exit(0);
	}
}

SingleApplication::~SingleApplication() {
	delete d_ptr;
}

bool SingleApplication::isPrimary() const {
	return d_ptr->instanceNumber == 0;
}

bool SingleApplication::isSecondary() const {
	return d_ptr->instanceNumber != 0;
}

unsigned SingleApplication::instanceId() const {
	return d_ptr->instanceNumber;
}

bool SingleApplication::sendMessage(const QByteArray &message, int timeout, SendMode) {
	if (isPrimary()) return false;
	if (!d_ptr->overBus)
		return InstanceSocket::send(d_ptr->socketPath(), instanceId(), message,
		                            timeout < 0 ? DefaultTimeoutMs : timeout);
	QDBusInterface primary(QString::fromLatin1(SingleApplicationPrivate::ServiceName), QStringLiteral("/"), QString(),
	                       d_ptr->getBus());
	if (!primary.isValid()) {
		qWarning().noquote() << "The running instance cannot be reached:" << primary.lastError().message();
		return false;
	}
	primary.setTimeout(timeout);
	const QDBusMessage reply =
	    primary.call(QDBus::Block, QStringLiteral("handleMessageReceived"), instanceId(), message);
	if (reply.type() == QDBusMessage::ErrorMessage) {
		qWarning().noquote() << "The running instance did not take the order:" << reply.errorMessage();
		return false;
	}
	return true;
}
