// A short sound kept in memory and played round and round from an audio thread: the music a held peer hears.
// Loaded (decoded, resampled to 48 kHz mono) in the engine thread; read without lock, file access or allocation.
#pragma once

#include <cstdint>
#include <string>

#include "media/audio-format.hh"

namespace tessaron {
namespace media {

class LoopedSound {
public:
	// Longer files are cut there: a minute of music is 5.5 MB in memory.
	static constexpr int kMaxSeconds = 60;

	// False (error set) when the file cannot be read or holds no sound. Not while an audio thread reads.
	bool load(const std::string &path, std::string &error);
	// Audio thread: the next count samples, from the start again after the end; silence when nothing is loaded.
	void read(int16_t *out, size_t count);

private:
	Samples mSamples;
	size_t mPosition = 0;
};

} // namespace media
} // namespace tessaron
