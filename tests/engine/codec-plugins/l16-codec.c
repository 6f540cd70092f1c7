/* A codec plug-in for the tests: 16-bit linear PCM ("L16", RFC 3551: samples in network byte order) at 8 kHz,
 * mono, 20 ms frames. */
#include <tessaron/audio-codec-plugin.h>

#include <stdlib.h>

/* The state is only there to be made and freed: L16 keeps nothing between frames. */
static void *create(tessaron_audio_codec_role role) {
	(void)role;
	return malloc(1);
}

static int encode(void *state, const int16_t *samples, size_t count, uint8_t *payload, size_t capacity) {
	(void)state;
	if (count * 2 > capacity) return -1;
	for (size_t i = 0; i < count; ++i) {
		const uint16_t sample = (uint16_t)samples[i];
		payload[2 * i] = (uint8_t)(sample >> 8);
		payload[2 * i + 1] = (uint8_t)(sample & 0xff);
	}
	return (int)(count * 2);
}

static int decode(void *state, const uint8_t *payload, size_t size, int16_t *samples, size_t capacity) {
	(void)state;
	if (size % 2 != 0 || size / 2 > capacity) return -1;
	for (size_t i = 0; i < size / 2; ++i)
		samples[i] = (int16_t)(uint16_t)((payload[2 * i] << 8) | payload[2 * i + 1]);
	return (int)(size / 2);
}

static void destroy(void *state) {
	free(state);
}

static const tessaron_audio_codec_plugin l16 = {
    TESSARON_AUDIO_CODEC_PLUGIN_VERSION, "L16",  8000,   1,      20,     NULL,
    "16-bit linear PCM (test plug-in)",  create, encode, decode, destroy};

__attribute__((visibility("default"))) const tessaron_audio_codec_plugin *
tessaron_audio_codec_plugin_register(unsigned int engine_version) {
	return engine_version == TESSARON_AUDIO_CODEC_PLUGIN_VERSION ? &l16 : NULL;
}
