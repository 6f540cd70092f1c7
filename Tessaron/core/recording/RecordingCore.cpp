/*
 * Describes one recording file by its path, date, user name and media details, and can copy or
 * delete that file. The constructor takes the date from the file system and lets a well-formed
 * file name override it; create() then adds the media details and an optional display name. Later
 * media changes all pass through setMediaInfo(), which announces them with one signal. Export and
 * deletion must run on the main thread.
 */
#include "RecordingCore.hpp"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>

#include "core/App.hpp"
#include "core/utils/AppUtils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<RecordingCore> RecordingCore::create(
    const QFileInfo &fileInfo, int durationMs, bool isVideo, bool isValid, const QString &displayName) {
	QSharedPointer<RecordingCore> core(new RecordingCore(fileInfo), &deferDeletion);
	// The fields are set directly because nothing can be connected to the new object yet.
	core->mDuration = durationMs;
	core->mIsVideo = isVideo;
	core->mIsValid = isValid;
	if (!displayName.isEmpty()) core->mDisplayName = displayName;
	core->moveToThread(App::getInstance()->thread());
	return core;
}

RecordingCore::RecordingCore(const QFileInfo &fileInfo) :
    mFilePath(fileInfo.absoluteFilePath()), mFileName(fileInfo.fileName()) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	// Some file systems record no birth time, so the last modification stands in for it.
	mDateTime = fileInfo.birthTime().isValid() ? fileInfo.birthTime() : fileInfo.lastModified();
	parseFileName(fileInfo);
}

RecordingCore::~RecordingCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void RecordingCore::parseFileName(const QFileInfo &fileInfo) {
	// In "call_2024-03-05_14-07-09-123_alice_bob" the prefix "call_" and the digits "-123" are
	// skipped, and the groups hold the date, the time and "alice_bob".
	static const QRegularExpression grammar(
	    QStringLiteral("^(?:[A-Za-z]+_)?(\\d{4}-\\d{2}-\\d{2})_(\\d{2}-\\d{2}-\\d{2})(?:-\\d+)?_?(.*)$"));
	// Only the last suffix is cut, so dots inside a user name survive.
	const QString baseName = fileInfo.completeBaseName();
	const auto match = grammar.match(baseName);
	if (!match.hasMatch()) {
		mDisplayName = baseName;
		return;
	}
	QDateTime written = QDateTime::fromString(match.captured(1) + '_' + match.captured(2), "yyyy-MM-dd_hh-mm-ss");
	// The pattern checks digits only: a month of 13 matches but gives no valid date, so the file
	// system's date stays while the name is still split.
	if (written.isValid()) {
		written.setTimeZone(QTimeZone::systemTimeZone());
		mDateTime = written;
	}
	const QString rest = match.captured(3);
	// The part after the last underscore is dropped: "alice_bob" gives "alice", and "alice" alone
	// is kept whole. For "_bob" the left part is empty, so "bob" is used instead.
	const int last = rest.lastIndexOf('_');
	mUsername = last < 0 ? rest : rest.left(last);
	if (mUsername.isEmpty() && last >= 0) mUsername = rest.mid(last + 1);
	mDisplayName = mUsername.isEmpty() ? baseName : mUsername;
}

QString RecordingCore::getFilePath() const {
	return mFilePath;
}

QString RecordingCore::getFileName() const {
	return mFileName;
}

QString RecordingCore::getUsername() const {
	return mUsername;
}

QDateTime RecordingCore::getDateTime() const {
	return mDateTime;
}

QString RecordingCore::getDisplayName() const {
	return mDisplayName;
}

void RecordingCore::setDisplayName(const QString &displayName) {
	// An empty name is ignored, as in create(), and leaves the current one.
	if (displayName.isEmpty() || displayName == mDisplayName) return;
	mDisplayName = displayName;
	emit displayNameChanged();
}

int RecordingCore::getDuration() const {
	return mDuration;
}

void RecordingCore::setDuration(int durationMs) {
	setMediaInfo(durationMs, mIsVideo, mIsValid);
}

