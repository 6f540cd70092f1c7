#include "SingleApplication.hpp"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDebug>
#include <cstdlib>

#include "SingleApplicationPrivate.hpp"

SingleApplication::SingleApplication(
    int &argc, char *argv[], bool allowSecondary, Options options, int, const QString &) :
    QGuiApplication(argc, argv),
    d_ptr(new SingleApplicationPrivate(this, options)) {
	QDBusConnection bus = d_ptr->getBus();
	// A desktop installed without a session bus still gets its window: the first start is the one instance (a
	// lock file tells the later ones), and the orders of later starts (an address to call, "show") cannot reach it.
	const bool alone = bus.isConnected()
	                       ? bus.registerService(QString::fromLatin1(SingleApplicationPrivate::ServiceName))
	                       : d_ptr->lockAlone();
	if (!bus.isConnected())
		qWarning().noquote() << "No D-Bus session bus (" + d_ptr->busProblem() + "): " +
		                            (alone ? "running as the only instance; orders from other starts cannot reach it."
		                                   : "another instance runs, which this start's orders cannot reach.");
	if (alone) {
		d_ptr->startPrimary();
	} else if (allowSecondary) {
		d_ptr->startSecondary();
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
