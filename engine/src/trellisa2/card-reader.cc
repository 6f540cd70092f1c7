/*
 * Carries captured audio from the device's thread to the graph: onCaptured copies each frame into
 * a bounded queue, and process empties it, applies the gain and pushes the frames to pin 0. Only
 * the queue is guarded by mCapturedMutex.
 */
#include "trellisa2/card-reader.hh"

#include "logging/log.hh"

namespace tessaron {
namespace trellisa2 {

namespace {
// Frames kept when the ticker falls behind the device (200 ms).
constexpr size_t kMaxCapturedFrames = 10;
} // namespace

CardReader::CardReader(std::shared_ptr<media::AudioCard> card) :
    CardFilter(0, 1, std::move(card), TS_AUDIO_CAPTURE_SET_VOLUME_GAIN, TS_AUDIO_CAPTURE_GET_VOLUME_GAIN) {}

CardReader::~CardReader() {
	stop();
}

void CardReader::start() {
	mAttached = mCard->addCaptureSink(this);
	if (!mAttached) log::warning("media", "graph: cannot capture from " + mCard->description().id);
}

// May run twice, as the destructor calls it again: mAttached then skips the card.
void CardReader::stop() {
	if (mAttached) mCard->removeCaptureSink(this);
	mAttached = false;
	std::lock_guard<std::mutex> lock(mCapturedMutex);
	mCaptured.clear();
}

void CardReader::onCaptured(const int16_t *frame, size_t count) {
	std::lock_guard<std::mutex> lock(mCapturedMutex);
	mCaptured.emplace_back(frame, frame + count);
	// The oldest frame goes first: an eleventh pushes out the first, which bounds the delay.
	if (mCaptured.size() > kMaxCapturedFrames) mCaptured.pop_front();
}

void CardReader::process() {
	std::deque<media::Samples> frames;
	{
		std::lock_guard<std::mutex> lock(mCapturedMutex);
		// Swapping keeps the lock short, so the device's thread does not wait for the gain and the
		// push.
		frames.swap(mCaptured);
	}
	for (auto &frame : frames) {
		media::applyGain(frame.data(), frame.size(), mGain);
		push(0, std::move(frame));
	}
}

} // namespace trellisa2
} // namespace tessaron
