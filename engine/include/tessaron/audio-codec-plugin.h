/* Audio codec plug-ins: a shared library that carries one audio codec for calls exports
 * tessaron_audio_codec_plugin_register(). Core::reloadTsPlugins() finds it, in the plug-in folder or among the
 * libraries already loaded in the process, calls it once and lists the codec it describes among the core's audio
 * payload types, disabled until the user enables it. An enabled codec is offered in calls and used through the
 * callbacks below.
 *
 * The engine exchanges 16-bit mono samples at the codec's clock rate with the callbacks, one frame of frame_ms
 * at a time. encode and decode run in an audio thread that must never wait: they must not block, lock, log or
 * allocate. create and destroy run in the engine thread. A library that registered is never unloaded. */
#ifndef TESSARON_AUDIO_CODEC_PLUGIN_H
#define TESSARON_AUDIO_CODEC_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The layout of tessaron_audio_codec_plugin below. It changes with every change of that layout: the engine
 * takes only a description of its own version. */
#define TESSARON_AUDIO_CODEC_PLUGIN_VERSION 1u

#define TESSARON_AUDIO_CODEC_PLUGIN_SYMBOL "tessaron_audio_codec_plugin_register"

typedef enum tessaron_audio_codec_role {
	TESSARON_AUDIO_CODEC_ENCODER = 0,
	TESSARON_AUDIO_CODEC_DECODER = 1
} tessaron_audio_codec_role;

typedef struct tessaron_audio_codec_plugin {
	/* TESSARON_AUDIO_CODEC_PLUGIN_VERSION as the plug-in was built. */
	unsigned int version;
	/* The name of the SDP rtpmap line ("L16"), its clock rate in Hz and its channel count. The samples handed to
	 * the callbacks are mono whatever the channel count says. */
	const char *mime_type;
	int clock_rate;
	int channels;
	/* The length of one frame in milliseconds (10 to 60; clock_rate * frame_ms / 1000 samples). */
	int frame_ms;
	/* The SDP fmtp text we receive with; null or empty for none. */
	const char *fmtp;
	/* What the codec list shows about the encoder; null for none. */
	const char *description;

	/* A new coder state for one direction of one call; null when it cannot be made. */
	void *(*create)(tessaron_audio_codec_role role);
	/* Encodes count samples into at most capacity bytes: the bytes written, or a negative value on error (the
	 * frame is dropped). */
	int (*encode)(void *state, const int16_t *samples, size_t count, uint8_t *payload, size_t capacity);
	/* Decodes one payload into at most capacity samples: the samples written, or a negative value on error (the
	 * frame is dropped and concealed). */
	int (*decode)(void *state, const uint8_t *payload, size_t size, int16_t *samples, size_t capacity);
	void (*destroy)(void *state);
} tessaron_audio_codec_plugin;

/* What a plug-in exports: the description of its codec, which stays valid while the library is loaded, or null
 * when the plug-in cannot serve an engine of engine_version. */
typedef const tessaron_audio_codec_plugin *(*tessaron_audio_codec_plugin_register_fn)(unsigned int engine_version);

#ifdef __cplusplus
}
#endif

#endif
