// The network side of a call's audio stream (network thread): the RTP and RTCP sockets of the call, reserved
// when the call's SDP is made. Once started it sends what the capture thread encoded (woken by the link's
// eventfd), replacing frames by RFC 4733 events while a key is sent; hands the received packets of the call's
// codec to the playback thread; reports received keys; takes packets only from the source it latched on (see
// SourceLatch: of a payload type the call's SDP names, or comfort noise) and, with symmetric RTP, answers there; keeps
// what comes before it starts (a peer sends as soon as it has the answer, before the call here has set up its media),
// kEarlyPackets at most, and takes it at the start as come then (in the clear, what came from elsewhere than the
// SDP names latches nothing); sends RTCP reports with the CNAME (libre, every 5 s) and a BYE at the end; encrypts both
// with SRTP when keys were agreed; and counts what goes through for the statistics.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/rtp-socket.hh"
#include "media/sdes.hh"
#include "media/source-latch.hh"
#include "media/stream-link.hh"

struct mbuf;
struct rtcp_msg;
struct rtp_header;
struct rtp_sock;
struct sa;
struct telev;

namespace tessaron {
namespace media {

class RtpStream {
public:
	static constexpr size_t kEarlyPackets = 50; // a second of 20 ms packets
	struct Settings {
		std::string remoteAddress; // from the peer's SDP
		int remotePort = 0;
		bool rtcpMux = false; // RTCP on the RTP port (RFC 5761), else on the next one
		int payloadType = -1; // the codec's
		int clockRate = 8000;
		int telephoneEvent = -1; // -1: the peer takes no RFC 4733 events
		int telephoneEventRate = 8000;
		// Every payload type the peer's SDP lists on the line: its packets (comfort noise) show the peer is there,
		// though only the codec's and the events' are played.
		std::vector<int> peerTypes;
		bool send = true;
		bool receive = true;
		// Answer to where the peer's packets come from (symmetric RTP), and move to another source once the latched
		// one fell silent. Not with ICE: the packets the relay brings show the peer's address at the relay, which is
		// no way back; the pair the checks chose is.
		bool followPeer = true;
		// The remote address is the pair ICE chose: when a later pair replaces it (another nomination, an ICE
		// restart), the stream latches on the new pair at once and takes nothing from the former one.
		bool icePair = false;
		std::string cname;
		SrtpKeys srtp; // a suite of "": in the clear
	};
	using DtmfHandler = std::function<void(char key)>;

	// Binds RTP on an even port of the range and RTCP on the next one; null with error when none is free.
	static std::unique_ptr<RtpStream>
	listen(const struct sa &bind, uint16_t minPort, uint16_t maxPort, std::string &error);
	~RtpStream();
	RtpStream(const RtpStream &) = delete;
	RtpStream &operator=(const RtpStream &) = delete;

	uint16_t port() const;
	RtpSocket &socket() const {
		return *mSocket;
	}
	// Starts the stream through the link, or applies new settings to the running one (a re-INVITE).
	void start(std::shared_ptr<StreamLink> link, const Settings &settings, DtmfHandler onDtmf);
	bool started() const {
		return mLink != nullptr;
	}
	// Queues keys ('0'-'9', '*', '#', 'A'-'D'), each sent as a 100 ms event, 200 ms apart. False when the peer
	// takes no events.
	bool sendDtmf(const std::string &keys);
	void cancelDtmf();
	// Where the stream takes packets from; the session tells it when our SDP left and the peer's came.
	SourceLatch &latch() {
		return mLatch;
	}

private:
	RtpStream() = default;
	static void onRtp(const struct sa *source, const struct rtp_header *header, struct mbuf *payload, void *arg);
	static void onRtcp(const struct sa *source, struct rtcp_msg *message, void *arg);
	static void onDoorbell(int flags, void *arg);
	void sendFrames();
	void emptyPacket();
	// The next key's event state, one step per frame sent; true when this frame is an event packet.
	bool nextEventPacket(bool &marker);
	// A packet from source, come at arrivedUs (held: before the start): taken when the stream receives, it is of the
	// call's codec or its events, and the latch admits it.
	void
	take(const struct sa &source, const struct rtp_header &header, struct mbuf &payload, int64_t arrivedUs, bool held);
	void hold(const struct sa &source, const struct rtp_header &header, const struct mbuf &payload);
	void takeEarly();
	void received(const struct rtp_header &header, struct mbuf &payload, int64_t arrivedUs);
	void receivedEvent(struct mbuf &payload);

	std::unique_ptr<RtpSocket> mSocket;
	struct rtp_sock *mRtp = nullptr; // the socket's
	struct telev *mTelev = nullptr;
	struct mbuf *mPacket = nullptr; // reused for every packet sent
	std::shared_ptr<StreamLink> mLink;
	Settings mSettings;
	DtmfHandler mOnDtmf;
	std::unique_ptr<struct sa> mRemote; // where packets go
	SourceLatch mLatch{"media", "RTP"};
	bool mListening = false;
	struct Early;
	std::vector<std::unique_ptr<Early>> mEarly; // come before the start

	// ---- sending
	uint32_t mTimestamp = 0;
	bool mMarkNext = true;
	std::string mKeys; // waiting to be sent
	enum class KeyState { Idle, Playing, Gap } mKeyState = KeyState::Idle;
	int mKeyFrames = 0;
	int mKeyCode = 0;
	uint32_t mEventTimestamp = 0;

	// ---- receiving
	bool mHaveSequence = false;
	uint64_t mExpectedBefore = 0; // the packets expected before the stream last took up receiving
	uint64_t mFirstSequence = 0;
	uint64_t mHighestSequence = 0; // extended with the wrap-arounds
	uint32_t mPeerSsrc = 0;
	bool mHaveTransit = false;
	int64_t mLastTransit = 0;
	double mJitter = 0; // clock units
	bool mEventReported = false;
};

} // namespace media
} // namespace tessaron
