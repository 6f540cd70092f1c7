// SRTP on a call's RTP and RTCP sockets (network thread): once keys are set, what leaves is encrypted and
// authenticated with ours and what arrives is checked and decrypted with the peer's (libre's SRTP as UDP helpers
// inside the traffic counters); a packet that fails the check is dropped. Without keys the packets pass in the
// clear; held for keys to come, nothing passes. RTCP may be keyed apart (DTLS-SRTP shakes hands on each socket);
// RTCP on the RTP socket (a=rtcp-mux, once agreed) is SRTCP with RTP's keys; without it every packet there is SRTP.
// Packets of another version than RTP's (ZRTP, DTLS) are left alone.
#pragma once

#include "media/sdes.hh"

struct mbuf;
struct sa;
struct srtp;
struct udp_helper;
struct udp_sock;

namespace tessaron {
namespace media {

class SrtpChannel {
public:
	SrtpChannel(struct udp_sock *rtp, struct udp_sock *rtcp);
	~SrtpChannel();
	SrtpChannel(const SrtpChannel &) = delete;
	SrtpChannel &operator=(const SrtpChannel &) = delete;

	// New keys (the same ones keep the running contexts); a suite of "" goes back to the clear, held keys drop
	// everything until the next. False when the keys cannot be used: the packets are then dropped both ways
	// rather than sent in the clear.
	bool setKeys(const SrtpKeys &keys);
	// RTCP keyed apart from RTP from now on (held: no RTCP passes until its keys come); a suite of "" keys it with
	// RTP's again. False when the keys cannot be used (RTCP is then dropped both ways).
	bool setRtcpKeys(const SrtpKeys &keys);
	// Keys are set, or held for: what RTP passes up authenticated.
	bool keyed() const {
		return mKeys.held || !mKeys.suite.empty();
	}
	// RTCP shares the RTP socket (a=rtcp-mux agreed): packet types 192 to 223 there are SRTCP. Off at first.
	void setRtcpMux(bool mux) {
		mRtcpMux = mux;
	}

private:
	static bool sendRtp(int *err, struct sa *destination, struct mbuf *packet, void *arg);
	static bool receiveRtp(struct sa *source, struct mbuf *packet, void *arg);
	static bool sendRtcp(int *err, struct sa *destination, struct mbuf *packet, void *arg);
	static bool receiveRtcp(struct sa *source, struct mbuf *packet, void *arg);
	void release();

	struct udp_sock *mRtpSocket;
	struct udp_sock *mRtcpSocket;
	struct udp_helper *mRtpHelper = nullptr;
	struct udp_helper *mRtcpHelper = nullptr;
	struct srtp *mSend = nullptr;
	struct srtp *mReceive = nullptr;
	bool mRtcpApart = false;
	bool mRtcpMux = false;
	struct srtp *mRtcpSend = nullptr; // RTCP's own, when apart
	struct srtp *mRtcpReceive = nullptr;
	SrtpKeys mKeys;
	bool mBroken = false;
};

} // namespace media
} // namespace tessaron
