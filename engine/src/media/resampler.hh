// Converts a mono sample stream from one rate to another, chunk by chunk, keeping the state between chunks.
// Integer ratios go through librem's filtered resampler; other ratios (44.1 kHz files) are interpolated. Once
// its buffers have grown to the chunk size (and out has the room), it no longer allocates.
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
	int mInRate = 0;
	int mOutRate = 0;
	std::unique_ptr<Filtered> mFiltered;
	// Interpolation state: position of the next output sample relative to the chunk's first sample, and the
	// previous chunk's last sample.
	double mPosition = 0;
	int16_t mLast = 0;
};

} // namespace media
} // namespace tessaron
