// ZRTP on a call's RTP socket (network thread): the packets whose header carries the magic cookie are taken
// out of the RTP flow and handed to the exchange, only from the peer. Until the exchange starts (the peer's SDP
// is known) they are kept, kHeldPackets at most, latching nothing; then the address the SDP names (or the pair ICE
// chose) is the peer's, and a peer whose packets come from elsewhere (behind a NAT) is latched by its Hello only when
// that is the one its a=zrtp-hash announced (see SourceLatch: keyed, and only that Hello authenticates). The
// exchange drops a Hello that is not the announced one, which begins nothing: a stranger costs its own packets. Its
// messages go out on the same socket, to the latched peer, beside RTP and without SRTP. Until the exchange has
// keyed SRTP the stream holds its media both ways; then the keys go to the SRTP channel. The outcome (the keys
// and SAS, or why it failed) is reported once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/rtp-socket.hh"
#include "media/source-latch.hh"
#include "zrtp/session.hh"

struct sa;
struct tmr;
struct udp_helper;

namespace tessaron {
namespace media {

class ZrtpChannel {
public:
	struct Outcome {
		bool secure = false;
		zrtp::Result result;
		std::string failure; // why it failed, when not secure
		// It failed after both sides sent Hello: a sign of an attack, never to go on in the clear.
		bool begun = false;
	};
	using Handler = std::function<void(const Outcome &outcome)>;

	// Null with error when the exchange cannot be prepared.
	static std::unique_ptr<ZrtpChannel>
	create(RtpSocket &socket, zrtp::Session::Settings settings, Handler onOutcome, std::string &error);
	~ZrtpChannel();
	ZrtpChannel(const ZrtpChannel &) = delete;
	ZrtpChannel &operator=(const ZrtpChannel &) = delete;

	// Our a=zrtp-hash.
	std::string helloHash() const {
		return mSession->helloHash();
	}
	void setPeerHelloHash(const std::string &value) {
		mSession->setPeerHelloHash(value);
	}
	static constexpr size_t kHeldPackets = 20;

	// Starts the exchange towards the address of the peer's SDP, and takes the packets kept until then.
	void start(const std::string &address, int port);
	// The peer moved to another pair ICE chose: the exchange goes on there (or, done, its keys do: the SRTP session
	// keeps them, RFC 6189), its messages taken from there alone.
	void move(const std::string &address, int port);
	bool done() const {
		return mReported;
	}

private:
	explicit ZrtpChannel(RtpSocket &socket);
	static bool onReceive(struct sa *source, struct mbuf *packet, void *arg);
	static void onTimer(void *arg);
	void take(const struct sa &source, const zrtp::Packet &packet, bool held);
	void send(const zrtp::Bytes &message);
	void report(Outcome outcome);

	RtpSocket &mSocket;
	std::unique_ptr<zrtp::Session> mSession;
	Handler mOnOutcome;
	struct udp_helper *mHelper = nullptr;
	std::unique_ptr<struct tmr> mTimer;
	SourceLatch mLatch{"media", "ZRTP"};
	bool mStarted = false;
	struct Held;
	std::vector<Held> mHeld; // come before the start
	uint16_t mSequence = 0;
	bool mReported = false;
	bool mToldMalformed = false;
};

} // namespace media
} // namespace tessaron
