/* trellisa2 sound cards: the core's audio devices, by AudioDevice id. A card's reader captures 20 ms frames
 * of signed 16-bit samples (output pin 0), its writer plays them (input pin 0). Cards are shared: a graph
 * can use a device that a call uses too. */
#ifndef TRELLISA2_SND_CARD_H
#define TRELLISA2_SND_CARD_H

#include "filter.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _TSSndCardManager TSSndCardManager;
typedef struct _TSSndCard TSSndCard;

/* Linear gains of a reader and of a writer. */
#define TS_AUDIO_CAPTURE_SET_VOLUME_GAIN TS_FILTER_METHOD(TS_SND_CARD_READ_ID, 0, float)
#define TS_AUDIO_CAPTURE_GET_VOLUME_GAIN TS_FILTER_METHOD(TS_SND_CARD_READ_ID, 1, float)
#define TS_AUDIO_PLAYBACK_SET_VOLUME_GAIN TS_FILTER_METHOD(TS_SND_CARD_WRITE_ID, 0, float)
#define TS_AUDIO_PLAYBACK_GET_VOLUME_GAIN TS_FILTER_METHOD(TS_SND_CARD_WRITE_ID, 1, float)

/* Null when no device has this id. */
TSSndCard *ts_snd_card_manager_get_card(TSSndCardManager *manager, const char *id);
/* Null when the card cannot record (reader) or play (writer). */
TSFilter *ts_snd_card_create_reader(TSSndCard *card);
TSFilter *ts_snd_card_create_writer(TSSndCard *card);

#ifdef __cplusplus
}
#endif

#endif
