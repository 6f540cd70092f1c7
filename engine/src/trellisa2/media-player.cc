#include "trellisa2/media-player.hh"

#include "logging/log.hh"
#include "media/audio-devices.hh"
#include "media/wav-reader.hh"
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
	// Matroska files have no reader in this engine yet: they are refused like any file that is not WAV.
	media::WavReader reader;
	std::string error;
	if (!reader.open(path, error)) {
		log::warning("media", "media player: " + error);
		return false;
	}
	player->path = path;
	player->durationMs = reader.durationMs();
	return true;
}

int ts_media_player_get_duration(TSMediaPlayer *player) {
	return player ? player->durationMs : -1;
}

int ts_media_player_has_video_track(TSMediaPlayer *player) {
	// A WAV file holds audio only.
	return 0;
}

int ts_media_player_start(TSMediaPlayer *player) {
	if (!player || player->path.empty() || player->player) return -1;
	auto &devices = player->factory->manager.devices;
	auto card = player->cardId.empty() ? nullptr : devices.card(player->cardId);
	if (!card) {
		const auto output = devices.inUse(AudioDevice::Capabilities::CapabilityPlay);
		card = output ? devices.card(output->getId()) : nullptr;
	}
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
	if (player->player) player->card->removePlaybackSource(player->player.get());
	player->player.reset();
	player->card.reset();
	player->path.clear();
	player->durationMs = -1;
}

void ts_media_player_free(TSMediaPlayer *player) {
	ts_media_player_close(player);
	delete player;
}

} // extern "C"
