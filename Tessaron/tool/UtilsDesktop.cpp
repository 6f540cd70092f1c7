// Utils: the clipboard, the cursor, the desktop's mail composer and file manager, and the product names of the
// user agent.
#include "Utils.hpp"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator64>
#include <QSysInfo>

// ---- desktop actions

bool Utils::copyToClipboard(const QString &text) {
	QClipboard *clipboard = QGuiApplication::clipboard();
	clipboard->clear();
	clipboard->setText(text);
	const QString read = clipboard->text();
	if (read.isEmpty()) qDebug() << "[Utils] Clipboard is empty!";
	return !read.isEmpty();
}

QString Utils::getClipboardText() {
	return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

void Utils::shareByEmail(const QString &subject, const QString &body, const QString &, const QString &receiver) {
	// Each value is percent-encoded: a "&" or a "#" in a contact's card must not cut the mail or add fields.
	QDesktopServices::openUrl(QUrl::fromEncoded("mailto:?to=" + QUrl::toPercentEncoding(receiver) +
	                                            "&subject=" + QUrl::toPercentEncoding(subject) +
	                                            "&body=" + QUrl::toPercentEncoding(body)));
}

// Every call pushes one override, which one restoreGlobalCursor() takes back: callers pair them.
void Utils::setGlobalCursor(Qt::CursorShape cursor) {
	QGuiApplication::setOverrideCursor(QCursor(cursor));
}

void Utils::restoreGlobalCursor() {
	QGuiApplication::restoreOverrideCursor();
}

void Utils::openNativeDialog(const QString &currentFolder) {
	QProcess::startDetached(QStringLiteral("xdg-open"), {currentFolder.isEmpty() ? QDir::homePath() : currentFolder});
}

bool Utils::isValidURL(const QString &url) {
	return QUrl(url, QUrl::TolerantMode).isValid();
}

int Utils::getRandomIndex(int size) {
	if (size <= 0) return 0;
	return QRandomGenerator64::global()->bounded(size);
}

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
