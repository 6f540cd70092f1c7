#include "LinkOpener.hpp"

#include <QDebug>
#include <QDesktopServices>
#include <QProcess>
#include <memory>

#include "core/utils/AppUtils.hpp"

namespace {
constexpr qsizetype MaxOutputKept = 2048;

const QStringList &linkSchemes() {
	static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
	return schemes;
}
} // namespace

LinkOpener::LinkOpener(QObject *parent) : QObject(parent) {
	for (const QString &scheme : linkSchemes())
		QDesktopServices::setUrlHandler(scheme, this, "openUrl");
}

LinkOpener::~LinkOpener() {
	for (const QString &scheme : linkSchemes())
		QDesktopServices::unsetUrlHandler(scheme);
	// An xdg-open still running waits for the program it started (a browser started by its generic method): that
	// program goes on alone.
	for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
		process->disconnect(this);
		process->kill();
		process->waitForFinished();
	}
}

void LinkOpener::openUrl(const QUrl &url) {
	// At once in the opener's thread, queued to it from another.
	QMetaObject::invokeMethod(
	    this, [this, url]() { open(url); }, Qt::AutoConnection);
}

void LinkOpener::open(const QUrl &url) {
	auto process = new QProcess(this);
	process->setProcessChannelMode(QProcess::MergedChannels);
	// A browser that xdg-open runs in the foreground writes into the same pipe for as long as it runs: the pipe is
	// read as it comes, and only its end kept for the log.
	auto output = std::make_shared<QByteArray>();
	connect(process, &QProcess::readyRead, this,
	        [process, output]() { *output = (*output + process->readAll()).right(MaxOutputKept); });
	connect(process, &QProcess::errorOccurred, this, [this, process, url](QProcess::ProcessError error) {
		if (error != QProcess::FailedToStart) return;
		tellUnopened(url, process->errorString());
		process->deleteLater();
	});
	connect(process, &QProcess::finished, this, [this, process, url, output](int code, QProcess::ExitStatus status) {
		if (status != QProcess::NormalExit || code != 0)
			tellUnopened(url, QString::fromLocal8Bit(*output + process->readAll()).trimmed());
		process->deleteLater();
	});
	process->start(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

void LinkOpener::tellUnopened(const QUrl &url, const QString &why) {
	qWarning().noquote() << "[LinkOpener] No program opened" << url.toString(QUrl::RemoveUserInfo) << ":" << why;
	AppUtils::showInformationPopup(tr("info_popup_error_title"),
	                               tr("info_popup_link_not_opened_message").arg(url.toDisplayString().toHtmlEscaped()),
	                               false);
}
