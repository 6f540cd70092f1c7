// Converts a mono sample stream from one rate to another, chunk by chunk, keeping the state between chunks.
// speexdsp's polyphase filter at its default quality: what lies above the new rate's half does not fold back into the
// sound, and only the samples kept are computed. Once out has the room for a chunk, it no longer allocates.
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
	struct Speex;
	int mInRate = 0;
	int mOutRate = 0;
	std::unique_ptr<Speex> mSpeex;
};

} // namespace media
} // namespace tessaron
