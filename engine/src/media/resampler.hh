// Converts a mono sample stream from one rate to another, chunk by chunk, keeping the state between chunks.
// Integer ratios (the codecs' and the devices' rates) go through librem's light filtered resampler; other ratios
// (44.1 kHz files) through speexdsp's, whose filter keeps what lies above the new rate's half from folding back
// into the sound. Once its buffers have grown to the chunk size (and out has the room), it no longer allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "media/audio-format.hh"

namespace tessaron {
namespace media {

class Resampler {
public:
	Resampler();
	~Resampler();
	Resampler(const Resampler &) = delete;
	Resampler &operator=(const Resampler &) = delete;

	// Resets the state; false when a rate is not positive.
	bool setup(int inRate, int outRate);
	// Appends the converted samples to out.
	void process(const int16_t *in, size_t count, Samples &out);

private:
	struct Filtered;
	struct Speex;
	int mInRate = 0;
	int mOutRate = 0;
	std::unique_ptr<Filtered> mFiltered;
	std::unique_ptr<Speex> mSpeex;
};

} // namespace media
} // namespace tessaron
