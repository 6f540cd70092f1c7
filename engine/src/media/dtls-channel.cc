#include "media/dtls-channel.hh"

#include <re.h>

#include <cstring>

#include "logging/log.hh"
#include "media/srtp-channel.hh"

namespace tessaron {
namespace media {

namespace {
// The peer has this long to complete the handshake once we know its address (a client) or expect it (a server).
constexpr uint64_t kHandshakeTimeoutMs = 10000;
// Connections a socket keeps apart by the peer's address: one peer, and a spare.
constexpr uint32_t kConnectionTable = 2;
// Above libre's RTP: DTLS records never reach it.
constexpr int kLayer = 0;

const char *nameOf(bool rtcp) {
	return rtcp ? "RTCP" : "RTP";
}
} // namespace

DtlsChannel::DtlsChannel(RtpSocket &socket) :
    mSocket(socket), mTimer(std::make_unique<struct tmr>()), mApply(std::make_unique<struct tmr>()) {
	tmr_init(mTimer.get());
	tmr_init(mApply.get());
	mRtp.channel = this;
	mRtcp.channel = this;
	mRtcp.rtcp = true;
}

std::unique_ptr<DtlsChannel> DtlsChannel::create(RtpSocket &socket,
                                                 std::shared_ptr<dtls::Identity> identity,
                                                 Handler onOutcome,
                                                 std::string &error) {
	std::unique_ptr<DtlsChannel> channel(new DtlsChannel(socket));
	channel->mIdentity = std::move(identity);
	channel->mOnOutcome = std::move(onOutcome);
	if (!channel->listen(channel->mRtp, static_cast<struct udp_sock *>(rtp_sock(socket.rtp())), error) ||
	    !channel->listen(channel->mRtcp, static_cast<struct udp_sock *>(rtcp_sock(socket.rtp())), error))
		return nullptr;
	// Until keys come the media is held both ways, RTCP until its own handshake.
	channel->mKeys.held = true;
	socket.srtp().setKeys(channel->mKeys);
	socket.srtp().setRtcpKeys(channel->mKeys);
	return channel;
}

DtlsChannel::~DtlsChannel() {
	tmr_cancel(mTimer.get());
	tmr_cancel(mApply.get());
	// RTCP goes with RTP's keys again (those the stream sets).
	mSocket.srtp().setRtcpKeys(SrtpKeys{});
	for (Component *component : {&mRtp, &mRtcp}) {
		mem_deref(component->conn);
		mem_deref(component->sock);
	}
}

bool DtlsChannel::listen(Component &component, struct udp_sock *udp, std::string &error) {
	const int err = dtls_listen(&component.sock, nullptr, udp, kConnectionTable, kLayer, onConnection, &component);
	if (err)
		error = std::string("DTLS cannot listen on the ") + nameOf(component.rtcp) + " socket: " + std::strerror(err);
	return err == 0;
}

void DtlsChannel::start(Role role, const std::string &peerFingerprint, const std::string &address, int port) {
	if (mStarted) return;
	mStarted = true;
	mRole = role;
	mPeerDigest = dtls::sha256Of(peerFingerprint);
	tmr_start(mTimer.get(), kHandshakeTimeoutMs, onTimeout, this);
	if (mPeerDigest.empty()) {
		failed(mRtp, "the peer's SDP has no SHA-256 fingerprint");
		return;
	}
	struct sa peer;
	if (sa_set_str(&peer, address.c_str(), static_cast<uint16_t>(port)) != 0) {
		failed(mRtp, "the peer's SDP has no address");
		return;
	}
	struct sa rtcpPeer = peer;
	sa_set_port(&rtcpPeer, static_cast<uint16_t>(port + 1));
	if (role == Role::Active) {
		connect(mRtp, peer);
		connect(mRtcp, rtcpPeer);
		return;
	}
	// The server sends nothing of DTLS first: a keep-alive of one byte (RFC 6263 4.1, dropped by every
	// receiver) lets a relay or NAT that learns addresses from the first packets pass the client's hello to us.
	keepAlive(mRtp, peer);
	keepAlive(mRtcp, rtcpPeer);
	// A client may have been quicker than its answer.
	for (Component *component : {&mRtp, &mRtcp})
		if (component->handshaken) established(*component);
}

void DtlsChannel::keepAlive(Component &component, const struct sa &peer) {
	struct mbuf *mb = mbuf_alloc(1);
	if (!mb) return;
	mbuf_write_u8(mb, 0);
	mbuf_set_pos(mb, 0);
	udp_send(dtls_udp_sock(component.sock), &peer, mb);
	mem_deref(mb);
}

void DtlsChannel::connect(Component &component, const struct sa &peer) {
	const int err = dtls_connect(&component.conn, mIdentity->context(), component.sock, &peer, onEstablished, onReceive,
	                             onClosed, &component);
	if (err) failed(component, std::string("the handshake cannot start: ") + std::strerror(err));
}

void DtlsChannel::onConnection(const struct sa *peer, void *arg) {
	auto &component = *static_cast<Component *>(arg);
	DtlsChannel &self = *component.channel;
	if (component.ended) return;
	// A server answers one client: before the answer that makes us the server came too, since the client may send
	// its hello before we read the answer.
	if ((self.mStarted && self.mRole != Role::Passive) || component.conn) return;
	const int err = dtls_accept(&component.conn, self.mIdentity->context(), component.sock, onEstablished, onReceive,
	                            onClosed, &component);
	if (err) {
		char address[64];
		sa_ntop(peer, address, sizeof address);
		log::warning("media",
		             std::string("DTLS: the handshake of ") + address + " cannot be taken: " + std::strerror(err));
	}
}

void DtlsChannel::onEstablished(void *arg) {
	auto &component = *static_cast<Component *>(arg);
	component.handshaken = true;
	// Checked once the peer's fingerprint is known.
	if (component.channel->mStarted) component.channel->established(component);
}

void DtlsChannel::onReceive(struct mbuf *, void *) {
	// Nothing but the handshake is carried over DTLS here.
}

void DtlsChannel::onClosed(int err, void *arg) {
	auto &component = *static_cast<Component *>(arg);
	component.channel->failed(component, std::string("the handshake failed: ") +
	                                         (err ? std::strerror(err) : "the peer closed the connection"));
}

void DtlsChannel::onTimeout(void *arg) {
	auto *self = static_cast<DtlsChannel *>(arg);
	self->failed(self->mRtp, "no handshake within " + std::to_string(kHandshakeTimeoutMs / 1000) + " s");
}

void DtlsChannel::established(Component &component) {
	if (component.ended) return;
	uint8_t digest[32];
	if (tls_peer_fingerprint(component.conn, TLS_FINGERPRINT_SHA256, digest, sizeof digest) != 0 ||
	    std::string(reinterpret_cast<const char *>(digest), sizeof digest) != mPeerDigest) {
		failed(component, "the peer's certificate does not have the fingerprint its SDP signalled");
		return;
	}
	enum srtp_suite libreSuite;
	uint8_t client[64], server[64];
	if (tls_srtp_keyinfo(component.conn, &libreSuite, client, sizeof client, server, sizeof server) != 0) {
		failed(component, "no SRTP keys came from the handshake");
		return;
	}
	const SrtpSuite *suite = nullptr;
	for (const auto &known : srtpSuites())
		if (known.libreSuite == static_cast<int>(libreSuite)) suite = &known;
	if (!suite) {
		failed(component, "the handshake chose an SRTP profile we do not have");
		return;
	}
	// The client sends with the client's key (RFC 5764 4.2).
	const uint8_t *ours = mRole == Role::Active ? client : server;
	const uint8_t *theirs = mRole == Role::Active ? server : client;
	component.keys.suite = suite->name;
	component.keys.send.assign(ours, ours + suite->keySize);
	component.keys.receive.assign(theirs, theirs + suite->keySize);
	component.ended = true;
	tmr_start(mApply.get(), 0, onApply, this);
}

void DtlsChannel::failed(Component &component, const std::string &why) {
	if (component.ended) return;
	// The connection stays until the channel goes (libre may be its caller right now): no keys come from it.
	component.failure = why;
	component.ended = true;
	tmr_start(mApply.get(), 0, onApply, this);
}

void DtlsChannel::onApply(void *arg) {
	static_cast<DtlsChannel *>(arg)->apply();
}

void DtlsChannel::apply() {
	for (Component *component : {&mRtcp, &mRtp}) {
		if (!component->ended || component->applied) continue;
		component->applied = true;
		if (component->rtcp) {
			if (!component->keys.suite.empty())
				mSocket.srtp().setRtcpKeys(component->keys);
			else
				// RTCP stays held: nothing of the call goes in the clear beside encrypted media.
				log::warning("media", "DTLS on the RTCP socket: " + component->failure + "; no RTCP");
			continue;
		}
		tmr_cancel(mTimer.get());
		Outcome outcome;
		outcome.secure = !component->keys.suite.empty();
		outcome.suite = component->keys.suite;
		outcome.failure = component->failure;
		if (outcome.secure) {
			mKeys = component->keys;
			mSocket.srtp().setKeys(mKeys);
		}
		mReported = true;
		if (mOnOutcome) mOnOutcome(outcome);
	}
}

void DtlsChannel::giveUp() {
	tmr_cancel(mTimer.get());
	mKeys = SrtpKeys{};
	mSocket.srtp().setKeys(mKeys);
	mSocket.srtp().setRtcpKeys(mKeys);
}

} // namespace media
} // namespace tessaron
