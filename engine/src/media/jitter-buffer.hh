// The playout buffer of a call's received audio (playback thread): packets are put in as they come and taken
// out in sequence order, one per frame, once enough is buffered. A packet that comes after its turn is dropped
// and counted late; a packet missing at its turn is reported lost (the decoder conceals it). The target depth
// (what stays buffered after the frame being played) adapts between 20 and 500 ms: it starts at the configured
// one, keeps a reserve for the interarrival jitter, grows when the buffer runs dry and shrinks back slowly.
// Fixed storage: no allocation after construction.
#pragma once

#include <array>
#include <cstdint>

#include "media/stream-link.hh"

namespace tessaron {
namespace media {

class JitterBuffer {
public:
	static constexpr int kMinMs = 20;
	static constexpr int kMaxMs = 500;

	// clockRate: the RTP clock of the codec; initialTargetMs: where the target starts ("rtp"/"audio_jitt_comp").
	JitterBuffer(int clockRate, int initialTargetMs);

	void put(const ReceivedPacket &packet);

	enum class Next {
		Waiting, // filling up: play silence
		Packet,  // decode `packet`
		Lost     // conceal one frame; `following` is the next packet when it is here already
	};
	// The next frame's source. The pointers stay valid until the next put().
	Next take(const ReceivedPacket *&packet, const ReceivedPacket *&following);

	// Time buffered ahead of the playout, in ms.
	int depthMs() const;
	int targetMs() const;
	uint64_t latePackets() const {
		return mLate;
	}
	// The interarrival jitter measured on the way in (RFC 3550), in ms.
	void setJitterMs(float jitter) {
		mJitterMs = jitter;
	}

private:
	static constexpr size_t kSlots = 64;
	// Frames concealed in a row on an empty buffer before it fills up again from scratch.
	static constexpr int kMaxDryFrames = 10;

	bool occupied(uint16_t seq) const;
	void restart();
	void learnFrameLength(const ReceivedPacket &packet);

	std::array<ReceivedPacket, kSlots> mSlots;
	std::array<bool, kSlots> mUsed{};
	int mClockRate;
	int mFrameSamples;
	bool mStarted = false;
	bool mAnyPacket = false;
	uint16_t mNext = 0;    // the sequence number played next (once started)
	uint16_t mHighest = 0; // the highest buffered one
	size_t mCount = 0;
	int mDryFrames = 0;
	uint64_t mLate = 0;
	float mJitterMs = 0;
	// Above what the jitter asks: starts at the configured target, grows when the buffer runs dry, and
	// shrinks back by 5 ms a second.
	float mExtraMs;
	uint32_t mLastTimestamp = 0;
	bool mHaveTimestamp = false;
	uint16_t mLastSeq = 0;
};

} // namespace media
} // namespace tessaron
