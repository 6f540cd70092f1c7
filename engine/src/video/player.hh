// Implementation side of Player: the file it reads, the device it plays on (chosen by name at each start, so a
// device list reloaded in between is followed), the file's pictures shown in step with its sound, and the poll
// that notices the end of the file. The file is read in the device's thread only while attached there, its
// pictures in their own thread only while playing; every change of position detaches both first.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <tessaron/core.hh>
#include <tessaron/player.hh>

#include "core/timers.hh"
#include "media/audio-card.hh"
#include "media/sound-file-source.hh"
#include "video/file-pictures.hh"

namespace tessaron {

struct Player::Impl {
	// What the device mixes in: the file, at the player's gain.
	class Source : public media::AudioCard::PlaybackSource {
	public:
		void mixInto(int16_t *frame, size_t count) override;
		bool finished() const override {
			return file.finished();
		}
		media::SoundFileSource file;
		std::atomic<float> gain{1.0f};
	};

	// soundCardName: a device id or "<driver>: <name>"; empty or unknown = the core's output device.
	Impl(const std::shared_ptr<Core> &core, std::string soundCardName);

	std::weak_ptr<Core> core;
	std::weak_ptr<Player> self;
	const std::string soundCardName;
	State state = State::Closed;
	// The end was reached: the position is the duration, and the next start begins again.
	bool atEnd = false;
	Source source;
	video::FilePictures pictures;
	std::shared_ptr<media::AudioCard> card; // while playing
	Timers::Id poll = 0;

	// The device to play on; null (warning logged) when the core has none.
	std::shared_ptr<media::AudioCard> findCard() const;
	bool attach();
	void detach();
	// While detached: the sound and the pictures go on from there (clamped to the file).
	bool seekTo(int ms);
	void schedulePoll();
	void checkEnd();
};

} // namespace tessaron
