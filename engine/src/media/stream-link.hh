// What the three threads of a call's audio stream share, and nothing else: the encoded frames going to the
// network thread (a ring and the eventfd that wakes it), the RTP packets coming from it (a ring the playback
// device thread drains), the controls the engine thread sets (mute, gains) and the measures it reads
// (traffic, loss, jitter, levels). Everything here is lock-free and allocated once.
#pragma once

#include <atomic>
#include <cstdint>

#include "media/eventfd.hh"
#include "media/spsc-ring.hh"

namespace tessaron {
namespace media {

// Large enough for any audio frame we send or accept (an RTP packet within a 1500-byte MTU).
constexpr size_t kMaxRtpPayload = 1400;

// One encoded frame of the capture thread, for the network thread to send.
struct EncodedFrame {
	uint32_t samples = 0; // its duration at the codec's clock rate (the RTP timestamp advance)
	uint16_t size = 0;
	uint8_t payload[kMaxRtpPayload];
};

// One received RTP packet of the call's codec, for the playback thread.
struct ReceivedPacket {
	uint16_t seq = 0;
	uint32_t timestamp = 0;
	uint16_t size = 0;
	uint8_t payload[kMaxRtpPayload];
};

class StreamLink {
public:
	StreamLink();
	~StreamLink();
	StreamLink(const StreamLink &) = delete;
	StreamLink &operator=(const StreamLink &) = delete;

	// ---- capture thread -> network thread
	SpscRing<EncodedFrame, 16> outgoing;
	// After publishing a frame: wakes the network thread (never blocks).
	void ringDoorbell() {
		mDoorbell.ring();
	}
	// Readable after ringDoorbell(); the network thread listens to it and clears it.
	int doorbell() const {
		return mDoorbell.fd();
	}
	void clearDoorbell() {
		mDoorbell.clear();
	}

	// ---- network thread -> playback thread
	SpscRing<ReceivedPacket, 64> incoming;

	// ---- engine thread -> audio threads
	std::atomic<bool> microphoneMuted{false};
	std::atomic<bool> speakerMuted{false};
	std::atomic<float> microphoneGain{1.0f};
	std::atomic<float> speakerGain{1.0f};

	// ---- audio threads -> engine thread
	std::atomic<float> recordLevelDb;
	std::atomic<float> playLevelDb;
	std::atomic<float> jitterBufferMs{0};
	std::atomic<uint64_t> latePackets{0};

	// ---- network thread -> engine thread (cumulative counts)
	std::atomic<uint64_t> sentBytes{0};     // RTP and RTCP, with IP and UDP headers
	std::atomic<uint64_t> receivedBytes{0}; // the same, received
	std::atomic<uint64_t> sentPackets{0};
	std::atomic<uint64_t> expectedPackets{0}; // from the sequence numbers seen
	std::atomic<uint64_t> receivedPackets{0};
	std::atomic<float> interarrivalJitterMs{0};
	std::atomic<int64_t> lastReceivedMs{0};  // steady clock, 0 before the first packet
	std::atomic<float> senderLossPercent{0}; // from the peer's last receiver report
	std::atomic<float> peerJitterMs{0};      // likewise
	std::atomic<float> roundTripSeconds{0};  // from RTCP, 0 until known

private:
	Eventfd mDoorbell;
};

} // namespace media
} // namespace tessaron
