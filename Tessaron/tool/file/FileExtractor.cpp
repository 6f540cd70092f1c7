/*
 * Unpacks an archive in two steps: extract() checks the input, settles the result's path and
 * clears an old result, then handleExtraction(), called from the event loop, copies the archive
 * and starts the process. A process that ran ends in finish(), one that could not start goes
 * straight to fail(). Either way clean() stops the timer, drops the process and the copy and ends
 * the extracting state before the closing signal goes out. While mExtracting is set, a second
 * extract() is ignored and the setters of the paths refuse changes, so both steps work on the same
 * paths.
 */
#include "FileExtractor.hpp"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

FileExtractor::FileExtractor(QObject *parent) : QObject(parent) {
	mTimeLimit.setSingleShot(true);
	mTimeLimit.setInterval(30000);
	// A killed process reports CrashExit, so running out of time also ends in finish().
	connect(&mTimeLimit, &QTimer::timeout, this, [this]() {
		if (mProcess) mProcess->kill();
	});
}

FileExtractor::~FileExtractor() {
	if (mProcess) {
		// Disconnected first, because waitForFinished() could otherwise deliver the end of the
		// process to finish() while this object is being destroyed.
		mProcess->disconnect(this);
		mProcess->kill();
		mProcess->waitForFinished(1000);
	}
	if (!mWorkingCopy.isEmpty()) QFile::remove(mWorkingCopy);
}

void FileExtractor::extract() {
	if (mExtracting) {
		qWarning().noquote() << log().arg(QStringLiteral("Unable to extract file. Already extracting!"));
		return;
	}
	// Set before the checks, so that a failed check goes through fail() and clean() like later
	// failures and the state is announced as ended.
	setExtracting(true);
	const QFileInfo archive(mFile);
	if (!archive.isFile() || !archive.isReadable()) {
		fail(QStringLiteral("Unable to extract file with bzip2: `%1` (code: %2).").arg(mFile).arg(-1));
		return;
	}
	setReadBytes(0);
	setTotalBytes(archive.size());
	const QString name = mExtractName.isEmpty() ? archive.completeBaseName() : mExtractName;
	mDestinationFile = QDir::cleanPath(mExtractFolder) + QLatin1Char('/') + name;
	// Without its force option, bzip2 refuses to overwrite an existing file.
	if (QFile::exists(mDestinationFile) && !QFile::remove(mDestinationFile)) {
		fail(QStringLiteral("Could not write into `%1`.").arg(mDestinationFile));
		return;
	}
	// The work starts on a later pass of the event loop.
	QTimer::singleShot(0, this, &FileExtractor::handleExtraction);
}

void FileExtractor::handleExtraction() {
	// bzip2 names its output by dropping the suffix of its input, so the copy is the result's path
	// plus the archive's suffix. With `/in/codec.so.bz2` and the folder `/out`, the copy
	// `/out/codec.so.bz2` unpacks to `/out/codec.so`.
	mWorkingCopy = mDestinationFile + QLatin1Char('.') + QFileInfo(mFile).suffix();
	// A copy left by an earlier run is never what gets unpacked: it goes first, and a copy that fails stops here.
	if ((QFile::exists(mWorkingCopy) && !QFile::remove(mWorkingCopy)) || !QFile::copy(mFile, mWorkingCopy)) {
		fail(QStringLiteral("Could not write into `%1`.").arg(mDestinationFile));
		return;
	}
	mProcess = new QProcess(this);
	connect(mProcess, &QProcess::finished, this, &FileExtractor::finish);
	connect(mProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
		// QProcess emits no finished() after a failed start, so that case is reported here. A
		// crash does emit it and is left to finish(), or extractFailed() would be sent twice.
		if (error != QProcess::FailedToStart) return;
		fail(QStringLiteral("Unable to extract file `%1`. bzip2 is unavailable, please install it.").arg(mFile));
	});
	mTimeLimit.start();
	mProcess->start(QStringLiteral("bzip2"), {QStringLiteral("-dq"), mWorkingCopy});
}

void FileExtractor::finish(int exitCode, QProcess::ExitStatus status) {
	if (status == QProcess::CrashExit) {
		QFile::remove(mDestinationFile);
		// The single-shot timer is inactive once it has fired, which tells a kill by the time
		// limit from another crash. The test has to come before fail(), whose clean() stops the
		// timer.
		fail(mTimeLimit.isActive() ? QStringLiteral("Could not write into `%1`.").arg(mDestinationFile)
		                           : QStringLiteral("Unable to extract file `%1`: bzip2 took too long.").arg(mFile));
		return;
	}
	if (exitCode != 0) {
		QFile::remove(mDestinationFile);
		fail(QStringLiteral("Unable to extract file with bzip2: `%1` (code: %2).").arg(mFile).arg(exitCode));
		return;
	}
	clean();
	setReadBytes(mTotalBytes);
	emit extractFinished();
}

void FileExtractor::fail(const QString &message) {
	qWarning().noquote() << message;
	clean();
	emit extractFailed();
}

void FileExtractor::clean() {
	mTimeLimit.stop();
	if (mProcess) {
		mProcess->disconnect(this);
		// Deleted later, since clean() may be running in a slot called by this very process.
		mProcess->deleteLater();
	}
	// After a success bzip2 has already deleted its input; after a failure the copy may still be
	// there.
	if (!mWorkingCopy.isEmpty()) QFile::remove(mWorkingCopy);
	mWorkingCopy.clear();
	setExtracting(false);
}

bool FileExtractor::remove() {
	return QFile::exists(mDestinationFile) && QFile::remove(mDestinationFile);
}

bool FileExtractor::refusedWhileExtracting(const char *what) const {
	if (mExtracting)
		qWarning().noquote() << log().arg(QStringLiteral("Unable to set %1, a file is extracting.").arg(what));
	return mExtracting;
}

QString FileExtractor::getFile() const {
	return mFile;
}

void FileExtractor::setFile(const QString &file) {
	if (refusedWhileExtracting("file") || file == mFile) return;
	mFile = file;
	emit fileChanged(file);
}

QString FileExtractor::getExtractFolder() const {
	return mExtractFolder;
}

void FileExtractor::setExtractFolder(const QString &folder) {
	if (refusedWhileExtracting("extract folder") || folder == mExtractFolder) return;
	mExtractFolder = folder;
	emit extractFolderChanged(folder);
}

QString FileExtractor::getExtractName() const {
	return mExtractName;
}

void FileExtractor::setExtractName(const QString &name) {
	if (refusedWhileExtracting("extract name") || name == mExtractName) return;
	mExtractName = name;
	emit extractNameChanged(name);
}

bool FileExtractor::getExtracting() const {
	return mExtracting;
}

void FileExtractor::setExtracting(bool extracting) {
	if (extracting == mExtracting) return;
	mExtracting = extracting;
	emit extractingChanged(extracting);
}

qint64 FileExtractor::getReadBytes() const {
	return mReadBytes;
}

qint64 FileExtractor::getTotalBytes() const {
	return mTotalBytes;
}

// The counters tell each step, even one that leaves them as they were.
void FileExtractor::setReadBytes(qint64 readBytes) {
	mReadBytes = readBytes;
	emit readBytesChanged(readBytes);
}

void FileExtractor::setTotalBytes(qint64 totalBytes) {
	mTotalBytes = totalBytes;
	emit totalBytesChanged(totalBytes);
}

QString FileExtractor::getDestinationFile() const {
	return mDestinationFile;
}

void FileExtractor::setTimeLimit(int ms) {
	mTimeLimit.setInterval(ms);
}
