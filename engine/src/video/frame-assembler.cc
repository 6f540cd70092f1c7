/*
 * Puts video packets back in sequence order and joins them into whole frames for the decoder.
 * push() keeps each packet in a window of slots and asks again for skipped ones, then drain()
 * passes those next in order to take(), which fills a frame borrowed from mLink.incoming and
 * publishes it at the marker. lost() abandons the frame under construction, and mLoss carries the
 * gap to the next frame published.
 */
#include "video/frame-assembler.hh"

#include <algorithm>
#include <cstring>

#include "video/h264-payload.hh"
#include "video/vp8-payload.hh"

namespace tessaron {
namespace video {

void FrameAssembler::push(
    uint16_t seq, uint32_t timestamp, bool marker, const uint8_t *payload, size_t size, uint64_t nowMs) {
	mNowMs = nowMs;
	if (size > sizeof(Slot::payload)) {
		lost();
		return;
	}
	if (!mStarted) {
		mStarted = true;
		mNext = seq;
		mBeyond = seq;
	}
	// The signed 16-bit difference survives the wrap of sequence numbers: 2 after 65534 is 4
	// ahead, not far behind.
	const auto ahead = static_cast<int16_t>(static_cast<uint16_t>(seq - mNext));
	if (ahead < 0) return; // a duplicate, or too late: its place was given up
	if (ahead >= static_cast<int>(kWindow)) {
		// Far ahead: what the window holds is given up.
		for (auto &slot : mSlots)
			slot.used = false;
		mWaiting = 0;
		mNext = seq;
		mBeyond = seq;
		mHoleSinceMs = 0;
		lost();
	}
	const auto beyond = static_cast<int16_t>(static_cast<uint16_t>(seq - mBeyond));
	if (beyond >= 0) {
		// With mBeyond at 10, packet 13 asks for 10, 11 and 12, and mBeyond becomes 14. A late
		// packet below mBeyond asks for nothing.
		askAgain(mBeyond, beyond); // those skipped since the highest
		mBeyond = static_cast<uint16_t>(seq + 1);
	}
	Slot &slot = mSlots[seq % kWindow];
	if (slot.used) return;
	slot.keep(seq, timestamp, marker, payload, size);
	++mWaiting;
	drain();
}

void FrameAssembler::askAgain(uint16_t first, int count) {
	// One request names a packet and, in 16 bits, those following it. For 20 missing, the first
	// covers 17 and the second, with bits 0 and 1 set, the last 3.
	for (int i = 0; i < count; i += 17) {
		uint16_t following = 0;
		for (int bit = 0; bit < 16 && i + 1 + bit < count; ++bit)
			following = static_cast<uint16_t>(following | 1u << bit);
		if (mAskAgain) mAskAgain(static_cast<uint16_t>(first + i), following);
		mLink.packetsAskedAgain.fetch_add(static_cast<uint64_t>(std::min(17, count - i)), std::memory_order_relaxed);
	}
}

void FrameAssembler::drain() {
	for (;;) {
		Slot &slot = mSlots[mNext % kWindow];
		if (slot.used && slot.seq == mNext) {
			// The slot is freed before take() reads it, which works because only push() fills
			// slots.
			slot.used = false;
			--mWaiting;
			++mNext;
			mHoleSinceMs = 0;
			take(slot);
			continue;
		}
		if (mWaiting == 0) return;
		if (!mHoleSinceMs) mHoleSinceMs = mNowMs;
		// The packet awaited was asked again when the hole showed: it is given up when it has not come in time.
		const bool overdue = mWaiting >= kMaxWaiting && mNowMs - mHoleSinceMs >= kResendWaitMs;
		if (!overdue && mWaiting < kMaxHeld) return;
		lost();
		// mHoleSinceMs is kept, so further packets missing in a row do not each start a new wait.
		// It is cleared once a packet is taken.
		++mNext;
	}
}

void FrameAssembler::lost() {
	mLoss = true;
	if (mFrame) {
		mFrame = nullptr;
		mLink.framesLost.fetch_add(1, std::memory_order_relaxed);
	}
}

bool FrameAssembler::starts(const Slot &packet, const uint8_t *&data, size_t &size, bool &malformed) {
	malformed = false;
	data = packet.payload;
	size = packet.size;
	if (mCodec == VideoCodec::Vp8) {
		Vp8Descriptor descriptor;
		malformed = !readVp8Descriptor(packet.payload, packet.size, descriptor);
		data += descriptor.headerSize;
		size -= descriptor.headerSize;
		return !malformed && descriptor.start;
	}
	// H.264 frames are told apart by timestamp alone. It is remembered for dropped packets too, so
	// the rest of an abandoned frame does not look like a new one.
	const bool newTimestamp = !mTimed || packet.timestamp != mLastTimestamp;
	mTimed = true;
	mLastTimestamp = packet.timestamp;
	return newTimestamp;
}

bool FrameAssembler::append(const uint8_t *data, size_t size) {
	const size_t room = sizeof mFrame->data - mFrame->size;
	if (mCodec == VideoCodec::Vp8) {
		if (size > room) return false;
		if (mFrame->size == 0) mFrame->keyFrame = isVp8KeyFrame(data, size);
		std::memcpy(mFrame->data + mFrame->size, data, size);
		mFrame->size += static_cast<uint32_t>(size);
		return true;
	}
	size_t written = 0;
	if (!unpackH264(data, size, mFrame->data + mFrame->size, room, written, mFrame->keyFrame)) return false;
	mFrame->size += static_cast<uint32_t>(written);
	return true;
}

void FrameAssembler::take(const Slot &packet) {
	const uint8_t *data;
	size_t size;
	bool malformed;
	const bool start = starts(packet, data, size, malformed);
	if (malformed) {
		lost();
		return;
	}
	if (start) {
		if (mFrame) lost(); // the previous frame's end never came
		// The rest of a frame whose beginning was lost.
		if (mCodec == VideoCodec::H264 && !beginsH264Nal(data, size)) return;
		mFrame = mLink.incoming.writeSlot();
		if (!mFrame) {
			// The decoder is behind: this frame is dropped.
			mLoss = true;
			mLink.framesLost.fetch_add(1, std::memory_order_relaxed);
			return;
		}
		mFrame->timestamp = packet.timestamp;
		mFrame->keyFrame = false;
		mFrame->size = 0;
	} else if (!mFrame) {
		return; // the rest of a frame already given up
	}
	// A packet with another timestamp belongs to another frame, so this one cannot be completed.
	if (packet.timestamp != mFrame->timestamp || !append(data, size)) {
		lost();
		return;
	}
	if (!packet.marker) return;
	// The loss is cleared only when a frame carries it out, so it outlasts any frames dropped in
	// between.
	mFrame->afterLoss = mLoss;
	mLoss = false;
	// Forgotten before publishing, so that nothing more is written to a frame handed over.
	mFrame = nullptr;
	mLink.incoming.publish();
	mLink.framesReceived.fetch_add(1, std::memory_order_relaxed);
	mLink.decoderBell.ring();
}

} // namespace video
} // namespace tessaron
