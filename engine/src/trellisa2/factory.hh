// The trellisa2 media factory of one core, with its sound-card manager: the cards stand for the core's
// audio devices, found by AudioDevice id. Owned by the core; the graphs own their filters, not the cards.
#pragma once

#include <tessaron/tessaron.h>
#include <trellisa2/factory.h>
#include <trellisa2/snd-card.h>

#include <map>
#include <memory>
#include <string>

#include "media/audio-card.hh"

namespace tessaron {
namespace media {
class AudioDevices;
}
} // namespace tessaron

struct _TSSndCard {
	std::shared_ptr<tessaron::media::AudioCard> card;
};

struct _TSSndCardManager {
	explicit _TSSndCardManager(tessaron::media::AudioDevices &devices) : devices(devices) {}
	tessaron::media::AudioDevices &devices;
	// One handle per id, kept for the factory's life so that handed-out pointers stay valid.
	std::map<std::string, std::unique_ptr<_TSSndCard>> cards;
};

struct _TSFactory {
	explicit _TSFactory(tessaron::media::AudioDevices &devices) : manager(devices) {}
	_TSSndCardManager manager;
};
