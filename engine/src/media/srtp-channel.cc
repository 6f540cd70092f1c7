#include "media/srtp-channel.hh"

#include <re.h>

#include <cerrno>
#include <cstring>

#include "logging/log.hh"

namespace tessaron {
namespace media {

SrtpChannel::SrtpChannel(struct udp_sock *rtp, struct udp_sock *rtcp) : mRtpSocket(rtp), mRtcpSocket(rtcp) {}

SrtpChannel::~SrtpChannel() {
	release();
	mem_deref(mRtcpSend);
	mem_deref(mRtcpReceive);
}

void SrtpChannel::release() {
	mRtpHelper = static_cast<struct udp_helper *>(mem_deref(mRtpHelper));
	mRtcpHelper = static_cast<struct udp_helper *>(mem_deref(mRtcpHelper));
	mSend = static_cast<struct srtp *>(mem_deref(mSend));
	mReceive = static_cast<struct srtp *>(mem_deref(mReceive));
	mKeys = SrtpKeys{};
	mBroken = false;
}

bool SrtpChannel::setKeys(const SrtpKeys &keys) {
	if (keys == mKeys && !mBroken) return true;
	release();
	if (keys.held) {
		mKeys = keys;
		udp_register_helper(&mRtpHelper, mRtpSocket, 0, sendRtp, receiveRtp, this);
		udp_register_helper(&mRtcpHelper, mRtcpSocket, 0, sendRtcp, receiveRtcp, this);
		return true;
	}
	if (keys.suite.empty()) return true;
	mKeys = keys;
	const SrtpSuite *suite = srtpSuite(keys.suite);
	int err = suite && keys.send.size() == suite->keySize && keys.receive.size() == suite->keySize ? 0 : EINVAL;
	if (!err)
		err =
		    srtp_alloc(&mSend, static_cast<enum srtp_suite>(suite->libreSuite), keys.send.data(), keys.send.size(), 0);
	if (!err)
		err = srtp_alloc(&mReceive, static_cast<enum srtp_suite>(suite->libreSuite), keys.receive.data(),
		                 keys.receive.size(), 0);
	// Registered after the traffic counters: the counters see what is on the wire.
	if (!err) err = udp_register_helper(&mRtpHelper, mRtpSocket, 0, sendRtp, receiveRtp, this);
	if (!err) err = udp_register_helper(&mRtcpHelper, mRtcpSocket, 0, sendRtcp, receiveRtcp, this);
	if (err) {
		log::error("media",
		           "SRTP cannot start (" + keys.suite + "): " + std::strerror(err) + "; the stream carries nothing");
		mBroken = true;
		mSend = static_cast<struct srtp *>(mem_deref(mSend));
		mReceive = static_cast<struct srtp *>(mem_deref(mReceive));
		if (!mRtpHelper) udp_register_helper(&mRtpHelper, mRtpSocket, 0, sendRtp, receiveRtp, this);
		if (!mRtcpHelper) udp_register_helper(&mRtcpHelper, mRtcpSocket, 0, sendRtcp, receiveRtcp, this);
		return false;
	}
	return true;
}

bool SrtpChannel::setRtcpKeys(const SrtpKeys &keys) {
	mRtcpSend = static_cast<struct srtp *>(mem_deref(mRtcpSend));
	mRtcpReceive = static_cast<struct srtp *>(mem_deref(mRtcpReceive));
	mRtcpApart = keys.held || !keys.suite.empty();
	if (!mRtcpApart || keys.held) return true;
	const SrtpSuite *suite = srtpSuite(keys.suite);
	int err = suite && keys.send.size() == suite->keySize && keys.receive.size() == suite->keySize ? 0 : EINVAL;
	if (!err)
		err = srtp_alloc(&mRtcpSend, static_cast<enum srtp_suite>(suite->libreSuite), keys.send.data(),
		                 keys.send.size(), 0);
	if (!err)
		err = srtp_alloc(&mRtcpReceive, static_cast<enum srtp_suite>(suite->libreSuite), keys.receive.data(),
		                 keys.receive.size(), 0);
	if (err) {
		log::error("media", "SRTCP cannot start (" + keys.suite + "): " + std::strerror(err) + "; no RTCP passes");
		mRtcpSend = static_cast<struct srtp *>(mem_deref(mRtcpSend));
		mRtcpReceive = static_cast<struct srtp *>(mem_deref(mRtcpReceive));
		return false;
	}
	return true;
}

namespace {
// RTP and RTCP are of version 2; what else shares the socket (ZRTP, DTLS) is not ours to encrypt or check.
bool isRtp(const struct mbuf *packet) {
	return mbuf_get_left(packet) > 0 && (mbuf_buf(packet)[0] >> 6) == 2;
}
// RTCP on the RTP port, where a=rtcp-mux was agreed: its packet types, 192 to 223, are no RTP payload type with or
// without the marker there (RFC 5761 4). It is SRTCP there too. Without the agreement they are RTP (a payload type
// of 64 to 95 with the marker).
bool isRtcp(const struct mbuf *packet, bool mux) {
	return mux && mbuf_get_left(packet) > 1 && mbuf_buf(packet)[1] >= 192 && mbuf_buf(packet)[1] <= 223;
}
} // namespace

bool SrtpChannel::sendRtp(int *err, struct sa *, struct mbuf *packet, void *arg) {
	auto *self = static_cast<SrtpChannel *>(arg);
	if (!isRtp(packet)) return false;
	// RTCP on this port is keyed with RTP (one DTLS handshake keys both).
	if (!self->mSend)
		*err = EPERM;
	else
		*err = isRtcp(packet, self->mRtcpMux) ? srtcp_encrypt(self->mSend, packet) : srtp_encrypt(self->mSend, packet);
	return *err != 0;
}

bool SrtpChannel::receiveRtp(struct sa *, struct mbuf *packet, void *arg) {
	auto *self = static_cast<SrtpChannel *>(arg);
	if (!isRtp(packet)) return false;
	// A packet that does not authenticate goes no further.
	if (!self->mReceive) return true;
	return (isRtcp(packet, self->mRtcpMux) ? srtcp_decrypt(self->mReceive, packet)
	                                       : srtp_decrypt(self->mReceive, packet)) != 0;
}

bool SrtpChannel::sendRtcp(int *err, struct sa *, struct mbuf *packet, void *arg) {
	auto *self = static_cast<SrtpChannel *>(arg);
	if (!isRtp(packet)) return false;
	struct srtp *keys = self->mRtcpApart ? self->mRtcpSend : self->mSend;
	*err = keys ? srtcp_encrypt(keys, packet) : EPERM;
	return *err != 0;
}

bool SrtpChannel::receiveRtcp(struct sa *, struct mbuf *packet, void *arg) {
	auto *self = static_cast<SrtpChannel *>(arg);
	if (!isRtp(packet)) return false;
	struct srtp *keys = self->mRtcpApart ? self->mRtcpReceive : self->mReceive;
	return !keys || srtcp_decrypt(keys, packet) != 0;
}

} // namespace media
} // namespace tessaron
