/*
 * Holds the SIP, relay, address book and directory credentials and keeps four places in step: the
 * items in memory, the numbered configuration sections, the keyring and the published credential
 * store. A change goes to mItems first, then save() writes it, publish() hands it on and
 * keepSecrets() moves clear passwords to the keyring. Keyring answers arrive later and find their
 * item again by id. In the other direction, request() takes unanswered challenges and settles them
 * by a token renewal, a keyring lookup or a question to the listeners, with mPending holding back
 * repeats.
 */
#include "auth/auth-info-store.hh"

#include <algorithm>
#include <cctype>

#include "auth/auth-info-impl.hh"
#include "auth/bearer-refresh.hh"
#include "auth/digest.hh"
#include "config/numbered-sections.hh"
#include "logging/log.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
// load() and save() pass this list as the key filter of their sections, so a credential field
// added to either needs its key here too.
const char *const gKeys[] = {"kind",
                             "server",
                             "username",
                             "userid",
                             "passwd",
                             "ha1",
                             "realm",
                             "domain",
                             "algorithm",
                             "authorization_server",
                             "client_id",
                             "client_secret",
                             "token_endpoint_uri",
                             "access_token",
                             "access_token_expires",
                             "refresh_token",
                             "refresh_token_expires"};

bool isAuthKey(const std::string &key) {
	return std::find(std::begin(gKeys), std::end(gKeys), key) != std::end(gKeys);
}

// Where a removal from the keyring is remembered until the keyring confirms it.
const char *const kRemovalPrefix = "keyring_removal_";

bool isRemovalKey(const std::string &key) {
	return key == "kind" || key == "server" || key == "username";
}

time_t toTime(const std::string &text) {
	try {
		return static_cast<time_t>(std::stoll(text));
	} catch (...) {
		return 0;
	}
}

void putIfSet(std::map<std::string, std::string> &values, const char *key, const std::string &value) {
	if (!value.empty()) values[key] = value;
}

// Each kind of credentials: its name in the file and the keyring, and what its secret is.
struct KindNames {
	AuthInfo::Kind kind;
	const char *name;
	const char *secret;
};
// SIP has to stay first, because namesOf() falls back to the first entry.
const KindNames gKinds[] = {{AuthInfo::Kind::Sip, "sip", "SIP password"},
                            {AuthInfo::Kind::Turn, "turn", "TURN password"},
                            {AuthInfo::Kind::CardDav, "carddav", "address book password"},
                            {AuthInfo::Kind::Ldap, "ldap", "LDAP bind password"}};

const KindNames &namesOf(AuthInfo::Kind kind) {
	for (const auto &names : gKinds)
		if (names.kind == kind) return names;
	return gKinds[0];
}

// The kind a file names; SIP for none, as the files written before kinds were.
AuthInfo::Kind kindNamed(const std::string &name) {
	for (const auto &names : gKinds)
		if (name == names.name) return names.kind;
	return AuthInfo::Kind::Sip;
}

// The secret of a keyring entry as the log names it.
std::string describe(const SecretKeyring::Key &key) {
	if (key.kind.empty()) return "the TURN password of " + key.user + " kept by user alone";
	return std::string("the ") + namesOf(kindNamed(key.kind)).secret + " of " + key.user + " for " + key.server;
}

SecretKeyring::Key keyOf(const Credentials &c) {
	SecretKeyring::Key key{namesOf(c.kind).name, c.secretServer(), c.username, ""};
	// The label is what describe() says without its leading "the ", then capitalised: "the address
	// book password of ann for host" becomes "Address book password of ann for host".
	key.label = describe(key).substr(4);
	key.label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key.label[0])));
	return key;
}

std::string describe(const Credentials &c) {
	return describe(keyOf(c));
}

// The label is left out, since keys read back from the pending removals have none.
bool sameEntry(const SecretKeyring::Key &a, const SecretKeyring::Key &b) {
	return std::tie(a.kind, a.server, a.user) == std::tie(b.kind, b.server, b.user);
}

// The keyring may hold the password the file lacks: always a relay's; an address book's or a directory's without a
// hash; a SIP account's before its realm is known (not one signing in with a token).
bool mayBeInKeyring(const Credentials &c) {
	if (c.kind == AuthInfo::Kind::Turn) return true;
	if (!c.ha1.empty()) return false;
	return c.kind != AuthInfo::Kind::Sip || (c.realm.empty() && c.accessToken.empty() && c.refreshToken.empty());
}

} // namespace

AuthInfoStore::AuthInfoStore(const ServiceContext &context,
                             std::shared_ptr<CredentialStore> credentials,
                             std::function<void()> retry) :
    mContext(context),
    mCredentials(std::move(credentials)), mRetry(std::move(retry)) {}

