// Base of the devices that keep time themselves (file and null): while in use, the devices' clock hands one
// 20 ms frame per period to the derived device.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "media/audio-card.hh"
#include "media/device-clock.hh"

namespace tessaron {
namespace media {

class TickedCard : public AudioCard {
public:
	using AudioCard::AudioCard;
	~TickedCard() override;

	// When the device last started: its n-th frame is handed over n periods later (measures of delay).
	std::chrono::steady_clock::time_point startedAt() const {
		return mStartedAt.load();
	}

protected:
	// Prepares the device when its first user attaches; false (with a logged reason) when it cannot.
	virtual bool open() = 0;
	virtual void close() = 0;
	// Capture device: fills the (zeroed) frame. Playback device: takes the mixed frame, while a source still plays.
	virtual void tick(int16_t *frame, size_t count) = 0;

private:
	bool startCapture() override;
	void stopCapture() override;
	bool startPlayback() override;
	void stopPlayback() override;
	bool start();
	void stop();
	void onTick();

	std::shared_ptr<DeviceClock> mClock;
	std::atomic<std::chrono::steady_clock::time_point> mStartedAt{};
};

} // namespace media
} // namespace tessaron
