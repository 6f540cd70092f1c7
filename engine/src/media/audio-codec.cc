/*
 * Chooses the encoder or decoder for a codec name and fills gaps by replaying the end of the last
 * frame. Both factories try the built-in codecs first, then the plug-ins, and end in null.
 */
#include "media/audio-codec.hh"

#include <algorithm>

#include "media/codec-plugins.hh"
#include "media/g711-codec.hh"
#include "util/strings.hh"
#if TESSARON_WITH_OPUS
#include "media/opus-codec.hh"
#endif

namespace tessaron {
namespace media {

RepeatConcealer::RepeatConcealer(size_t history) : mLast(history) {}

void RepeatConcealer::heard(const int16_t *samples, size_t count) {
	// Only the newest samples that fit the history are kept, and the buffer keeps its size.
	mLastSize = std::min(count, mLast.size());
	std::copy_n(samples + count - mLastSize, mLastSize, mLast.begin());
	mLosses = 0;
}

void RepeatConcealer::conceal(int16_t *out, size_t count) {
	++mLosses;
	// Losses 1, 2 and 3 in a row play at 1, 1/2 and 1/4; later ones are silent. An empty history
	// also gives 0, which keeps i % mLastSize from dividing by zero.
	const float gain = mLosses > 3 || mLastSize == 0 ? 0.0f : 1.0f / static_cast<float>(1 << (mLosses - 1));
	for (size_t i = 0; i < count; ++i)
		out[i] = gain == 0.0f ? 0 : static_cast<int16_t>(mLast[i % mLastSize] * gain);
}

std::unique_ptr<AudioEncoder> makeEncoder(const std::string &name, int clockRate, const std::string &peerFmtp) {
	const std::string codec = strings::lower(name);
	if (codec == "pcmu" || codec == "pcma") return std::make_unique<G711Encoder>(codec == "pcma");
#if TESSARON_WITH_OPUS
	if (codec == "opus") return OpusAudioEncoder::create(peerFmtp);
#endif
	if (const auto *plugin = findCodecPlugin(name, clockRate)) return makePluginEncoder(*plugin);
	return nullptr;
}

std::unique_ptr<AudioDecoder> makeDecoder(const std::string &name, int clockRate) {
	const std::string codec = strings::lower(name);
	if (codec == "pcmu" || codec == "pcma") return std::make_unique<G711Decoder>(codec == "pcma");
#if TESSARON_WITH_OPUS
	if (codec == "opus") return OpusAudioDecoder::create();
#endif
	if (const auto *plugin = findCodecPlugin(name, clockRate)) return makePluginDecoder(*plugin);
	return nullptr;
}

} // namespace media
} // namespace tessaron
