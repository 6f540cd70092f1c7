// Samples of any count in, whole 20 ms frames out (or samples of any count back), between two threads whose
// clocks tick at the same rate but not together: a microphone or speaker thread and the conference mixer.
// Reading starts once two frames wait, and starts again so after the queue ran dry: the frame in hand absorbs
// the two clocks' jitter, where reading each frame as soon as it exists left a hole whenever one clock ticked
// a little late. A thread stalled on a busy machine catches up with its ticks back to back: the backlog it
// left, or the burst it makes, is read whole. A queue that stays deeper than a few frames for a second (a
// producer clock faster than the consumer's) loses its oldest frames; a consumer that stopped reading loses
// the newest ones rather than make the producer wait.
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
	// Reads in a row with the queue deeper than kMaxQueuedFrames before it is trimmed: a second.
	static constexpr int kTrimAfterReads = 1000 / kFrameMs;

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

	// Room for a stall of a third of a second.
	SpscRing<Frame, 16> mRing;
	Frame mFilling{};
	size_t mFilled = 0;
	bool mStarted = false;
	int mDeepReads = 0;
	const Frame *mReading = nullptr;
	size_t mRead = 0;
};

} // namespace media
} // namespace tessaron
