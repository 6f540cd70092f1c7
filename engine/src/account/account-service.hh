// The core's accounts (engine thread): read from and written to the sections "proxy_<n>" (with the NAT
// policies of "nat_policy_<n>"), the default account ("sip"/"default_proxy"), adding and removing with the
// renumbering of the sections, the registration of every enabled account while the core runs, and the
// message-waiting NOTIFYs their registrars send them, and the presence agent of their identities. Owns the
// auth infos.
#pragma once

#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include <tessaron/account.hh>

#include "auth/auth-info-store.hh"
#include "core/core-service.hh"
#include "core/service-context.hh"
#include "sip/presence-agent.hh"
#include "sip/sip-stack.hh"

namespace tessaron {

class AccountService : public CoreService {
public:
	AccountService(const ServiceContext &context, SipStack &stack);
	~AccountService() override;

	bool start(std::string &error) override;
	// Unregisters the registered accounts, waiting at most "sip"/"shutdown_grace_ms" for the registrar.
	void stop() override;
	bool isRunning() const {
		return mRunning;
	}

	const ServiceContext &context() const {
		return mContext;
	}
	SipStack &stack() const {
		return mStack;
	}
	AuthInfoStore &authInfos() {
		return mAuthInfos;
	}

	const std::list<std::shared_ptr<Account>> &accounts() const {
		return mAccounts;
	}
	std::shared_ptr<Account> defaultAccount() const {
		return mDefault;
	}
	// Whether the address is the user's own: an account's identity, or this phone's Contact of an account.
	bool isOwnAddress(const std::shared_ptr<const Address> &address) const;
	void setDefault(const std::shared_ptr<Account> &account);
	// The account a request names when it is one of these, the default account when it names none; null
	// otherwise.
	std::shared_ptr<Account> accountFor(const std::shared_ptr<Account> &requested) const;
	std::shared_ptr<AccountParams> createParams();
	std::shared_ptr<Account> create(const std::shared_ptr<AccountParams> &params);
	int add(const std::shared_ptr<Account> &account);
	void remove(const std::shared_ptr<Account> &account, bool withData);
	void clear();
	// Account::setParams of an added account.
	int apply(Account &account, const std::shared_ptr<const AccountParams> &params);
	// Writes an added account's section again (its parameters and its Contact user).
	void save(const Account::Impl &account);
	void refreshAll();
	// The account a request for that user (of its Request-URI) is for: the one of that identity user or registered
	// Contact user, the default account for the "sip"/"contact_user" of the configuration; null otherwise.
	std::shared_ptr<Account> accountOfUser(const std::string &user) const;
	// An account's registrar changed: message summaries are taken from the new one.
	void registrarsChanged();
	// Who may reach the accounts changed (a registration started, its server answered from another address): the
	// users answered as ours and the stack's admission follow.
	void admissionChanged();
	// Where the accounts' calls are reached from outside a NAT changed (their NAT policy, a Contact corrected).
	void reachabilityChanged();
	// The presence of an account changed (or the accounts): what its subscribers are told follows.
	void presenceChanged();
	const PresenceAgent &presenceAgent() const {
		return mPresenceAgent;
	}
	void setPresenceWatchers(std::set<std::string> watchers) {
		mPresenceAgent.setWatchers(std::move(watchers));
	}
	std::shared_ptr<NatPolicy> createNatPolicy();
	// The default account changed, or the registration of an account did: the core wires it to the friends'
	// presence subscriptions, which go out from the registered default account.
	std::function<void()> subscriberChanged;
	// Set by the chat rooms: an account has just registered (messages waiting for it go out).
	std::function<void(const std::shared_ptr<Account> &)> registered;

private:
	void load();
	int indexOf(const Account &account) const;
	void save(size_t index, const Account::Impl &account);
	void finishRemoval(const std::shared_ptr<Account> &account);
	void saveDefault();
	// What other parts need to know of the accounts: users answered as ours, TLS hosts, the address context.
	void accountsChanged();
	std::shared_ptr<NatPolicy> loadNatPolicy(const std::string &ref);
	void saveNatPolicy(const NatPolicy &policy);
	// The users a request to the account may name: its identity's, and the contact user when one is set.
	std::set<std::string> usersOf(const Account::Impl &account) const;
	bool onNotify(const struct sip_msg *msg);
	void messageSummaryReceived(const std::string &user, const std::string &source, const std::string &body);

	const ServiceContext &mContext;
	SipStack &mStack;
	AuthInfoStore mAuthInfos;
	std::list<std::shared_ptr<Account>> mAccounts;
	std::shared_ptr<Account> mDefault;
	bool mRunning = false;
	// (user, registrar address) of every account with a binding, read by the network thread.
	std::mutex mRegistrarsMutex;
	std::set<std::pair<std::string, std::string>> mRegistrars;
	PresenceAgent mPresenceAgent;
};

} // namespace tessaron
