// ZRTP on a call's RTP socket (network thread): the packets whose header carries the magic cookie are taken
// out of the RTP flow and handed to the exchange, and its messages go out on the same socket, to the address
// the SDP names until the peer's packets show where it is, beside RTP and without SRTP. Until the exchange has
// keyed SRTP the stream holds its media both ways; then the keys go to the SRTP channel. The outcome (the keys
// and SAS, or why it failed) is reported once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "media/rtp-socket.hh"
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
	std::unique_ptr<struct sa> mPeer;
	uint16_t mSequence = 0;
	bool mReported = false;
	bool mToldMalformed = false;
};

} // namespace media
} // namespace tessaron
