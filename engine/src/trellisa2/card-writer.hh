// The writer of a trellisa2 sound card: while its graph runs, the frames reaching its input pin are queued,
// with its own gain, and the playback device mixes them in (in the device's thread).
#pragma once

#include <trellisa2/snd-card.h>

#include <deque>
#include <memory>
#include <mutex>

#include "media/audio-card.hh"
#include "trellisa2/card-filter.hh"

namespace tessaron {
namespace trellisa2 {

class CardWriter : public CardFilter, public media::AudioCard::PlaybackSource {
public:
	explicit CardWriter(std::shared_ptr<media::AudioCard> card);
	~CardWriter() override;

	void process() override;
	void start() override;
	void stop() override;
	void mixInto(int16_t *frame, size_t count) override;

private:
	std::mutex mQueueMutex;
	std::deque<int16_t> mQueue;
	// After running dry, playing resumes once two frames wait: the ticker and the device keep different
	// clocks, and a cushion avoids a gap at every beat between them.
	bool mPrimed = false;
};

} // namespace trellisa2
} // namespace tessaron
