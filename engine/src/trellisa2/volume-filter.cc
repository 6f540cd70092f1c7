/*
 * Applies the gain to each queued frame in place, measures the result and hands the frame on.
 */
#include "trellisa2/volume-filter.hh"

namespace tessaron {
namespace trellisa2 {

int VolumeFilter::callMethod(unsigned int id, void *arg) {
	switch (id) {
		case TS_VOLUME_GET:
			*static_cast<float *>(arg) = mLevelDb;
			return 0;
		case TS_VOLUME_SET_GAIN:
			mGain = *static_cast<float *>(arg);
			return 0;
		default:
			return -1;
	}
}

void VolumeFilter::process() {
	media::Samples frame;
	while (pop(0, frame)) {
		media::applyGain(frame.data(), frame.size(), mGain);
		// Measured after the gain, so the level is that of the output, and before the move gives
		// the frame away.
		mLevelDb = media::powerDb(frame.data(), frame.size());
		push(0, std::move(frame));
	}
}

} // namespace trellisa2
} // namespace tessaron
