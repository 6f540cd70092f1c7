#include "media/stun-binding.hh"

#include <cerrno>
#include <cstring>

#include "logging/log.hh"
#include "net/address-text.hh"
#include "util/strings.hh"

namespace tessaron {
namespace media {

namespace {
constexpr uint16_t kDefaultPort = 3478;
// Below the other helpers of the socket (SRTP, ZRTP, DTLS, the counters): the server's answers are taken out
// before anything tries to read them as media.
constexpr int kStunLayer = -30;
constexpr uint32_t kKeepAliveSeconds = 15;
// What a relay is asked for; libre refreshes it before it runs out.
constexpr uint32_t kAllocationSeconds = 600;
// What the call waits for its first answer before it goes on without.
constexpr uint64_t kAnswerWaitMs = 3000;
} // namespace

bool StunBinding::parseServer(const std::string &server, std::string &host, uint16_t &port) {
	port = kDefaultPort;
	return server.size() <= 255 && strings::splitHostPort(server, host, port);
}

std::unique_ptr<StunBinding> StunBinding::start(
    struct udp_sock *socket, const std::string &server, struct dnsc *dnsc, Found found, const Relay *relay) {
	std::unique_ptr<StunBinding> binding(new StunBinding);
	if (relay) binding->mRelay = std::make_unique<Relay>(*relay);
	tmr_init(&binding->mTimer);
	binding->mSocket = socket;
	binding->mServer = server;
	binding->mFound = std::move(found);
	tmr_start(&binding->mTimer, kAnswerWaitMs, onTimeout, binding.get());
	std::string host;
	uint16_t port = 0;
	struct sa address;
	int err = 0;
	if (!parseServer(server, host, port))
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
	mem_deref(mLookup);
	mem_deref(mKeepAlive);
	mem_deref(mTurn);
}

void StunBinding::addPeer(const struct sa &peer) {
	if (!mTurn) return;
	const int err = turnc_add_chan(mTurn, &peer, nullptr, nullptr);
	if (err && err != EALREADY) log::warning("media", std::string("no channel on the relay: ") + std::strerror(err));
}

void StunBinding::resolved(const struct sa &server) {
	if (mRelay) {
		const int err =
		    turnc_alloc(&mTurn, nullptr, IPPROTO_UDP, mSocket, kStunLayer, &server, mRelay->username.c_str(),
		                mRelay->password.c_str(), kAllocationSeconds, onAllocated, this);
		if (err) finish(nullptr, std::string("no TURN allocation: ") + std::strerror(err));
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
	if (mapped && mRelay)
		log::message("media", "the TURN server " + mServer + " relays the media at " + net::hostPortText(*mapped));
	else if (mapped)
		log::message("media", "the STUN server " + mServer + " sees the media at " + net::hostPortText(*mapped));
	else
		log::warning("media", "no address from the STUN server " + mServer + ": " + why);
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
	self->mMapped = *mapped;
	self->mHaveMapped = true;
	if (self->mFound)
		self->finish(mapped, "");
	else
		log::message("media", "the NAT maps the media to " + net::hostPortText(*mapped) + " now");
}

void StunBinding::onAllocated(int err,
                              uint16_t code,
                              const char *reason,
                              const struct sa *relayed,
                              const struct sa *mapped,
                              const struct stun_msg *,
                              void *arg) {
	auto *self = static_cast<StunBinding *>(arg);
	if (err || code || !relayed) {
		const std::string why =
		    code ? std::to_string(code) + " " + (reason ? reason : "") : std::strerror(err ? err : EBADMSG);
		if (self->mFound)
			self->finish(nullptr, "it gives no relay: " + why);
		else
			log::warning("media", "the relay is lost: " + why);
		return;
	}
	if (mapped) {
		self->mMapped = *mapped;
		self->mHaveMapped = true;
	}
	if (self->mFound) self->finish(relayed, "");
}

void StunBinding::onTimeout(void *arg) {
	auto *self = static_cast<StunBinding *>(arg);
	self->finish(nullptr, self->mFailure);
}

} // namespace media
} // namespace tessaron
