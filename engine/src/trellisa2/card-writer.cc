/*
 * Passes audio from the graph to the playback device through a queue of samples: process appends
 * what reaches pin 0, with the gain applied, and mixInto takes out what the device asks for. The
 * two sides share mQueue and mPrimed under mQueueMutex.
 */
#include "trellisa2/card-writer.hh"

#include "logging/log.hh"

namespace tessaron {
namespace trellisa2 {

namespace {
constexpr size_t kCushion = 2 * media::kFrameSamples;
// Samples kept when the device falls behind the graph (200 ms).
constexpr size_t kMaxQueued = 10 * media::kFrameSamples;
} // namespace

CardWriter::CardWriter(std::shared_ptr<media::AudioCard> card) :
    CardFilter(1, 0, std::move(card), TS_AUDIO_PLAYBACK_SET_VOLUME_GAIN, TS_AUDIO_PLAYBACK_GET_VOLUME_GAIN) {}

CardWriter::~CardWriter() {
	stop();
}

void CardWriter::start() {
	mAttached = mCard->addPlaybackSource(this);
	if (!mAttached) log::warning("media", "graph: cannot play on " + mCard->description().id);
}

void CardWriter::stop() {
	if (mAttached) mCard->removePlaybackSource(this);
	mAttached = false;
	std::lock_guard<std::mutex> lock(mQueueMutex);
	mQueue.clear();
	mPrimed = false;
}

void CardWriter::process() {
	media::Samples frame;
	while (pop(0, frame)) {
		media::applyGain(frame.data(), frame.size(), mGain);
		std::lock_guard<std::mutex> lock(mQueueMutex);
		mQueue.insert(mQueue.end(), frame.begin(), frame.end());
		// Keeps the newest samples: with ten frames waiting, an eleventh drops the oldest.
		if (mQueue.size() > kMaxQueued) mQueue.erase(mQueue.begin(), mQueue.end() - kMaxQueued);
	}
}

void CardWriter::mixInto(int16_t *frame, size_t count) {
	std::lock_guard<std::mutex> lock(mQueueMutex);
	if (!mPrimed && mQueue.size() < kCushion) return;
	// A request that the queue cannot fill still plays what is left, but clears mPrimed, so the
	// next one waits for kCushion samples again.
	mPrimed = mQueue.size() >= count;
	const size_t n = std::min(count, mQueue.size());
	// Samples are added to what frame already holds, so that other sources remain audible.
	for (size_t i = 0; i < n; ++i)
		frame[i] = media::saturate(static_cast<float>(frame[i]) + mQueue[i]);
	mQueue.erase(mQueue.begin(), mQueue.begin() + n);
}

} // namespace trellisa2
} // namespace tessaron
