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
// Connections a socket keeps apart by the peer's address (the size of libre's table), and the clients a server
// takes at most: the peer, and a few others whose hellos may be forged or damaged. A new client past them takes
// the place of the oldest one still in its handshake.
constexpr uint32_t kConnectionTable = 4;
constexpr size_t kMaxClients = 4;
// Above libre's RTP: DTLS records never reach it.
constexpr int kDtlsLayer = 0;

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
		for (auto &handshake : component->handshakes)
			mem_deref(handshake->conn);
		mem_deref(component->sock);
	}
	for (auto &handshake : mDropped)
		mem_deref(handshake->conn);
}

bool DtlsChannel::listen(Component &component, struct udp_sock *udp, std::string &error) {
	const int err = dtls_listen(&component.sock, nullptr, udp, kConnectionTable, kDtlsLayer, onConnection, &component);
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
		failed(mRtp, "the peer's SDP has no SHA-256 fingerprint", false);
		return;
	}
	struct sa peer;
	if (sa_set_str(&peer, address.c_str(), static_cast<uint16_t>(port)) != 0) {
		failed(mRtp, "the peer's SDP has no address", false);
		return;
	}
	struct sa rtcpPeer = peer;
	sa_set_port(&rtcpPeer, static_cast<uint16_t>(port + 1));
	mRtp.peer = std::make_unique<struct sa>(peer);
	mRtcp.peer = std::make_unique<struct sa>(rtcpPeer);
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
	for (Component *component : {&mRtp, &mRtcp}) {
		std::vector<Handshake *> done;
		for (auto &handshake : component->handshakes)
			if (handshake->handshaken && !handshake->dropped) done.push_back(handshake.get());
		for (Handshake *handshake : done)
			established(*handshake);
	}
}

void DtlsChannel::move(const std::string &address, int port) {
	struct sa peer;
	if (!mStarted || sa_set_str(&peer, address.c_str(), static_cast<uint16_t>(port)) != 0) return;
	struct sa rtcpPeer = peer;
	sa_set_port(&rtcpPeer, static_cast<uint16_t>(port + 1));
	for (auto [component, to] : {std::make_pair(&mRtp, &peer), std::make_pair(&mRtcp, &rtcpPeer)}) {
		// The peer's own handshake: ours as the client, or as the server the one of its former address.
		for (auto &handshake : component->handshakes) {
			const struct sa *from = handshake->conn ? dtls_peer(handshake->conn) : nullptr;
			if (!from) continue;
			if (mRole == Role::Active || (component->peer && sa_cmp(from, component->peer.get(), SA_ALL)))
				dtls_set_peer(handshake->conn, to);
		}
		component->peer = std::make_unique<struct sa>(*to);
		if (mRole == Role::Passive && !component->ended) keepAlive(*component, *to);
	}
}

void DtlsChannel::keepAlive(Component &component, const struct sa &peer) {
	const uint8_t zero = 0;
	struct mbuf *mb = RtpSocket::packetOf(&zero, 1);
	if (!mb) return;
	udp_send(dtls_udp_sock(component.sock), &peer, mb);
	mem_deref(mb);
}

void DtlsChannel::connect(Component &component, const struct sa &peer) {
	// Clients that said hello before the answer made us the client are not answered.
	while (!component.handshakes.empty())
		drop(*component.handshakes.front());
	auto handshake = std::make_unique<Handshake>();
	handshake->component = &component;
	const int err = dtls_connect(&handshake->conn, mIdentity->context(), component.sock, &peer, onEstablished,
	                             onReceive, onClosed, handshake.get());
	component.handshakes.push_back(std::move(handshake));
	if (err) failed(component, std::string("the handshake cannot start: ") + std::strerror(err), false);
}

void DtlsChannel::onConnection(const struct sa *peer, void *arg) {
	auto &component = *static_cast<Component *>(arg);
	DtlsChannel &self = *component.channel;
	if (component.ended) return;
	// A server answers its clients: before the answer that makes us the server came too, since the client may
	// send its hello before we read the answer.
	if (self.mStarted && self.mRole != Role::Passive) return;
	if (component.handshakes.size() >= kMaxClients) {
		Handshake *oldest = nullptr;
		for (auto &handshake : component.handshakes)
			if (!handshake->handshaken && !oldest) oldest = handshake.get();
		if (!oldest) return;
		self.drop(*oldest);
	}
	auto handshake = std::make_unique<Handshake>();
	handshake->component = &component;
	const int err = dtls_accept(&handshake->conn, self.mIdentity->context(), component.sock, onEstablished, onReceive,
	                            onClosed, handshake.get());
	if (err) {
		char address[64];
		sa_ntop(peer, address, sizeof address);
		self.mWarnings.warning(address, std::string("DTLS: the handshake of ") + address +
		                                    " cannot be taken: " + std::strerror(err));
		return;
	}
	component.handshakes.push_back(std::move(handshake));
}

