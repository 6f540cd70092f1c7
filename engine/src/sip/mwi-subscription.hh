// The message-waiting subscription of one account (RFC 3842): SUBSCRIBE "message-summary" to the account's
// MWI server through libre's event framework (which refreshes it), every NOTIFY body handed to the engine
// thread, a new subscription after "sip"/"register_retry_seconds" when the server ends it. A challenge libre
// cannot answer (no clear password) is answered by subscribing again with the engine's own answer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/core-impl.hh"
#include "sip/sip-stack.hh"

namespace tessaron {

class MwiSubscription : public std::enable_shared_from_this<MwiSubscription> {
public:
	struct Target {
		SipSender sender;
		std::string server; // Request-URI
		int expires = 3600;
	};

	using SummaryHandler = std::function<void(const std::string &body)>;

	MwiSubscription(Core::Impl &core, SipStack &stack, Target target, SummaryHandler onSummary);
	// Ends the subscription.
	~MwiSubscription();

	void start();

	struct Net;

private:
	void ended(const std::string &why);
	void retry();

	Core::Impl &mCore;
	SipStack &mStack;
	SummaryHandler mOnSummary;
	std::shared_ptr<Net> mNet;
	Timers::Id mRetryTimer = 0;
};

} // namespace tessaron
