// One subscription to an event package of a peer (RFC 6665) through libre's event framework, which refreshes
// it: SUBSCRIBE to the target, every NOTIFY body handed to the engine thread, a new subscription after the
// retry delay when the peer or the server ends it. A challenge libre cannot answer (no clear password) is
// answered by subscribing again with the engine's own answer. Used for the message summary of an account
// (RFC 3842) and the presence of friends (RFC 3856). Ends when destroyed.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "sip/sip-stack.hh"

namespace tessaron {

class EventSubscription : public std::enable_shared_from_this<EventSubscription> {
public:
	struct Target {
		SipSender sender;
		std::string uri;    // Request-URI and To
		std::string event;  // "message-summary", "presence"
		std::string accept; // the body type asked for
		int expires = 3600;
		// How the subscription is named in the log: "message waiting", "sip:alice@example.org presence".
		std::string what;
		std::chrono::seconds retryDelay{60};
	};

	using NotifyHandler = std::function<void(const std::string &body)>;

	EventSubscription(SipStack &stack, Target target, NotifyHandler onNotify);
	// Ends the subscription (an unSUBSCRIBE when it is active).
	~EventSubscription();

	void start();
	const Target &target() const;

	struct Net;

private:
	void ended(const std::string &why);
	void retry();

	const ProtocolContext &mContext;
	NotifyHandler mOnNotify;
	std::shared_ptr<Net> mNet;
	Timers::Id mRetryTimer = 0;
};

} // namespace tessaron
