/* Umbrella header of trellisa2, the engine's small C media-graph interface. */
#ifndef TRELLISA2_TRELLISA2_H
#define TRELLISA2_TRELLISA2_H

#include "factory.h"
#include "filter-ids.h"
#include "filter.h"
#include "media-player.h"
#include "snd-card.h"
#include "ticker.h"

#endif
