// Audio codec plug-ins: shared libraries exporting tessaron_audio_codec_plugin_register (see
// <tessaron/audio-codec-plugin.h>). A library lives once in the process whichever core found it, so the codecs
// registered are kept for the whole process. Engine threads only; the audio threads only use the coders made
// from them.
#pragma once

#include <tessaron/audio-codec-plugin.h>

#include <memory>
#include <string>
#include <vector>

#include "media/audio-codec.hh"

namespace tessaron {
namespace media {

struct PluginCodec {
	const tessaron_audio_codec_plugin *plugin = nullptr;
	std::string library; // the file it came from
};

// Looks for plug-ins among the "*.so" files of folder (none when empty) and the libraries loaded in the process.
// A library is judged once: a codec it registered stays, and one without the symbol is left alone (those of
// folder logged once). Gives every codec registered in the process so far.
std::vector<PluginCodec> scanCodecPlugins(const std::string &folder);

// The registered codec with that name (case-insensitive) and clock rate; null when none.
const tessaron_audio_codec_plugin *findCodecPlugin(const std::string &mime, int clockRate);

// Coders over a plug-in's callbacks; null when it could not make its state.
std::unique_ptr<AudioEncoder> makePluginEncoder(const tessaron_audio_codec_plugin &plugin);
std::unique_ptr<AudioDecoder> makePluginDecoder(const tessaron_audio_codec_plugin &plugin);

} // namespace media
} // namespace tessaron
