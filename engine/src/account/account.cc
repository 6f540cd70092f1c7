/*
 * Turns an account's parameters into a running registration and the services that depend on it.
 * The sender and registration target are computed from the parameters, and startRegistration hands
 * them to a Registration that reports back through registrationChanged and registrationContact.
 * Those callbacks update the state, contact and registrar, start or stop the message-waiting
 * subscription and the presence publisher, then inform the service, the account's listeners and
 * the core's. The service is a raw pointer, so code that may outlive the core asks context()
 * first.
 */
#include "account/account-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/auth-info.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>
#include <tessaron/friend.hh>
#include <tessaron/presence.hh>

#include "account/account-params-impl.hh"
#include "account/account-service.hh"
#include "account/message-summary.hh"
#include "logging/log.hh"
#include "sip/address-impl.hh"
#include "sip/header-values.hh"
#include "util/strings.hh"
#include "util/uuid.hh"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace tessaron {

namespace {
// ";a=b" for "a=b" and for ";a=b".
std::string params(const std::string &text) {
	// Empty text stays empty, so that joining it to a header adds no stray semicolon.
	if (text.empty() || text[0] == ';') return text;
	return ";" + text;
}

// A route or server of an account written as an IP address.
struct LiteralHop {
	std::string address;  // as inet_ntop writes it
	std::string hostPort; // "ip:port", "[ip]:port" for IPv6
};

// Collects the routes, then the server, whose host is a literal IP. Host names are skipped, not
// resolved.
std::vector<LiteralHop> literalHops(const AccountParams &params) {
	std::vector<LiteralHop> found;
	auto hops = params.getRoutesAddresses();
	if (const auto server = params.getServerAddress()) hops.push_back(server->clone());
	for (const auto &hop : hops) {
		std::string host = hop->getDomain();
		// inet_pton takes IPv6 without the brackets a SIP URI puts around it.
		if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
		unsigned char ip[16];
		char text[INET6_ADDRSTRLEN];
		// One 16-byte buffer serves both families: IPv6 is tried first, and IPv4 only when that
		// fails. A host that parses as neither is a name.
		const bool v6 = inet_pton(AF_INET6, host.c_str(), ip) == 1;
		if (!v6 && inet_pton(AF_INET, host.c_str(), ip) != 1) continue;
		if (!inet_ntop(v6 ? AF_INET6 : AF_INET, ip, text, sizeof text)) continue;
		// An explicit port wins; without one, a TLS hop gets 5061 and any other transport 5060.
		const int port = hop->getPort() > 0 ? hop->getPort() : hop->getTransport() == TransportType::Tls ? 5061 : 5060;
		found.push_back({text, (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port)});
	}
	return found;
}

// A Contact user scanners cannot guess: 122 random bits, in 32 hexadecimal digits.
constexpr size_t kUnguessableLength = 32;
// A UUID's text has 36 characters; without its 4 dashes 32 remain, the length isUnguessableUser
// asks for.
std::string unguessableUser() {
	std::string user = uuid::generate();
	user.erase(std::remove(user.begin(), user.end(), '-'), user.end());
	return user;
}
// Checks only the shape: 32 hexadecimal digits in either case. The cast matters because isxdigit
// is undefined for negative char values.
bool isUnguessableUser(const std::string &user) {
	return user.size() == kUnguessableLength &&
	       std::all_of(user.begin(), user.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}
} // namespace

// Account and Impl refer to each other, so self can be set only once the shared_ptr exists. The
// raw pointer stays valid across the move, which transfers ownership but not the object. The
// parameters are kept as passed, not cloned.
std::shared_ptr<Account> Account::Impl::create(const std::shared_ptr<Core> &core,
                                               AccountService &service,
                                               std::shared_ptr<AccountParams> params) {
	auto impl = std::make_unique<Impl>();
	Impl *raw = impl.get();
	raw->core = core;
	raw->service = &service;
	raw->params = std::move(params);
	auto account = std::make_shared<Account>(std::move(impl));
	raw->self = account;
	return account;
}

// Null once the core is gone, which tells callers that service must no longer be followed.
const ServiceContext *Account::Impl::context() const {
	return core.lock() ? &service->context() : nullptr;
}

// The parameters must hold an identity, as it is dereferenced here; startRegistration returns
// early without one.
SipSender Account::Impl::sender() const {
	SipSender sender;
	const auto identity = params->getIdentityAddress();
	sender.address = identity->asString();
	sender.uri = header::uri(sender.address);
	sender.displayName = strings::escapeQuoted(identity->getDisplayName());
	sender.user = identity->getUsername();
	sender.domain = identity->getDomain();
	// The contact user is chosen in this order: the configured one, the drawn registeredUser when
	// the account registers, the identity's username.
	const std::string contactUser = service->context().cfg().engineString("sip", "contact_user", "");
	if (!contactUser.empty())
		sender.contactUser = strings::oneLine(contactUser);
	else
		sender.contactUser = reachedViaServer() && !registeredUser.empty() ? registeredUser : sender.user;
	for (const auto &route : params->getRoutesAddresses())
		sender.routes.push_back(header::uri(route->asString()));
	// The registrar is filled in only when no route is set; with routes, those alone describe the
	// way out.
	if (const auto server = params->getServerAddress(); server && sender.routes.empty())
		sender.registrar = header::uri(server->asString());
	return sender;
}

Registration::Target Account::Impl::registrationTarget() const {
	Registration::Target target;
	target.sender = sender();
	const auto server = params->getServerAddress();
	target.server = server ? header::uri(server->asString()) : "sip:" + target.sender.domain;
	target.expires = params->getExpires();
	target.contact.user = target.sender.contactUser;
	// Parameters written by the user go into the Contact header: on one line.
	target.contact.uriParams = strings::oneLine(::tessaron::params(params->getContactUriParameters()));
	// With contact parameters "a=b" this ends in >";a=b. The full qualification is needed because
	// the member params hides the free function of that name.
	target.contact.headerParams =
	    strings::oneLine(";+sip.instance=\"<urn:uuid:" + service->context().cfg().engineString("misc", "uuid", "") +
	                     ">\"" + ::tessaron::params(params->getContactParameters()));
	return target;
}

bool Account::Impl::isTrustedHop(const std::string &source) const {
	// Turned away first, so that an empty source cannot match an empty servedBy().
	if (source.empty()) return false;
	if (registration && registration->servedBy() == source) return true;
	// The port counts too: a hop on 5060 does not match the same host on 5061.
	for (const auto &hop : literalHops(*params))
		if (hop.hostPort == source) return true;
	return false;
}

// Decided by the parameter alone, whether or not a binding exists at the moment.
bool Account::Impl::reachedViaServer() const {
	return params->registerEnabled();
}

// Addresses without ports: the configured literal hops plus the one serving the registration. The
// set merges duplicates.
std::set<std::string> Account::Impl::serverAddresses() const {
	std::set<std::string> addresses;
	for (const auto &hop : literalHops(*params))
		addresses.insert(hop.address);
	std::string host;
	uint16_t port = 0;
	if (registration && strings::splitHostPort(registration->servedBy(), host, port)) addresses.insert(host);
	return addresses;
}

void Account::Impl::startRegistration() {
	// Does nothing unless the account is added, not being removed, enabled for registering, and
	// the service runs.
	if (!added || removing || !service->isRunning() || !params->registerEnabled()) return;
	const auto identity = params->getIdentityAddress();
	if (!identity) return;
	// Drawn once and saved, so that later registrations keep the same Contact user. This must
	// precede registrationTarget(), which reads it through sender().
	if (registeredUser.empty()) {
		registeredUser = unguessableUser();
		service->save(*this);
	}
	registration = std::make_shared<Registration>(service->stack(), service->authInfos(), registrationTarget(), *this);
	// Called once registration is set, since serverAddresses() and isTrustedHop() consult it, and
	// before start(), so that admission is up to date by then.
	service->admissionChanged();
	registration->start();
}

void Account::Impl::restoreContactUser(const std::string &stored) {
	// An empty value passes silently. A malformed one leaves registeredUser as it was; if that is
	// empty, startRegistration draws a new one.
	if (isUnguessableUser(stored))
		registeredUser = stored;
	else if (!stored.empty())
		log::warning("account", "the stored Contact user \"" + strings::oneLine(stored) +
		                            "\" is not one this phone draws: another is drawn");
}

// May be called on every Ok: a subscription or publisher that already exists is kept, not started
// twice.
void Account::Impl::startServices() {
	if (state != RegistrationState::Ok || !service->isRunning()) return;
	if (!mwiSubscription && params->getMwiServerAddress()) {
		EventSubscription::Target target;
		target.sender = sender();
		target.uri = header::uri(params->getMwiServerAddress()->asString());
		target.event = "message-summary";
		target.accept = "application/simple-message-summary";
		target.expires = params->getExpires();
		target.what = "message waiting";
		target.retryDelay = service->stack().retryDelay();
		// The account owns the subscription, so a strong pointer in its callback would form a
		// cycle and keep both alive.
		std::weak_ptr<Account> weak = self;
		mwiSubscription =
		    std::make_shared<EventSubscription>(service->stack(), target, [weak](const std::string &body) {
			    auto account = weak.lock();
			    if (!account) return;
			    if (auto indication = parseMessageSummary(body))
				    account->impl().setMessageWaitingIndication(indication);
			    else
				    log::warning("account", "a message summary could not be read");
		    });
		mwiSubscription->start();
	}
	if (!publisher && params->publishEnabled()) {
		PresencePublisher::Target target;
		target.sender = sender();
		target.expires = params->getPublishExpires();
		publisher = std::make_shared<PresencePublisher>(service->stack(), target);
		publisher->publish(presenceDocument(target.sender.uri));
	}
}

// Without a presence model the account is published as online.
std::string Account::Impl::presenceDocument(const std::string &identity) const {
	return presence ? presence->toPidf(identity) : PresencePublisher::onlineDocument(identity);
}

void Account::Impl::stopServices() {
	mwiSubscription.reset();
	if (publisher) publisher->stop();
	publisher.reset();
}

// done runs at once when there is no registration, otherwise from the callback of stop(); it is
// not called if the account has gone by then.
void Account::Impl::stopRegistration(bool notify, std::function<void()> done) {
	stopServices();
	if (!registration) {
		if (done) done();
		return;
	}
	// The registration stays held until the registrar answered the un-REGISTER.
	std::weak_ptr<Account> weak = self;
	// Used in the callback only for comparison: if another registration has taken its place
	// meanwhile, that one is left alone.
	Registration *running = registration.get();
	running->stop(notify, [weak, running, done] {
		auto account = weak.lock();
		if (!account) return;
		if (account->impl().registration.get() == running) account->impl().registration.reset();
		if (done) done();
	});
}

void Account::Impl::registrationChanged(RegistrationState newState,
                                        Reason reason,
                                        int code,
                                        const std::string &message) {
	// Set before startServices(), which returns unless the state is Ok.
	state = newState;
	followRegistrar();
	// Only Ok and Cleared touch the services; in other states, Failed included, they stay as they
	// are.
	if (newState == RegistrationState::Ok)
		startServices();
	else if (newState == RegistrationState::Cleared)
		stopServices();
	// A fresh object each time, so an ErrorInfo already handed out keeps its content. It is filled
	// only on failure, so any other state clears the previous error.
	auto info = std::make_shared<ErrorInfo>();
	if (newState == RegistrationState::Failed) info->set("SIP", reason, code, message, "");
	errorInfo = info;
	const ServiceContext *c = context();
	// Without a core the account's own state is still updated, but nobody is told.
	if (!c) return;
	// The friends' presence is subscribed to from the registered default account.
	if (service->subscriberChanged) service->subscriberChanged();
	if (newState == RegistrationState::Ok && service->registered) service->registered(self.lock());
	std::weak_ptr<Account> weak = self;
	// The account's listeners are told from the event queue. The weak pointer lets the account go
	// while the event waits, which then does nothing.
	c->protocol.events.push([weak, newState, message] {
		if (auto account = weak.lock())
			account->notifyListeners([&](const std::shared_ptr<AccountListener> &listener) {
				listener->onRegistrationStateChanged(account, newState, message);
			});
	});
	auto account = self.lock();
	c->notify([account, newState, message](const auto &listener, const auto &core) {
		listener->onAccountRegistrationStateChanged(core, account, newState, message);
	});
}

void Account::Impl::registrationContact(const std::string &text) {
	// Empty text clears the contact.
	contact = text.empty() ? nullptr : Address::parse(text);
	if (context()) service->reachabilityChanged();
	followRegistrar();
}

// Compares the serving address with the last one seen, so the service hears only of real changes.
// No registration counts as an empty address.
void Account::Impl::followRegistrar() {
	const std::string now = registration ? registration->servedBy() : std::string();
	if (registrar == now) return;
	registrar = now;
	if (context()) service->registrarsChanged();
}

void Account::Impl::setMessageWaitingIndication(std::shared_ptr<const MessageWaitingIndication> indication) {
	mwi = std::move(indication);
	const ServiceContext *c = context();
	if (!c) return;
	std::weak_ptr<Account> weak = self;
	// The event carries its own pointer, so it reports this indication even if mwi is replaced
	// before it runs.
	auto value = mwi;
	c->protocol.events.push([weak, value] {
		if (auto account = weak.lock())
			account->notifyListeners([&](const std::shared_ptr<AccountListener> &listener) {
				listener->onMessageWaitingIndicationChanged(account, value);
			});
	});
}

Account::Account(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	// Reads the member, because the parameter is empty after the move.
	setImplPtr(mImpl.get());
}

// Defined here, where Impl is a complete type, as destroying the unique_ptr requires.
Account::~Account() = default;

Account::Impl &Account::impl() const {
	return *mImpl;
}

std::shared_ptr<const AccountParams> Account::getParams() const {
	// A clone, so what the caller holds is detached from the account's own parameters.
	return mImpl->params->clone();
}

int Account::setParams(const std::shared_ptr<const AccountParams> &params) {
	// Null parameters, or ones without an identity, give -1 and change nothing.
	if (!params || !params->getIdentityAddress()) return -1;
	if (const ServiceContext *c = mImpl->context()) c->checkThread("Account::setParams");
	// An added account goes through the service; otherwise a clone is simply stored.
	if (mImpl->added && mImpl->context()) return mImpl->service->apply(*this, params);
	mImpl->params = params->clone();
	return 0;
}

std::shared_ptr<Core> Account::getCore() const {
	return mImpl->core.lock();
}

RegistrationState Account::getState() const {
	return mImpl->state;
}

Reason Account::getError() const {
	return mImpl->errorInfo->getReason();
}

std::shared_ptr<const ErrorInfo> Account::getErrorInfo() const {
	return mImpl->errorInfo;
}

std::shared_ptr<const Address> Account::getContactAddress() const {
	return mImpl->contact ? mImpl->contact->clone() : nullptr;
}

bool Account::avpfEnabled() const {
	const AVPFMode mode = mImpl->params->getAvpfMode();
	// An explicit mode wins. Default follows "rtp"/"avpf", where only 1 means enabled, and is
	// false without a core.
	if (mode != AVPFMode::Default) return mode == AVPFMode::Enabled;
	const ServiceContext *c = mImpl->context();
	return c && c->cfg().engineInt("rtp", "avpf", 0) == 1;
}

void Account::refreshRegister() {
	const ServiceContext *c = mImpl->context();
	if (!c || !mImpl->added) return;
	c->checkThread("Account::refreshRegister");
	// With no registration yet, one is started, subject to the conditions of startRegistration().
	if (mImpl->registration)
		mImpl->registration->refresh();
	else
		mImpl->startRegistration();
}

std::shared_ptr<const AuthInfo> Account::findAuthInfo() const {
	const ServiceContext *c = mImpl->context();
	const auto identity = mImpl->params->getIdentityAddress();
	if (!c || !identity) return nullptr;
	return mImpl->service->authInfos().find(mImpl->params->getRealm(), identity->getUsername(), identity->getDomain());
}

std::shared_ptr<const MessageWaitingIndication> Account::getMessageWaitingIndication() const {
	return mImpl->mwi;
}

void Account::setPresenceModel(const std::shared_ptr<PresenceModel> &presence) {
	if (const ServiceContext *c = mImpl->context()) c->checkThread("Account::setPresenceModel");
	// Cloned, so later edits to the caller's model take effect only through another call. Null
	// brings back the plain online document.
	mImpl->presence = presence ? presence->clone() : nullptr;
	// A publisher exists only after a registration reached Ok; until then the model waits for
	// startServices() to publish it.
	if (mImpl->publisher) mImpl->publisher->publish(mImpl->presenceDocument(mImpl->sender().uri));
	if (mImpl->context() && mImpl->added) mImpl->service->presenceChanged();
}

std::shared_ptr<const PresenceModel> Account::getPresenceModel() const {
	return mImpl->presence;
}

void Account::Impl::tellConferenceInformation(const std::list<std::shared_ptr<ConferenceInfo>> &infos) {
	// The strong pointer keeps the account alive while its listeners run.
	auto account = self.lock();
	if (!account) return;
	account->notifyListeners([&](const std::shared_ptr<AccountListener> &listener) {
		listener->onConferenceInformationUpdated(account, infos);
	});
}

} // namespace tessaron
