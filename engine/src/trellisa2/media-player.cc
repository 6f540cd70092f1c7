/*
 * Opens a sound file to learn its length and whether it has video, and plays it on request.
 * Opening uses a reader that is dropped at the end of the call and keeps just the path; starting
 * builds a sound player from that path and hands it to a card as a playback source. Closing undoes
 * both, and each valid open closes first, so a failed open leaves the player empty.
 */
#include "trellisa2/media-player.hh"

#include "logging/log.hh"
#include "media/audio-devices.hh"
#include "media/sound-file.hh"
#include "trellisa2/factory.hh"

using namespace tessaron;

extern "C" {

TSMediaPlayer *ts_media_player_new(TSFactory *factory, const char *sndCardId, const char *, void *) {
	if (!factory) return nullptr;
	auto *player = new _TSMediaPlayer;
	player->factory = factory;
	player->cardId = sndCardId ? sndCardId : "";
	return player;
}

bool ts_media_player_open(TSMediaPlayer *player, const char *path) {
	if (!player || !path) return false;
	ts_media_player_close(player);
	std::string error;
	const auto reader = media::SoundFileReader::open(path, error);
	if (!reader) {
		log::warning("media", "media player: " + error);
		return false;
	}
	player->path = path;
	player->durationMs = reader->durationMs();
	player->hasVideo = reader->hasVideo();
	return true;
}

int ts_media_player_get_duration(TSMediaPlayer *player) {
	return player ? player->durationMs : -1;
}

int ts_media_player_has_video_track(TSMediaPlayer *player) {
	return player && player->hasVideo ? 1 : 0;
}

int ts_media_player_start(TSMediaPlayer *player) {
	// A sound player still set means already started. Only close clears it, along with the path,
	// so playing again takes a new open.
	if (!player || player->path.empty() || player->player) return -1;
	auto card = player->factory->manager.devices.cardFor(player->cardId, AudioDevice::Capabilities::CapabilityPlay);
	std::string error;
	auto sound = media::SoundPlayer::forFile(player->path, false, error);
	if (!sound || !card || !card->addPlaybackSource(sound.get())) {
		log::warning("media", "media player: cannot play " + player->path + (error.empty() ? "" : ": " + error));
		return -1;
	}
	player->card = std::move(card);
	player->player = std::move(sound);
	return 0;
}

void ts_media_player_close(TSMediaPlayer *player) {
	if (!player) return;
	// The card was given a raw pointer, so the source is removed before the sound player is
	// destroyed.
	if (player->player) player->card->removePlaybackSource(player->player.get());
	player->player.reset();
	player->card.reset();
	player->path.clear();
	player->durationMs = -1;
	player->hasVideo = false;
}

void ts_media_player_free(TSMediaPlayer *player) {
	ts_media_player_close(player);
	delete player;
}

} // extern "C"
