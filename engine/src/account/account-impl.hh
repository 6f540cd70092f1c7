// Implementation side of Account: parameters, registration state and its reports to the listeners (the
// account's first, then the core's), and the account's SIP clients while the core runs.
#pragma once

#include <list>
#include <memory>
#include <set>
#include <string>

#include <tessaron/account.hh>
#include <tessaron/misc.hh>

#include "core/service-context.hh"
#include "sip/event-subscription.hh"
#include "sip/presence-publisher.hh"
#include "sip/registration.hh"

namespace tessaron {

class AccountService;

struct Account::Impl : public Registration::Observer {
	std::weak_ptr<Account> self;
	std::weak_ptr<Core> core;          // the core that made it; reset when removed
	AccountService *service = nullptr; // valid while core is
	bool added = false;
	bool removing = false;
	bool removeWithData = false;
	std::shared_ptr<AccountParams> params;
	RegistrationState state = RegistrationState::None;
	std::shared_ptr<ErrorInfo> errorInfo = std::make_shared<ErrorInfo>();
	std::shared_ptr<const Address> contact;
	std::string registrar; // the registration's servedBy() as the account service last heard it
	std::shared_ptr<const MessageWaitingIndication> mwi;
	std::shared_ptr<const PresenceModel> presence; // null: online
	std::shared_ptr<Registration> registration;
	// The user of the Contact its registrations name: unguessable, drawn at its first registration and stored
	// with it, so that a binding a crash left behind still reaches the phone after a restart.
	std::string registeredUser;
	std::shared_ptr<EventSubscription> mwiSubscription;
	std::shared_ptr<PresencePublisher> publisher;

	static std::shared_ptr<Account>
	create(const std::shared_ptr<Core> &core, AccountService &service, std::shared_ptr<AccountParams> params);
	// What the account uses of its core; null once the core is gone.
	const ServiceContext *context() const;

	// The key of the account's section that keeps its Contact user.
	static constexpr const char *kContactUserKey = "contact_user";
	// Takes the Contact user stored with the account, when it is one this engine drew.
	void restoreContactUser(const std::string &stored);
	// Registers when it should (added, core running, registration enabled, identity valid).
	void startRegistration();
	// Unregisters; done runs once no binding is left (at once when there was none).
	void stopRegistration(bool notify, std::function<void()> done = nullptr);
	// Who sends for the account, and what it registers, from the parameters (identity required).
	SipSender sender() const;
	Registration::Target registrationTarget() const;
	// Whether a message that came from source ("ip:port") came by the account's own servers: the hop that
	// answers its registrations, or a route or server address given as an IP address. Only those are trusted
	// to assert the peer's identity.
	bool isTrustedHop(const std::string &source) const;
	// Whether requests for the account come through its server only: it registers.
	bool reachedViaServer() const;
	// The IP addresses its server sends from: the hop that answers its registrations, and the routes and server
	// written as IP addresses.
	std::set<std::string> serverAddresses() const;
	// What runs while registered: the message-waiting subscription and the presence publication, as the
	// parameters ask.
	void startServices();
	void stopServices();

	// The account's meetings changed: its listeners hear the new list.
	void tellConferenceInformation(const std::list<std::shared_ptr<ConferenceInfo>> &infos);
	void setMessageWaitingIndication(std::shared_ptr<const MessageWaitingIndication> indication);
	// The PIDF document of the presence to publish for the identity.
	std::string presenceDocument(const std::string &identity) const;

	void registrationChanged(RegistrationState state, Reason reason, int code, const std::string &message) override;
	void registrationContact(const std::string &contact) override;

private:
	// Tells the account service when the hop that answers the registrations changed.
	void followRegistrar();
};

} // namespace tessaron
