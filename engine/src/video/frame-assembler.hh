// The receiving side of a video stream's packets (network thread): a small reordering window of RTP packets (the
// packets missing when a later one arrives are asked again at once; one still missing is taken as lost once 8
// packets wait behind it for 100 ms, or 48 of them, or when one arrives 64 past it), then the frames (VP8, or H.264 in
// Annex B form) rebuilt from their packets straight into the decoding thread's ring. A frame is handed over complete or
// not at all; the first frame after a loss is marked, so that the decoder waits for a key frame and asks for one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "video/video-codec.hh"
#include "video/video-link.hh"

namespace tessaron {
namespace video {

class FrameAssembler {
public:
	// Asks the sender for packets again (RFC 4585 generic NACK): a sequence number and a mask of the 16 after it.
	using AskAgain = std::function<void(uint16_t first, uint16_t following)>;

	FrameAssembler(VideoLink &link, VideoCodec codec, AskAgain askAgain) :
	    mLink(link), mCodec(codec), mAskAgain(std::move(askAgain)) {}
	void push(uint16_t seq, uint32_t timestamp, bool marker, const uint8_t *payload, size_t size, uint64_t nowMs);

private:
	static constexpr size_t kWindow = 64;
	static constexpr int kMaxWaiting = 8;
	static constexpr int kMaxHeld = 48;
	static constexpr uint64_t kResendWaitMs = 100;
	using Slot = NumberedPacket<kMaxVideoPayload + 200>;
	void drain();
	// Asks again for count packets from first on.
	void askAgain(uint16_t first, int count);
	void take(const Slot &packet);
	// Whether the packet starts a frame; data and size then skip its payload descriptor, if any. False, with
	// malformed set, when it cannot be read.
	bool starts(const Slot &packet, const uint8_t *&data, size_t &size, bool &malformed);
	bool append(const uint8_t *data, size_t size);
	void lost();

	VideoLink &mLink;
	const VideoCodec mCodec;
	const AskAgain mAskAgain;
	std::array<Slot, kWindow> mSlots;
	bool mStarted = false;
	uint16_t mNext = 0;   // the sequence number taken next
	uint16_t mBeyond = 0; // the one after the highest received
	uint64_t mNowMs = 0;
	uint64_t mHoleSinceMs = 0;        // when the packet awaited was first found missing; 0: none is
	int mWaiting = 0;                 // packets held in the window
	AssembledFrame *mFrame = nullptr; // being rebuilt in the ring's free slot
	bool mLoss = false;               // since the last frame handed over
	bool mTimed = false;              // H.264: a frame begins with a new timestamp
	uint32_t mLastTimestamp = 0;
};

} // namespace video
} // namespace tessaron
