// Implementation side of AudioDevice: the device it stands for (replaced when a reload finds the same id
// with other settings) and the core whose configuration holds the ringing choice.
#pragma once

#include <memory>

#include <tessaron/audio-device.hh>
#include <tessaron/core.hh>

#include "media/audio-card.hh"

namespace tessaron {

struct AudioDevice::Impl {
	std::shared_ptr<media::AudioCard> card;
	std::weak_ptr<Core> core;
};

} // namespace tessaron
