/*
 * Holds a relayed address on a TURN server for a media UDP socket and carries packets to and from
 * chosen peers through it. An Allocate request goes out over UDP, is signed once the server's
 * challenge names a realm, and moves to TCP when UDP stays silent; with a TLS context it starts on
 * a stream. Once granted, a timer refreshes the allocation and peers are bound to channels. Two
 * hooks on the socket translate between peer addresses and relay framing, and stream data
 * re-enters through the same receive hook from a second local socket. Outcomes are reported from a
 * timer.
 */
#include "media/turn-client.hh"

#include <netinet/in.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "auth/digest.hh"
#include "logging/log.hh"
#include "net/address-text.hh"
#include "net/server-address.hh"
#include "util/strings.hh"

namespace tessaron {
namespace media {

using net::hostPortText;

namespace {
// What the allocation is asked to last, and the most we believe a server grants (RFC 8656 section 7.2).
constexpr uint32_t kLifetimeAsked = 600;
constexpr uint32_t kLongestLifetime = 3600;
// A permission lasts 5 minutes and a channel 10: both are renewed by binding the channel again before then.
constexpr uint64_t kChannelRefreshMs = 240 * 1000;
// A stale nonce is taken again this many times in a row, then the server is not believed.
constexpr int kMaxStaleNonces = 3;
// RFC 8489 sections 14.9 and 14.10: a realm and a nonce are under 128 characters (763 bytes).
constexpr size_t kLongestRealmOrNonce = 763;
// The top two bits of a channel number are 01 and those of a STUN message 00, so the first byte of
// a packet or frame tells them apart (the tests with 0xc0 below).
constexpr uint16_t kFirstChannel = 0x4000;
constexpr size_t kChannelHeader = 4;
// A request is sent 4 times over 3.5 s, then given up 2 s later: a server that sends nothing usable ends the
// allocation within seconds, as the call waits no longer.
// Over TCP a request is given 5 s.
const struct stun_conf kRetransmissions = {500, 3, 4, 5000, 0};
// A server that says nothing over UDP for this long is tried over TCP.
constexpr uint64_t kUdpSilenceMs = 1500;
// The longest frame of a stream: channel data of 64 KiB and its padding.
constexpr size_t kLongestFrame = kChannelHeader + 0xffff + 3;

// A server's reason phrase, as plain text on one line of bounded length.
std::string serverText(const char *text) {
	std::string line = strings::oneLine(text ? text : "");
	if (line.size() > 100) line.resize(100);
	return line;
}
} // namespace

// Makes the 16-byte key that signs requests: MD5 over user, realm and password. A known password
// wins, as it can make a key for whatever realm the server names; a stored hash is taken only when
// it is MD5 and was made for exactly this realm. why doubles as the error flag, so the caller must
// pass it empty.
bool TurnClient::longTermKey(const Credentials &credentials,
                             const std::string &realm,
                             uint8_t key[MD5_SIZE],
                             std::string &why) {
	const std::string &user = credentials.digestUser();
	std::string ha1 = credentials.ha1;
	if (!credentials.password.empty())
		ha1 = digest::ha1("MD5", user, realm, credentials.password);
	else if (credentials.ha1.empty())
		why = "the password of " + user + " is not known";
	else if (!strings::equalsNoCase(credentials.algorithm, "MD5"))
		why =
		    "the stored key of " + user + " is a " + credentials.algorithm + " hash, which a TURN server does not take";
	else if (credentials.realm != realm)
		why = "the stored key of " + user + " is for the realm " + credentials.realm + ", not the server's (" +
		      strings::oneLine(realm) + ")";
	// 16 bytes are 32 hex digits; the length is checked before str_hex() writes into key.
	if (why.empty() && (ha1.size() != 2 * MD5_SIZE || str_hex(key, MD5_SIZE, ha1.c_str()) != 0))
		why = "the stored key of " + user + " cannot be read";
	return why.empty();
}

// The client is returned even when the start failed: the reason then reaches the allocated
// callback from a later turn of the loop. With tlsFor, UDP is skipped and the first Allocate waits
// for the stream to open.
std::unique_ptr<TurnClient> TurnClient::allocate(struct udp_sock *socket,
                                                 int layer,
                                                 const struct sa &server,
                                                 const Credentials &credentials,
                                                 Allocated allocated,
                                                 TlsFor tlsFor) {
	std::unique_ptr<TurnClient> client = create(socket, layer, server, credentials, std::move(allocated));
	client->mTlsFor = std::move(tlsFor);
	// Without its helper the client has already failed in create() and its report is due, so
	// nothing more is started.
	if (!client->mHelper) return client;
	if (client->mTlsFor) {
		client->connectStream();
		return client;
	}
	client->sendAllocate();
	// When sendAllocate() has already gone over to TCP or failed, onSilence() finds that out
	// itself and does nothing or leaves the result alone.
	tmr_start(&client->mSilenceTimer, kUdpSilenceMs, onSilence, client.get());
	return client;
}

// A client that allocates nothing: it only sends the releasing Refresh. Its callback gets no
// address in any case, and the text says whether the release was answered or could not be asked
// for.
std::unique_ptr<TurnClient> TurnClient::releaseLeftOver(
    struct udp_sock *socket, int layer, const struct sa &server, const Credentials &credentials, Allocated released) {
	std::unique_ptr<TurnClient> client = create(socket, layer, server, credentials, std::move(released));
	client->mOnlyRelease = true;
	if (client->mHelper) client->releaseLeftOver();
	return client;
}

std::unique_ptr<TurnClient> TurnClient::create(
    struct udp_sock *socket, int layer, const struct sa &server, const Credentials &credentials, Allocated allocated) {
	std::unique_ptr<TurnClient> client(new TurnClient);
	tmr_init(&client->mRefreshTimer);
	tmr_init(&client->mChannelTimer);
	tmr_init(&client->mReportTimer);
	tmr_init(&client->mSilenceTimer);
	// The socket is kept referenced until the destructor, which may still send the release through
	// it.
	client->mSocket = static_cast<struct udp_sock *>(mem_ref(socket));
	client->mServer = server;
	client->mCredentials = credentials;
	client->mAllocated = std::move(allocated);
	int err = stun_alloc(&client->mStun, &kRetransmissions, nullptr, nullptr);
	// The helper puts onSend() and onReceive() into the socket's path at the given layer, and it
	// stays null if either this or the step before it fails.
	if (!err) err = udp_register_helper(&client->mHelper, socket, layer, onSend, onReceive, client.get());
	if (err) client->fail(std::string("no TURN client: ") + std::strerror(err));
	return client;
}

// The timers and open requests go first, as they hold pointers to this object or to its channels.
// The helper goes before the release is sent, so that packet no longer passes through onSend().
// The stream and the socket are let go after it, since one of them carries it.
TurnClient::~TurnClient() {
	tmr_cancel(&mRefreshTimer);
	tmr_cancel(&mChannelTimer);
	tmr_cancel(&mReportTimer);
	tmr_cancel(&mSilenceTimer);
	mem_deref(mAllocate);
	mem_deref(mRefresh);
	for (auto &channel : mChannels)
		mem_deref(channel.request);
	mem_deref(mHelper);
	sendRelease();
	mem_deref(mStun);
	mem_deref(mTlsConnection);
	mem_deref(mStream);
	mem_deref(mHandOver);
	mem_deref(mSocket);
}

// Sends one STUN request over the stream when there is one, else over the socket, and has answered
// called with the answer or the timeout. Seven attributes are listed, but libre leaves out those
// whose value is null: a Refresh passes no peer or channel, and an unsigned request has no user,
// realm or nonce. Before the first challenge there is no key, so even a request marked
// authenticated goes out unsigned, which is what makes the server send its realm and nonce.
int TurnClient::request(struct stun_ctrans **transaction,
                        uint16_t method,
                        bool authenticated,
                        stun_resp_h *answered,
                        void *arg,
                        const struct sa *peer,
                        const uint16_t *channel,
                        const uint32_t *lifetime) {
	// The transport asked for is that between the relay and the peers: it stays UDP when the
	// server itself is reached over TCP or TLS.
	const uint8_t transport = IPPROTO_UDP;
	const bool signed_ = authenticated && mHaveKey;
	const std::string &user = mCredentials.digestUser();
	return stun_request(transaction, mStun, mStream ? IPPROTO_TCP : IPPROTO_UDP,
	                    mStream ? static_cast<void *>(mStream) : static_cast<void *>(mSocket), &mServer, 0, method,
	                    signed_ ? mKey : nullptr, signed_ ? sizeof mKey : 0, true, answered, arg, 7,
	                    STUN_ATTR_REQ_TRANSPORT, method == STUN_METHOD_ALLOCATE ? &transport : nullptr,
	                    STUN_ATTR_LIFETIME, lifetime, STUN_ATTR_XOR_PEER_ADDR, peer, STUN_ATTR_CHANNEL_NUMBER, channel,
	                    STUN_ATTR_USERNAME, signed_ ? user.c_str() : nullptr, STUN_ATTR_REALM,
	                    signed_ ? mRealm.c_str() : nullptr, STUN_ATTR_NONCE, signed_ ? mNonce.c_str() : nullptr);
}

void TurnClient::sendAllocate() {
	const int err =
	    request(&mAllocate, STUN_METHOD_ALLOCATE, true, onAllocateAnswer, this, nullptr, nullptr, &kLifetimeAsked);
	// UDP refused here (a local firewall): TCP at once.
	if (err && !mStream && !mServerAnswered) {
		log::message("media", "the TURN server " + hostPortText(mServer) + " cannot be reached over UDP (" +
		                          std::strerror(err) + "): trying TCP");
		// onStreamOpen() calls sendAllocate() again; mStream is set by then, so an error there
		// ends in fail() instead of coming back here.
		connectStream();
	} else if (err) {
		fail(std::string("no Allocate request: ") + std::strerror(err));
	}
}

void TurnClient::sendRefresh() {
	const int err =
	    request(&mRefresh, STUN_METHOD_REFRESH, true, onRefreshAnswer, this, nullptr, nullptr, &kLifetimeAsked);
	if (err) fail(std::string("no Refresh request: ") + std::strerror(err));
}

// Used for the first binding and for renewals. An older request still open is dropped first, so
// that one answer at most is awaited per channel. bound is left as it is: during a renewal,
// packets keep using the channel.
void TurnClient::sendChannelBind(Channel &channel) {
	mem_deref(channel.request);
	channel.request = nullptr;
	const int err = request(&channel.request, STUN_METHOD_CHANBIND, true, onChannelAnswer, &channel, &channel.peer,
	                        &channel.number);
	if (err)
		log::warning("media", "no channel on the relay for " + hostPortText(channel.peer) + ": " + std::strerror(err));
}

// A Refresh with no lifetime, sent once: the server frees the relayed address at once rather than when it runs
// out. Nothing waits for its answer.
void TurnClient::sendRelease() {
	// After fail() the flag is off, so an allocation already given up or refused is not released
	// again.
	if (!mIsAllocated) return;
	struct mbuf *mb = mbuf_alloc(512);
	if (!mb) return;
	uint8_t tid[STUN_TID_SIZE];
	rand_bytes(tid, sizeof tid);
	const uint32_t none = 0;
	const std::string &user = mCredentials.digestUser();
	if (stun_msg_encode(mb, STUN_METHOD_REFRESH, STUN_CLASS_REQUEST, tid, nullptr, mKey, sizeof mKey, true, 0x00, 4,
	                    STUN_ATTR_LIFETIME, &none, STUN_ATTR_USERNAME, user.c_str(), STUN_ATTR_REALM, mRealm.c_str(),
	                    STUN_ATTR_NONCE, mNonce.c_str()) == 0) {
		// Encoding leaves the position at the end of the message; sending starts from the
		// position.
		mb->pos = 0;
		(void)(mStream ? tcp_send(mStream, mb) : udp_send(mSocket, &mServer, mb));
	}
	mem_deref(mb);
}

// The one test of an answer to a signed request: a local error or timeout, then an error code,
// then the integrity of a success, checked with our key. An empty text means that the answer
// counts.
std::string TurnClient::refusal(int err, uint16_t code, const char *reason, const struct stun_msg *msg) const {
	if (err) return std::strerror(err);
	if (code) return std::to_string(code) + " " + serverText(reason);
	if (!msg || !stun_msg_attr(msg, STUN_ATTR_MSG_INTEGRITY) || stun_msg_chk_mi(msg, mKey, sizeof mKey) != 0)
		return "its answer carries no valid integrity";
	return "";
}

// Takes both values or neither: an answer that lacks one, or has one that is too long, leaves the
// earlier realm and nonce in place.
bool TurnClient::takeNonce(const struct stun_msg *msg) {
	const struct stun_attr *realm = msg ? stun_msg_attr(msg, STUN_ATTR_REALM) : nullptr;
	const struct stun_attr *nonce = msg ? stun_msg_attr(msg, STUN_ATTR_NONCE) : nullptr;
	if (!realm || !nonce || !realm->v.realm || !nonce->v.nonce || std::strlen(realm->v.realm) > kLongestRealmOrNonce ||
	    std::strlen(nonce->v.nonce) > kLongestRealmOrNonce)
		return false;
	// The realm is part of the hash, so a key made for the old one is useless under a new one.
	// When no key can be made for it, mHaveKey goes off and takeChallenge() finds the reason for
	// the failure.
	if (mHaveKey && mRealm != realm->v.realm) {
		std::string why;
		mHaveKey = longTermKey(mCredentials, realm->v.realm, mKey, why);
	}
	mRealm = realm->v.realm;
	mNonce = nonce->v.nonce;
	return true;
}

// The usual course: the first Allocate is unsigned and gets 401, its realm and nonce are taken,
// and the signed one succeeds. The order of the cases matters: a 401 with a key in hand means that
// the credentials are refused, and asking again would go round in circles. A 438 is a stale nonce,
// answered with the new one; a 437 is an allocation still standing on our address.
void TurnClient::onAllocateAnswer(int err, uint16_t code, const char *reason, const struct stun_msg *msg, void *arg) {
	auto *self = static_cast<TurnClient *>(arg);
	if (!err && code == 401 && self->mHaveKey) {
		self->fail("it refuses the credentials of " + self->mCredentials.digestUser() + ": 401 " + serverText(reason));
		return;
	}
	if (!err && (code == 401 || code == 438)) {
		if (self->takeChallenge(code, msg)) self->sendAllocate();
		return;
	}
	if (!err && code == 437 && !self->mReleasedLeftOver) {
		self->releaseLeftOver();
		return;
	}
	// The release was sent and the server still holds the old allocation: ask again after a pause,
	// up to the limit. The refresh timer is free for this, as nothing is allocated yet, and fail()
	// and the destructor cancel it.
	if (!err && code == 437 && ++self->mLeftOverChecks < kMaxLeftOverChecks) {
		tmr_start(&self->mRefreshTimer, kLeftOverCheckMs, onAllocateDue, self);
		return;
	}
	const std::string why = self->refusal(err, code, reason, msg);
	if (!why.empty()) {
		self->fail(why);
		return;
	}
	self->allocated(msg);
}

// A 401 or 438: the realm and nonce it gives are taken, and the key for its realm made; false when they cannot
// be (the allocation is ended with the reason).
bool TurnClient::takeChallenge(uint16_t code, const struct stun_msg *msg) {
	if (!takeNonce(msg)) {
		fail(std::to_string(code) + " without a usable realm and nonce");
		return false;
	}
	// The count goes back to 0 with an allocation or a refresh that succeeds. With the limit at 3,
	// the fourth 438 without a success between ends the attempt.
	if (code == 438 && ++mStaleNonces > kMaxStaleNonces) {
		fail("its nonce is stale again and again");
		return false;
	}
	if (mHaveKey) return true;
	std::string why;
	mHaveKey = longTermKey(mCredentials, mRealm, mKey, why);
	if (!mHaveKey) fail(why);
	return mHaveKey;
}

// An allocation is left on this address and port (437): an earlier call's on a socket of the same port, whose
// release the server did not get while its NAT binding lived on, or got so shortly before that it still holds it
// (a server drops a released allocation within a second or two). Under our credentials it is ours: it is
// released (a Refresh with no lifetime) once, then the allocation asked for again until the server holds it no
// more, for a while.
void TurnClient::releaseLeftOver() {
	if (!mReleasedLeftOver)
		log::message("media", "the TURN server " + hostPortText(mServer) +
		                          " still holds an allocation on our address: it is released and asked for again");
	// Set before the request, so that the second pass, after a challenge, does not log again, and
	// a later 437 leads to the waiting in onAllocateAnswer() instead of another release.
	mReleasedLeftOver = true;
	const uint32_t none = 0;
	const int sent = request(&mRefresh, STUN_METHOD_REFRESH, true, onLeftOverReleased, this, nullptr, nullptr, &none);
	if (sent) fail(std::string("no Refresh request: ") + std::strerror(sent));
}

void TurnClient::onLeftOverReleased(int err, uint16_t code, const char *, const struct stun_msg *msg, void *arg) {
	auto *self = static_cast<TurnClient *>(arg);
	// Without a key the first release is only a way to get the challenge; it is then sent again,
	// signed. A 401 to a signed one falls through, as repeating it would change nothing.
	if (!err && ((code == 401 && !self->mHaveKey) || code == 438)) {
		if (self->takeChallenge(code, msg)) self->releaseLeftOver();
		return;
	}
	// Whatever else it answers: the allocation is asked for again; a client that only releases reports that it is
	// done.
	if (self->mOnlyRelease)
		self->fail("the allocation left on our address is released");
	else
		self->sendAllocate();
}

void TurnClient::onAllocateDue(void *arg) {
	static_cast<TurnClient *>(arg)->sendAllocate();
}

// Called with an answer whose integrity was checked. Everything that can refuse it comes before
// mIsAllocated is set, so onSend() uses the relay only with a relayed address that was accepted. A
// missing or unusable mapped address does not matter to the relay; it is just not reported.
void TurnClient::allocated(const struct stun_msg *msg) {
	const struct stun_attr *relayed = stun_msg_attr(msg, STUN_ATTR_XOR_RELAY_ADDR);
	if (!relayed) {
		fail("its answer gives no relayed address");
		return;
	}
	if (!net::usableServerAddress(relayed->v.xor_relay_addr, mServer)) {
		fail("its relayed address " + hostPortText(relayed->v.xor_relay_addr) + " cannot be used");
		return;
	}
	const struct stun_attr *lifetime = stun_msg_attr(msg, STUN_ATTR_LIFETIME);
	if (lifetime && lifetime->v.lifetime == 0) {
		fail("it grants the relayed address no lifetime");
		return;
	}
	const struct stun_attr *mapped = stun_msg_attr(msg, STUN_ATTR_XOR_MAPPED_ADDR);
	mHaveMapped = mapped && net::usableServerAddress(mapped->v.xor_mapped_addr, mServer);
	if (mHaveMapped) mMapped = mapped->v.xor_mapped_addr;
	mRelayed = relayed->v.xor_relay_addr;
	mIsAllocated = true;
	mStaleNonces = 0;
	// A server that names no lifetime is taken to have granted the 600 s asked for.
	scheduleRefresh(lifetime ? lifetime->v.lifetime : kLifetimeAsked);
	// Peers added while the allocation was being asked for were only noted; their channels are
	// requested now.
	for (auto &channel : mChannels)
		sendChannelBind(channel);
	report();
}

// Refreshes a minute early, or at half time when the lifetime is short: 600 s gives 540 s, 120 s
// gives 60 s. The cap makes a grant of a day count as 3600 s, so the refresh comes after 3540 s,
// and there are at least 5 s between refreshes.
void TurnClient::scheduleRefresh(uint32_t lifetime) {
	lifetime = std::min(lifetime, kLongestLifetime);
	const uint64_t seconds = lifetime > 120 ? lifetime - 60 : std::max<uint32_t>(lifetime / 2, 5);
	tmr_start(&mRefreshTimer, seconds * 1000, onRefreshDue, this);
}

void TurnClient::onRefreshDue(void *arg) {
	static_cast<TurnClient *>(arg)->sendRefresh();
}

// A stale nonce is replaced and the refresh repeated. Anything else that is not a valid success, a
// timeout included, ends the relay through fail(), without another try.
void TurnClient::onRefreshAnswer(int err, uint16_t code, const char *reason, const struct stun_msg *msg, void *arg) {
	auto *self = static_cast<TurnClient *>(arg);
	if (!err && code == 438 && self->takeNonce(msg) && self->mHaveKey && ++self->mStaleNonces <= kMaxStaleNonces) {
		self->sendRefresh();
		return;
	}
	const std::string why = self->refusal(err, code, reason, msg);
	if (!why.empty()) {
		self->fail("its refresh is refused: " + why);
		return;
	}
	self->mStaleNonces = 0;
	const struct stun_attr *lifetime = stun_msg_attr(msg, STUN_ATTR_LIFETIME);
	if (lifetime && lifetime->v.lifetime == 0) {
		self->fail("its refresh grants no lifetime");
		return;
	}
	self->scheduleRefresh(lifetime ? lifetime->v.lifetime : kLifetimeAsked);
}

// A channel refused costs only that channel, not the allocation: bound goes off and onSend() falls
// back to Send indications for the peer. Stale nonces are counted per channel, as several bindings
// can be open at once and one nonce running out hits them all.
void TurnClient::onChannelAnswer(int err, uint16_t code, const char *reason, const struct stun_msg *msg, void *arg) {
	auto *channel = static_cast<Channel *>(arg);
	TurnClient *self = channel->client;
	if (!err && code == 438 && self->takeNonce(msg) && self->mHaveKey && ++channel->staleNonces <= kMaxStaleNonces) {
		self->sendChannelBind(*channel);
		return;
	}
	const std::string why = self->refusal(err, code, reason, msg);
	channel->staleNonces = 0;
	channel->bound = why.empty();
	if (!why.empty()) log::warning("media", "no channel on the relay for " + hostPortText(channel->peer) + ": " + why);
}

void TurnClient::onChannelsDue(void *arg) {
	auto *self = static_cast<TurnClient *>(arg);
	if (!self->mIsAllocated) return;
	for (auto &channel : self->mChannels)
		self->sendChannelBind(channel);
	tmr_start(&self->mChannelTimer, kChannelRefreshMs, onChannelsDue, self);
}

void TurnClient::addPeer(const struct sa &peer) {
	// A peer given twice keeps its one channel, whose number stands for it on the server.
	if (channelOf(peer)) return;
	if (mChannels.size() >= kMaxPeers) {
		log::warning("media", "no channel on the relay for " + hostPortText(peer) + ": it has " +
		                          std::to_string(kMaxPeers) + " already");
		return;
	}
	// The entry's address is handed to its request as the callback argument, so entries must stay
	// where they are while a request is open.
	Channel &channel = mChannels.emplace_back();
	channel.client = this;
	channel.peer = peer;
	// Numbers follow the order of adding: 0x4000 for the first peer, 0x4001 for the second.
	// channelNumbered() relies on their being different.
	channel.number = static_cast<uint16_t>(kFirstChannel + mChannels.size() - 1);
	// Not allocated yet: the peer is only noted, and allocated() sends its binding.
	if (!mIsAllocated) return;
	sendChannelBind(channel);
	if (!tmr_isrunning(&mChannelTimer)) tmr_start(&mChannelTimer, kChannelRefreshMs, onChannelsDue, this);
}

TurnClient::Channel *TurnClient::channelOf(const struct sa &peer) {
	for (auto &channel : mChannels)
		if (sa_cmp(&channel.peer, &peer, SA_ALL)) return &channel;
	return nullptr;
}

TurnClient::Channel *TurnClient::channelNumbered(uint16_t number) {
	for (auto &channel : mChannels)
		if (channel.number == number) return &channel;
	return nullptr;
}

// Ends the relay from whatever state it is in. Before the first report the reason goes to the
// allocated callback, even if a success was waiting to be reported: onReport() looks at
// mIsAllocated when it runs. After it, only a relay that stood is reported as lost, so a second
// failure is silent.
void TurnClient::fail(const std::string &why) {
	const bool wasAllocated = mIsAllocated;
	mIsAllocated = false;
	tmr_cancel(&mRefreshTimer);
	tmr_cancel(&mChannelTimer);
	for (auto &channel : mChannels)
		channel.bound = false;
	if (mAllocated) {
		mFailure = why;
		report();
	} else if (wasAllocated) {
		log::warning("media", "the relay at " + hostPortText(mRelayed) + " is lost: " + why);
		mFailure = why;
		// Not called directly: fail() runs inside libre's callbacks and our own methods, which
		// still use the client afterwards, while the owner may destroy it when told.
		if (mLost) tmr_start(&mReportTimer, 0, onLost, this);
	}
}

void TurnClient::onLost(void *arg) {
	auto *self = static_cast<TurnClient *>(arg);
	auto lost = std::move(self->mLost);
	self->mLost = nullptr;
	// The last use of the client: it may go with the call.
	if (lost) lost(self->mFailure);
}

// A timer of 0 ms puts the callback in a later turn of the loop, so allocate() has returned the
// client to its owner before the result comes.
void TurnClient::report() {
	if (mAllocated) tmr_start(&mReportTimer, 0, onReport, this);
}

void TurnClient::onReport(void *arg) {
	auto *self = static_cast<TurnClient *>(arg);
	// Taken out before the call, so the result is given once; from then on fail() sees no
	// mAllocated and treats a failure as a loss.
	auto allocated = std::move(self->mAllocated);
	self->mAllocated = nullptr;
	if (!allocated) return;
	if (self->mIsAllocated)
		allocated(&self->mRelayed, self->mHaveMapped ? &self->mMapped : nullptr, "");
	else
		allocated(nullptr, nullptr, self->mFailure);
}

void TurnClient::onSilence(void *arg) {
	auto *self = static_cast<TurnClient *>(arg);
	// Any packet from the server, even a 401, shows that UDP gets through, and then the request's
	// own timeout decides. Nor is there anything to do once a stream was started or the outcome
	// reported.
	if (self->mServerAnswered || self->mStream || !self->mAllocated) return;
	log::message("media", "the TURN server " + hostPortText(self->mServer) + " does not answer over UDP: trying TCP");
	self->connectStream();
}

// Goes over to a stream: the open UDP request is dropped, so its timeout cannot end the attempt. A
// second UDP socket on the loopback address is opened to hand what the stream brings to the media
// socket, which then receives relayed packets in the same way as over UDP.
void TurnClient::connectStream() {
	mAllocate = static_cast<struct stun_ctrans *>(mem_deref(mAllocate));
	struct sa local;
	int err = udp_local_get(mSocket, &mMediaAddress);
	if (!err) err = sa_set_str(&local, sa_af(&mMediaAddress) == AF_INET6 ? "::1" : "127.0.0.1", 0);
	// A socket bound to every address has none that can be sent to; the loopback address with its
	// port reaches it from this machine.
	if (!err && sa_is_any(&mMediaAddress)) sa_set_str(&mMediaAddress, "127.0.0.1", sa_port(&mMediaAddress));
	if (!err)
		err = udp_listen(
		    &mHandOver, &local, [](const struct sa *, struct mbuf *, void *) {}, nullptr);
	// The port was left to the system, so the address is read back: onReceive() knows handed-over
	// packets by it.
	if (!err) err = udp_local_get(mHandOver, &mHandOverAddress);
	if (!err) err = tcp_connect(&mStream, &mServer, onStreamOpen, onStreamData, onStreamClosed, this);
	if (err) {
		fail(std::string("no TCP connection to it: ") + std::strerror(err));
		return;
	}
	if (!mTlsFor) return;
	log::message("media", "the TURN server " + hostPortText(mServer) + " is asked over TLS");
	// TLS is laid over the connection before it is open; libre calls onStreamOpen() after the
	// handshake, so the first Allocate already goes out encrypted.
	struct tls *context = mTlsFor();
	if (!context)
		fail("no TLS connection to it: TLS is off");
	else if ((err = tls_start_tcp(&mTlsConnection, context, mStream, 0)) != 0)
		fail(std::string("no TLS connection to it: ") + std::strerror(err));
}

void TurnClient::onStreamOpen(void *arg) {
	static_cast<TurnClient *>(arg)->sendAllocate();
}

void TurnClient::onStreamClosed(int err, void *arg) {
	auto *self = static_cast<TurnClient *>(arg);
	// Both are let go and set to null before fail(), so nothing is sent on the closed stream. An
	// orderly close comes with error 0 and is worded as a reset.
	self->mTlsConnection = static_cast<struct tls_conn *>(mem_deref(self->mTlsConnection));
	self->mStream = static_cast<struct tcp_conn *>(mem_deref(self->mStream));
	self->fail(std::string(self->mTlsFor ? "its TLS" : "its TCP") +
	           " connection closed: " + std::strerror(err ? err : ECONNRESET));
}

void TurnClient::onStreamData(struct mbuf *mb, void *arg) {
	static_cast<TurnClient *>(arg)->takeStream(mb);
}

// The size of the frame at the start of the stream: 0 while its header is incomplete, SIZE_MAX
// when it is neither kind or too long. Channel data is padded on a stream but its length field
// does not count the padding: length 5 gives 4 + 8 = 12 bytes. A STUN length leaves out the
// 20-byte header: length 8 gives 28.
size_t TurnClient::streamFrameSize(const uint8_t *stream, size_t size) {
	if (size < kChannelHeader) return 0;
	const size_t length = static_cast<size_t>(stream[2] << 8 | stream[3]);
	size_t frame = SIZE_MAX;
	if ((stream[0] & 0xc0) == 0x40)
		frame = kChannelHeader + ((length + 3) & ~size_t(3));
	else if ((stream[0] & 0xc0) == 0)
		frame = STUN_HEADER_SIZE + length;
	return frame > kLongestFrame ? SIZE_MAX : frame;
}

// The stream cut into STUN messages (their length in their header) and channel data (padded to 4 bytes).
void TurnClient::takeStream(struct mbuf *mb) {
	// TCP keeps no packet borders: one read may bring half a frame or several, so the bytes are
	// gathered and an unfinished frame waits for the next read.
	mStreamBuffer.insert(mStreamBuffer.end(), mbuf_buf(mb), mbuf_buf(mb) + mbuf_get_left(mb));
	while (mStreamBuffer.size() >= kChannelHeader) {
		const size_t size = streamFrameSize(mStreamBuffer.data(), mStreamBuffer.size());
		// Once a frame's length cannot be trusted, the start of the next one cannot be found
		// either, so the whole stream is given up.
		if (size == SIZE_MAX) {
			mStreamBuffer.clear();
			mStream = static_cast<struct tcp_conn *>(mem_deref(mStream));
			fail("its TCP stream cannot be read");
			return;
		}
		if (mStreamBuffer.size() < size) return;
		// Copied out, as removing the frame from the buffer moves the bytes behind it to the
		// front.
		const std::vector<uint8_t> frame(mStreamBuffer.begin(), mStreamBuffer.begin() + static_cast<long>(size));
		mStreamBuffer.erase(mStreamBuffer.begin(), mStreamBuffer.begin() + static_cast<long>(size));
		takeFrame(frame.data(), frame.size());
	}
}

// One frame of the stream: answers reach their requests, and what a peer sent goes to the media socket (as
// channel data from the hand-over socket).
void TurnClient::takeFrame(const uint8_t *frame, size_t size) {
	uint16_t number = 0;
	const uint8_t *data = nullptr;
	size_t dataSize = 0;
	struct mbuf *message = nullptr;
	struct stun_msg *msg = nullptr;
	if ((frame[0] & 0xc0) == 0x40) {
		number = static_cast<uint16_t>(frame[0] << 8 | frame[1]);
		data = frame + kChannelHeader;
		// Leaves the padding out: a frame of 12 bytes with length 5 carries min(8, 5) = 5 bytes of
		// data.
		dataSize = std::min(size - kChannelHeader, static_cast<size_t>(frame[2] << 8 | frame[3]));
	} else {
		message = mbuf_alloc(size);
		struct stun_unknown_attr unknown;
		if (message && mbuf_write_mem(message, frame, size) == 0) {
			message->pos = 0;
			if (stun_msg_decode(&msg, message, &unknown) != 0) msg = nullptr;
		}
		const uint16_t kind = msg ? stun_msg_class(msg) : 0;
		if (msg && (kind == STUN_CLASS_SUCCESS_RESP || kind == STUN_CLASS_ERROR_RESP)) {
			(void)stun_ctrans_recv(mStun, msg, &unknown);
		} else if (const struct mbuf *packet = nullptr; msg && kind == STUN_CLASS_INDICATION) {
			if (const Channel *channel = dataOf(msg, packet)) {
				number = channel->number;
				data = mbuf_buf(packet);
				dataSize = mbuf_get_left(packet);
			}
		}
	}
	// Both kinds of peer data leave as channel data, since the number is what tells onReceive()
	// the peer. The copy is made before msg and message are released, as data may point into them.
	if (data && channelNumbered(number)) {
		struct mbuf *out = mbuf_alloc(kChannelHeader + dataSize);
		if (out) {
			(void)mbuf_write_u16(out, htons(number));
			(void)mbuf_write_u16(out, htons(static_cast<uint16_t>(dataSize)));
			(void)mbuf_write_mem(out, data, dataSize);
			out->pos = 0;
			(void)udp_send(mHandOver, &mMediaAddress, out);
		}
		mem_deref(out);
	}
	mem_deref(msg);
	mem_deref(message);
}

// Finds the channel of the peer named in a Data indication and points packet at its payload, which
// is valid only as long as msg. Null for other messages and for peers that were not added.
const TurnClient::Channel *TurnClient::dataOf(const struct stun_msg *msg, const struct mbuf *&packet) {
	if (stun_msg_class(msg) != STUN_CLASS_INDICATION || stun_msg_method(msg) != STUN_METHOD_DATA) return nullptr;
	const struct stun_attr *peer = stun_msg_attr(msg, STUN_ATTR_XOR_PEER_ADDR);
	const struct stun_attr *data = stun_msg_attr(msg, STUN_ATTR_DATA);
	if (!peer || !data) return nullptr;
	packet = &data->v.data;
	return channelOf(peer->v.xor_peer_addr);
}

// Our packet to a peer of the relay: in a channel once the server bound it (the header in front, its room made
// when the sender left none), else in a Send indication.
bool TurnClient::onSend(int *err, struct sa *dst, struct mbuf *mb, void *arg) {
	auto *self = static_cast<TurnClient *>(arg);
	// Packets to other addresses, the server's included, and all packets while there is no
	// allocation pass unchanged. Returning true means that the packet was dealt with here, false
	// that the socket sends it on, perhaps with a new address.
	Channel *channel = self->mIsAllocated ? self->channelOf(*dst) : nullptr;
	if (!channel) return false;
	if (self->mStream && channel->bound) {
		const size_t length = mbuf_get_left(mb);
		// A stream needs frames on 4-byte borders, so up to 3 zero bytes follow the data: 5 bytes
		// get 3, 8 get none. The length field keeps the unpadded size.
		struct mbuf *frame = mbuf_alloc(kChannelHeader + length + 3);
		if (!frame) {
			*err = ENOMEM;
			return true;
		}
		(void)mbuf_write_u16(frame, htons(channel->number));
		(void)mbuf_write_u16(frame, htons(static_cast<uint16_t>(length)));
		(void)mbuf_write_mem(frame, mbuf_buf(mb), length);
		(void)mbuf_fill(frame, 0, (4 - length % 4) % 4);
		frame->pos = 0;
		*err = tcp_send(self->mStream, frame);
		mem_deref(frame);
		return true;
	}
	if (channel->bound) {
		// The header goes in front of the payload in the sender's own buffer; with fewer than 4
		// bytes free there, the payload is moved up to make room.
		if (mb->pos < kChannelHeader && (*err = mbuf_shift(mb, kChannelHeader)) != 0) return true;
		const size_t length = mbuf_get_left(mb);
		mb->pos -= kChannelHeader;
		(void)mbuf_write_u16(mb, htons(channel->number));
		(void)mbuf_write_u16(mb, htons(static_cast<uint16_t>(length)));
		// Back to the header just written, so that it is sent too: 100 bytes of payload at
		// position 4 leave as 104 from position 0.
		mb->pos -= kChannelHeader;
		*dst = self->mServer;
		return false;
	}
	// 64 bytes are enough for what is added: at most 20 of header, 24 for an IPv6 peer address, 4
	// in front of the data and 3 of padding, 51 in all.
	struct mbuf *indication = mbuf_alloc(mbuf_get_left(mb) + 64);
	if (!indication) {
		*err = ENOMEM;
		return true;
	}
	uint8_t tid[STUN_TID_SIZE];
	rand_bytes(tid, sizeof tid);
	*err = stun_msg_encode(indication, STUN_METHOD_SEND, STUN_CLASS_INDICATION, tid, nullptr, nullptr, 0, false, 0x00,
	                       2, STUN_ATTR_XOR_PEER_ADDR, dst, STUN_ATTR_DATA, mb);
	if (!*err) {
		// Over UDP it is sent with our own helper named, so that libre starts below it and
		// onSend() is not entered again for the indication.
		indication->pos = 0;
		*err = self->mStream ? tcp_send(self->mStream, indication)
		                     : udp_send_helper(self->mSocket, &self->mServer, indication, self->mHelper);
	}
	mem_deref(indication);
	return true;
}

// What the server sends: channel data and Data indications go up as the peer's packets; answers reach their
// requests; anything else from there is dropped.
bool TurnClient::onReceive(struct sa *src, struct mbuf *mb, void *arg) {
	auto *self = static_cast<TurnClient *>(arg);
	// Two sources concern the relay: the server itself and our hand-over socket. Packets from
	// anywhere else go up untouched. Returning true takes the packet away from the socket's owner,
	// false passes it on.
	const bool handedOver = self->mHandOver && sa_cmp(src, &self->mHandOverAddress, SA_ALL);
	if (!handedOver && !sa_cmp(src, &self->mServer, SA_ALL)) return false;
	if (!handedOver) self->mServerAnswered = true;
	const size_t left = mbuf_get_left(mb);
	if (left < kChannelHeader) return true;
	const uint8_t *head = mbuf_buf(mb);
	if ((head[0] & 0xc0) == 0x40) {
		const uint16_t number = static_cast<uint16_t>(head[0] << 8 | head[1]);
		const size_t length = static_cast<size_t>(head[2] << 8 | head[3]);
		const Channel *channel = self->channelNumbered(number);
		// Handed-over data may come for a channel not bound yet, as takeFrame() also turns Data
		// indications into channel data. From the server directly a binding is required. A length
		// beyond the packet drops it.
		if (!channel || !(channel->bound || handedOver) || length > left - kChannelHeader) return true;
		mb->pos += kChannelHeader;
		// Cut to the length given, so padding after the data does not reach the owner as part of
		// the packet.
		mb->end = mb->pos + length;
		*src = channel->peer;
		return false;
	}
	// The hand-over socket carries channel data only; STUN answers from the stream were matched to
	// their requests in takeFrame().
	if (handedOver) return true;
	const size_t start = mb->pos;
	struct stun_msg *msg = nullptr;
	struct stun_unknown_attr unknown;
	if (stun_msg_decode(&msg, mb, &unknown) != 0) return true;
	bool up = false;
	const uint16_t kind = stun_msg_class(msg);
	const struct mbuf *packet = nullptr;
	if (const Channel *channel = self->dataOf(msg, packet)) {
		const size_t size = mbuf_get_left(packet);
		// The payload is moved to where the packet began, so the owner reads it as if the peer had
		// sent it directly. Both places can lie in one buffer and overlap, hence memmove.
		std::memmove(mb->buf + start, mbuf_buf(packet), size);
		mb->pos = start;
		mb->end = start + size;
		*src = channel->peer;
		up = true;
	} else if (kind == STUN_CLASS_SUCCESS_RESP || kind == STUN_CLASS_ERROR_RESP) {
		(void)stun_ctrans_recv(self->mStun, msg, &unknown);
	}
	mem_deref(msg);
	return !up;
}

} // namespace media
} // namespace tessaron
