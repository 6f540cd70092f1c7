// The reader of a trellisa2 sound card: while its graph runs, it takes the frames the capture device
// delivers (in the device's thread) and hands them, with its own gain, to the filter on its output pin.
#pragma once

#include <trellisa2/snd-card.h>

#include <deque>
#include <memory>
#include <mutex>

#include "media/audio-card.hh"
#include "trellisa2/card-filter.hh"

namespace tessaron {
namespace trellisa2 {

class CardReader : public CardFilter, public media::AudioCard::CaptureSink {
public:
	explicit CardReader(std::shared_ptr<media::AudioCard> card);
	~CardReader() override;

	void process() override;
	void start() override;
	void stop() override;
	void onCaptured(const int16_t *frame, size_t count) override;

private:
	std::mutex mCapturedMutex;
	std::deque<media::Samples> mCaptured;
};

} // namespace trellisa2
} // namespace tessaron
