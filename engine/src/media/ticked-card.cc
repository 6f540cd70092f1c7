#include "media/ticked-card.hh"

#include <cctype>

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
	std::string name = "tsr-";
	for (char c : description().driver)
		name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	name += canRecord() ? "-cap" : "-play";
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
