/*
 * Downloads one address at a time into a file, driven by the signals of the network reply.
 * download() picks the file name, opens the file and starts the request; arriving data is written
 * at once, and the finished handler checks status, file and checksum. Failures while a download is
 * under way go through fail(), which deletes the partial file. A repeating timer drops transfers
 * that stand still. synchronousDownload() wraps all this in a local event loop for callers that
 * must wait.
 */
#include "FileDownloader.hpp"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSslSocket>

#include "tool/Constants.hpp"
#include "tool/Utils.hpp"

FileDownloader::FileDownloader(QObject *parent) : QObject(parent) {
	mTimeout.setInterval(5000);
	connect(&mTimeout, &QTimer::timeout, this, &FileDownloader::handleTimeout);
	// Redirections are failures: the address given is the one fetched.
	mManager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

FileDownloader::~FileDownloader() {
	// abort() makes the reply emit its signals at once. The handlers can still run here because
	// the members are destroyed only after this body.
	if (mNetworkReply) mNetworkReply->abort();
}

void FileDownloader::download() {
	if (mDownloading) {
		qWarning().noquote() << log().arg(QStringLiteral("Unable to download file. Already downloading!"));
		return;
	}
	// The folder is the caller's to give: the tools know no settings.
	if (mDownloadFolder.isEmpty()) {
		qWarning().noquote() << log().arg(QStringLiteral("No folder to download `%1` into.").arg(mUrl.toString()));
		emit downloadFailed();
		return;
	}
	// Set before the checks below because they end in fail(), which sets it back; listeners then
	// see the change both ways.
	setDownloading(true);
	const QString destination = destinationFor(mDownloadFolder);
	// The file is opened with NewOnly, which fails on an existing file, so one to be overwritten
	// must go first.
	if (mOverwriteFile && QFile::exists(destination)) QFile::remove(destination);
	mDestinationFile.setFileName(destination);
	// An address asking for TLS is refused when TLS cannot be had, never fetched in the clear.
	if (mUrl.scheme() == QLatin1String("https") && !QSslSocket::supportsSsl()) {
		qWarning().noquote() << log().arg(QStringLiteral("Https has been requested but SSL is not supported."));
		fail();
		return;
	}
	if (!mDestinationFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::NewOnly)) {
		qWarning().noquote() << log().arg(
		    QStringLiteral("Could not write into `%1` (%2).").arg(destination, mDestinationFile.errorString()));
		fail();
		return;
	}
	mNetworkReply = mManager.get(QNetworkRequest(mUrl));
	connect(mNetworkReply, &QNetworkReply::readyRead, this, &FileDownloader::handleReadyData);
	connect(mNetworkReply, &QNetworkReply::finished, this, &FileDownloader::handleDownloadFinished);
	connect(mNetworkReply, &QNetworkReply::errorOccurred, this, &FileDownloader::handleError);
	connect(mNetworkReply, &QNetworkReply::sslErrors, this, &FileDownloader::handleSslErrors);
	// The byte count kept here is also what handleTimeout() watches for progress. Qt gives a total
	// of -1 when the size is unknown.
	connect(mNetworkReply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
		if (received != mReadBytes) emit readBytesChanged(mReadBytes = received);
		if (total != mTotalBytes) emit totalBytesChanged(mTotalBytes = total);
	});
	mTimeoutReadBytes = 0;
	mTimeout.start();
}

QString FileDownloader::destinationFor(const QString &folder) const {
	const QString prefix = QDir::cleanPath(folder) + QLatin1Char('/');
	// The path is decoded before its last part is taken, so the encoded slash in a%2Fb.txt counts
	// as a separator and the name is b.txt.
	QString name = QFileInfo(mUrl.path(QUrl::FullyDecoded)).fileName();
	if (name.isEmpty()) name = QString::fromLatin1(Constants::DownloadDefaultFileName);
	QString candidate = prefix + name;
	if (mOverwriteFile || !QFile::exists(candidate)) return candidate;
	// The number goes before the last dot: if photo.jpg and photo(1).jpg exist, the result is
	// photo(2).jpg, and a taken archive.tar.gz becomes archive.tar(1).gz. A name such as .txt has
	// nothing before the dot and gets the default name as its base.
	const int dot = name.lastIndexOf(QLatin1Char('.'));
	QString base = dot < 0 ? name : name.left(dot);
	if (base.isEmpty()) base = QString::fromLatin1(Constants::DownloadDefaultFileName);
	const QString suffix = dot < 0 ? QString() : name.mid(dot);
	for (int n = 1; QFile::exists(candidate); ++n)
		candidate = prefix + base + QStringLiteral("(%1)").arg(n) + suffix;
	return candidate;
}

