// The presence publication of one account (RFC 3903): PUBLISH "presence" with a PIDF document while the
// account is registered and publishing is on, refreshed with SIP-If-Match at 90 % of the granted expiry and
// removed (Expires: 0) when it stops. A server without presence (405, 489, 501) ends the publication for the
// session: a warning, not an error of the account.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sip/request-slot.hh"
#include "sip/sip-stack.hh"

namespace tessaron {

class PresencePublisher : public std::enable_shared_from_this<PresencePublisher> {
public:
	struct Target {
		SipSender sender; // its URI is the Request-URI, To and From
		int expires = 600;
	};

	PresencePublisher(SipStack &stack, Target target);
	~PresencePublisher();

	// Publishes the document (application/pidf+xml) now and keeps it published.
	void publish(const std::string &document);
	// Removes the publication from the server.
	void stop();

	// The PIDF document of an identity that set no presence: online.
	static std::string onlineDocument(const std::string &identity);

private:
	void send(int expires, bool withBody);
	void refresh();
	void republish();
	void onResponse(const SipResponse &response);

	SipStack &mStack;
	const Target mTarget;
	std::shared_ptr<RequestChannel> mChannel;
	std::string mDocument;
	std::string mEtag;
	bool mStopped = false;
	RequestSlot mRequest;
	Timers::Id mRefreshTimer = 0;
};

} // namespace tessaron
