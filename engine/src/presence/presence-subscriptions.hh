// The presence subscriptions of the core's friends (RFC 3856): while friend-list subscriptions are on and the
// default account is registered, one subscription from that account per SIP address of each friend that wants
// it, in every list whose subscriptions are on (never an application cache); phone numbers too with
// "presence"/"subscribe_to_phone_numbers". Kept in step with the lists and their friends at the next iterate()
// after a change, ended when they are turned off. Each NOTIFY's PIDF becomes the presence of the friends of that
// address, with the callbacks of the friend, its list and the core. The presence agent learns from it too who the
// user's contacts are, at every change of the lists.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/core-impl.hh"

namespace tessaron {

class EventSubscription;

class PresenceSubscriptions : public CoreService {
public:
	explicit PresenceSubscriptions(Core::Impl &core);
	~PresenceSubscriptions() override;
	bool start(std::string &error) override;
	void stop() override;

	// Engine thread: the subscriptions are brought in step at the next iterate().
	void scheduleUpdate();
	// The addresses subscribed to (URI-only), for the tests.
	std::vector<std::string> subscribed() const;

private:
	void update();
	// Who may subscribe to the presence of the core's identities: the user's contacts.
	void updateWatchers();
	void received(const std::string &uri, const std::string &body);

	Core::Impl &mCore;
	bool mRunning = false;
	bool mPending = false;
	std::string mSender; // the identity the subscriptions are made from
	std::map<std::string, std::shared_ptr<EventSubscription>> mSubscriptions;
};

} // namespace tessaron
