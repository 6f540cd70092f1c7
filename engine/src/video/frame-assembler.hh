// The receiving side of a video stream's packets (network thread): a small reordering window of RTP packets (a
// packet missing while the next ones wait is taken as lost once 8 of them wait, or when one arrives 64 past
// it), then the frames (VP8, or H.264 in Annex B form) rebuilt from their packets straight into the decoding
// thread's ring. A frame is
// handed over complete or not at all; the first frame after a loss is marked, so that the decoder waits for a
// key frame and asks for one.
#pragma once

#include <array>
#include <cstdint>

#include "video/video-codec.hh"
#include "video/video-link.hh"

namespace tessaron {
namespace video {

class FrameAssembler {
public:
	FrameAssembler(VideoLink &link, VideoCodec codec) : mLink(link), mCodec(codec) {}
	void push(uint16_t seq, uint32_t timestamp, bool marker, const uint8_t *payload, size_t size);

private:
	static constexpr size_t kWindow = 64;
	static constexpr int kMaxWaiting = 8;
	struct Slot {
		bool used = false;
		uint16_t seq = 0;
		uint32_t timestamp = 0;
		bool marker = false;
		uint16_t size = 0;
		uint8_t payload[kMaxVideoPayload + 200];
	};
	void drain();
	void take(const Slot &packet);
	// Whether the packet starts a frame; data and size then skip its payload descriptor, if any. False, with
	// malformed set, when it cannot be read.
	bool starts(const Slot &packet, const uint8_t *&data, size_t &size, bool &malformed);
	bool append(const uint8_t *data, size_t size);
	void lost();

	VideoLink &mLink;
	const VideoCodec mCodec;
	std::array<Slot, kWindow> mSlots;
	bool mStarted = false;
	uint16_t mNext = 0;               // the sequence number taken next
	int mWaiting = 0;                 // packets held in the window
	AssembledFrame *mFrame = nullptr; // being rebuilt in the ring's free slot
	bool mLoss = false;               // since the last frame handed over
	bool mTimed = false;              // H.264: a frame begins with a new timestamp
	uint32_t mLastTimestamp = 0;
};

} // namespace video
} // namespace tessaron
