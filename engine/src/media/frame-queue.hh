// What one audio thread hands another at 16 kHz: its device frames resampled and cut into 20 ms frames, through
// a lock-free ring of N frames; a frame that finds the ring full is dropped. Allocated at construction.
#pragma once

#include <algorithm>
#include <cstdint>

#include "media/audio-format.hh"
#include "media/resampler.hh"
#include "media/spsc-ring.hh"

namespace tessaron {
namespace media {

template <size_t N> class FrameQueue {
public:
	static constexpr int kRate = 16000;
	static constexpr size_t kFrame = kRate * kFrameMs / 1000;
	struct Frame {
		int16_t samples[kFrame];
	};

	FrameQueue() {
		mDown.setup(kSampleRate, kRate);
		mPending.reserve(8 * kFrameSamples);
	}

	// Producer: samples at the device rate.
	void push(const int16_t *frame, size_t count) {
		mDown.process(frame, count, mPending);
		size_t used = 0;
		for (; mPending.size() - used >= kFrame; used += kFrame) {
			Frame *slot = ring.writeSlot();
			if (!slot) continue;
			std::copy_n(mPending.begin() + used, kFrame, slot->samples);
			ring.publish();
		}
		mPending.erase(mPending.begin(), mPending.begin() + used);
	}

	// Consumer: readSlot(), release(), readable().
	SpscRing<Frame, N> ring;

private:
	Resampler mDown;
	Samples mPending;
};

} // namespace media
} // namespace tessaron
