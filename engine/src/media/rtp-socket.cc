/*
 * Opens a stream's pair of UDP sockets and hooks helpers into them that see each datagram on its
 * way. The helpers add its size to the counters and, for RTP, first tell the heard handler its
 * source; they do not consume it. They get a plain pointer to the object, which therefore stays at
 * one heap address and removes them before it goes.
 */
#include "media/rtp-socket.hh"

#include <re.h>

#include <cstring>

#include "media/srtp-channel.hh"

namespace tessaron {
namespace media {

namespace {
// What a packet costs on the wire beyond its UDP payload: the IP and UDP headers.
size_t overhead(const struct sa *address) {
	// 28 bytes over IPv4 and 48 over IPv6, so a payload of 172 bytes counts as 200 or 220. No
	// address counts as IPv4.
	return (address && sa_af(address) == AF_INET6 ? 40 : 20) + 8;
}
} // namespace

std::unique_ptr<RtpSocket> RtpSocket::listen(const struct sa &bind,
                                             uint16_t minPort,
                                             uint16_t maxPort,
                                             RtpHandler onRtp,
                                             RtcpHandler onRtcp,
                                             void *arg,
                                             const std::string &what,
                                             std::string &error) {
	// Owned at once, so a failure at a later step releases what was already made; mem_deref()
	// accepts the null members.
	std::unique_ptr<RtpSocket> socket(new RtpSocket);
	int err = rtp_listen(&socket->mRtp, IPPROTO_UDP, &bind, minPort, maxPort, true, onRtp, onRtcp, arg);
	if (err) {
		error = "no RTP port free for " + what + " in " + std::to_string(minPort) + "-" + std::to_string(maxPort) +
		        ": " + std::strerror(err);
		return nullptr;
	}
	err = udp_register_helper(&socket->mRtpCounter, static_cast<struct udp_sock *>(rtp_sock(socket->mRtp)), 0,
	                          countSent, receivedRtp, socket.get());
	// RTCP datagrams are counted but not told to the heard handler.
	if (!err)
		err = udp_register_helper(&socket->mRtcpCounter, static_cast<struct udp_sock *>(rtcp_sock(socket->mRtp)), 0,
		                          countSent, countReceived, socket.get());
	if (err) {
		error = "the " + what + " RTP stream cannot be set up: " + std::strerror(err);
		return nullptr;
	}
	// Made after the counters, which thus count what goes on the wire.
	socket->mSrtp = std::make_unique<SrtpChannel>(static_cast<struct udp_sock *>(rtp_sock(socket->mRtp)),
	                                              static_cast<struct udp_sock *>(rtcp_sock(socket->mRtp)));
	return socket;
}

// For 100 bytes the buffer has 148, with the data from 48 to 148. The caller owns the reference
// returned.
struct mbuf *RtpSocket::packetOf(const uint8_t *data, size_t size) {
	struct mbuf *packet = mbuf_alloc(kRelayRoom + size);
	if (!packet) return nullptr;
	packet->pos = packet->end = kRelayRoom;
	(void)mbuf_write_mem(packet, data, size);
	// Writing moved the position to the end; readers start from it, so it goes back to the first
	// byte.
	packet->pos = kRelayRoom;
	return packet;
}

RtpSocket::~RtpSocket() {
	// The channel goes first, as it works on the sockets below it. The helpers go before the RTP
	// session, so its last packet no longer reaches counters that may belong to a stream already
	// ended.
	mSrtp.reset();
	mem_deref(mRtpCounter);
	mem_deref(mRtcpCounter);
	// The RTCP session says BYE as it goes.
	mem_deref(mRtp);
}

uint16_t RtpSocket::port() const {
	return sa_port(rtp_local(mRtp));
}

bool RtpSocket::countSent(int *, struct sa *destination, struct mbuf *packet, void *arg) {
	auto *self = static_cast<RtpSocket *>(arg);
	// Nothing is counted until count() has given the counters. Relaxed order is enough for a
	// running total that guards no other data.
	if (self->mSent) self->mSent->fetch_add(mbuf_get_left(packet) + overhead(destination), std::memory_order_relaxed);
	// False passes the packet on; true would mean it was handled here and stop it.
	return false;
}

bool RtpSocket::receivedRtp(struct sa *source, struct mbuf *packet, void *arg) {
	auto *self = static_cast<RtpSocket *>(arg);
	// Told before the packet goes further, so even one dropped later shows where the peer sends
	// from.
	if (self->mOnHeard) self->mOnHeard(*source, self->mHeardArg);
	return countReceived(source, packet, arg);
}

bool RtpSocket::countReceived(struct sa *source, struct mbuf *packet, void *arg) {
	auto *self = static_cast<RtpSocket *>(arg);
	if (self->mReceived)
		self->mReceived->fetch_add(mbuf_get_left(packet) + overhead(source), std::memory_order_relaxed);
	return false;
}

} // namespace media
} // namespace tessaron
