/*
 * Drives one engine player, held as mMonitor, and turns the outcome of its calls into signals.
 * play() and seek() both go through open(), which reuses a file that is still open and otherwise
 * closes the old one before loading the new. mOpenedSource remembers the path that opened, and it
 * is cleared when open() changes files or stop() closes one. The end of the file comes back from
 * the player through onEofReached().
 */
#include "SoundPlayerModel.hpp"

#include <QDebug>

#include "tool/Utils.hpp"

SoundPlayerModel::SoundPlayerModel(const std::shared_ptr<tessaron::Player> &player, QObject *parent) :
    ::Listener<tessaron::Player, tessaron::PlayerListener>(player, parent) {
	mustBeInTessaronThread(getClassName());
}

SoundPlayerModel::~SoundPlayerModel() {
	if (mMonitor) mMonitor->close();
}

bool SoundPlayerModel::open(const QString &source) {
	if (mMonitor->getState() != tessaron::Player::State::Closed) {
		if (source == mOpenedSource) return true;
		mMonitor->close();
		mOpenedSource.clear();
	}
	const int status = mMonitor->open(Utils::appStringToCoreString(source));
	if (status != 0) {
		qWarning().noquote() << log().arg(QStringLiteral("Unable to open `%1` (status %2)").arg(source).arg(status));
		return false;
	}
	// Set after success only, so a path that failed to open is not remembered.
	mOpenedSource = source;
	emit durationChanged(getDuration());
	emit videoAvailabilityChanged(hasVideo());
	// This is the signal without arguments and not a second call of this method. Reusing an open
	// file returns earlier and sends none of these three signals.
	emit open();
	return true;
}

bool SoundPlayerModel::play(const QString &source, bool fromStart) {
	if (source.isEmpty()) return false;
	// Closing the file makes open() load it afresh, which puts it back at the beginning. Listeners
	// see stopped before playing.
	if (fromStart) stop(false);
	if (!open(source)) {
		qWarning().noquote() << log().arg(
		    QStringLiteral("%1 Unable to open: `%2`")
		        .arg(QStringLiteral("bool SoundPlayerModel::play(QString, bool)"), source));
		emit errorChanged(QStringLiteral("sound_player_open_error"));
		return false;
	}
	if (mMonitor->start() != 0) {
		emit errorChanged(QStringLiteral("sound_player_play_error"));
		emit playbackStateChanged(TessaronEnums::PlaybackState::ErrorState);
		return false;
	}
	emit playing();
	emit playbackStateChanged(TessaronEnums::PlaybackState::PlayingState);
	return true;
}

void SoundPlayerModel::pause() {
	if (mMonitor->pause() != 0) {
		emit errorChanged(QStringLiteral("sound_player_pause_error"));
		emit playbackStateChanged(TessaronEnums::PlaybackState::ErrorState);
		return;
	}
	emit paused();
	emit playbackStateChanged(TessaronEnums::PlaybackState::PausedState);
}

void SoundPlayerModel::stop(bool force) {
	if (mMonitor) mMonitor->close();
	if (!mOpenedSource.isNull()) mOpenedSource = QString();
	emit stopped(force);
	emit playbackStateChanged(TessaronEnums::PlaybackState::StoppedState);
}

void SoundPlayerModel::seek(const QString &source, int offset) {
	if (!open(source)) {
		qWarning().noquote() << log().arg(
		    QStringLiteral("%1 Unable to open: `%2`")
		        .arg(QStringLiteral("void SoundPlayerModel::seek(QString, int)"), source));
		emit errorChanged(QStringLiteral("sound_player_open_error"));
		return;
	}
	mMonitor->seek(offset);
	// The position is asked from the player, so listeners get where it stands and not the
	// requested offset.
	emit positionChanged(mMonitor->getCurrentPosition());
}

int SoundPlayerModel::getPosition() const {
	return mMonitor->getCurrentPosition();
}

int SoundPlayerModel::getDuration() const {
	return mMonitor->getDuration();
}

bool SoundPlayerModel::hasVideo() const {
	return mMonitor->getIsVideoAvailable();
}

void *SoundPlayerModel::createWindowId() {
	return mMonitor ? mMonitor->createWindowId() : nullptr;
}

void SoundPlayerModel::setWindowId(void *windowId) {
	if (mMonitor) mMonitor->setWindowId(windowId);
}

void SoundPlayerModel::onEofReached(const std::shared_ptr<tessaron::Player> &player) {
	if (player == mMonitor) emit eofReached(player);
}
