/* trellisa2 media player: opens a sound file to tell its duration (the recordings list uses it as a
 * prober) and can play it on a sound card. WAV (16-bit PCM) and Matroska (PCM or Opus audio) files are read. */
#ifndef TRELLISA2_MEDIA_PLAYER_H
#define TRELLISA2_MEDIA_PLAYER_H

#include <stdbool.h>

#include "factory.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _TSMediaPlayer TSMediaPlayer;

/* sndCardId null = the core's output device; the video arguments are ignored. Null without a factory. */
TSMediaPlayer *
ts_media_player_new(TSFactory *factory, const char *sndCardId, const char *videoDisplayName, void *windowId);
/* Closes what was open; false when the file cannot be read. */
bool ts_media_player_open(TSMediaPlayer *player, const char *path);
/* Milliseconds, -1 when nothing is open. */
int ts_media_player_get_duration(TSMediaPlayer *player);
/* 1 when the open file declares a video track, else 0. */
int ts_media_player_has_video_track(TSMediaPlayer *player);
/* Plays the open file once on the card; 0, or -1 when nothing is open or the card cannot play. */
int ts_media_player_start(TSMediaPlayer *player);
void ts_media_player_close(TSMediaPlayer *player);
void ts_media_player_free(TSMediaPlayer *player);

#ifdef __cplusplus
}
#endif

#endif