// The timer and the renewals call back into this object, so they are cancelled before it goes.
AuthInfoStore::~AuthInfoStore() {
	if (mRetryTimer) mContext.protocol.timers.cancel(mRetryTimer);
	for (const auto id : mRenewals)
		mContext.http.cancel(id);
}

void AuthInfoStore::load() {
	mItems.clear();
	NumberedSections sections(mContext.cfg(), "auth_info_");
	const size_t count = sections.normalise().size();
	// Collected in rising order and removed from the end, so that a removal does not shift a
	// section still to be removed.
	std::vector<size_t> unused;
	for (size_t i = 0; i < count; ++i) {
		auto values = sections.read(i, isAuthKey);
		Credentials c;
		// Ids are not stored: a load hands out new ones from a running counter, so an answer meant
		// for an item of an earlier load finds nothing.
		c.id = ++mLastId;
		const std::string &kind = values["kind"];
		c.kind = kindNamed(kind);
		c.server = values["server"];
		c.username = values["username"];
		c.userid = values["userid"];
		c.password = values["passwd"];
		c.ha1 = values["ha1"];
		c.realm = values["realm"];
		c.domain = values["domain"];
		if (!values["algorithm"].empty()) c.algorithm = values["algorithm"];
		c.authorizationServer = values["authorization_server"];
		c.clientId = values["client_id"];
		c.clientSecret = values["client_secret"];
		c.tokenEndpointUri = values["token_endpoint_uri"];
		c.accessToken = values["access_token"];
		c.accessTokenExpires = toTime(values["access_token_expires"]);
		c.refreshToken = values["refresh_token"];
		c.refreshTokenExpires = toTime(values["refresh_token_expires"]);
		if (c.username.empty()) {
			unused.push_back(i);
			continue;
		}
		if (c.kind != AuthInfo::Kind::Sip && c.server.empty()) {
			log::warning("auth", "section " + sections.name(i) + " names no server for its credentials; not loaded");
			unused.push_back(i);
			continue;
		}
		// An entry without a kind is marked untyped: it may be a SIP account's or a relay's, which
		// typeRelays() settles once the relays are known.
		mItems.push_back({AuthInfo::Impl::create(c), c.clearSecret(), Keyring::No, kind.empty()});
	}
	// Each auth info is written back into its own section: one that is not loaded goes, lest what else it holds (a
	// key locked by "<key>/readonly", which wins over the value written) stay beside the next one's credentials.
	for (auto i = unused.rbegin(); i != unused.rend(); ++i)
		sections.remove(*i);
	mRemovals.clear();
	NumberedSections removals(mContext.cfg(), kRemovalPrefix);
	for (size_t i = 0, pending = removals.normalise().size(); i < pending; ++i) {
		auto values = removals.read(i, isRemovalKey);
		mRemovals.push_back({{values["kind"], values["server"], values["username"], ""}});
	}
	// A SIP password found in the file goes as soon as its hash can replace it.
	if (std::any_of(mItems.begin(), mItems.end(), [](const Item &item) {
		    // For such an entry save() writes the hash in place of the password.
		    const auto &c = item.info->impl().credentials;
		    return !c.clearSecret() && !c.password.empty() && !c.realm.empty();
	    }))
		save();
	typeRelays();
	publish();
}

std::shared_ptr<const AuthInfo>
AuthInfoStore::find(const std::string &realm, const std::string &username, const std::string &domain) const {
	for (const auto &item : mItems)
		if (item.info->impl().credentials.matches(realm, username, domain)) return item.info;
	return nullptr;
}

std::shared_ptr<const AuthInfo>
AuthInfoStore::find(AuthInfo::Kind kind, const std::string &server, const std::string &username) const {
	for (const auto &item : mItems)
		if (item.info->impl().credentials.serves(kind, server, username)) return item.info;
	return nullptr;
}

AuthInfoStore::Item *AuthInfoStore::item(uint64_t id) {
	for (auto &item : mItems)
		if (item.info->impl().credentials.id == id) return &item;
	return nullptr;
}

