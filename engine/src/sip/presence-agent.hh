// The presence agent of the core's identities (RFC 3856, 6665): a SUBSCRIBE "presence" to one of them is accepted
// while "sip"/"presence_agent" is on and answered by a NOTIFY with the identity's PIDF document, then by a new one
// at every change of that document; a SUBSCRIBE to an identity the core does not hold gets 404; with the agent
// off it is not taken (the stack answers 489). Only the user's contacts (the SIP addresses of the friends of its
// lists, directory caches aside) subscribe: others get 403. At most "sip"/"presence_max_subscribers"
// subscriptions are held (503 beyond), each for at most kMaxExpires unless refreshed. Every subscription ends
// (NOTIFY terminated) when the core stops.
#pragma once

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "sip/sip-stack.hh"

namespace tessaron {

class PresenceAgent {
public:
	// Takes the SUBSCRIBEs of the stack; made before the stack starts.
	explicit PresenceAgent(SipStack &stack);
	~PresenceAgent();

	// ---- engine thread
	// The PIDF document of every identity, by "user@domain" of the identity; the subscribers of each identity
	// whose document changed are notified.
	void setDocuments(std::map<std::string, std::string> documents, bool enabled);
	// The addresses of the user's contacts, as watcherKey gives them: who may subscribe.
	void setWatchers(std::set<std::string> watchers);
	// "user@host" of a SIP address, the host in lower case.
	static std::string watcherKey(const std::string &user, const std::string &host);
	static constexpr uint32_t kMaxExpires = 600;
	// Ends every subscription; waits for the network thread.
	void close();
	// Any thread: the subscriptions in progress.
	size_t subscriberCount() const {
		return mSubscribers;
	}

	struct Net;

private:
	const ProtocolContext &mContext;
	std::shared_ptr<Net> mNet;
	std::atomic<size_t> mSubscribers{0};
};

} // namespace tessaron
