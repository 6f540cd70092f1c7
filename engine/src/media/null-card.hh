// The null devices, always present so that media always has somewhere to go: "null:capture" records
// silence, "null:playback" discards what it is given, both in real time.
#pragma once

#include "media/ticked-card.hh"

namespace tessaron {
namespace media {

class NullCard : public TickedCard {
public:
	NullCard(bool capture, std::shared_ptr<const Gains> gains);

protected:
	bool open() override {
		return true;
	}
	void close() override {}
	void tick(int16_t *, size_t) override {}
};

} // namespace media
} // namespace tessaron
