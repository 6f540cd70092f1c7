/*
 * Drives one engine recorder for voice messages and names the files it writes. start() builds a
 * time-stamped name, turns it into a usable path, opens the file and begins recording; pause() and
 * stop() act on the same recorder. Signals follow each of these calls, and listeners then read the
 * new values through the getters. The static functions work the other way and recover the date
 * from such a name.
 */
#include "RecorderModel.hpp"

#include <QDebug>

#include "model/setting/SettingsModel.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"

namespace {
// Both writes and parses the names: a change to its '_' or '-' separators must be matched by the
// counts in splitSavedFilename().
const QString VoiceFormat = QStringLiteral("yyyy-MM-dd_hh-mm-ss-zzz");
}

RecorderModel::RecorderModel(std::shared_ptr<tessaron::Recorder> recorder, QObject *parent) :
    QObject(parent), mRecorder(std::move(recorder)) {
	mustBeInTessaronThread(getClassName());
}

std::shared_ptr<tessaron::Recorder> RecorderModel::getRecorder() const {
	return mRecorder;
}

tessaron::Recorder::State RecorderModel::getState() const {
	return mRecorder->getState();
}

int RecorderModel::getDuration() const {
	return mRecorder->getDuration();
}

float RecorderModel::getCaptureVolume() const {
	return mRecorder->getCaptureVolume();
}

QString RecorderModel::getFile() const {
	return Utils::coreStringToAppString(mRecorder->getFile());
}

// Each step runs only if the one before it succeeded, so a failure gives a single errorChanged.
// stateChanged and fileChanged follow in either case.
void RecorderModel::start() {
	mustBeInTessaronThread(log().arg(QStringLiteral("void RecorderModel::start()")));
	const QString name = QStringLiteral("vocal_%1.mka").arg(QDateTime::currentDateTime().toString(VoiceFormat));
	auto settings = SettingsModel::getInstance();
	const QString folder = settings ? settings->getSavedCallsFolder() : Paths::getCapturesDirPath();
	bool usable = false;
	const QString path = Utils::getSafeFilePath(QStringLiteral("%1%2").arg(folder, name), &usable);
	if (!usable) {
		qWarning().noquote() << log().arg(QStringLiteral("Unable to create safe file path for: %1.").arg(name));
		emit errorChanged(QStringLiteral("Unable to create safe file path for : %1.").arg(name));
	} else if (mRecorder->open(Utils::appStringToCoreString(path)) < 0) {
		qWarning().noquote() << log().arg(QStringLiteral("Unable to open safe file path for: %1.").arg(name));
		emit errorChanged(QStringLiteral("Unable to open safe file path for : %1.").arg(name));
	} else if (mRecorder->start() < 0) {
		const QString error = QStringLiteral("Unable to start recording to : %1.").arg(name);
		qWarning().noquote() << log().arg(error);
		emit errorChanged(error);
	}
	emit stateChanged();
	emit fileChanged();
}

void RecorderModel::pause() {
	mustBeInTessaronThread(log().arg(QStringLiteral("void RecorderModel::pause()")));
	mRecorder->pause();
	emit stateChanged();
}

void RecorderModel::stop() {
	mustBeInTessaronThread(log().arg(QStringLiteral("void RecorderModel::stop()")));
	mRecorder->close();
	emit stateChanged();
}

QStringList RecorderModel::splitSavedFilename(const QString &name) {
	const QStringList parts = name.split('_');
	// Checks the shape only, not the digits: "vocal_a-b-c_1-2-3-4" passes here and becomes an
	// invalid date in getDateTimeSavedFilename().
	if (parts.size() == 3 && parts[0] == QLatin1String("vocal") && parts[1].split('-').size() == 3 &&
	    parts[2].split('-').size() == 4)
		return parts;
	return {name};
}

QDateTime RecorderModel::getDateTimeSavedFilename(const QString &name) {
	const QStringList parts = splitSavedFilename(name);
	// The split yields either three parts or the whole name alone, so parts[2] exists past this
	// test.
	if (parts.size() < 2) return {};
	return QDateTime::fromString(parts[1] + '_' + parts[2], VoiceFormat);
}
