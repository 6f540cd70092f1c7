// The core's own sounds on its devices: files played once (Core::playLocal), one looped file (the ringtone of
// an incoming call, the ringback of an outgoing one), DTMF feedback and the echo calibration. Sounds that ended are
// detached by a poll run from the core's timers, in the engine thread.
#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "core/timers.hh"
#include "media/audio-card.hh"
#include "media/echo-calibrator.hh"
#include "media/sound-player.hh"

namespace tessaron {
namespace media {

class LocalSounds {
public:
	explicit LocalSounds(Timers &timers);
	~LocalSounds();
	LocalSounds(const LocalSounds &) = delete;
	LocalSounds &operator=(const LocalSounds &) = delete;

	// False (reason logged) when the file cannot be read or the device cannot play.
	bool playFile(const std::string &path, const std::shared_ptr<AudioCard> &card);
	// Replaces the looped file being played; false (reason logged) as for playFile.
	bool playLoop(const std::string &path, const std::shared_ptr<AudioCard> &card);
	void stopLoop();
	bool looping() const {
		return mLoop.player != nullptr;
	}
	// Replaces the tone being played; total samples, 0 = until stopTone().
	bool playTone(Samples period, size_t total, const std::shared_ptr<AudioCard> &card);
	void stopTone();

	bool calibrating() const {
		return mCalibrator != nullptr;
	}
	// False when a device cannot open; done is called from a later poll otherwise.
	bool startCalibration(const std::shared_ptr<AudioCard> &capture,
	                      const std::shared_ptr<AudioCard> &playback,
	                      std::function<void(EchoCalibrator::Result)> done);

	// Detaches every sound; a running calibration ends without result.
	void stopAll();

private:
	struct Playing {
		std::shared_ptr<AudioCard> card;
		std::unique_ptr<SoundPlayer> player;
	};
	bool attach(Playing &playing);
	// A file attached to the card; false with the reason logged.
	bool attachFile(const std::string &path, bool loop, const std::shared_ptr<AudioCard> &card, Playing &out);
	void schedulePoll();
	void poll();

	Timers &mTimers;
	Timers::Id mPoll = 0;
	std::list<Playing> mFiles;
	Playing mTone;
	Playing mLoop;
	std::unique_ptr<EchoCalibrator> mCalibrator;
	std::function<void(EchoCalibrator::Result)> mCalibrationDone;
	std::chrono::steady_clock::time_point mCalibrationDeadline;
};

} // namespace media
} // namespace tessaron
