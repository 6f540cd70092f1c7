// ZRTP on a call's RTP socket (network thread): the packets whose header carries the magic cookie are taken
// out of the RTP flow and handed to the exchange, only from the peer: the source of the first Hello, latched as
// the audio latches (see SourceLatch), never moved by a packet from elsewhere (none authenticates). Its messages
// go out on the same socket, to the address the SDP names until the peer's Hello shows where it is, beside RTP
// and without SRTP. Until the exchange has
// keyed SRTP the stream holds its media both ways; then the keys go to the SRTP channel. The outcome (the keys
// and SAS, or why it failed) is reported once.
#pragma once

#include <functional>
#include <memory>
#include <string>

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
	// Starts the exchange towards the address of the peer's SDP (again: only the address may change).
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
	void send(const zrtp::Bytes &message);
	void report(Outcome outcome);

	RtpSocket &mSocket;
	std::unique_ptr<zrtp::Session> mSession;
	Handler mOnOutcome;
	struct udp_helper *mHelper = nullptr;
	std::unique_ptr<struct tmr> mTimer;
	SourceLatch mLatch{"media", "ZRTP"};
	uint16_t mSequence = 0;
	bool mReported = false;
	bool mToldMalformed = false;
};

} // namespace media
} // namespace tessaron