void AuthInfoStore::add(const AuthInfo &info) {
	Credentials c = info.impl().credentials;
	if (c.username.empty()) {
		log::warning("auth", "an auth info without user name is not stored");
		return;
	}
	if (c.kind != AuthInfo::Kind::Sip && c.server.empty()) {
		log::warning("auth", "the credentials of " + c.username + " name no server; not stored");
		return;
	}
	if (c.algorithm.empty()) c.algorithm = "MD5";
	// A new id even when replacing an entry: keyring answers still on their way for the old one
	// then no longer find an item.
	c.id = ++mLastId;
	bool keptSecret = false;
	mItems.erase(std::remove_if(mItems.begin(), mItems.end(),
	                            [&](const Item &item) {
		                            if (!item.info->impl().credentials.sameAs(c)) return false;
		                            keptSecret = keptSecret || item.keyring == Keyring::Stored;
		                            return true;
	                            }),
	             mItems.end());
	// A secret that is not replaced goes from the keyring with the credentials it belonged to.
	if (keptSecret && c.password.empty()) forgetSecret(keyOf(c));
	mItems.push_back({AuthInfo::Impl::create(c)});
	// Adding credentials is how a challenge gets answered, so the pending mark goes and a new
	// challenge for that user is asked about again.
	if (c.kind == AuthInfo::Kind::Sip) forget(info);
	// The file is written before the keyring is asked and holds a clear password until the keyring
	// confirms it, so the password survives a keyring that fails.
	save();
	publish();
	keepSecrets();
}

void AuthInfoStore::remove(const std::shared_ptr<const AuthInfo> &info) {
	if (!info) return;
	// Still valid after the erase below, because the caller's pointer keeps the auth info alive.
	const auto &wanted = info->impl().credentials;
	const auto before = mItems.size();
	mItems.erase(std::remove_if(mItems.begin(), mItems.end(),
	                            [&](const Item &item) {
		                            const auto &c = item.info->impl().credentials;
		                            // An entry matches by being the same object or by equal kind,
		                            // server, user, realm and domain, so a caller may pass a copy;
		                            // the password does not count.
		                            return item.info.get() == info.get() ||
		                                   (c.kind == wanted.kind && c.server == wanted.server &&
		                                    c.username == wanted.username && c.realm == wanted.realm &&
		                                    c.domain == wanted.domain);
	                            }),
	             mItems.end());
	if (mItems.size() == before) return;
	// A clear password goes from the keyring with it.
	if (mayBeInKeyring(wanted)) forgetSecret(keyOf(wanted));
	save();
	publish();
}

std::list<std::shared_ptr<const AuthInfo>> AuthInfoStore::list() const {
	std::list<std::shared_ptr<const AuthInfo>> infos;
	for (const auto &item : mItems)
		infos.push_back(item.info);
	return infos;
}

void AuthInfoStore::clear() {
	// The keyring keys are derived from the items, so the removals are recorded before the list is
	// emptied.
	for (const auto &item : mItems) {
		const Credentials &c = item.info->impl().credentials;
		if (mayBeInKeyring(c)) forgetSecret(keyOf(c));
	}
	mItems.clear();
	save();
	publish();
}

void AuthInfoStore::confirm(const std::vector<CredentialUse> &uses) {
	bool changed = false;
	for (const auto &use : uses) {
		if (!use.fromPassword) continue;
		for (auto &item : mItems) {
			Credentials &c = item.info->impl().credentials;
			// The id ties the use to the very entry that was read; credentials replaced since then
			// carry another id and keep their password.
			if (c.id != use.id || c.password.empty()) continue;
			// The keyring no longer needs to hold an address book's password: its hash answers.
			if (item.keyring != Keyring::No) forgetSecret(keyOf(c));
			c.ha1 = use.ha1;
			c.realm = use.realm;
			c.algorithm = use.algorithm;
			c.password.clear();
			item.passwordOnDisk = false;
			item.keyring = Keyring::No;
			// A SIP server accepted them.
			item.untyped = false;
			changed = true;
			log::message("auth", "the password of " + c.username + " in realm " + c.realm + " is replaced by its hash");
		}
	}
	if (!changed) return;
	save();
	publish();
}

// The password gets an entry of its own, typed for the server and without realm or hash. Leaving
// the realm empty matters, because save() turns a password into a hash when a realm is known.
void AuthInfoStore::keepPassword(uint64_t id) {
	Item *accepted = item(id);
	if (!accepted) return;
	Credentials c = accepted->info->impl().credentials;
	if (c.password.empty() || c.kind == AuthInfo::Kind::CardDav) return;
	log::message("auth", "the password of " + c.username + " for " + c.domain +
	                         " is kept: the server accepts it only as it is");
	c.kind = AuthInfo::Kind::CardDav;
	c.server = strings::lower(c.domain);
	c.realm.clear();
	c.ha1.clear();
	// Those a file kept in the clear for this server become its own; a SIP account's stay as they are.
	if (accepted->untyped && accepted->passwordOnDisk) {
		accepted->info->impl().credentials = c;
		accepted->untyped = false;
	} else {
		c.id = ++mLastId;
		mItems.push_back({AuthInfo::Impl::create(c)});
	}
	save();
	publish();
	keepSecrets();
}

