/*
 * Makes blocking calls to the session bus and keeps its status in step with the answers. Inhibit
 * returns a token, which is stored in mToken and handed back with UnInhibit. The status changes,
 * and the signal goes out, only after a call that succeeded, so at most one inhibition is held at
 * a time.
 */
#include "ScreenSaverDBus.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusReply>
#include <QDebug>

namespace {
const char *const ServiceName = "org.freedesktop.ScreenSaver";
const char *const ServicePath = "/ScreenSaver";

QString describe(const QDBusError &error) {
	return QStringLiteral("`%1: %2`.").arg(error.name(), error.message());
}
} // namespace

ScreenSaverDBus::ScreenSaverDBus(QObject *parent) :
    QObject(parent), mBus(QString::fromLatin1(ServiceName),
                          QString::fromLatin1(ServicePath),
                          QString::fromLatin1(ServiceName),
                          QDBusConnection::sessionBus()) {}

ScreenSaverDBus::~ScreenSaverDBus() {
	// Does nothing unless an inhibition is still held.
	setScreenSaverStatus(true);
}

bool ScreenSaverDBus::getScreenSaverStatus() const {
	return mScreenSaverStatus;
}

void ScreenSaverDBus::setScreenSaverStatus(bool status) {
	// A second Inhibit would overwrite the token of the first, which could then no longer be
	// lifted.
	if (status == mScreenSaverStatus) return;
	if (!status) {
		const QDBusReply<uint> reply = mBus.call(QStringLiteral("Inhibit"), QCoreApplication::applicationName(),
		                                         QStringLiteral("Inhibit asked for video stream"));
		if (!reply.isValid()) {
			// A desktop without a screen-saver service is no fault.
			if (reply.error().type() != QDBusError::ServiceUnknown)
				qWarning().noquote() << QStringLiteral("Inhibit screen saver failed: ") + describe(reply.error());
			return;
		}
		qInfo() << "Inhibit screen saver.";
		mToken = reply.value();
	} else {
		const QDBusMessage reply = mBus.call(QStringLiteral("UnInhibit"), mToken);
		if (reply.type() == QDBusMessage::ErrorMessage) {
			qWarning().noquote() << QStringLiteral("Uninhibit screen saver failed: ") + describe(QDBusError(reply));
			// The status stays false and the token is kept, so a later call with true tries again.
			return;
		}
		qInfo() << "Uninhibit screen saver.";
	}
	mScreenSaverStatus = status;
	emit screenSaverStatusChanged(status);
}
