#include "Utils.hpp"

#include <QCoreApplication>
#include <QProcess>
#include <QSysInfo>

// ---- windows, popups and desktop actions

QString Utils::getApplicationProduct() {
	return QStringLiteral("Orvane-Desktop").remove(QLatin1Char(' ')) + QLatin1Char('/') +
	       QCoreApplication::applicationVersion();
}

QString Utils::getOsProduct() {
	return QSysInfo::productType().replace(QLatin1Char(' '), QLatin1Char('-')) + QLatin1Char('/') +
	       QSysInfo::productVersion().remove(QLatin1Char(' '));
}

void Utils::runCommandLine(const QString &command, const QStringList &arguments) {
	// "sh" names the shell in $0; the values that follow are $1, $2 ... of the command.
	QProcess::startDetached(QStringLiteral("/bin/sh"),
	                        QStringList{QStringLiteral("-c"), command, QStringLiteral("sh")} + arguments);
}
