/* The engine's plain C entry: the media factory of a core, for the trellisa2 media-graph interface.
 * Core::cPtr() gives the TessaronCore handle. */
#ifndef TESSARON_TESSARON_H
#define TESSARON_TESSARON_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TessaronCore TessaronCore;
typedef struct _TSFactory TSFactory;

/* The core's media factory, valid while the core exists; null when core is null. */
TSFactory *tessaron_core_get_ts_factory(TessaronCore *core);

#ifdef __cplusplus
}
#endif

#endif
