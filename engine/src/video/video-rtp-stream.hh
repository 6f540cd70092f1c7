// The network side of a call's video stream (network thread): the RTP and RTCP sockets of the video line,
// reserved with the call's SDP, encrypted with SRTP when keys were agreed. Once started it sends the packets the
// capture thread encoded (woken by the link's eventfd) and keeps the last 512 to send again when the peer's
// generic NACK (RFC 4585) asks, rebuilds the received frames for the decoding thread (asking for missing packets
// by NACK), takes packets only from the source it latched on (answering there as the audio does), sends a picture loss
// indication when the decoder needs a key frame (at most one every 300 ms: one asked for sooner goes when they are
// over), takes the peer's PLI and FIR as a request for a key frame, sets the bit rate from the peer's receiver reports,
// and counts what goes through.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "media/rtp-socket.hh"
#include "media/sdes.hh"
#include "media/source-latch.hh"
#include "video/frame-assembler.hh"
#include "video/video-link.hh"

struct mbuf;
struct rtcp_msg;
struct rtp_header;
struct rtp_sock;
struct sa;
struct tmr;

namespace tessaron {
namespace video {

class VideoRtpStream {
public:
	struct Settings {
		std::string remoteAddress;
		int remotePort = 0;
		bool rtcpMux = false;   // as the audio's (media::RtpStream::Settings)
		bool followPeer = true; // likewise
		bool icePair = false;   // likewise
		int payloadType = -1;
		VideoCodec codec = VideoCodec::Vp8;
		bool send = true;
		bool receive = true;
		std::string cname;
		int minKbps = 300; // the bit rate control stays within these
		int maxKbps = 1500;
		media::SrtpKeys srtp; // a suite of "": in the clear
	};

	static std::unique_ptr<VideoRtpStream>
	listen(const struct sa &bind, uint16_t minPort, uint16_t maxPort, std::string &error);
	~VideoRtpStream();
	VideoRtpStream(const VideoRtpStream &) = delete;
	VideoRtpStream &operator=(const VideoRtpStream &) = delete;

	uint16_t port() const;
	media::RtpSocket &socket() const {
		return *mSocket;
	}
	// Starts the stream through the link, or applies new settings (a re-INVITE).
	void start(std::shared_ptr<VideoLink> link, const Settings &settings);
	// Where the stream takes packets from; the session tells it when our SDP left and the peer's came.
	media::SourceLatch &latch() {
		return mLatch;
	}

private:
	VideoRtpStream() = default;
	static void onRtp(const struct sa *source, const struct rtp_header *header, struct mbuf *payload, void *arg);
	static void onRtcp(const struct sa *source, struct rtcp_msg *message, void *arg);
	static void onBell(int flags, void *arg);
	static void onPliDue(void *arg);
	void sendPackets();
	void askKeyFrame();
	void askAgain(uint16_t first, uint16_t following);
	void sendAgain(uint16_t seq);
	void emptyPacket();

	// A packet sent, kept for the peer's NACKs.
	using Sent = NumberedPacket<kMaxVideoPayload>;
	static constexpr size_t kHistory = 512;

	std::unique_ptr<media::RtpSocket> mSocket;
	struct rtp_sock *mRtp = nullptr; // the socket's
	struct mbuf *mPacket = nullptr;
	std::shared_ptr<VideoLink> mLink;
	std::unique_ptr<FrameAssembler> mAssembler;
	Settings mSettings;
	std::unique_ptr<struct sa> mRemote;
	media::SourceLatch mLatch{"video", "RTP"};
	std::unique_ptr<struct sa> mRtcpPeer;
	std::unique_ptr<std::array<Sent, kHistory>> mHistory; // by sequence number
	bool mListening = false;
	uint32_t mPeerSsrc = 0;
	uint64_t mLastPliMs = 0;
	std::unique_ptr<struct tmr> mPliTimer; // a PLI waiting for the end of the interval
};

} // namespace video
} // namespace tessaron
