#include "media/stun-binding.hh"

#include <cerrno>
#include <cstring>

#include "logging/log.hh"
#include "net/address-text.hh"
#include "net/server-address.hh"
#include "util/strings.hh"

namespace tessaron {
namespace media {

namespace {
constexpr uint16_t kDefaultPort = 3478;
// Below the other helpers of the socket (SRTP, ZRTP, DTLS, the counters): the server's answers are taken out
// before anything tries to read them as media.
constexpr int kStunLayer = -30;
constexpr uint32_t kKeepAliveSeconds = 15;
// What libre's TURN client asks its relay to last; it refreshes it before it runs out.
constexpr uint32_t kIceAllocationSeconds = 600;
// What the call waits for its first answer before it goes on without; a relay may be reached over TCP after
// UDP got no answer.
constexpr uint64_t kAnswerWaitMs = 3000;
constexpr uint64_t kRelayWaitMs = 5000;
} // namespace

bool StunBinding::parseServer(const std::string &server, std::string &host, uint16_t &port, bool &tls) {
	const size_t colon = server.find(':');
	const std::string scheme = colon == std::string::npos ? "" : strings::lower(server.substr(0, colon));
	const bool named = scheme == "stun" || scheme == "turn" || scheme == "stuns" || scheme == "turns";
	const std::string rest = named ? server.substr(colon + 1) : server;
	port = named && scheme.back() == 's' ? uint16_t{STUNS_PORT} : kDefaultPort;
	// A URI's parameters (RFC 7065 "?transport=") are not read: such a server is refused rather than misread.
	if (rest.size() > 255 || rest.find('?') != std::string::npos || !strings::splitHostPort(rest, host, port))
		return false;
	tls = named ? scheme.back() == 's' : port == STUNS_PORT;
	return true;
}

std::unique_ptr<StunBinding> StunBinding::start(struct udp_sock *socket,
                                                const std::string &server,
                                                struct dnsc *dnsc,
                                                Found found,
                                                const Credentials *relay,
                                                bool forIce,
                                                std::function<struct tls *(const std::string &host)> tlsFor,
                                                const std::string &area) {
	std::unique_ptr<StunBinding> binding(new StunBinding);
	binding->mArea = area;
	if (relay) binding->mRelay = std::make_unique<Credentials>(*relay);
	binding->mForIce = forIce;
	tmr_init(&binding->mTimer);
	tmr_init(&binding->mRetryTimer);
	binding->mSocket = socket;
	binding->mServer = server;
	binding->mFound = std::move(found);
	tmr_start(&binding->mTimer, relay && !forIce ? kRelayWaitMs : kAnswerWaitMs, onTimeout, binding.get());
	std::string host;
	uint16_t port = 0;
	struct sa address;
	int err = 0;
	bool tls = false;
	const bool valid = parseServer(server, host, port, tls);
	if (valid && relay && !forIce && tls)
		binding->mTlsFor = [ tlsFor = std::move(tlsFor), host = strings::lower(host) ]() -> struct tls * {
			return tlsFor ? tlsFor(host) : nullptr;
		};
	if (!valid)
		err = EINVAL;
	else if (sa_set_str(&address, host.c_str(), port) == 0)
		binding->resolved(address);
	else if (!dnsc)
		err = ENOTSUP;
	else
		err = stun_server_discover(&binding->mLookup, dnsc, relay ? stun_usage_relay : stun_usage_binding,
		                           stun_proto_udp, AF_INET, host.c_str(), port, onResolved, binding.get());
	if (err) {
		// Reported from the loop, as an answer would be.
		binding->mFailure = err == EINVAL ? "it is not host[:port]" : std::strerror(err);
		tmr_start(&binding->mTimer, 0, onTimeout, binding.get());
	}
	return binding;
}

StunBinding::~StunBinding() {
	tmr_cancel(&mTimer);
	tmr_cancel(&mRetryTimer);
	mem_deref(mLookup);
	mem_deref(mKeepAlive);
	mem_deref(mIceTurn);
	mem_deref(mUnallocated);
}

void StunBinding::addPeer(const struct sa &peer) {
	if (mTurn) mTurn->addPeer(peer);
	if (!mIceTurn) return;
	const int err = turnc_add_chan(mIceTurn, &peer, nullptr, nullptr);
	if (err && err != EALREADY) log::warning(mArea, std::string("no channel on the relay: ") + std::strerror(err));
}

void StunBinding::whenLost(std::function<void(const std::string &why)> lost) {
	if (mTurn)
		mTurn->whenLost(std::move(lost));
	else
		mLost = std::move(lost);
}

void StunBinding::resolved(const struct sa &server) {
	mServerAddress = server;
	if (mRelay && mForIce) {
		const int err =
		    turnc_alloc(&mIceTurn, nullptr, IPPROTO_UDP, mSocket, kStunLayer, &server, mRelay->digestUser().c_str(),
		                mRelay->password.c_str(), kIceAllocationSeconds, onIceAllocated, this);
		if (err) finish(nullptr, std::string("no TURN allocation: ") + std::strerror(err));
		return;
	}
	if (mRelay) {
		mTurn = TurnClient::allocate(
		    mSocket, kStunLayer, server, *mRelay,
		    [this](const struct sa *relayed, const struct sa *mapped, const std::string &failure) {
			    allocated(relayed, mapped, failure);
		    },
		    mTlsFor);
		return;
	}
	const int err =
	    stun_keepalive_alloc(&mKeepAlive, IPPROTO_UDP, mSocket, kStunLayer, &server, nullptr, onMapped, this);
	if (err) {
		finish(nullptr, std::string("no STUN request: ") + std::strerror(err));
		return;
	}
	stun_keepalive_enable(mKeepAlive, kKeepAliveSeconds);
}

void StunBinding::finish(const struct sa *mapped, const std::string &why) {
	tmr_cancel(&mTimer);
	if (!mFound) return;
	// libre's TURN client that never allocated leaves the socket: it would wrap every packet to a peer for the
	// relay that never came. It goes out of its handler, which may be running.
	if (!mapped && mIceTurn) {
		mem_deref(mUnallocated);
		mUnallocated = mIceTurn;
		mIceTurn = nullptr;
		tmr_start(&mRetryTimer, 0, onUnallocated, this);
	}
	if (mapped && mRelay)
		log::message(mArea, "the TURN server " + mServer + " relays the media at " + net::hostPortText(*mapped));
	else if (mapped)
		log::message(mArea, "the STUN server " + mServer + " sees the media at " + net::hostPortText(*mapped));
	else
		log::warning(mArea, "no address from the STUN server " + mServer + ": " + why);
	auto found = std::move(mFound);
	mFound = nullptr;
	found(mapped);
}

void StunBinding::onResolved(int err, const struct sa *server, void *arg) {
	auto *self = static_cast<StunBinding *>(arg);
	if (err || !server) {
		self->finish(nullptr, std::string("its name does not resolve: ") + std::strerror(err ? err : ENOENT));
		return;
	}
	self->resolved(*server);
}

void StunBinding::onMapped(int err, const struct sa *mapped, void *arg) {
	auto *self = static_cast<StunBinding *>(arg);
	if (err || !mapped) {
		self->finish(nullptr, std::string("its answer is refused: ") + std::strerror(err ? err : EBADMSG));
		return;
	}
	if (!net::usableServerAddress(*mapped, self->mServerAddress)) {
		const std::string why = "its mapped address " + net::hostPortText(*mapped) + " cannot be used";
		if (self->mFound)
			self->finish(nullptr, why);
		else
			log::warning(self->mArea, "the STUN server " + self->mServer + ": " + why);
		return;
	}
	self->mMapped = *mapped;
	self->mHaveMapped = true;
	if (self->mFound)
		self->finish(mapped, "");
	else
		log::message(self->mArea, "the NAT maps the media to " + net::hostPortText(*mapped) + " now");
}

void StunBinding::allocated(const struct sa *relayed, const struct sa *mapped, const std::string &failure) {
	if (!relayed) {
		const std::string why = "it gives no relay: " + failure; // the client holds the text
		// Nothing of it is used: it goes (its handler is done with it).
		mTurn.reset();
		if (mFound) finish(nullptr, why);
		return;
	}
	if (mapped) {
		mMapped = *mapped;
		mHaveMapped = true;
	}
	if (mFound) finish(relayed, "");
}

void StunBinding::onIceAllocated(int err,
                                 uint16_t code,
                                 const char *reason,
                                 const struct sa *relayed,
                                 const struct sa *mapped,
                                 const struct stun_msg *msg,
                                 void *arg) {
	auto *self = static_cast<StunBinding *>(arg);
	// An allocation left on our address and port: released by our own client once libre's is gone (out of its
	// handler), then asked for again until the server holds it no more.
	if (!err && code == 437 && self->mFound && msg && stun_msg_method(msg) == STUN_METHOD_ALLOCATE &&
	    (!self->mReleasedLeftOver || ++self->mLeftOverChecks < TurnClient::kMaxLeftOverChecks)) {
		tmr_start(&self->mRetryTimer, self->mReleasedLeftOver ? TurnClient::kLeftOverCheckMs : 0, onLeftOver, self);
		return;
	}
	if (err || code || !relayed) {
		const std::string why = code ? std::to_string(code) + " " + strings::oneLine(reason ? reason : "")
		                             : std::strerror(err ? err : EBADMSG);
		// libre's client tells here too of a permission or channel the server refused for one peer (a server
		// that relays to no private address refuses the checks towards one); the allocation goes on. The answer
		// does not name the peer.
		const uint16_t method = msg ? stun_msg_method(msg) : 0;
		if (self->mFound)
			self->finish(nullptr, "it gives no relay: " + why);
		else if (method == STUN_METHOD_CREATEPERM || method == STUN_METHOD_CHANBIND)
			log::warning(self->mArea, std::string(method == STUN_METHOD_CREATEPERM ? "a permission" : "a channel") +
			                              " for a peer is refused on the relay, which is kept: " + why);
		else if (self->mIceTurn) {
			log::warning(self->mArea, "the relay is lost: " + why);
			// Out of libre's handler: its client goes with the call.
			self->mFailure = why;
			if (self->mLost) tmr_start(&self->mRetryTimer, 0, onIceLost, self);
		}
		return;
	}
	if (!net::usableServerAddress(*relayed, self->mServerAddress)) {
		if (self->mFound)
			self->finish(nullptr,
			             "it gives no relay: its relayed address " + net::hostPortText(*relayed) + " cannot be used");
		return;
	}
	self->allocated(relayed, mapped && net::usableServerAddress(*mapped, self->mServerAddress) ? mapped : nullptr, "");
}

void StunBinding::onLeftOver(void *arg) {
	auto *self = static_cast<StunBinding *>(arg);
	self->mIceTurn = static_cast<struct turnc *>(mem_deref(self->mIceTurn));
	if (self->mReleasedLeftOver) {
		self->resolved(self->mServerAddress);
		return;
	}
	self->mReleasedLeftOver = true;
	self->mLeftOver = TurnClient::releaseLeftOver(self->mSocket, kStunLayer, self->mServerAddress, *self->mRelay,
	                                              [self](const struct sa *, const struct sa *, const std::string &) {
		                                              // Its handler is done with it, and its helper would take the
		                                              // server's answers.
		                                              self->mLeftOver.reset();
		                                              self->resolved(self->mServerAddress);
	                                              });
}

void StunBinding::onUnallocated(void *arg) {
	auto *self = static_cast<StunBinding *>(arg);
	self->mUnallocated = static_cast<struct turnc *>(mem_deref(self->mUnallocated));
}

void StunBinding::onIceLost(void *arg) {
	auto *self = static_cast<StunBinding *>(arg);
	auto lost = std::move(self->mLost);
	self->mLost = nullptr;
	if (lost) lost(self->mFailure);
}

void StunBinding::onTimeout(void *arg) {
	auto *self = static_cast<StunBinding *>(arg);
	// A relay that comes later would be used by nobody.
	self->mTurn.reset();
	self->mLeftOver.reset();
	self->finish(nullptr, self->mFailure);
}

} // namespace media
} // namespace tessaron
