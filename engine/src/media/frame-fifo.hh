// Samples of any count in, whole 20 ms frames out (or samples of any count back), between two threads whose
// clocks tick at the same rate but not together: a microphone or speaker thread and the conference mixer.
// Reading starts once two frames wait, and starts again so after the queue ran dry: the frame in hand absorbs
// the two clocks' jitter, where reading each frame as soon as it exists left a hole whenever one clock ticked
// a little late. A queue deeper than a few frames (a producer clock faster than the consumer's) loses its
// oldest frames; a consumer that stopped reading loses the newest ones rather than make the producer wait.
#pragma once

#include <cstdint>

#include "media/audio-format.hh"
#include "media/spsc-ring.hh"

namespace tessaron {
namespace media {

class FrameFifo {
public:
	static constexpr size_t kStartFrames = 2;
	static constexpr size_t kMaxQueuedFrames = 3;

	// ---- producer
	void push(const int16_t *samples, size_t count);
	void pushFrame(const int16_t *frame);

	// ---- consumer
	// False (nothing taken) while reading has not started.
	bool pop(int16_t *frame);
	// Reads count samples, silence where none is to be read.
	void read(int16_t *out, size_t count);

private:
	struct Frame {
		int16_t samples[kFrameSamples];
	};
	// Consumer: whether a frame may be taken now (reading started and the queue within its bound).
	bool readable();

	SpscRing<Frame, 8> mRing;
	Frame mFilling{};
	size_t mFilled = 0;
	bool mStarted = false;
	const Frame *mReading = nullptr;
	size_t mRead = 0;
};

} // namespace media
} // namespace tessaron