void AuthInfoStore::request(const AuthRequest &request) {
	// One question per realm and user: until the pair is erased from mPending, repeated challenges
	// are ignored.
	if (!mPending.insert({request.realm, request.username}).second) return;
	// The stack looked before the credentials were last replaced (the keyring's answer came between the challenge
	// and now): the current ones may answer.
	if (request.generation != mCredentials->generation()) {
		mPending.erase({request.realm, request.username});
		return retryLater();
	}
	if (request.method == AuthMethod::Bearer && !request.refused && renew(request)) return;
	// A password the keyring is asked for answers it once found; one it could not give is asked for again.
	if (!request.refused) {
		for (auto &item : mItems) {
			const Credentials &c = item.info->impl().credentials;
			if (item.keyring == Keyring::Failed && c.password.empty() &&
			    c.matches(request.realm, request.username, request.domain)) {
				// Back to No and out of mLookedUp, as keepSecrets() starts a lookup only when both
				// hold.
				item.keyring = Keyring::No;
				mLookedUp.erase(c.id);
			}
		}
		keepSecrets();
	}
	const bool asking = !request.refused && std::any_of(mItems.begin(), mItems.end(), [&](const Item &item) {
		return item.keyring == Keyring::Asking &&
		       item.info->impl().credentials.matches(request.realm, request.username, request.domain);
	});
	// Held, not asked: secretFound() passes its result to releaseHeld(), which then retries or
	// asks the listeners.
	if (asking) return mHeld.push_back(request);
	ask(request);
}

void AuthInfoStore::releaseHeld(const Credentials &c, bool found) {
	// Moved out of mHeld first, because asking the listeners may lead back to request() and add to
	// it.
	std::vector<AuthRequest> answered;
	mHeld.erase(std::remove_if(mHeld.begin(), mHeld.end(),
	                           [&](const AuthRequest &held) {
		                           if (!c.matches(held.realm, held.username, held.domain)) return false;
		                           answered.push_back(held);
		                           return true;
	                           }),
	            mHeld.end());
	if (answered.empty()) return;
	// Without a password the listeners are asked, and the pending marks stay because that question
	// is now open.
	if (!found) {
		for (const auto &held : answered)
			ask(held);
		return;
	}
	// The marks go before the retry; otherwise a new challenge to it would be taken for a repeat
	// and ignored.
	for (const auto &held : answered)
		mPending.erase({held.realm, held.username});
	if (mRetry) mRetry();
}

void AuthInfoStore::retryLater() {
	// One timer covers several calls. The zero delay lets the caller finish before the retry runs.
	if (mRetryTimer || !mRetry) return;
	mRetryTimer = mContext.protocol.timers.start(std::chrono::milliseconds(0), [this] {
		mRetryTimer = 0;
		mRetry();
	});
}

bool AuthInfoStore::renew(const AuthRequest &request) {
	const auto known = find(request.realm, request.username, request.domain);
	if (!known || !bearer::refreshable(known->impl().credentials, std::time(nullptr))) return false;
	const Credentials &c = known->impl().credentials;
	log::message("auth", "the access token of " + c.username + " has expired: renewing it");
	// The callback has to erase its own id, which is known only once refresh() has returned, so
	// the two share it through this cell.
	auto id = std::make_shared<HttpWorker::Id>(0);
	*id = bearer::refresh(
	    mContext.http, c, mContext.cfg().engineBool("app", "oidc_use_id_token", false),
	    [this, id, request, owner = c.id](std::optional<Credentials> renewed, const std::string &error) {
		    mRenewals.erase(*id);
		    // Looked up by id, as the entry may have been removed or replaced while the renewal
		    // was under way.
		    auto item = std::find_if(mItems.begin(), mItems.end(), [&](const Item &candidate) {
			    return candidate.info->impl().credentials.id == owner;
		    });
		    if (!renewed || item == mItems.end()) {
			    log::warning("auth", "the access token of " + request.username + " cannot be renewed" +
			                             (error.empty() ? "" : ": " + error));
			    return ask(request);
		    }
		    item->info->impl().credentials = *renewed;
		    mPending.erase({request.realm, request.username});
		    save();
		    publish();
		    if (mRetry) mRetry();
	    });
	mRenewals.insert(*id);
	return true;
}

