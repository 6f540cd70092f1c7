/* trellisa2 filters: audio processing blocks with numbered input and output pins, linked into a graph that
 * a ticker drives. Methods are called with a code packing the filter or interface id, a method index and
 * the argument size. Filter methods are internally locked: they may be called while a ticker runs. */
#ifndef TRELLISA2_FILTER_H
#define TRELLISA2_FILTER_H

#include <stdbool.h>

#include "filter-ids.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _TSFilter TSFilter;
typedef void (*TSFilterNotifyFunc)(void *userData, TSFilter *filter, unsigned int eventId, void *eventArg);

#define TS_FILTER_METHOD(id, index, argtype) (((id) << 16) | ((index) << 8) | sizeof(argtype))
#define TS_FILTER_EVENT(id, index) (((id) << 16) | ((index) << 8))

#define TS_FILTER_SET_SAMPLE_RATE TS_FILTER_METHOD(TS_FILTER_BASE_ID, 0, int)
#define TS_FILTER_GET_SAMPLE_RATE TS_FILTER_METHOD(TS_FILTER_BASE_ID, 1, int)
#define TS_FILTER_GET_NCHANNELS TS_FILTER_METHOD(TS_FILTER_BASE_ID, 5, int)
#define TS_FILTER_SET_NCHANNELS TS_FILTER_METHOD(TS_FILTER_BASE_ID, 6, int)
#define TS_FILTER_SET_OUTPUT_SAMPLE_RATE TS_FILTER_METHOD(TS_FILTER_BASE_ID, 13, int)
#define TS_FILTER_SET_OUTPUT_NCHANNELS TS_FILTER_METHOD(TS_FILTER_BASE_ID, 28, int)
/* Raised by a sound-card reader or writer whose device changed its rate or channel count. */
#define TS_FILTER_OUTPUT_FMT_CHANGED TS_FILTER_EVENT(TS_FILTER_BASE_ID, 0)

/* Volume filter: level in dB of the last frame that passed (-120 for silence), and a linear gain. */
#define TS_VOLUME_GET TS_FILTER_METHOD(TS_VOLUME_ID, 0, float)
#define TS_VOLUME_SET_GAIN TS_FILTER_METHOD(TS_VOLUME_ID, 2, float)

/* Adds a callback for the filter's events; synchronous ones are called in the ticker's thread, the others
 * during the owning core's iterate(). */
void ts_filter_add_notify_callback(TSFilter *filter, TSFilterNotifyFunc func, void *userData, bool synchronous);
/* 0, or -1 for a method the filter does not know (or a null filter or argument). */
int ts_filter_call_method(TSFilter *filter, unsigned int id, void *arg);
/* Links an output pin to an input pin; 0, or -1 when a pin does not exist or is already linked. */
int ts_filter_link(TSFilter *from, int fromPin, TSFilter *to, int toPin);
/* 0, or -1 when these pins are not linked together. */
int ts_filter_unlink(TSFilter *from, int fromPin, TSFilter *to, int toPin);
/* Unlinks the filter, detaches it from its ticker and frees it. */
void ts_filter_destroy(TSFilter *filter);

#ifdef __cplusplus
}
#endif

#endif