void DtlsChannel::onEstablished(void *arg) {
	auto &handshake = *static_cast<Handshake *>(arg);
	if (handshake.dropped) return;
	handshake.handshaken = true;
	// Checked once the peer's fingerprint is known.
	if (handshake.component->channel->mStarted) handshake.component->channel->established(handshake);
}

void DtlsChannel::onReceive(struct mbuf *, void *) {
	// Nothing but the handshake is carried over DTLS here.
}

void DtlsChannel::onClosed(int err, void *arg) {
	auto &handshake = *static_cast<Handshake *>(arg);
	if (handshake.dropped) return;
	handshake.component->channel->refused(handshake, std::string("the handshake failed: ") +
	                                                     (err ? std::strerror(err) : "the peer closed the connection"));
}

void DtlsChannel::onTimeout(void *arg) {
	auto *self = static_cast<DtlsChannel *>(arg);
	const std::string late = "no handshake within " + std::to_string(kHandshakeTimeoutMs / 1000) + " s";
	self->failed(self->mRtp, self->mRtp.dropped.empty() ? late : self->mRtp.dropped + "; " + late, false);
}

void DtlsChannel::refused(Handshake &handshake, const std::string &why) {
	Component &component = *handshake.component;
	if (component.ended) return;
	// Our own handshake, or the one of the peer's address, is the peer's: its failure is the outcome.
	const struct sa *from = handshake.conn ? dtls_peer(handshake.conn) : nullptr;
	const bool peers = mRole == Role::Active || (component.peer && from && sa_cmp(from, component.peer.get(), SA_ALL));
	if (mStarted && peers) {
		failed(component, why, true);
		return;
	}
	char address[64] = "";
	if (from) sa_ntop(from, address, sizeof address);
	mWarnings.warning(address, std::string("DTLS on the ") + nameOf(component.rtcp) + " socket: the handshake of " +
	                               address + " is dropped: " + why);
	component.dropped = why;
	drop(handshake);
}

void DtlsChannel::drop(Handshake &handshake) {
	auto &list = handshake.component->handshakes;
	for (auto it = list.begin(); it != list.end(); ++it)
		if (it->get() == &handshake) {
			handshake.dropped = true;
			mDropped.push_back(std::move(*it));
			list.erase(it);
			break;
		}
	tmr_start(mApply.get(), 0, onApply, this);
}

void DtlsChannel::established(Handshake &handshake) {
	Component &component = *handshake.component;
	if (component.ended) return;
	uint8_t digest[32];
	if (tls_peer_fingerprint(handshake.conn, TLS_FINGERPRINT_SHA256, digest, sizeof digest) != 0 ||
	    std::string(reinterpret_cast<const char *>(digest), sizeof digest) != mPeerDigest) {
		refused(handshake, "the peer's certificate does not have the fingerprint its SDP signalled");
		return;
	}
	enum srtp_suite libreSuite;
	uint8_t client[64], server[64];
	if (tls_srtp_keyinfo(handshake.conn, &libreSuite, client, sizeof client, server, sizeof server) != 0) {
		failed(component, "no SRTP keys came from the handshake", true);
		return;
	}
	const SrtpSuite *suite = nullptr;
	for (const auto &known : srtpSuites())
		if (known.libreSuite == static_cast<int>(libreSuite)) suite = &known;
	if (!suite) {
		failed(component, "the handshake chose an SRTP profile we do not have", true);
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

void DtlsChannel::failed(Component &component, const std::string &why, bool begun) {
	if (component.ended) return;
	// The connection stays until the channel goes (libre may be its caller right now): no keys come from it.
	component.failure = why;
	component.begun = begun;
	component.ended = true;
	tmr_start(mApply.get(), 0, onApply, this);
}

void DtlsChannel::onApply(void *arg) {
	static_cast<DtlsChannel *>(arg)->apply();
}

void DtlsChannel::apply() {
	for (auto &handshake : mDropped)
		mem_deref(handshake->conn);
	mDropped.clear();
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
		outcome.begun = component->begun;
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
