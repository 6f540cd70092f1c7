// A sound played on a playback device next to everything else it plays: a WAV file (local sounds, the
// media player) or a generated tone (DTMF feedback, calibration noise). It is mixed in until it ends.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "media/audio-card.hh"

namespace tessaron {
namespace media {

class SoundPlayer : public AudioCard::PlaybackSource {
public:
	// Fills one frame; returns false once the sound has nothing more to give.
	using Render = std::function<bool(int16_t *frame, size_t count)>;

	explicit SoundPlayer(Render render) : mRender(std::move(render)) {}
	// Null (with a readable reason) when the file cannot be played. A looped file plays until the player is
	// removed.
	static std::unique_ptr<SoundPlayer> forFile(const std::string &path, bool loop, std::string &error);
	// Repeats one period of samples for `total` samples, or until the player is removed when total is 0.
	static std::unique_ptr<SoundPlayer> forTone(Samples period, size_t total);

	void mixInto(int16_t *frame, size_t count) override;
	bool finished() const override {
		return mFinished.load();
	}

private:
	Render mRender;
	std::atomic<bool> mFinished{false};
};

} // namespace media
} // namespace tessaron
