#include "media/ticked-card.hh"

namespace tessaron {
namespace media {

bool TickedCard::startCapture() {
	return start();
}

void TickedCard::stopCapture() {
	stop();
}

bool TickedCard::startPlayback() {
	return start();
}

void TickedCard::stopPlayback() {
	stop();
}

TickedCard::~TickedCard() {
	if (mClock) mClock->remove(this);
}

bool TickedCard::start() {
	if (!open()) return false;
	mClock = DeviceClock::acquire();
	mStartedAt = mClock->add(this, canRecord(), [this] { onTick(); });
	return true;
}

void TickedCard::stop() {
	if (mClock) mClock->remove(this);
	mClock.reset();
	close();
}

void TickedCard::onTick() {
	int16_t frame[kFrameSamples] = {};
	if (canRecord()) {
		tick(frame, kFrameSamples);
		deliverCaptured(frame, kFrameSamples);
	} else {
		// A file speaker keeps what was played, not the silence of sounds that ended before their owner
		// took them away (later on a loaded machine).
		if (renderPlayback(frame, kFrameSamples)) tick(frame, kFrameSamples);
	}
}

} // namespace media
} // namespace tessaron
