#include "trellisa2/card-reader.hh"

#include "logging/log.hh"

namespace tessaron {
namespace trellisa2 {

namespace {
// Frames kept when the ticker falls behind the device (200 ms).
constexpr size_t kMaxCapturedFrames = 10;
} // namespace

CardReader::CardReader(std::shared_ptr<media::AudioCard> card) : _TSFilter(0, 1), mCard(std::move(card)) {}

CardReader::~CardReader() {
	stop();
}

int CardReader::callMethod(unsigned int id, void *arg) {
	switch (id) {
		case TS_FILTER_GET_SAMPLE_RATE:
			*static_cast<int *>(arg) = media::kSampleRate;
			return 0;
		case TS_FILTER_GET_NCHANNELS:
			*static_cast<int *>(arg) = 1;
			return 0;
		case TS_AUDIO_CAPTURE_SET_VOLUME_GAIN:
			mGain = *static_cast<float *>(arg);
			return 0;
		case TS_AUDIO_CAPTURE_GET_VOLUME_GAIN:
			*static_cast<float *>(arg) = mGain;
			return 0;
		default:
			return -1;
	}
}

void CardReader::start() {
	mAttached = mCard->addCaptureSink(this);
	if (!mAttached) log::warning("media", "graph: cannot capture from " + mCard->description().id);
}

void CardReader::stop() {
	if (mAttached) mCard->removeCaptureSink(this);
	mAttached = false;
	std::lock_guard<std::mutex> lock(mCapturedMutex);
	mCaptured.clear();
}

void CardReader::onCaptured(const int16_t *frame, size_t count) {
	std::lock_guard<std::mutex> lock(mCapturedMutex);
	mCaptured.emplace_back(frame, frame + count);
	if (mCaptured.size() > kMaxCapturedFrames) mCaptured.pop_front();
}

void CardReader::process() {
	std::deque<media::Samples> frames;
	{
		std::lock_guard<std::mutex> lock(mCapturedMutex);
		frames.swap(mCaptured);
	}
	for (auto &frame : frames) {
		media::applyGain(frame.data(), frame.size(), mGain);
		push(0, std::move(frame));
	}
}

} // namespace trellisa2
} // namespace tessaron
