/*
 * Method calls store the rates and channel counts, and process() applies them to each queued
 * frame. A changed setting only clears mReady; the resampler is set up again at the next
 * process(), once for however many changes came before it.
 */
#include "trellisa2/resample-filter.hh"

namespace tessaron {
namespace trellisa2 {

namespace {
constexpr int kMaxChannels = 8;
} // namespace

int ResampleFilter::callMethod(unsigned int id, void *arg) {
	int &value = *static_cast<int *>(arg);
	switch (id) {
		case TS_FILTER_GET_SAMPLE_RATE:
			value = mInRate;
			return 0;
		case TS_FILTER_GET_NCHANNELS:
			value = mInChannels;
			return 0;
		default:
			break;
	}
	// The four setters share one range check below, so the switch only picks the field to write.
	int *target = nullptr;
	switch (id) {
		case TS_FILTER_SET_SAMPLE_RATE:
			target = &mInRate;
			break;
		case TS_FILTER_SET_OUTPUT_SAMPLE_RATE:
			target = &mOutRate;
			break;
		case TS_FILTER_SET_NCHANNELS:
			target = &mInChannels;
			break;
		case TS_FILTER_SET_OUTPUT_NCHANNELS:
			target = &mOutChannels;
			break;
		default:
			return -1;
	}
	const bool channels = target == &mInChannels || target == &mOutChannels;
	if (value <= 0 || (channels && value > kMaxChannels)) return -1;
	// Setting the same value again leaves the resampler as it is.
	if (*target != value) mReady = false;
	*target = value;
	return 0;
}

void ResampleFilter::process() {
	if (!mReady) mReady = mResampler.setup(mInRate, mOutRate);
	media::Samples frame;
	while (pop(0, frame)) {
		// Samples are interleaved: 960 samples in stereo are 480 frames.
		const size_t frames = frame.size() / mInChannels;
		const media::Samples mono = mInChannels == 1 ? frame : media::downmix(frame.data(), frames, mInChannels);
		media::Samples converted;
		mResampler.process(mono.data(), mono.size(), converted);
		// The resampler may yield nothing for a frame, and then no empty frame is sent on.
		if (!converted.empty()) push(0, media::upmix(converted, mOutChannels));
	}
}

} // namespace trellisa2
} // namespace tessaron
