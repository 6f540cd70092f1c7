// What a sound card's reader and writer share: the card, whether the running graph holds it open, the
// filter's own linear gain, and the methods both answer (the device format and that gain).
#pragma once

#include <memory>

#include "media/audio-card.hh"
#include "trellisa2/filter.hh"

namespace tessaron {
namespace trellisa2 {

class CardFilter : public _TSFilter {
public:
	int callMethod(unsigned int id, void *arg) override;

protected:
	CardFilter(
	    int inputs, int outputs, std::shared_ptr<media::AudioCard> card, unsigned int setGain, unsigned int getGain);

	std::shared_ptr<media::AudioCard> mCard;
	bool mAttached = false;
	float mGain = 1.0f;

private:
	const unsigned int mSetGain;
	const unsigned int mGetGain;
};

} // namespace trellisa2
} // namespace tessaron