void FileDownloader::handleReadyData() {
	if (mNetworkReply && !writeReceived()) outputError();
}

bool FileDownloader::writeReceived() {
	const QByteArray data = mNetworkReply->readAll();
	// write() returns -1 or a smaller number on failure. An empty read writes 0 bytes and counts
	// as success.
	return mDestinationFile.write(data) == data.size();
}

void FileDownloader::outputError() {
	qWarning().noquote() << log().arg(QStringLiteral("Could not write into `%1` (%2).")
	                                      .arg(mDestinationFile.fileName(), mDestinationFile.errorString()));
	// Aborting a running reply raises OperationCanceledError, and handleError() then cleans up
	// through fail(). On a reply that has already finished it does nothing, so
	// handleDownloadFinished() calls fail() itself.
	if (mNetworkReply) mNetworkReply->abort();
}

void FileDownloader::handleError(QNetworkReply::NetworkError code) {
	// A cancelled transfer is not logged again: the stall check and outputError() write their own
	// message before they abort.
	if (code != QNetworkReply::OperationCanceledError)
		qWarning().noquote() << log().arg(
		    QStringLiteral("Download of %1 failed: %2").arg(mUrl.toString(), mNetworkReply->errorString()));
	fail();
}

void FileDownloader::fail() {
	mDestinationFile.close();
	mDestinationFile.remove();
	// The state is reset before the signal, so a listener may call download() again from its
	// handler.
	cleanDownloadEnd();
	emit downloadFailed();
}

// Only logs. As ignoreSslErrors() is not called, Qt fails the reply and handleError() ends the
// download.
void FileDownloader::handleSslErrors(const QList<QSslError> &errors) {
	for (const auto &error : errors)
		qWarning().noquote() << log().arg(QStringLiteral("SSL error: %1").arg(error.errorString()));
}

void FileDownloader::handleTimeout() {
	// Each tick compares the count with that of the tick before. If it moves from 0 to 4096 by the
	// first tick and is still 4096 at the second, the transfer is aborted, so a stall lasts
	// between one and two intervals.
	if (mReadBytes != mTimeoutReadBytes) {
		mTimeoutReadBytes = mReadBytes;
		return;
	}
	qWarning().noquote() << log().arg(QStringLiteral("Download of %1 failed: timeout.").arg(mUrl.toString()));
	if (mNetworkReply) mNetworkReply->abort();
}

void FileDownloader::handleDownloadFinished() {
	// A failed reply emits finished as well. handleError() has dealt with it, and returning here
	// keeps the failure from being reported twice.
	if (!mNetworkReply || mNetworkReply->error() != QNetworkReply::NoError) return;
	const int status = mNetworkReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
	// With the manual policy a redirection is no network error and arrives here like a success, so
	// the status has to be looked at.
	if (QList<int>{301, 302, 303, 305, 307, 308}.contains(status)) {
		qWarning().noquote() << log().arg(QStringLiteral("Request was redirected."));
		fail();
		return;
	}
	// The last bytes, then the file's own buffer: a file left short is a failure, never a download.
	if (!writeReceived() || !mDestinationFile.flush()) {
		outputError();
		fail();
		return;
	}
	qInfo().noquote() << log().arg(
	    QStringLiteral("Download of %1 finished to %2").arg(mUrl.toString(), mDestinationFile.fileName()));
	mDestinationFile.close();
	cleanDownloadEnd();
	// The file is closed first so that the checksum covers all its bytes. The comparison is of
	// exact text, letter case included, and an empty expected checksum accepts any file.
	const QString digest = Utils::getFileChecksum(mDestinationFile.fileName());
	if (!mCheckSum.isEmpty() && mCheckSum != digest) {
		qCritical().noquote() << log().arg(QStringLiteral("File cannot be downloaded : Bad checksum ")) << digest;
		mDestinationFile.remove();
		emit downloadFailed();
		return;
	}
	emit downloadFinished(mDestinationFile.fileName());
}