QString RecordingCore::getDurationString() const {
	return buildDurationString(mDuration);
}

bool RecordingCore::isVideo() const {
	return mIsVideo;
}

void RecordingCore::setIsVideo(bool isVideo) {
	setMediaInfo(mDuration, isVideo, mIsValid);
}

bool RecordingCore::isValid() const {
	return mIsValid;
}

void RecordingCore::setIsValid(bool isValid) {
	setMediaInfo(mDuration, mIsVideo, isValid);
}

// The three values change together before the signal, so a handler never sees a mix of old and
// new.
void RecordingCore::setMediaInfo(int durationMs, bool isVideo, bool isValid) {
	if (durationMs == mDuration && isVideo == mIsVideo && isValid == mIsValid) return;
	mDuration = durationMs;
	mIsVideo = isVideo;
	mIsValid = isValid;
	emit mediaInfoChanged();
}

// 3725000 ms is 3725 s: 1 hour, (3725 - 3600) / 60 = 2 minutes and 3725 - 62 * 60 = 5 seconds,
// shown as "1:02:05". Below one hour the hours are left out: 65000 gives "01:05". Milliseconds are
// cut, not rounded.
QString RecordingCore::buildDurationString(int durationMs) {
	const int seconds = durationMs / 1000;
	const int hours = durationMs / 3600000;
	const int minutes = (seconds - hours * 3600) / 60;
	const int secs = seconds - (durationMs / 60000) * 60;
	auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
	if (durationMs < 3600000) return QStringLiteral("%1:%2").arg(two(minutes), two(secs));
	return QStringLiteral("%1:%2:%3").arg(hours).arg(two(minutes), two(secs));
}

bool RecordingCore::exportTo(const QString &destinationPath) {
	mustBeInMainThread(log().arg(QStringLiteral("bool RecordingCore::exportTo(const QString &)")));
	if (destinationPath.isEmpty()) return false;
	const QFileInfo destination(destinationPath);
	// A directory receives the file under its present name; any other path is taken as the full
	// target.
	const QString target = destination.isDir() ? QDir(destinationPath).filePath(mFileName) : destinationPath;
	const QFileInfo targetInfo(target);
	// Exporting a file onto itself, also through a symbolic link, counts as done and shows no
	// popup.
	if (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(mFilePath).canonicalFilePath()) return true;
	QFile source(mFilePath);
	// The data goes to a temporary file that takes the target's name only on commit, so a failed
	// copy leaves an existing target as it was.
	QSaveFile copy(target);
	bool done = source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly);
	while (done && !source.atEnd()) {
		const QByteArray block = source.read(1 << 16);
		// An empty block before the end is a read error; without this test the loop would not end.
		// A short write stops it too.
		done = !block.isEmpty() && copy.write(block) == block.size();
	}
	if (done)
		done = copy.commit();
	else
		copy.cancelWriting();
	if (!done) {
		qWarning().noquote() << log().arg(QStringLiteral("Unable to export %1 to %2").arg(mFilePath, target));
		// The signal carries the path of the recording, not that of the target.
		emit exportFailed(mFilePath);
	}
	// The user is told where the copy went, or that none was written there.
	AppUtils::showInformationPopup(
	    done ? tr("record_export_done_title") : tr("record_export_failed_title"),
	    (done ? tr("record_export_done_message") : tr("record_export_failed_message")).arg(target.toHtmlEscaped()),
	    done);
	return done;
}

bool RecordingCore::removeFile() {
	mustBeInMainThread(log().arg(QStringLiteral("bool RecordingCore::removeFile()")));
	QFile file(mFilePath);
	// A file already gone counts as removed, so removed() is still emitted; only a failed deletion
	// returns false, without the signal.
	if (file.exists() && !file.remove()) {
		qWarning().noquote() << log().arg(
		    QStringLiteral("Unable to delete %1 : %2").arg(mFilePath, file.errorString()));
		return false;
	}
	emit removed();
	return true;
}
