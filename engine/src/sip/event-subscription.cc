/*
 * Maintains one event subscription and renews it after it fails or ends. Net owns the libre
 * objects and works in the network thread; EventSubscription lives in the engine thread and the
 * two reach each other by posted tasks. NOTIFY bodies go to mOnNotify, while an end that cannot be
 * repaired at once goes through report() to ended(), which sets a timer for retry(). The object
 * must be held by a shared_ptr and begins with start().
 */
#include "sip/event-subscription.hh"

#include <re.h>

#include <cstring>

#include "logging/log.hh"
#include "sip/auth/authenticator.hh"
#include "sip/auth/libre-auth.hh"
#include "sip/sip-message.hh"

namespace tessaron {

struct EventSubscription::Net {
	// The initialisers read this->target because the parameter of that name has been moved from.
	// That also requires target to be declared before auth and authenticator.
	Net(SipStack &stack, Target target) :
	    stack(stack),
	    target(std::move(target)), auth{stack.credentials(), this->target.sender.user, this->target.sender.domain},
	    authenticator(stack.credentials(), this->target.sender.user, this->target.sender.domain) {}
	~Net() {
		sub = static_cast<struct sipsub *>(mem_deref(sub));
	}

	SipStack &stack;
	// Read from both threads without a lock, so it has to stay const.
	const Target target;
	LibreAuth auth;
	Authenticator authenticator;
	struct sipsub *sub = nullptr;
	// Weak, so that pending network work does not keep a dropped subscription alive; its reports
	// are then discarded.
	std::weak_ptr<EventSubscription> owner;

	// headers: the engine's answer to a challenge, "" for a new subscription.
	void subscribe(const std::string &headers) {
		// The previous libre subscription is released before its pointer is overwritten.
		sub = static_cast<struct sipsub *>(mem_deref(sub));
		if (headers.empty()) authenticator.beginRequest();
		if (!stack.sipEvents()) return;
		const std::vector<std::string> routeSet = stack.nextHops().routes(target.sender.routing(), target.uri);
		// These pointers refer to the strings of routeSet, which must stay unchanged until the
		// subscribe call is over.
		std::vector<const char *> routes;
		for (const auto &route : routeSet)
			routes.push_back(route.c_str());
		const std::string extra = "Accept: " + target.accept + "\r\n" + headers;
		stack.expectTlsHost(firstHopHost(routeSet, target.uri));
		// libre keeps the addresses of auth and of this Net without holding a reference to either,
		// so sub has to be released before Net goes, as the destructor does.
		const int err = sipevent_subscribe(
		    &sub, stack.sipEvents(), target.uri.c_str(),
		    target.sender.displayName.empty() ? nullptr : target.sender.displayName.c_str(), target.sender.uri.c_str(),
		    target.event.c_str(), nullptr, static_cast<uint32_t>(target.expires), target.sender.contactUser.c_str(),
		    routes.empty() ? nullptr : routes.data(), static_cast<uint32_t>(routes.size()), LibreAuth::handler, &auth,
		    false, nullptr, onNotify, onClose, this, "%s", extra.c_str());
		stack.expectTlsHost("");
		// An immediate failure takes the same way as a later close and so leads to a retry.
		if (err) report(std::string("cannot subscribe: ") + std::strerror(err));
	}

	void report(const std::string &why) {
		auto weak = owner;
		stack.toEngine([weak, why] {
			if (auto self = weak.lock()) self->ended(why);
		});
	}

	static void onNotify(struct sip *sip, const struct sip_msg *msg, void *arg) {
		auto *net = static_cast<Net *>(arg);
		// Answered before the body is looked at; a NOTIFY without a body is acknowledged but not
		// passed on.
		sip_treply(nullptr, sip, msg, 200, "OK");
		const std::string body = SipMessage::copy(msg).body;
		if (body.empty()) return;
		auto weak = net->owner;
		net->stack.toEngine([weak, body] {
			if (auto self = weak.lock()) self->mOnNotify(body);
		});
	}

	static void onClose(int err, const struct sip_msg *msg, const struct sipevent_substate *substate, void *arg) {
		auto *net = static_cast<Net *>(arg);
		net->sub = static_cast<struct sipsub *>(mem_deref(net->sub));
		// When the authenticator has an answer, the new SUBSCRIBE goes out at once with its
		// headers, without the retry delay.
		if (msg && (msg->scode == 401 || msg->scode == 407)) {
			AuthRequest request;
			if (net->authenticator.challenged(Authenticator::challengesIn(SipMessage::copy(msg)), request) ==
			    Authenticator::Verdict::Answered) {
				net->subscribe(net->authenticator.headers("SUBSCRIBE", net->target.uri));
				return;
			}
		}
		// No response at all: if the next hops report that another attempt makes sense, it is made
		// straight away.
		if (err && !msg && net->stack.nextHops().failed(net->target.sender.routing(), net->target.uri, err)) {
			net->subscribe("");
			return;
		}
		// The most specific reason wins: a final response such as "403 Forbidden", then the state
		// libre gives for a terminated subscription, then the error text.
		std::string why = err ? std::strerror(err) : "ended";
		if (msg && msg->scode >= 300)
			why = std::to_string(msg->scode) + " " + SipMessage::copy(msg).reason;
		else if (substate && substate->state == SIPEVENT_TERMINATED)
			why = std::string("terminated (") + sipevent_reason_name(substate->reason) + ")";
		net->report(why);
	}
};

EventSubscription::EventSubscription(SipStack &stack, Target target, NotifyHandler onNotify) :
    mContext(stack.context()), mOnNotify(std::move(onNotify)), mNet(std::make_shared<Net>(stack, std::move(target))) {}

EventSubscription::~EventSubscription() {
	if (mRetryTimer) mContext.timers.cancel(mRetryTimer);
	// libre's objects go in the network thread; the subscription ends with them.
	if (mContext.net)
		mContext.net->post([net = mNet] { net->sub = static_cast<struct sipsub *>(mem_deref(net->sub)); });
}

void EventSubscription::start() {
	// Set before the post, so the network thread finds it in place; shared_from_this() would not
	// work in the constructor.
	mNet->owner = shared_from_this();
	log::message("sip", "subscribing to the " + mNet->target.what + " for " + mNet->target.sender.uri);
	mContext.net->post([net = mNet] { net->subscribe(""); });
}

const EventSubscription::Target &EventSubscription::target() const {
	return mNet->target;
}

void EventSubscription::ended(const std::string &why) {
	log::warning("sip", mNet->target.what + " subscription of " + mNet->target.sender.uri + ": " + why);
	mRetryTimer = mContext.timers.startFor(mNet->target.retryDelay, shared_from_this(), &EventSubscription::retry);
}

void EventSubscription::retry() {
	// The timer has fired; 0 tells the destructor that there is nothing to cancel.
	mRetryTimer = 0;
	mContext.net->post([net = mNet] { net->subscribe(""); });
}

} // namespace tessaron
