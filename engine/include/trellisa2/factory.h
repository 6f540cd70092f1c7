/* trellisa2 media factory: one per core (tessaron_core_get_ts_factory), it creates the processing filters
 * and gives the sound-card manager over the core's audio devices. */
#ifndef TRELLISA2_FACTORY_H
#define TRELLISA2_FACTORY_H

#include "filter.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _TSFactory TSFactory;
typedef struct _TSSndCardManager TSSndCardManager;

TSSndCardManager *ts_factory_get_snd_card_manager(TSFactory *factory);
/* TS_VOLUME_ID or TS_RESAMPLE_ID; null for any other id. */
TSFilter *ts_factory_create_filter(TSFactory *factory, int id);

#ifdef __cplusplus
}
#endif

#endif
