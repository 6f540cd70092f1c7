#include "trellisa2/card-writer.hh"

#include "logging/log.hh"

namespace tessaron {
namespace trellisa2 {

namespace {
constexpr size_t kCushion = 2 * media::kFrameSamples;
// Samples kept when the device falls behind the graph (200 ms).
constexpr size_t kMaxQueued = 10 * media::kFrameSamples;
} // namespace

CardWriter::CardWriter(std::shared_ptr<media::AudioCard> card) : _TSFilter(1, 0), mCard(std::move(card)) {}

CardWriter::~CardWriter() {
	stop();
}

int CardWriter::callMethod(unsigned int id, void *arg) {
	switch (id) {
		case TS_FILTER_GET_SAMPLE_RATE:
			*static_cast<int *>(arg) = media::kSampleRate;
			return 0;
		case TS_FILTER_GET_NCHANNELS:
			*static_cast<int *>(arg) = 1;
			return 0;
		case TS_AUDIO_PLAYBACK_SET_VOLUME_GAIN:
			mGain = *static_cast<float *>(arg);
			return 0;
		case TS_AUDIO_PLAYBACK_GET_VOLUME_GAIN:
			*static_cast<float *>(arg) = mGain;
			return 0;
		default:
			return -1;
	}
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
		if (mQueue.size() > kMaxQueued) mQueue.erase(mQueue.begin(), mQueue.end() - kMaxQueued);
	}
}

void CardWriter::mixInto(int16_t *frame, size_t count) {
	std::lock_guard<std::mutex> lock(mQueueMutex);
	if (!mPrimed && mQueue.size() < kCushion) return;
	mPrimed = mQueue.size() >= count;
	const size_t n = std::min(count, mQueue.size());
	media::Samples taken(mQueue.begin(), mQueue.begin() + n);
	mQueue.erase(mQueue.begin(), mQueue.begin() + n);
	media::mixInto(frame, taken.data(), n);
}

} // namespace trellisa2
} // namespace tessaron
