// ZRTP on a call's RTP socket (network thread): the packets whose header carries the magic cookie are taken
// out of the RTP flow and handed to the exchange, only from the peer. Until the exchange starts (the peer's SDP
// is known) they are kept, kHeldPerSource from each of kHeldSources sources at most (a stranger's spray leaves room
// for the peer's), latching nothing; then the address the SDP names (or the pair ICE chose) is the peer's at once,
// and whatever comes from there goes to the exchange: a Hello other than the one its a=zrtp-hash announced fails
// it, as another party's in the peer's place. A peer whose packets come from elsewhere (behind a NAT) is latched
// there by a message that carries the next link of the hash chain its announced Hello began (its Commit or DHPart:
// see SourceLatch, keyed, and only such a message authenticates), and only such messages keep that latch from
// falling silent. Until then the sources the announced Hello came from (the first kGreeters) are answered all
// alike, their Hello and HelloACK taken: anyone who saw that Hello may send it again, and a copy that comes first
// does not keep the peer out. Any other Hello from elsewhere is dropped, and begins nothing: a stranger costs its
// own packets. Its messages go out on the same socket beside RTP and without SRTP. Until the exchange has keyed
// SRTP the stream holds its media both ways; then the keys go to the SRTP channel. The outcome (the keys and SAS, or
// why it failed) is reported once.
#pragma once

#include <chrono>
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
	// The time the channel and its exchange read, and the timer the exchange runs on (its retransmissions and its
	// deadline): the steady clock and a libre timer on the network loop, unless a fuzz target gives its own (a
	// simulated clock, which fires the timer as its time passes).
	struct Clock {
		std::function<std::chrono::steady_clock::time_point()> now;
		// Runs fired once after delay, in place of what was armed before; a zero delay cancels it.
		std::function<void(std::chrono::milliseconds delay, std::function<void()> fired)> arm;
	};

	// Null with error when the exchange cannot be prepared.
	static std::unique_ptr<ZrtpChannel> create(
	    RtpSocket &socket, zrtp::Session::Settings settings, Handler onOutcome, std::string &error, Clock clock = {});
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
	static constexpr size_t kHeldPerSource = 4;
	static constexpr size_t kHeldSources = 8;
	static constexpr size_t kGreeters = 4;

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
	uint64_t nowMs() const;
	void hold(const struct sa &source, zrtp::Packet packet);
	void take(const struct sa &source, const zrtp::Packet &packet, bool held);
	bool greeter(const struct sa &source) const;
	void sendTo(const struct sa &destination, const zrtp::Bytes &packet);
	void send(const zrtp::Bytes &message);
	void report(Outcome outcome);

	RtpSocket &mSocket;
	std::unique_ptr<zrtp::Session> mSession;
	Handler mOnOutcome;
	struct udp_helper *mHelper = nullptr;
	Clock mClock;
	std::unique_ptr<struct tmr> mTimer; // the clock's timer unless one is given, and what it fires
	std::function<void()> mFired;
	SourceLatch mLatch{"media", "ZRTP"};
	std::vector<struct sa> mGreeters; // where the peer's announced Hello came from, while nothing latched
	bool mStarted = false;
	struct Held;
	std::vector<Held> mHeld; // come before the start
	uint16_t mSequence = 0;
	bool mReported = false;
	bool mToldMalformed = false;
};

} // namespace media
} // namespace tessaron
