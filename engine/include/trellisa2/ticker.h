/* trellisa2 ticker: a thread that runs every 10 ms the graphs reachable from the filters attached to it.
 * Attaching opens the sound cards of the graph, detaching closes them. */
#ifndef TRELLISA2_TICKER_H
#define TRELLISA2_TICKER_H

#include "filter.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _TSTicker TSTicker;

TSTicker *ts_ticker_new(void);
/* 0, or -1 when the filter is already attached to a ticker. */
int ts_ticker_attach(TSTicker *ticker, TSFilter *source);
/* 0, or -1 when the filter is not attached to this ticker. */
int ts_ticker_detach(TSTicker *ticker, TSFilter *source);
/* Detaches what is still attached and stops the thread. */
void ts_ticker_destroy(TSTicker *ticker);

#ifdef __cplusplus
}
#endif

#endif
