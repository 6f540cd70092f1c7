/*
 * Answers the method calls common to a card's reader and writer; each passes its own pair of gain
 * ids to the constructor.
 */
#include "trellisa2/card-filter.hh"

namespace tessaron {
namespace trellisa2 {

CardFilter::CardFilter(
    int inputs, int outputs, std::shared_ptr<media::AudioCard> card, unsigned int setGain, unsigned int getGain) :
    _TSFilter(inputs, outputs),
    mCard(std::move(card)), mSetGain(setGain), mGetGain(getGain) {}

// The type behind arg follows from the id: int for rate and channels, float for gains. An unknown
// id returns -1.
int CardFilter::callMethod(unsigned int id, void *arg) {
	// Every device works in the engine's format.
	if (id == TS_FILTER_GET_SAMPLE_RATE)
		*static_cast<int *>(arg) = media::kSampleRate;
	else if (id == TS_FILTER_GET_NCHANNELS)
		*static_cast<int *>(arg) = 1;
	else if (id == mSetGain)
		mGain = *static_cast<float *>(arg);
	else if (id == mGetGain)
		*static_cast<float *>(arg) = mGain;
	else
		return -1;
	return 0;
}

} // namespace trellisa2
} // namespace tessaron
