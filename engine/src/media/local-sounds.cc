/*
 * Attaches sounds to a card as playback sources and detaches them when they end or are stopped.
 * One timer does the watching: each run of poll() removes what has finished, hands over a
 * completed calibration, and arms the next run only while a file, a tone or a calibration remains.
 * The looped file has no end to wait for, so it does not keep the timer going. Each sound holds
 * its card by shared pointer, so the card is still there when the sound is detached.
 */
#include "media/local-sounds.hh"

#include "logging/log.hh"

namespace tessaron {
namespace media {

namespace {
constexpr std::chrono::milliseconds kPollPeriod(50);
// A calibration whose recording does not complete in this time (a stalled device) fails.
constexpr std::chrono::seconds kCalibrationTimeout(5);
} // namespace

LocalSounds::LocalSounds(Timers &timers) : mTimers(timers) {}

LocalSounds::~LocalSounds() {
	stopAll();
}

// The card gets a raw pointer while the player stays owned by Playing, so a player must be removed
// from its card before it is destroyed.
bool LocalSounds::attach(Playing &playing) {
	if (!playing.card || !playing.player || !playing.card->addPlaybackSource(playing.player.get())) return false;
	schedulePoll();
	return true;
}

bool LocalSounds::attachFile(const std::string &path, bool loop, const std::shared_ptr<AudioCard> &card, Playing &out) {
	std::string error;
	Playing playing{card, SoundPlayer::forFile(path, loop, error)};
	if (!playing.player) {
		log::warning("media", "cannot play " + path + ": " + error);
		return false;
	}
	if (!attach(playing)) {
		log::warning("media", "cannot play " + path + ": no playback device");
		return false;
	}
	// Moving the owner leaves the player at the same address, which the card already holds.
	out = std::move(playing);
	return true;
}

bool LocalSounds::playFile(const std::string &path, const std::shared_ptr<AudioCard> &card) {
	Playing playing;
	if (!attachFile(path, false, card, playing)) return false;
	mFiles.push_back(std::move(playing));
	return true;
}

bool LocalSounds::playTone(Samples period, size_t total, const std::shared_ptr<AudioCard> &card) {
	stopTone();
	Playing playing{card, SoundPlayer::forTone(std::move(period), total)};
	if (!attach(playing)) return false;
	mTone = std::move(playing);
	return true;
}

bool LocalSounds::playLoop(const std::string &path, const std::shared_ptr<AudioCard> &card) {
	// The old loop goes first, so nothing loops when the new file fails.
	stopLoop();
	return attachFile(path, true, card, mLoop);
}

void LocalSounds::stopLoop() {
	if (mLoop.player) mLoop.card->removePlaybackSource(mLoop.player.get());
	mLoop = Playing{};
}

void LocalSounds::stopTone() {
	if (mTone.player) mTone.card->removePlaybackSource(mTone.player.get());
	mTone = Playing{};
}

bool LocalSounds::startCalibration(const std::shared_ptr<AudioCard> &capture,
                                   const std::shared_ptr<AudioCard> &playback,
                                   std::function<void(EchoCalibrator::Result)> done) {
	auto calibrator = std::make_unique<EchoCalibrator>(capture, playback);
	// The members change only after a successful start.
	if (!calibrator->start()) return false;
	mCalibrator = std::move(calibrator);
	mCalibrationDone = std::move(done);
	mCalibrationDeadline = std::chrono::steady_clock::now() + kCalibrationTimeout;
	schedulePoll();
	return true;
}

void LocalSounds::stopAll() {
	for (auto &playing : mFiles)
		playing.card->removePlaybackSource(playing.player.get());
	mFiles.clear();
	stopTone();
	stopLoop();
	mCalibrator.reset();
	mCalibrationDone = nullptr;
	// The timer's callback captures this, so it must not outlive the object.
	if (mPoll) mTimers.cancel(mPoll);
	mPoll = 0;
}

void LocalSounds::schedulePoll() {
	if (!mPoll) mPoll = mTimers.start(kPollPeriod, [this] { poll(); });
}

void LocalSounds::poll() {
	// This timer has run. Clearing its id first lets schedulePoll() arm another, here or from
	// within done.
	mPoll = 0;
	for (auto it = mFiles.begin(); it != mFiles.end();) {
		if (it->player->finished()) {
			it->card->removePlaybackSource(it->player.get());
			it = mFiles.erase(it);
		} else {
			++it;
		}
	}
	if (mTone.player && mTone.player->finished()) stopTone();
	if (mCalibrator) {
		const bool timedOut = std::chrono::steady_clock::now() > mCalibrationDeadline;
		if (mCalibrator->recorded() || timedOut) {
			EchoCalibrator::Result result = mCalibrator->finish();
			if (!mCalibrator->recorded()) {
				log::warning("media", "echo calibration: the capture device gave no sound in time");
				result = {EcCalibratorStatus::Failed, 0};
			}
			mCalibrator.reset();
			// Taken out before the call, so that done may start another calibration without its
			// state being cleared afterwards.
			auto done = std::move(mCalibrationDone);
			mCalibrationDone = nullptr;
			done(result);
		}
	}
	if (!mFiles.empty() || mTone.player || mCalibrator) schedulePoll();
}

} // namespace media
} // namespace tessaron