void FileDownloader::cleanDownloadEnd() {
	mTimeout.stop();
	// This can run inside a signal of the reply itself, so the reply is deleted later from the
	// event loop and not on the spot.
	if (mNetworkReply) mNetworkReply->deleteLater();
	setDownloading(false);
}

bool FileDownloader::remove() {
	// The file is open while a transfer writes to it, so a running download cannot be removed this
	// way.
	return mDestinationFile.exists() && !mDestinationFile.isOpen() && mDestinationFile.remove();
}

QUrl FileDownloader::getUrl() const {
	return mUrl;
}

void FileDownloader::setUrl(const QUrl &url) {
	if (mDownloading) {
		qWarning().noquote() << log().arg(QStringLiteral("Unable to set url, a file is downloading."));
		return;
	}
	if (url == mUrl) return;
	mUrl = url;
	emit urlChanged(mUrl);
}

QString FileDownloader::getDownloadFolder() const {
	return mDownloadFolder;
}

void FileDownloader::setDownloadFolder(const QString &folder) {
	if (mDownloading) {
		qWarning().noquote() << log().arg(QStringLiteral("Unable to set download folder, a file is downloading."));
		return;
	}
	if (folder == mDownloadFolder) return;
	mDownloadFolder = folder;
	emit downloadFolderChanged(folder);
}

qint64 FileDownloader::getReadBytes() const {
	return mReadBytes;
}

qint64 FileDownloader::getTotalBytes() const {
	return mTotalBytes;
}

bool FileDownloader::getDownloading() const {
	return mDownloading;
}

void FileDownloader::setDownloading(bool downloading) {
	if (downloading == mDownloading) return;
	mDownloading = downloading;
	emit downloadingChanged(downloading);
}

QString FileDownloader::getChecksum() const {
	return mCheckSum;
}

void FileDownloader::setChecksum(const QString &checksum) {
	if (checksum == mCheckSum) return;
	mCheckSum = checksum;
	emit checksumChanged();
}

void FileDownloader::setOverwriteFile(bool overwrite) {
	// Takes effect when download() next picks its file name.
	mOverwriteFile = overwrite;
}

QString FileDownloader::getDestinationFileName() const {
	return mDestinationFile.fileName();
}

void FileDownloader::setTimeoutInterval(int ms) {
	mTimeout.setInterval(ms);
}

// Returns the path of the file, or an empty string on failure. Other events of the thread are
// still handled while it waits.
QString FileDownloader::synchronousDownload(const QUrl &url, const QString &destinationFolder, bool overwriteFile) {
	if (url.isRelative()) {
		qWarning().noquote() << QStringLiteral("FileDownloader: The specified URL is not valid");
		return QString();
	}
	FileDownloader downloader;
	downloader.setUrl(url);
	downloader.setOverwriteFile(overwriteFile);
	downloader.setDownloadFolder(destinationFolder);
	QEventLoop loop;
	bool done = false, finished = false;
	// download() can fail before the loop runs, and a quit() sent then has no effect. The done
	// flag keeps exec() from waiting for a signal that has already come.
	connect(&downloader, &FileDownloader::downloadFinished, &loop, [&]() {
		done = finished = true;
		loop.quit();
	});
	connect(&downloader, &FileDownloader::downloadFailed, &loop, [&]() {
		done = true;
		loop.quit();
	});
	// Limits the whole download to 5 seconds, even while data is still arriving, unlike the stall
	// timer.
	QTimer::singleShot(5000, &loop, &QEventLoop::quit);
	downloader.download();
	if (!done) loop.exec();
	// Out of time: destroying the downloader aborts the transfer.
	if (!done) return QString();
	if (!finished || !QFile::exists(downloader.getDestinationFileName())) {
		qWarning().noquote() << QStringLiteral("FileDownloader: Cannot download the specified file");
		return QString();
	}
	return downloader.getDestinationFileName();
}
