/* Identifiers of the trellisa2 filters and filter interfaces; they form the high half of method codes. */
#ifndef TRELLISA2_FILTER_IDS_H
#define TRELLISA2_FILTER_IDS_H

#define TS_FILTER_BASE_ID 2
#define TS_RESAMPLE_ID 41
#define TS_VOLUME_ID 43
#define TS_SND_CARD_READ_ID 0x4009
#define TS_SND_CARD_WRITE_ID 0x400A

#endif
