/*
 * Cuts pushed samples into frames for the ring on the producer's side; the consumer takes them
 * whole with pop() or in pieces with read(). Both go through readable(), which handles start,
 * restart and trimming before a frame is taken.
 */
#include "media/frame-fifo.hh"

#include <algorithm>

namespace tessaron {
namespace media {

void FrameFifo::push(const int16_t *samples, size_t count) {
	while (count > 0) {
		const size_t take = std::min(count, kFrameSamples - mFilled);
		std::copy_n(samples, take, mFilling.samples + mFilled);
		mFilled += take;
		samples += take;
		count -= take;
		if (mFilled == kFrameSamples) {
			pushFrame(mFilling.samples);
			mFilled = 0;
		}
	}
}

void FrameFifo::pushFrame(const int16_t *frame) {
	if (Frame *slot = mRing.writeSlot()) {
		std::copy_n(frame, kFrameSamples, slot->samples);
		mRing.publish();
	}
}

bool FrameFifo::readable() {
	if (mRing.readable() <= kMaxQueuedFrames) {
		// With 20 ms frames, 50 checks in a row that find four or more frames trim the queue to
		// three; one shallower check restarts the count.
		mDeepReads = 0;
	} else if (++mDeepReads >= kTrimAfterReads) {
		mDeepReads = 0;
		while (mRing.readable() > kMaxQueuedFrames)
			mRing.release();
	}
	const size_t queued = mRing.readable();
	if (queued == 0) mStarted = false;
	if (queued >= kStartFrames) mStarted = true;
	return mStarted;
}

bool FrameFifo::pop(int16_t *frame) {
	if (!readable()) return false;
	std::copy_n(mRing.readSlot()->samples, kFrameSamples, frame);
	mRing.release();
	return true;
}

void FrameFifo::read(int16_t *out, size_t count) {
	while (count > 0) {
		// Asked only between frames, so that the trim in readable() cannot release the slot
		// mReading points into.
		if (!mReading) {
			if (!readable()) {
				std::fill_n(out, count, int16_t{0});
				return;
			}
			mReading = mRing.readSlot();
			mRead = 0;
		}
		const size_t take = std::min(count, kFrameSamples - mRead);
		std::copy_n(mReading->samples + mRead, take, out);
		mRead += take;
		out += take;
		count -= take;
		if (mRead == kFrameSamples) {
			mReading = nullptr;
			mRing.release();
		}
	}
}

} // namespace media
} // namespace tessaron