void AuthInfoStore::ask(const AuthRequest &request) {
	Credentials c;
	// The listeners get a description of what is wanted, not the stored entry; of that, just the
	// userid is carried over.
	if (auto known = find(request.realm, request.username, request.domain)) c.userid = known->impl().credentials.userid;
	c.username = request.username;
	c.realm = request.realm;
	c.domain = request.domain;
	if (!request.algorithm.empty()) c.algorithm = digest::baseAlgorithm(request.algorithm);
	c.authorizationServer = request.authorizationServer;
	auto info = AuthInfo::Impl::create(c);
	const AuthMethod method = request.method;
	log::message("auth", std::string(request.refused ? "credentials refused" : "credentials needed") + " for " +
	                         request.username + " in realm " + request.realm);
	mContext.notify([info, method](const auto &listener, const auto &core) {
		listener->onAuthenticationRequested(core, info, method);
	});
}

bool AuthInfoStore::forget(const AuthInfo &info) {
	const auto &c = info.impl().credentials;
	bool found = false;
	for (auto it = mPending.begin(); it != mPending.end();) {
		// An empty realm on either side matches: credentials without one settle the user's
		// challenges in every realm, and a challenge without one is settled by credentials of any
		// realm.
		const bool sameRealm = c.realm.empty() || it->first.empty() || c.realm == it->first;
		if (it->second == c.username && sameRealm) {
			it = mPending.erase(it);
			found = true;
		} else {
			++it;
		}
	}
	return found;
}

void AuthInfoStore::forgetAll() {
	mPending.clear();
	mHeld.clear();
}

void AuthInfoStore::start() {
	// Set first, because keepSecrets() and askRemovals() start nothing while it is false.
	mRunning = true;
	keepSecrets();
	askRemovals();
}

void AuthInfoStore::stop() {
	mRunning = false;
	mKeyring.reset();
	// Emptied so that the next start() asks again for what was not found.
	mLookedUp.clear();
	mHeld.clear();
	if (mRetryTimer) mContext.protocol.timers.cancel(mRetryTimer);
	mRetryTimer = 0;
	// The file still holds what the keyring did not confirm, and the removals it did not.
	for (auto &item : mItems)
		if (item.keyring != Keyring::Stored) item.keyring = Keyring::No;
	for (auto &removal : mRemovals)
		removal.asked = false;
}

void AuthInfoStore::setRelays(std::vector<Relay> relays, std::set<std::pair<std::string, std::string>> sipUsers) {
	if (relays == mRelays && sipUsers == mSipUsers) return;
	mRelays = std::move(relays);
	mSipUsers = std::move(sipUsers);
	typeRelays();
	// Whether a keyring answers is known before a relay's password is typed.
	if (!mRelays.empty()) keyring();
	keepSecrets();
}

bool AuthInfoStore::relayed(const std::string &server, const std::string &user) const {
	return std::any_of(mRelays.begin(), mRelays.end(),
	                   [&](const Relay &relay) { return relay.server == server && relay.user == user; });
}

void AuthInfoStore::moveRelay(const Relay &from, const Relay &to) {
	if (from.server == to.server && from.user == to.user) return;
	const auto found = find(AuthInfo::Kind::Turn, from.server, from.user);
	if (!found) return;
	// Judged from the relays as last set, so the new settings have to be in place through
	// setRelays() before this call; with the old ones still there the entry would look shared.
	const bool shared = relayed(from.server, from.user);
	// Credentials already known for the new relay win, and the old ones go unless another account
	// uses them.
	if (find(AuthInfo::Kind::Turn, to.server, to.user)) {
		if (!shared) remove(found);
		return;
	}
	Item *moving = item(found->impl().credentials.id);
	Credentials c = moving->info->impl().credentials;
	// The key is taken before the server and user change, as it is the one the keyring knows.
	const auto former = keyOf(c);
	log::message("auth", describe(c) + " is carried over to the relay " + to.server + " and its user " + to.user);
	c.server = to.server;
	c.username = to.user;
	if (shared) {
		// Another account relays there still: a copy, kept as a typed one is.
		add(*AuthInfo::Impl::create(c));
		return;
	}
	moving->info->impl().credentials = c;
	// The keyring's entry goes once the password is stored under the new one; one asked for is carried when it
	// comes.
	if (moving->keyring == Keyring::Stored || moving->keyring == Keyring::Storing) {
		// Back to the file until the new entry is confirmed: save() writes the password again,
		// keepSecrets() stores it under the new key, and secretStored() then removes the former
		// one. A late answer to a store under the old key fails sameEntry() and is passed over.
		moving->keyring = Keyring::No;
		moving->passwordOnDisk = true;
		moving->former = former;
	}
	save();
	publish();
	keepSecrets();
}

