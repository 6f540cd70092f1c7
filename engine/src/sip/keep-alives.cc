/*
 * Holds one Flow per key in mFlows and keeps it alive in one of two ways: over UDP a timer of its
 * own sends the pings, over other transports libre does and reports a failure through onFailed.
 * Erasing a Flow from the map is what stops it, since its destructor cancels the timer and
 * releases libre's keepalive.
 */
#include "sip/keep-alives.hh"

#include <re.h>

#include <algorithm>
#include <cstring>

#include "logging/log.hh"

namespace tessaron {

struct KeepAlives::Flow {
	Flow(KeepAlives &owner, std::string key, Failed failed) :
	    owner(owner), key(std::move(key)), failed(std::move(failed)) {
		// The destructor cancels the timer even when a flow never started it, so it must be
		// initialised here.
		tmr_init(&timer);
	}
	~Flow() {
		tmr_cancel(&timer);
		keepalive = static_cast<struct sip_keepalive *>(mem_deref(keepalive));
	}

	KeepAlives &owner;
	const std::string key;
	Failed failed;
	// TCP and TLS: libre's CRLF ping and pong.
	struct sip_keepalive *keepalive = nullptr;
	// UDP: our double CRLF (no answer comes back over UDP), from the stack's socket, which outlives the flows.
	struct sip *sip = nullptr;
	void *sock = nullptr;
	struct sa server;
	uint64_t periodMs = 0;
	struct tmr timer;

	static void onFailed(int err, void *arg) {
		auto *flow = static_cast<Flow *>(arg);
		log::warning("sip", std::string("the registration's flow failed: ") + std::strerror(err));
		KeepAlives &owner = flow->owner;
		const auto found = owner.mFlows.find(flow->key);
		// Only the flow still registered under its key may report.
		if (found == owner.mFlows.end() || found->second.get() != flow) return;
		// Erasing destroys the flow and its callback, so the callback is moved out first; it runs
		// last and may then start the same key again.
		const Failed failed = std::move(flow->failed);
		owner.mFlows.erase(found);
		if (failed) failed();
	}

	static void onTick(void *arg) {
		auto *flow = static_cast<Flow *>(arg);
		static const char kPing[] = "\r\n\r\n";
		struct mbuf *mb = mbuf_alloc(sizeof kPing);
		if (mb) {
			mbuf_write_str(mb, kPing);
			// sip_send sends from pos onwards, so it goes back to the start after writing.
			mb->pos = 0;
			sip_send(flow->sip, flow->sock, SIP_TRANSP_UDP, &flow->server, mb);
			mem_deref(mb);
		}
		// libre's timers fire once; each tick arms the next, even when no buffer could be had.
		tmr_start(&flow->timer, flow->periodMs, onTick, flow);
	}
};

KeepAlives::KeepAlives() = default;

KeepAlives::~KeepAlives() {
	clear();
}

void KeepAlives::start(
    struct sip *sip, const std::string &key, const struct sip_msg *msg, uint32_t periodMs, Failed failed) {
	// Comes before the checks, so a period of 0 also ends what the key kept before.
	stop(key);
	if (periodMs == 0 || !msg) return;
	auto flow = std::make_unique<Flow>(*this, key, std::move(failed));
	if (msg->tp == SIP_TRANSP_UDP) {
		flow->sip = sip;
		flow->sock = msg->sock;
		flow->server = msg->src;
		flow->periodMs = periodMs;
		// The raw pointer stays valid when the unique_ptr moves into the map, as the Flow itself
		// does not move.
		tmr_start(&flow->timer, periodMs, Flow::onTick, flow.get());
	} else {
		// libre counts its interval in seconds.
		const uint32_t seconds = std::max<uint32_t>(1, periodMs / 1000);
		const int err = sip_keepalive_start(&flow->keepalive, sip, msg, seconds, Flow::onFailed, flow.get());
		if (err) {
			log::warning("sip", std::string("the registration's flow cannot be kept alive: ") + std::strerror(err));
			return;
		}
	}
	mFlows[key] = std::move(flow);
}

void KeepAlives::stop(const std::string &key) {
	mFlows.erase(key);
}

void KeepAlives::clear() {
	mFlows.clear();
}

} // namespace tessaron
