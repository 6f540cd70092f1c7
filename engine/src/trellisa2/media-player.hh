// A trellisa2 media player: a sound file opened to tell its length (the application's recordings prober)
// and, on request, played once on a sound card.
#pragma once

#include <trellisa2/media-player.h>

#include <memory>
#include <string>

#include "media/audio-card.hh"
#include "media/sound-player.hh"

struct _TSMediaPlayer {
	_TSFactory *factory = nullptr;
	std::string cardId;
	std::string path;
	int durationMs = -1;
	bool hasVideo = false;
	std::shared_ptr<tessaron::media::AudioCard> card;
	std::unique_ptr<tessaron::media::SoundPlayer> player;
};
