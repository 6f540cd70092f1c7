/*
 * Keeps the core's accounts in one list, whose order matches the numbered proxy_ sections of the
 * configuration, and drives their registrations while the core runs. After a change,
 * accountsChanged() derives from the list what the stack, the credential store and the presence
 * agent need. Removal takes two steps: an account leaves the list once its un-registration has
 * ended or stop() gives up waiting for it. NOTIFY requests arrive on the network thread, which
 * consults a mutex-guarded set of registrars instead of the accounts and passes accepted bodies on
 * to the engine.
 */
#include "account/account-service.hh"

#include <tessaron/address.hh>

#include <re.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "account/account-impl.hh"
#include "account/account-params-impl.hh"
#include "account/message-summary.hh"
#include "auth/auth-info-impl.hh"
#include "config/numbered-sections.hh"
#include "logging/log.hh"
#include "sip/sip-message.hh"
#include "util/uuid.hh"

namespace tessaron {

namespace {
// Reading, matching by ref and writing a stored policy all filter by these keys, so a new policy
// field has to be added here, in natPolicyFrom() and in saveNatPolicy().
bool isNatPolicyKey(const std::string &key) {
	return key == "ref" || key == "stun_server" || key == "protocols" || key == "turn_server" ||
	       key == "stun_server_username";
}

// Takes the map by value because looking up a missing key inserts an empty entry. An absent server
// or user thus becomes empty text, and absent protocols switch STUN, ICE and TURN off.
std::shared_ptr<NatPolicy> natPolicyFrom(const std::string &ref, std::map<std::string, std::string> values) {
	auto policy = std::make_shared<NatPolicy>(ref);
	policy->setStunServer(values["stun_server"]);
	policy->setTurnServer(values["turn_server"]);
	policy->setStunServerUsername(values["stun_server_username"]);
	const std::string &protocols = values["protocols"];
	auto has = [&](const char *name) {
		// Commas around the list make the search match whole names: "stun, turn" becomes
		// ",stun,turn," and contains ",turn,", while a longer word that merely includes turn does
		// not match.
		std::string list = "," + protocols + ",";
		list.erase(std::remove(list.begin(), list.end(), ' '), list.end());
		return list.find(std::string(",") + name + ",") != std::string::npos;
	};
	policy->enableStun(has("stun"));
	policy->enableIce(has("ice"));
	policy->enableTurn(has("turn"));
	return policy;
}

// The relay the account's NAT policy names (its TURN server and user, or the STUN server while TURN is on), if any,
// whether TURN is switched on or not: its credentials stay for when it is, and go with the account.
std::optional<AuthInfoStore::Relay> relayOf(const AccountParams &params) {
	const auto identity = params.getIdentityAddress();
	const auto policy = params.getNatPolicy();
	// A user name is needed as well as a server. With a STUN server alone, a relay results when
	// TURN is on and nothing when it is off.
	if (!identity || !policy || policy->getStunServerUsername().empty() || policy->getRelayServer().empty() ||
	    (policy->getTurnServer().empty() && !policy->turnEnabled()))
		return std::nullopt;
	return AuthInfoStore::Relay{policy->getRelayServer(), policy->getStunServerUsername(), identity->getDomain()};
}

// Keys that change what is registered: a change restarts the registration.
bool registrationDiffers(const AccountParams &a, const AccountParams &b) {
	// The identity's display name is not part of the binding: naming an account does not register it again.
	const auto identityA = a.getIdentityAddress(), identityB = b.getIdentityAddress();
	if (!identityA || !identityB || identityA->asStringUriOnly() != identityB->asStringUriOnly()) return true;
	// Values are compared as text, not by meaning: reg_expires going from absent to 3600 restarts
	// the registration although getExpires() gives 3600 both times. A NAT policy change restarts
	// nothing; it reaches the stack through reachabilityChanged().
	static const char *const keys[] = {"reg_proxy",        "reg_route",          "reg_expires",
	                                   "reg_sendregister", "contact_parameters", "contact_uri_parameters"};
	for (const char *key : keys)
		if (a.impl().text(key) != b.impl().text(key)) return true;
	return false;
}
// Keys of what runs while registered: a change starts it again.
bool servicesDiffer(const AccountParams &a, const AccountParams &b) {
	static const char *const keys[] = {"mwi_server_uri", "publish", "publish_expires"};
	for (const char *key : keys)
		if (a.impl().text(key) != b.impl().text(key)) return true;
	return false;
}
} // namespace

AccountService::AccountService(const ServiceContext &context, SipStack &stack) :
    mContext(context), mStack(stack), mAuthInfos(context, stack.credentials(), [this] { refreshAll(); }),
    mPresenceAgent(stack) {
	mStack.allowMethod("NOTIFY");
	mStack.allowMethod("SUBSCRIBE");
	mStack.acceptContentType("application/simple-message-summary");
	mStack.addRequestHandler([this](const struct sip_msg *msg) { return onNotify(msg); });
	mAuthInfos.load();
	load();
}

AccountService::~AccountService() {
	// Accounts the application still holds must not keep clients of a core that is going.
	for (const auto &account : mAccounts) {
		account->impl().stopServices();
		account->impl().registration.reset();
	}
}

// ---- life cycle

bool AccountService::start(std::string &error) {
	// Set first, because presenceChanged(), reached through accountsChanged(), enables the
	// presence agent by this flag. The stack then has TLS hosts, reachability and admission before
	// the first registration starts.
	mRunning = true;
	mAuthInfos.start();
	accountsChanged();
	for (const auto &account : mAccounts)
		account->impl().startRegistration();
	return true;
}

void AccountService::stop() {
	if (!mRunning) return;
	for (const auto &account : mAccounts)
		account->impl().stopRegistration(true);
	// Gives the un-registrations started above time to finish, 1000 ms unless configured; a
	// negative setting counts as 0.
	mStack.drain(std::chrono::milliseconds(std::max(0, mContext.cfg().engineInt("sip", "shutdown_grace_ms", 1000))));
	// Lowered after the wait but before presenceChanged(), which switches the agent off because of
	// it.
	mRunning = false;
	mAuthInfos.stop();
	presenceChanged();
	mPresenceAgent.close();
	// A copy, because finishRemoval() below erases from mAccounts during the loop.
	const auto accounts = mAccounts;
	for (const auto &account : accounts) {
		Account::Impl &impl = account->impl();
		impl.stopServices();
		impl.registration.reset();
		// An account still in one of these states did not see its registration end within the
		// wait, so Cleared is reported for it here. Other states are left as they are.
		if (impl.state == RegistrationState::Progress || impl.state == RegistrationState::Ok ||
		    impl.state == RegistrationState::Refreshing)
			impl.registrationChanged(RegistrationState::Cleared, Reason::None, 0, "Registration cleared");
		impl.contact = nullptr;
		impl.registrar.clear();
		// A removal still waiting for its un-registration is completed now. Should its callback
		// run later, it finds the account out of the list and does nothing.
		if (impl.removing) finishRemoval(account);
	}
	registrarsChanged();
}

// ---- configuration

void AccountService::load() {
	mAccounts.clear();
	NumberedSections sections(mContext.cfg(), "proxy_");
	// These are the numbers the sections had before renumbering; from here on, position i in the
	// list is section i.
	const std::vector<long> numbers = sections.normalise();
	const size_t count = numbers.size();
	const bool cpimDefault = mContext.cfg().engineBool("chat", "cpim_default", true);
	for (size_t i = 0; i < count; ++i) {
		auto params = AccountParams::Impl::create();
		params->impl().values = sections.read(i, AccountParams::Impl::isEngineKey);
		if (!params->impl().values.count("cpim_in_basic_chat_rooms_enabled"))
			params->enableCpimInBasicChatRoom(cpimDefault);
		const std::string ref = params->impl().text("nat_policy_ref");
		// Assigned directly instead of through setNatPolicy(), so a ref whose policy section is
		// missing stays in the account's values beside a null policy.
		if (!ref.empty()) params->impl().natPolicy = loadNatPolicy(ref);
		auto account = Account::Impl::create(mContext.core(), *this, params);
		account->impl().added = true;
		account->impl().restoreContactUser(
		    mContext.cfg().engineString(sections.name(i), Account::Impl::kContactUserKey, ""));
		// Such an account is kept in the list all the same: leaving it out would shift the
		// positions of those after it away from their sections.
		if (!params->getIdentityAddress())
			log::warning("account", "section " + sections.name(i) + " has no valid identity: it does not register");
		mAccounts.push_back(account);
	}
	// The default account is named by its section's number, which renumbering may have changed.
	const int number = mContext.cfg().engineInt("sip", "default_proxy", -1);
	// Sections 0, 2 and 5 with default_proxy 5 give position 2: the third account is the default,
	// and 2 is saved in place of 5. A number that no section had leaves no default.
	const auto found = std::find(numbers.begin(), numbers.end(), number);
	mDefault = number >= 0 && found != numbers.end() ? *std::next(mAccounts.begin(), found - numbers.begin()) : nullptr;
	if (mDefault && found - numbers.begin() != number) saveDefault();
}

int AccountService::indexOf(const Account &account) const {
	int index = 0;
	for (const auto &item : mAccounts) {
		if (item.get() == &account) return index;
		++index;
	}
	return -1;
}

void AccountService::save(const Account::Impl &account) {
	const auto found = std::find_if(mAccounts.begin(), mAccounts.end(),
	                                [&account](const auto &item) { return &item->impl() == &account; });
	// An account outside the list, not yet added or already removed, has no section, so nothing is
	// written for it.
	if (found != mAccounts.end()) save(static_cast<size_t>(std::distance(mAccounts.begin(), found)), account);
}

void AccountService::save(size_t index, const Account::Impl &account) {
	const auto &params = account.params;
	NumberedSections sections(mContext.cfg(), "proxy_");
	sections.write(index, params->impl().values, AccountParams::Impl::isEngineKey);
	// The Contact user is not one of the parameter keys, so it is written separately, and not at
	// all while none has been drawn.
	if (!account.registeredUser.empty())
		mContext.cfg().set(sections.name(index), Account::Impl::kContactUserKey, account.registeredUser);
	if (params->impl().natPolicy) saveNatPolicy(*params->impl().natPolicy);
	mContext.configChanged();
}

void AccountService::saveDefault() {
	mContext.cfg().set("sip", "default_proxy", std::to_string(mDefault ? indexOf(*mDefault) : -1));
	mContext.configChanged();
}

std::shared_ptr<NatPolicy> AccountService::loadNatPolicy(const std::string &ref) {
	NumberedSections sections(mContext.cfg(), "nat_policy_");
	const size_t count = sections.normalise().size();
	for (size_t i = 0; i < count; ++i) {
		auto values = sections.read(i, isNatPolicyKey);
		if (values["ref"] == ref) return natPolicyFrom(ref, values);
	}
	return nullptr;
}

void AccountService::saveNatPolicy(const NatPolicy &policy) {
	NumberedSections sections(mContext.cfg(), "nat_policy_");
	const size_t count = sections.normalise().size();
	// count is the position after the last section: it stays when no section has this ref, and the
	// policy is then appended. Otherwise the section with the ref is written again.
	size_t index = count;
	for (size_t i = 0; i < count; ++i)
		if (sections.read(i, isNatPolicyKey)["ref"] == policy.getRef()) index = i;
	std::string protocols;
	// Builds the list that natPolicyFrom() reads back: STUN and TURN without ICE give "stun,turn".
	if (policy.stunEnabled()) protocols += "stun";
	if (policy.iceEnabled()) protocols += std::string(protocols.empty() ? "" : ",") + "ice";
	if (policy.turnEnabled()) protocols += std::string(protocols.empty() ? "" : ",") + "turn";
	std::map<std::string, std::string> values = {
	    {"ref", policy.getRef()}, {"stun_server", policy.getStunServer()}, {"protocols", protocols}};
	if (!policy.getTurnServer().empty()) values["turn_server"] = policy.getTurnServer();
	if (!policy.getStunServerUsername().empty()) values["stun_server_username"] = policy.getStunServerUsername();
	sections.write(index, values, isNatPolicyKey);
}

void AccountService::accountsChanged() {
	std::set<std::string> tlsHosts;
	for (const auto &account : mAccounts) {
		const auto &params = account->impl().params;
		const auto routes = params->getRoutesAddresses();
		const auto server = params->getServerAddress();
		// The first route is the next hop and goes before the server: with a UDP route and a TLS
		// server, no host is added for the account.
		const std::shared_ptr<const Address> next = routes.empty() ? server : routes.front();
		if (next && next->getTransport() == TransportType::Tls)
			tlsHosts.insert(next->getDomain());
		else if (!next && params->getTransport() == TransportType::Tls)
			tlsHosts.insert(params->getDomain());
	}
	mStack.setTlsHosts(tlsHosts);
	reachabilityChanged();
	registrarsChanged();
	presenceChanged();
}

void AccountService::reachabilityChanged() {
	std::map<std::string, SipStack::Reachability> identities;
	std::vector<AuthInfoStore::Relay> relays;
	std::set<std::pair<std::string, std::string>> sipUsers;
	for (const auto &account : mAccounts) {
		const Account::Impl &impl = account->impl();
		const auto identity = impl.params->getIdentityAddress();
		if (!identity) continue;
		SipStack::Reachability reached;
		reached.domain = identity->getDomain();
		sipUsers.insert({identity->getUsername(), identity->getDomain()});
		const auto policy = impl.params->getNatPolicy();
		if (policy) {
			// With TURN on and a user name set, the relay server is passed as the STUN server even
			// if STUN is off. Without them, the policy's STUN server is passed when STUN is on,
			// and none when it is off.
			reached.stun = policy->stunEnabled();
			reached.ice = policy->iceEnabled();
			if (policy->turnEnabled()) reached.relayUsername = policy->getStunServerUsername();
			// The relay gives the mapped address too: its server, when it has one of its own, is the only one asked.
			if (!reached.relayUsername.empty())
				reached.stunServer = policy->getRelayServer();
			else if (reached.stun)
				reached.stunServer = policy->getStunServer();
			if (const auto relay = relayOf(*impl.params)) relays.push_back(*relay);
		}
		if (impl.registration && impl.registration->contactCorrected() && impl.contact)
			reached.contact = impl.contact->asStringUriOnly();
		// Every identity, also those reached as usual, by the identity's user name and by the Contact's: a request
		// that names no domain of ours finds its account only when one alone has the user name.
		for (const auto &user : usersOf(impl))
			identities[SipStack::identityKey(user, identity->getDomain())] = reached;
	}
	mStack.setReachability(identities);
	mAuthInfos.setRelays(std::move(relays), std::move(sipUsers));
}

void AccountService::presenceChanged() {
	std::map<std::string, std::string> documents;
	for (const auto &account : mAccounts) {
		const auto identity = account->impl().params->getIdentityAddress();
		if (!identity) continue;
		documents[identity->getUsername() + "@" + identity->getDomain()] =
		    account->impl().presenceDocument(account->impl().sender().uri);
	}
	// The documents are handed over even when the core is stopped, but the agent is enabled only
	// while it runs and the presence_agent setting, on by default, allows it.
	mPresenceAgent.setDocuments(std::move(documents),
	                            mRunning && mContext.cfg().engineBool("sip", "presence_agent", true));
}

// ---- accounts

void AccountService::setDefault(const std::shared_ptr<Account> &account) {
	// Null is a valid argument and clears the default. An account outside the list is ignored,
	// since it has no section number for saveDefault() to store.
	if (account && indexOf(*account) < 0) return;
	if (account == mDefault) return;
	mDefault = account;
	saveDefault();
	if (subscriberChanged) subscriberChanged();
	mContext.notify(
	    [account](const auto &listener, const auto &core) { listener->onDefaultAccountChanged(core, account); });
}

std::shared_ptr<Account> AccountService::accountFor(const std::shared_ptr<Account> &requested) const {
	// No account asked for means the default, which may be null too. An account that is not in the
	// list gives null instead of falling back to the default.
	if (!requested) return mDefault;
	return indexOf(*requested) >= 0 ? requested : nullptr;
}

std::shared_ptr<AccountParams> AccountService::createParams() {
	auto params = AccountParams::Impl::create();
	const Config &config = *mContext.protocol.config;
	for (const auto &key : config.getKeysNamesList("proxy_default_values"))
		if (AccountParams::Impl::isEngineKey(key))
			params->impl().set(key, mContext.cfg().engineString("proxy_default_values", key, ""));
	if (!params->impl().values.count("cpim_in_basic_chat_rooms_enabled"))
		params->enableCpimInBasicChatRoom(mContext.cfg().engineBool("chat", "cpim_default", true));
	const std::string ref = params->impl().text("nat_policy_ref");
	std::shared_ptr<NatPolicy> policy = ref.empty() ? nullptr : loadNatPolicy(ref);
	// A named policy that was found wins. Otherwise the default section, if present, supplies a
	// new one, rebuilt under the named ref when there was one, so that the account's key still
	// points to it.
	if (!policy && config.hasSection("default_nat_policy_values")) {
		policy = createNatPolicy();
		if (!ref.empty()) policy = natPolicyFrom(ref, {{"stun_server", policy->getStunServer()}});
	}
	if (policy) params->setNatPolicy(policy);
	return params;
}

std::shared_ptr<Account> AccountService::create(const std::shared_ptr<AccountParams> &params) {
	if (!params) return nullptr;
	return Account::Impl::create(mContext.core(), *this, params->clone());
}

int AccountService::add(const std::shared_ptr<Account> &account) {
	if (!account) return -1;
	Account::Impl &impl = account->impl();
	const auto identity = impl.params->getIdentityAddress();
	// Also refuses an account made by another service, and one without an identity, which could
	// not be compared with the others below.
	if (impl.added || impl.service != this || !identity) return -1;
	for (const auto &other : mAccounts) {
		const auto otherIdentity = other->impl().params->getIdentityAddress();
		if (otherIdentity && otherIdentity->weakEqual(identity)) {
			log::warning("account", "an account for " + identity->asStringUriOnly() + " exists already");
			return -1;
		}
	}
	impl.added = true;
	mAccounts.push_back(account);
	save(mAccounts.size() - 1, account->impl());
	log::message("account", "account " + identity->asStringUriOnly() + " added");
	mContext.notify([account](const auto &listener, const auto &core) { listener->onAccountAdded(core, account); });
	// setDefault() ignores accounts outside the list, so this has to follow push_back(); listeners
	// also hear of the account before it becomes the default. Registration comes last, after the
	// stack has been given the new account's settings.
	if (!mDefault) setDefault(account);
	accountsChanged();
	impl.startRegistration();
	return 0;
}

void AccountService::remove(const std::shared_ptr<Account> &account, bool withData) {
	if (!account || indexOf(*account) < 0 || account->impl().removing) return;
	Account::Impl &impl = account->impl();
	impl.removing = true;
	impl.removeWithData = withData;
	// The pending un-registration must not keep the account alive, hence the weak pointer. Without
	// a binding the callback runs at once, so the account may already be out of the list when this
	// returns.
	std::weak_ptr<Account> weak = account;
	impl.stopRegistration(true, [this, weak] {
		if (auto removed = weak.lock()) finishRemoval(removed);
	});
}

void AccountService::finishRemoval(const std::shared_ptr<Account> &account) {
	// Both the un-registration's callback and stop() lead here; whichever comes second finds no
	// index and leaves. The caller needs its own pointer, because the list's entry is erased below
	// and account is used afterwards.
	const int index = indexOf(*account);
	if (index < 0) return;
	Account::Impl &impl = account->impl();
	NumberedSections(mContext.cfg(), "proxy_").remove(static_cast<size_t>(index));
	mAccounts.remove(account);
	const bool wasDefault = mDefault == account;
	if (wasDefault) mDefault = nullptr;
	// Saved even when the default stays the same account: removing position 0 moves a default at
	// position 2 to position 1.
	saveDefault();
	if (impl.removeWithData) {
		if (const auto info = account->findAuthInfo()) mAuthInfos.remove(info);
	}
	const auto identity = impl.params->getIdentityAddress();
	log::message("account", "account " + (identity ? identity->asStringUriOnly() : std::string("?")) + " removed");
	impl.registration.reset();
	impl.added = false;
	impl.core.reset();
	mContext.notify([account](const auto &listener, const auto &core) { listener->onAccountRemoved(core, account); });
	if (wasDefault)
		mContext.notify(
		    [](const auto &listener, const auto &core) { listener->onDefaultAccountChanged(core, nullptr); });
	accountsChanged();
	// Its relay's password too, once the remaining accounts' relays are known.
	const auto relay = relayOf(*impl.params);
	if (impl.removeWithData && relay) mAuthInfos.dropRelay(*relay);
}

void AccountService::clear() {
	// A copy, since remove() may erase from mAccounts at once.
	const auto accounts = mAccounts;
	for (const auto &account : accounts)
		remove(account, false);
}

int AccountService::apply(Account &account, const std::shared_ptr<const AccountParams> &params) {
	// params must not be null. A missing or non-SIP identity is refused before anything changes.
	const auto identity = params->getIdentityAddress();
	if (!identity || !identity->isSip()) return -1;
	Account::Impl &impl = account.impl();
	const auto old = impl.params;
	impl.params = params->clone();
	const int index = indexOf(account);
	if (index >= 0) save(static_cast<size_t>(index), impl);
	accountsChanged();
	// An edit of the relay's server or user: its password goes with it; a relay no longer named takes it along.
	const auto before = relayOf(*old), after = relayOf(*impl.params);
	if (index >= 0 && before && after) mAuthInfos.moveRelay(*before, *after);
	if (index >= 0 && before && !after) mAuthInfos.dropRelay(*before);
	// While stopped, the new parameters are just kept and start() registers with them. An account
	// being removed must not register again.
	if (!mRunning || impl.removing) return 0;
	if (servicesDiffer(*old, *impl.params)) {
		impl.stopServices();
		impl.startServices();
	}
	if (!registrationDiffers(*old, *impl.params)) return 0;
	std::weak_ptr<Account> weak = impl.self;
	// The old binding goes first: a REGISTER racing its own un-REGISTER could lose the new binding.
	impl.stopRegistration(!impl.params->registerEnabled(), [weak] {
		if (auto changed = weak.lock()) changed->impl().startRegistration();
	});
	return 0;
}

void AccountService::refreshAll() {
	mAuthInfos.forgetAll();
	for (const auto &account : mAccounts) {
		Account::Impl &impl = account->impl();
		// Refreshing an account under removal would work against its un-registration, and one with
		// registration off has nothing to renew.
		if (!impl.params->registerEnabled() || impl.removing) continue;
		if (impl.registration)
			impl.registration->refresh();
		else
			impl.startRegistration();
	}
}

std::shared_ptr<NatPolicy> AccountService::createNatPolicy() {
	const Config::Impl &cfg = mContext.cfg();
	return natPolicyFrom(uuid::generate(),
	                     {{"stun_server", cfg.engineString("default_nat_policy_values", "stun_server", "")},
	                      {"protocols", cfg.engineString("default_nat_policy_values", "protocols", "")}});
}

bool AccountService::isOwnAddress(const std::shared_ptr<const Address> &address) const {
	if (!address) return false;
	for (const auto &account : mAccounts) {
		const auto &impl = account->impl();
		const auto identity = impl.params->getIdentityAddress();
		if ((identity && identity->weakEqual(address)) || (impl.contact && impl.contact->weakEqual(address)))
			return true;
		// The user drawn for the account's Contact names no one else, whatever host and port this phone had when the
		// address was written down (a meeting organised in an earlier run, on another network).
		if (!impl.registeredUser.empty() && address->getUsername() == impl.registeredUser) return true;
	}
	return false;
}

// ---- message waiting

std::set<std::string> AccountService::usersOf(const Account::Impl &account) const {
	// Stays empty without an identity, which sender() requires. Being a set, it holds one entry
	// when the identity and the Contact have the same user.
	std::set<std::string> users;
	const auto identity = account.params->getIdentityAddress();
	if (!identity) return users;
	users.insert(identity->getUsername());
	users.insert(account.sender().contactUser);
	return users;
}

std::shared_ptr<Account> AccountService::accountOfUser(const std::string &user) const {
	// A configured contact_user is one setting for the whole core and cannot tell accounts apart,
	// so a request for it goes to the default account, unless an identity has that same user name,
	// which the loop finds first.
	const std::string contactUser = mContext.cfg().engineString("sip", "contact_user", "");
	for (const auto &account : mAccounts) {
		const auto &impl = account->impl();
		const auto identity = impl.params->getIdentityAddress();
		if (!identity) continue;
		if (identity->getUsername() == user || (contactUser.empty() && impl.sender().contactUser == user))
			return account;
	}
	return !contactUser.empty() && contactUser == user ? mDefault : nullptr;
}

void AccountService::admissionChanged() {
	std::set<std::string> users;
	std::vector<RequestAdmission::Reach> reaches;
	for (const auto &account : mAccounts) {
		const Account::Impl &impl = account->impl();
		const auto identity = impl.params->getIdentityAddress();
		if (!identity) continue;
		const auto named = usersOf(impl);
		users.insert(named.begin(), named.end());
		RequestAdmission::Reach reach;
		reach.user = identity->getUsername();
		reach.viaServer = impl.reachedViaServer();
		if (reach.viaServer) reach.contactUser = impl.sender().contactUser;
		reach.serverAddresses = impl.serverAddresses();
		reaches.push_back(std::move(reach));
	}
	mStack.setLocalUsers(users);
	mStack.admission().set(std::move(reaches), mContext.cfg().engineBool("sip", "accept_direct_calls", false));
}

void AccountService::registrarsChanged() {
	admissionChanged();
	std::set<std::pair<std::string, std::string>> registrars;
	for (const auto &account : mAccounts) {
		const Account::Impl &impl = account->impl();
		// An account with no registrar known adds no pair, so an unsolicited summary for it is
		// refused.
		if (impl.registrar.empty()) continue;
		for (const auto &user : usersOf(impl))
			registrars.emplace(user, impl.registrar);
	}
	// The set is built before the lock is taken, so onNotify() on the network thread waits no
	// longer than the assignment takes.
	std::lock_guard<std::mutex> lock(mRegistrarsMutex);
	mRegistrars = std::move(registrars);
}

bool AccountService::onNotify(const struct sip_msg *msg) {
	// Network thread. Only out-of-dialog message-summary NOTIFYs are ours; subscriptions' NOTIFYs belong to
	// the event framework.
	if (pl_strcmp(&msg->met, "NOTIFY") != 0 || pl_isset(&msg->to.tag)) return false;
	const SipMessage copy = SipMessage::copy(msg);
	std::string event = copy.header("Event");
	// Parameters are cut off before the comparison: "message-summary;id=1" becomes
	// "message-summary".
	event = event.substr(0, event.find(';'));
	event.erase(std::remove(event.begin(), event.end(), ' '), event.end());
	if (event != "message-summary") return false;
	// Unsolicited, it is taken only from the registrar of an account it is addressed to.
	const std::string user = copy.requestUser;
	bool fromRegistrar;
	{
		std::lock_guard<std::mutex> lock(mRegistrarsMutex);
		fromRegistrar = mRegistrars.count({user, copy.source}) > 0;
	}
	if (!fromRegistrar) {
		mStack.reply(msg, 403, "Forbidden");
		log::warning("account",
		             "a message summary from " + copy.source + ", not the registrar of " + user + ", was refused");
		return true;
	}
	// Answered before the body is parsed, so an unreadable summary gets 200 as well. The closure
	// holds its own copies of user, source and body, because it may run after this handler has
	// returned.
	mStack.reply(msg, 200, "OK");
	mStack.toEngine(
	    [this, user, source = copy.source, body = copy.body] { messageSummaryReceived(user, source, body); });
	return true;
}

void AccountService::messageSummaryReceived(const std::string &user,
                                            const std::string &source,
                                            const std::string &body) {
	auto indication = parseMessageSummary(body);
	if (!indication) {
		log::warning("account", "a message summary could not be read");
		return;
	}
	for (const auto &account : mAccounts) {
		const Account::Impl &impl = account->impl();
		// Checked again, as the account may have lost or changed its registrar between the network
		// thread's check and this call. The first match takes the summary.
		if (impl.registrar == source && usersOf(impl).count(user)) {
			account->impl().setMessageWaitingIndication(indication);
			return;
		}
	}
	log::warning("account", "a message summary for an account no longer registered there was dropped");
}

} // namespace tessaron