void AuthInfoStore::dropRelay(const Relay &relay) {
	// setRelays() must have taken the relay off the list first, or it still counts as used.
	if (relayed(relay.server, relay.user)) return;
	if (const auto found = find(AuthInfo::Kind::Turn, relay.server, relay.user)) remove(found);
}

// Settles which untyped entries belong to relays. For a relay without credentials it copies the
// first untyped entry with the same user and a fitting domain into a TURN entry. The originals are
// erased after the loop, so one entry can serve several relays, and those that a SIP user signs in
// with stay as SIP.
void AuthInfoStore::typeRelays() {
	std::set<uint64_t> taken;
	bool changed = false;
	for (const auto &relay : mRelays) {
		if (find(AuthInfo::Kind::Turn, relay.server, relay.user)) continue;
		const auto from = std::find_if(mItems.begin(), mItems.end(), [&](const Item &item) {
			const Credentials &c = item.info->impl().credentials;
			return item.untyped && c.username == relay.user && (c.domain.empty() || c.domain == relay.domain);
		});
		if (from == mItems.end()) continue;
		Credentials c = from->info->impl().credentials;
		taken.insert(c.id);
		c.id = ++mLastId;
		c.kind = AuthInfo::Kind::Turn;
		c.server = relay.server;
		// Read before push_back(), which may move the items and leave the iterator dangling.
		const bool inClear = from->passwordOnDisk;
		mItems.push_back({AuthInfo::Impl::create(c), inClear && !c.password.empty()});
		log::message("auth", "the credentials of " + c.username + " are the relay " + relay.server + "'s");
		changed = true;
	}
	// Those no account signs in with served the relays alone.
	for (auto &item : mItems) {
		const Credentials &c = item.info->impl().credentials;
		if (!taken.count(c.id)) continue;
		item.untyped = false;
		const bool signsIn = std::any_of(mSipUsers.begin(), mSipUsers.end(), [&c](const auto &user) {
			return user.first == c.username && (c.domain.empty() || c.domain == user.second);
		});
		// An empty info marks the item for the erase below; c refers into it and is not used after
		// this.
		if (!signsIn) item.info.reset();
	}
	mItems.erase(std::remove_if(mItems.begin(), mItems.end(), [](const Item &item) { return !item.info; }),
	             mItems.end());
	if (!changed) return;
	save();
	publish();
}

const std::string &AuthInfoStore::keyringError() {
	// Starts the first probe if there was none. Its answer comes later through onKeyringChanged,
	// so the text returned now is the last one known.
	keyring();
	return mKeyringError;
}

SecretKeyring *AuthInfoStore::keyring() {
	// Null while stopped; keepSecrets() and askRemovals() check for that before they use it.
	if (!mRunning) return nullptr;
	if (mKeyring) return mKeyring.get();
	mKeyring = std::make_unique<SecretKeyring>(mContext.protocol.events);
	mKeyring->probe([this](const SecretKeyring::Outcome &outcome) {
		keyringAnswered(outcome);
		if (outcome.error.empty() || outcome.locked) return;
		log::warning("auth", "no keyring on the session bus (" + outcome.error +
		                         "): the passwords kept in the clear stay in the configuration file, readable only "
		                         "by its owner");
	});
	return mKeyring.get();
}

// Starts the keyring call that an item is waiting for. Items in a state other than No are skipped,
// and the state changes before the call, so running this repeatedly does not ask twice. A clear
// password goes from No to Storing, then to Stored or Failed. A missing one goes to Asking, then
// to Stored when found under its own key, back to No when absent, or to Failed on an error.
void AuthInfoStore::keepSecrets() {
	if (!mRunning) return;
	for (auto &item : mItems) {
		const Credentials &c = item.info->impl().credentials;
		if (item.keyring != Keyring::No) continue;
		if (c.clearSecret()) {
			item.keyring = Keyring::Storing;
			// A removal of the same entry still to be done would take it: the keyring does its calls in order, so
			// one already asked for goes first.
			keepRemoval(keyOf(c), false);
			keyring()->store(keyOf(c), c.password, [this, id = c.id, key = keyOf(c)](const auto &outcome) {
				secretStored(id, key, outcome);
			});
		} else if (c.password.empty() && mayBeInKeyring(c) && mLookedUp.insert(c.id).second) {
			// mLookedUp limits this to one lookup per item, as an item whose secret was not found
			// is back in state No.
			item.keyring = Keyring::Asking;
			keyring()->lookup(
			    keyOf(c), [this, id = c.id, key = keyOf(c)](const auto &outcome) { secretFound(id, key, outcome); });
		}
	}
}

