#include "media/audio-codec.hh"

#include "media/g711-codec.hh"
#include "util/strings.hh"
#if TESSARON_WITH_OPUS
#include "media/opus-codec.hh"
#endif

namespace tessaron {
namespace media {

std::unique_ptr<AudioEncoder> makeEncoder(const std::string &name) {
	const std::string codec = strings::lower(name);
	if (codec == "pcmu" || codec == "pcma") return std::make_unique<G711Encoder>(codec == "pcma");
#if TESSARON_WITH_OPUS
	if (codec == "opus") return OpusAudioEncoder::create();
#endif
	return nullptr;
}

std::unique_ptr<AudioDecoder> makeDecoder(const std::string &name) {
	const std::string codec = strings::lower(name);
	if (codec == "pcmu" || codec == "pcma") return std::make_unique<G711Decoder>(codec == "pcma");
#if TESSARON_WITH_OPUS
	if (codec == "opus") return OpusAudioDecoder::create();
#endif
	return nullptr;
}

} // namespace media
} // namespace tessaron
