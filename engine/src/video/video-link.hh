// What the threads of a call's video stream share, and nothing else: the RTP payloads the capture thread encoded
// for the network thread (a ring and the eventfd that wakes it), the frames the network thread assembled for the
// decoding thread (a ring and its own eventfd), the requests between them (a key frame the peer asked for, a
// picture loss to report to the peer), the bit rate to aim at, the measures the engine thread reads, and a hook
// for tests that loses packets as a network would.
// Everything here is lock-free and allocated once.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "media/eventfd.hh"
#include "media/spsc-ring.hh"
#include "media/video-format.hh"

namespace tessaron {
namespace video {

// An RTP payload within a 1500-byte MTU with room for the IP, UDP and RTP headers.
constexpr size_t kMaxVideoPayload = 1200;

struct VideoPacket {
	uint32_t timestamp = 0; // 90 kHz
	bool marker = false;    // the last packet of its frame
	uint16_t size = 0;
	uint8_t payload[kMaxVideoPayload];
};

// An RTP packet kept by its sequence number: the sender's for the peer's NACKs, the receiver's until its frame
// is whole. The caller checks that the payload fits.
template <size_t Capacity> struct NumberedPacket {
	bool used = false;
	uint16_t seq = 0;
	uint32_t timestamp = 0;
	bool marker = false;
	uint16_t size = 0;
	uint8_t payload[Capacity];

	void keep(uint16_t number, uint32_t rtpTimestamp, bool lastOfFrame, const uint8_t *data, size_t length) {
		used = true;
		seq = number;
		timestamp = rtpTimestamp;
		marker = lastOfFrame;
		size = static_cast<uint16_t>(length);
		std::memcpy(payload, data, length);
	}
};

struct AssembledFrame {
	uint32_t timestamp = 0;
	bool keyFrame = false;
	bool afterLoss = false; // packets or frames were lost before it: only a key frame decodes reliably
	uint32_t size = 0;
	uint8_t data[kMaxVideoFrame];
};

class VideoLink {
public:
	// ---- capture thread -> network thread
	media::SpscRing<VideoPacket, 1024> outgoing;
	// Rung after packets were published, and after pictureLost was set.
	media::Eventfd networkBell;

	// ---- network thread -> decoding thread
	media::SpscRing<AssembledFrame, 4> incoming;
	media::Eventfd decoderBell;

	// ---- requests
	std::atomic<bool> keyFrameWanted{true}; // the peer asked for one (PLI or FIR), or the stream starts
	std::atomic<bool> pictureLost{false};   // the decoder needs a key frame: the network thread sends a PLI
	std::atomic<int> targetKbps{1000};      // the encoder follows it

	// ---- measures (cumulative, or the latest value)
	std::atomic<uint64_t> sentBytes{0}; // RTP and RTCP, with IP and UDP headers
	std::atomic<uint64_t> receivedBytes{0};
	std::atomic<uint64_t> framesSent{0};
	std::atomic<uint64_t> keyFramesSent{0};
	std::atomic<uint64_t> framesReceived{0}; // assembled whole
	std::atomic<uint64_t> framesDecoded{0};
	std::atomic<uint64_t> framesLost{0}; // dropped incomplete, or undecodable
	std::atomic<uint64_t> pictureLossesSent{0};
	std::atomic<uint64_t> keyFramesAsked{0}; // PLI or FIR received
	std::atomic<int> sentWidth{0}, sentHeight{0};
	std::atomic<int> receivedWidth{0}, receivedHeight{0};
	std::atomic<float> senderLossPercent{0}; // from the peer's last receiver report
	std::atomic<float> roundTripSeconds{0};
	std::atomic<uint64_t> packetsAskedAgain{0}; // by our NACKs
	std::atomic<uint64_t> packetsResent{0};     // for the peer's NACKs

	// ---- tests
	std::atomic<int> dropOutgoing{0}; // the next packets never leave, as if the network lost them (kept to resend)
};

} // namespace video
} // namespace tessaron