void AuthInfoStore::secretStored(uint64_t id, const SecretKeyring::Key &key, const SecretKeyring::Outcome &outcome) {
	Item *stored = item(id);
	// Confirmed, removed, or moved to another entry meanwhile.
	if (!stored || stored->keyring != Keyring::Storing || !sameEntry(keyOf(stored->info->impl().credentials), key))
		return keyringAnswered(outcome);
	const Credentials &c = stored->info->impl().credentials;
	if (!outcome.error.empty()) {
		stored->keyring = Keyring::Failed;
		log::warning("auth", "no keyring keeps " + describe(c) + " (" + outcome.error +
		                         "): it stays in the configuration file, readable only by its owner");
		return keyringAnswered(outcome);
	}
	stored->keyring = Keyring::Stored;
	log::message("auth", describe(c) + (stored->passwordOnDisk ? " moves from the configuration to the keyring"
	                                                           : " is kept in the keyring"));
	stored->passwordOnDisk = false;
	if (stored->former) {
		// The old entry goes only now that the password is held under the new one.
		forgetSecret(*stored->former);
		stored->former.reset();
	}
	save();
	keyringAnswered(outcome);
}

void AuthInfoStore::secretFound(uint64_t id, const SecretKeyring::Key &key, const SecretKeyring::Outcome &outcome) {
	Item *wanting = item(id);
	if (!wanting) return keyringAnswered(outcome);
	Credentials &c = wanting->info->impl().credentials;
	// One known meanwhile stays, and is kept as any other.
	if (!c.password.empty()) {
		wanting->keyring = Keyring::No;
		keepSecrets();
		return keyringAnswered(outcome);
	}
	if (!outcome.error.empty()) {
		wanting->keyring = Keyring::Failed;
		log::warning("auth", describe(c) + " is not known: " +
		                         (outcome.locked ? "the keyring is locked: unlock it or type the password again"
		                                         : "no keyring answers: type the password again") +
		                         " (" + outcome.error + ")");
		keyringAnswered(outcome);
		return releaseHeld(c, false);
	}
	// A key without a kind names the user alone. It is tried once, after the relay's own key found
	// nothing; the state stays Asking meanwhile, so held requests keep waiting.
	const bool byUser = key.kind.empty();
	if (!outcome.found && !byUser && c.kind == AuthInfo::Kind::Turn) {
		const auto former = SecretKeyring::formerTurnKey(c.username);
		keyring()->lookup(former, [this, id, former](const auto &again) { secretFound(id, former, again); });
		return keyringAnswered(outcome);
	}
	wanting->keyring = Keyring::No;
	if (!outcome.found) {
		log::message("auth", "the keyring does not hold " + describe(c));
		releaseHeld(c, false);
		return keyringAnswered(outcome);
	}
	c.password = outcome.secret;
	log::message("auth", describe(c) + " is taken from the keyring");
	// Published before releaseHeld() retries, so that the retry finds the password.
	publish();
	tellKeyringChanged();
	// Found under another entry than its own (as older versions kept it, by user alone, or under a relay's server
	// or user since edited): stored under its own, and the other entry goes once that is done.
	if (!sameEntry(key, keyOf(c)))
		wanting->former = key;
	else
		wanting->keyring = Keyring::Stored;
	// A copy, so that matching the held requests does not depend on the item outliving
	// keepSecrets().
	const Credentials known = c;
	keepSecrets();
	releaseHeld(known, true);
	keyringAnswered(outcome);
}

void AuthInfoStore::keyringAnswered(const SecretKeyring::Outcome &outcome) {
	if (outcome.error != mKeyringError || outcome.locked != mKeyringLocked) {
		mKeyringError = outcome.error;
		mKeyringLocked = outcome.locked;
		tellKeyringChanged();
	}
	// One success means the keyring works again. With nothing left to do this sends no further
	// call, which ends the chain of answers.
	if (outcome.error.empty()) reachedAgain();
}

void AuthInfoStore::tellKeyringChanged() {
	mContext.notify([](const auto &listener, const auto &core) { listener->onKeyringChanged(core); });
}

void AuthInfoStore::reachedAgain() {
	// What it could not do is done now: the secrets it could not keep or give, and the removals.
	for (auto &item : mItems)
		if (item.keyring == Keyring::Failed) {
			item.keyring = Keyring::No;
			mLookedUp.erase(item.info->impl().credentials.id);
		}
	keepSecrets();
	askRemovals();
}

void AuthInfoStore::forgetSecret(const SecretKeyring::Key &key) {
	// Written to the configuration before the keyring is asked, so a removal survives a stop and
	// is taken up at the next start().
	keepRemoval(key, true);
	askRemovals();
}

