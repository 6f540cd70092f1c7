#include "media/jitter-buffer.hh"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "media/audio-format.hh"

namespace tessaron {
namespace media {

namespace {
// How much of the measured jitter the target keeps in reserve.
constexpr float kJitterFactor = 3.0f;
constexpr float kDryStepMs = 20.0f;
constexpr float kExtraDecayPerFrameMs = 5.0f * kFrameMs / 1000.0f;

int16_t distance(uint16_t from, uint16_t to) {
	return static_cast<int16_t>(static_cast<uint16_t>(to - from));
}

// Milliseconds of samples at a clock rate, in 64 bits: a peer's sequence numbers may leave a wide span, and codecs
// bring clock rates of their own.
int msOf(int64_t samples, int clockRate) {
	return static_cast<int>(samples * 1000 / clockRate);
}
} // namespace

JitterBuffer::JitterBuffer(int clockRate, int initialTargetMs) :
    mClockRate(clockRate > 0 ? clockRate : 8000),
    mFrameSamples(static_cast<int>(int64_t{mClockRate} * kFrameMs / 1000)),
    mExtraMs(static_cast<float>(std::clamp(initialTargetMs, kMinMs, kMaxMs) - kMinMs)) {}

bool JitterBuffer::occupied(uint16_t seq) const {
	return mUsed[seq % kSlots] && mSlots[seq % kSlots].seq == seq;
}

void JitterBuffer::restart() {
	mUsed.fill(false);
	mCount = 0;
	mStarted = false;
	mAnyPacket = false;
	mDryFrames = 0;
}

void JitterBuffer::learnFrameLength(const ReceivedPacket &packet) {
	if (mHaveTimestamp && distance(mLastSeq, packet.seq) == 1) {
		const auto step = static_cast<int>(packet.timestamp - mLastTimestamp);
		if (step > 0 && step <= mClockRate / 10) mFrameSamples = step;
	}
	mHaveTimestamp = true;
	mLastTimestamp = packet.timestamp;
	mLastSeq = packet.seq;
}

void JitterBuffer::put(const ReceivedPacket &packet) {
	if (mStarted && distance(mNext, packet.seq) < 0) {
		++mLate;
		return;
	}
	if (mAnyPacket) {
		const uint16_t base = mStarted ? mNext : mHighest;
		// Far away from what is buffered: the sender started over.
		if (std::abs(distance(base, packet.seq)) >= static_cast<int>(kSlots) / 2) restart();
	}
	learnFrameLength(packet);
	if (occupied(packet.seq)) return;
	const size_t slot = packet.seq % kSlots;
	// The slot holds an older packet that was never played: it makes room.
	if (mUsed[slot]) --mCount;
	mSlots[slot] = packet;
	mUsed[slot] = true;
	++mCount;
	if (!mAnyPacket || distance(mHighest, packet.seq) > 0) mHighest = packet.seq;
	if (!mStarted && (!mAnyPacket || distance(packet.seq, mNext) > 0)) mNext = packet.seq;
	mAnyPacket = true;
}

int JitterBuffer::depthMs() const {
	if (!mAnyPacket || mCount == 0) return 0;
	const int frames = distance(mNext, mHighest) + 1;
	return msOf(int64_t{std::max(0, frames)} * mFrameSamples, mClockRate);
}

int JitterBuffer::targetMs() const {
	const float wanted = kMinMs + kJitterFactor * mJitterMs + mExtraMs;
	return std::clamp(static_cast<int>(std::lround(wanted)), kMinMs, kMaxMs);
}

JitterBuffer::Next JitterBuffer::take(const ReceivedPacket *&packet, const ReceivedPacket *&following) {
	packet = following = nullptr;
	mExtraMs = std::max(0.0f, mExtraMs - kExtraDecayPerFrameMs);
	if (!mStarted) {
		// The frame played now and the target in reserve.
		if (mCount == 0 || depthMs() < targetMs() + msOf(mFrameSamples, mClockRate)) return Next::Waiting;
		mStarted = true;
	}
	const auto next = static_cast<uint16_t>(mNext + 1);
	following = occupied(next) ? &mSlots[next % kSlots] : nullptr;
	if (occupied(mNext)) {
		packet = &mSlots[mNext % kSlots];
		mUsed[mNext % kSlots] = false;
		--mCount;
		mNext = next;
		mDryFrames = 0;
		return Next::Packet;
	}
	if (mCount > 0) {
		// Later packets are here: this one is lost.
		mNext = next;
		mDryFrames = 0;
		return Next::Lost;
	}
	// Nothing at all: the packets are late rather than lost. Conceal without moving on, so that they still play
	// when they come; the buffer needs more depth from now on.
	if (mDryFrames == 0) mExtraMs = std::min<float>(mExtraMs + kDryStepMs, kMaxMs);
	if (++mDryFrames > kMaxDryFrames) {
		restart();
		return Next::Waiting;
	}
	following = nullptr;
	return Next::Lost;
}

} // namespace media
} // namespace tessaron
