#include "media/ticked-card.hh"

#include "util/strings.hh"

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

bool TickedCard::start() {
	if (!open()) return false;
	const std::string name = "tsr-" + strings::lower(description().driver) + (canRecord() ? "-cap" : "-play");
	mStartedAt = std::chrono::steady_clock::now();
	mThread = std::make_unique<PeriodicThread>(name, std::chrono::milliseconds(kFrameMs), [this] { onTick(); });
	return true;
}

void TickedCard::stop() {
	mThread.reset();
	close();
}

void TickedCard::onTick() {
	int16_t frame[kFrameSamples] = {};
	if (canRecord()) {
		tick(frame, kFrameSamples);
		deliverCaptured(frame, kFrameSamples);
	} else {
		renderPlayback(frame, kFrameSamples);
		tick(frame, kFrameSamples);
	}
}

} // namespace media
} // namespace tessaron