void AuthInfoStore::keepRemoval(const SecretKeyring::Key &key, bool pending) {
	const auto found = std::find_if(mRemovals.begin(), mRemovals.end(),
	                                [&](const Removal &removal) { return sameEntry(removal.key, key); });
	if ((found != mRemovals.end()) == pending) return;
	if (pending)
		mRemovals.push_back({key});
	else
		mRemovals.erase(found);
	NumberedSections sections(mContext.cfg(), kRemovalPrefix);
	for (size_t i = 0; i < mRemovals.size(); ++i) {
		std::map<std::string, std::string> values;
		putIfSet(values, "kind", mRemovals[i].key.kind);
		putIfSet(values, "server", mRemovals[i].key.server);
		values["username"] = mRemovals[i].key.user;
		sections.write(i, values, isRemovalKey);
	}
	for (size_t i = sections.count(); i > mRemovals.size(); --i)
		sections.remove(i - 1);
	mContext.configChanged();
}

void AuthInfoStore::askRemovals() {
	for (auto &removal : mRemovals) {
		if (removal.asked || !keyring()) continue;
		// Set before the call and cleared on failure, so that a removal is not asked for twice at
		// once and is tried again at the next contact.
		removal.asked = true;
		keyring()->clear(removal.key, [this, key = removal.key](const SecretKeyring::Outcome &outcome) {
			const auto asked = std::find_if(mRemovals.begin(), mRemovals.end(),
			                                [&](const Removal &removal) { return sameEntry(removal.key, key); });
			if (asked != mRemovals.end() && !outcome.error.empty()) {
				asked->asked = false;
				log::message("auth", "the keyring cannot remove " + describe(key) + " now (" + outcome.error +
				                         "): it goes at the next contact");
			} else if (asked != mRemovals.end()) {
				keepRemoval(key, false);
			}
			keyringAnswered(outcome);
		});
	}
}

void AuthInfoStore::save() {
	NumberedSections sections(mContext.cfg(), "auth_info_");
	const size_t old = sections.count();
	for (size_t i = 0; i < mItems.size(); ++i) {
		Item &item = mItems[i];
		const Credentials &c = item.info->impl().credentials;
		std::map<std::string, std::string> values;
		// Left out for an untyped entry, so that the next load() still sees it as undecided.
		if (!item.untyped) values["kind"] = namesOf(c.kind).name;
		putIfSet(values, "server", c.server);
		values["username"] = c.username;
		putIfSet(values, "userid", c.userid);
		putIfSet(values, "realm", c.realm);
		putIfSet(values, "domain", c.domain);
		values["algorithm"] = c.algorithm;
		// Three cases: a secret needed in clear form goes to the file unless the keyring holds it;
		// a password with a known realm is written as its hash; otherwise the hash already known
		// is written, if there is one.
		if (c.clearSecret()) {
			if (item.keyring != Keyring::Stored) values["passwd"] = c.password;
			putIfSet(values, "ha1", c.ha1);
		} else if (!c.password.empty() && !c.realm.empty()) {
			// The file gets the hash, while the item in memory keeps the password until confirm().
			values["ha1"] = digest::ha1(c.algorithm, c.digestUser(), c.realm, c.password);
			item.passwordOnDisk = false;
		} else {
			putIfSet(values, "ha1", c.ha1);
		}
		putIfSet(values, "authorization_server", c.authorizationServer);
		putIfSet(values, "client_id", c.clientId);
		putIfSet(values, "client_secret", c.clientSecret);
		putIfSet(values, "token_endpoint_uri", c.tokenEndpointUri);
		putIfSet(values, "access_token", c.accessToken);
		if (!c.accessToken.empty()) values["access_token_expires"] = std::to_string(c.accessTokenExpires);
		putIfSet(values, "refresh_token", c.refreshToken);
		if (!c.refreshToken.empty()) values["refresh_token_expires"] = std::to_string(c.refreshTokenExpires);
		sections.write(i, values, isAuthKey);
	}
	// Item i lives in section i, so what remains above is left from a longer list: with five
	// sections and three items, 4 and then 3 are removed.
	for (size_t i = old; i > mItems.size(); --i)
		sections.remove(i - 1);
	mContext.configChanged();
}

// Readers of the credential store work on this copy, so a change to mItems has no effect there
// until it is published. The list is replaced as a whole, in the order of mItems.
void AuthInfoStore::publish() {
	std::vector<Credentials> all;
	for (const auto &item : mItems)
		all.push_back(item.info->impl().credentials);
	mCredentials->replace(std::move(all));
}

} // namespace tessaron
