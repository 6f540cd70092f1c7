#include "auth/auth-info-store.hh"

#include <algorithm>

#include "auth/auth-info-impl.hh"
#include "auth/bearer-refresh.hh"
#include "auth/digest.hh"
#include "config/numbered-sections.hh"
#include "logging/log.hh"

namespace tessaron {

namespace {
const char *const gKeys[] = {"username",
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
} // namespace

AuthInfoStore::AuthInfoStore(Core::Impl &core,
                             std::shared_ptr<CredentialStore> credentials,
                             std::function<void()> retry) :
    mCore(core),
    mCredentials(std::move(credentials)), mRetry(std::move(retry)) {}

AuthInfoStore::~AuthInfoStore() {
	for (const auto id : mRenewals)
		mCore.http.cancel(id);
}

void AuthInfoStore::load() {
	mItems.clear();
	NumberedSections sections(mCore.cfg(), "auth_info_");
	const size_t count = sections.normalise().size();
	for (size_t i = 0; i < count; ++i) {
		auto values = sections.read(i, isAuthKey);
		Credentials c;
		c.id = ++mLastId;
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
		if (c.username.empty()) continue;
		mItems.push_back({AuthInfo::Impl::create(c), !c.password.empty() && c.realm.empty()});
	}
	// A password found in the file goes as soon as its hash can replace it.
	if (std::any_of(mItems.begin(), mItems.end(), [](const Item &item) {
		    const auto &c = item.info->impl().credentials;
		    return !c.password.empty() && !c.realm.empty();
	    }))
		save();
	publish();
}

std::shared_ptr<const AuthInfo>
AuthInfoStore::find(const std::string &realm, const std::string &username, const std::string &domain) const {
	for (const auto &item : mItems)
		if (item.info->impl().credentials.matches(realm, username, domain)) return item.info;
	return nullptr;
}

void AuthInfoStore::add(const AuthInfo &info) {
	Credentials c = info.impl().credentials;
	if (c.username.empty()) {
		log::warning("auth", "an auth info without user name is not stored");
		return;
	}
	if (c.algorithm.empty()) c.algorithm = "MD5";
	c.id = ++mLastId;
	mItems.erase(std::remove_if(mItems.begin(), mItems.end(),
	                            [&](const Item &item) {
		                            return item.info->impl().credentials.matches(c.realm, c.username, c.domain);
	                            }),
	             mItems.end());
	mItems.push_back({AuthInfo::Impl::create(c), false});
	forget(info);
	save();
	publish();
	keepRelaySecrets();
}

void AuthInfoStore::remove(const std::shared_ptr<const AuthInfo> &info) {
	if (!info) return;
	const auto &wanted = info->impl().credentials;
	const auto before = mItems.size();
	mItems.erase(std::remove_if(mItems.begin(), mItems.end(),
	                            [&](const Item &item) {
		                            const auto &c = item.info->impl().credentials;
		                            return item.info.get() == info.get() ||
		                                   (c.username == wanted.username && c.realm == wanted.realm &&
		                                    c.domain == wanted.domain);
	                            }),
	             mItems.end());
	if (mItems.size() == before) return;
	// The TURN password goes from the keyring with it.
	if (SecretKeyring *kept = isRelay(wanted) ? keyring() : nullptr) kept->clear(wanted.username);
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
	for (const auto &item : mItems) {
		const Credentials &c = item.info->impl().credentials;
		if (SecretKeyring *kept = isRelay(c) ? keyring() : nullptr) kept->clear(c.username);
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
			if (c.id != use.id || c.password.empty()) continue;
			c.ha1 = use.ha1;
			c.realm = use.realm;
			c.algorithm = use.algorithm;
			changed = true;
			// A TURN user's is kept in memory for ICE (and in the keyring, not the file).
			if (isRelay(c)) continue;
			c.password.clear();
			item.passwordOnDisk = false;
			log::message("auth", "the password of " + c.username + " in realm " + c.realm + " is replaced by its hash");
		}
	}
	if (!changed) return;
	save();
	publish();
}

void AuthInfoStore::keepPassword(uint64_t id) {
	for (auto &item : mItems) {
		Credentials &c = item.info->impl().credentials;
		if (c.id != id || c.password.empty() || item.passwordOnDisk) continue;
		// A realm would have the hash replace the password at the next start.
		c.realm.clear();
		c.ha1.clear();
		item.passwordOnDisk = true;
		log::message("auth", "the password of " + c.username + " for " + c.domain +
		                         " is kept: the server accepts it only as it is");
		save();
		publish();
		return;
	}
}

void AuthInfoStore::request(const AuthRequest &request) {
	if (!mPending.insert({request.realm, request.username}).second) return;
	if (request.method == AuthMethod::Bearer && !request.refused && renew(request)) return;
	ask(request);
}

bool AuthInfoStore::renew(const AuthRequest &request) {
	const auto known = find(request.realm, request.username, request.domain);
	if (!known || !bearer::refreshable(known->impl().credentials, std::time(nullptr))) return false;
	const Credentials &c = known->impl().credentials;
	log::message("auth", "the access token of " + c.username + " has expired: renewing it");
	auto id = std::make_shared<HttpWorker::Id>(0);
	*id = bearer::refresh(
	    mCore.http, c, mCore.cfg().engineBool("app", "oidc_use_id_token", false),
	    [this, id, request, owner = c.id](std::optional<Credentials> renewed, const std::string &error) {
		    mRenewals.erase(*id);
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
	mCore.notify([info, method](const auto &listener, const auto &core) {
		listener->onAuthenticationRequested(core, info, method);
	});
}

bool AuthInfoStore::forget(const AuthInfo &info) {
	const auto &c = info.impl().credentials;
	bool found = false;
	for (auto it = mPending.begin(); it != mPending.end();) {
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
}

void AuthInfoStore::start() {
	mRunning = true;
	keepRelaySecrets();
}

void AuthInfoStore::stop() {
	mRunning = false;
	mKeyring.reset();
	mLookedUp.clear();
	for (auto &item : mItems)
		if (item.keyring == Keyring::Storing) item.keyring = Keyring::No;
}

void AuthInfoStore::setRelayUsers(std::set<std::string> users) {
	if (users == mRelayUsers) return;
	mRelayUsers = std::move(users);
	keepRelaySecrets();
}

const std::string &AuthInfoStore::keyringError() {
	keyring();
	return mKeyringError;
}

SecretKeyring *AuthInfoStore::keyring() {
	if (!mRunning) return nullptr;
	if (mKeyring) return mKeyring.get();
	mKeyring = std::make_unique<SecretKeyring>(mCore.events);
	mKeyring->probe([this](const std::string &error) {
		if (error.empty()) {
			mKeyringError.clear();
			return;
		}
		mKeyringError = error;
		log::warning("auth", "no keyring on the session bus (" + error +
		                         "): a TURN password serves only the session it is typed in, and is written nowhere");
	});
	return mKeyring.get();
}

void AuthInfoStore::keepRelaySecrets() {
	if (!mRunning) return;
	std::set<std::string> known;
	for (auto &item : mItems) {
		const Credentials &c = item.info->impl().credentials;
		if (!isRelay(c) || c.password.empty()) continue;
		known.insert(c.username);
		if (item.keyring != Keyring::No) continue;
		item.keyring = Keyring::Storing;
		keyring()->store(c.username, c.password,
		                 [this, id = c.id](const std::string &error) { relaySecretStored(id, error); });
	}
	for (const auto &user : mRelayUsers) {
		if (known.count(user) || !mLookedUp.insert(user).second) continue;
		keyring()->lookup(user, [this, user](bool found, const std::string &secret, const std::string &error) {
			relaySecretFound(user, found, secret, error);
		});
	}
}

void AuthInfoStore::relaySecretStored(uint64_t id, const std::string &error) {
	const auto item = std::find_if(mItems.begin(), mItems.end(),
	                               [id](const Item &candidate) { return candidate.info->impl().credentials.id == id; });
	if (item == mItems.end()) return;
	const std::string &user = item->info->impl().credentials.username;
	if (!error.empty()) {
		item->keyring = Keyring::Failed;
		keyringFailed(error, user, item->passwordOnDisk);
		return;
	}
	mKeyringError.clear();
	item->keyring = Keyring::Stored;
	if (!item->passwordOnDisk) {
		log::message("auth", "the TURN password of " + user + " is kept in the keyring");
		return;
	}
	item->passwordOnDisk = false;
	log::message("auth", "the TURN password of " + user + " moves from the configuration to the keyring");
	save();
}

void AuthInfoStore::relaySecretFound(const std::string &user,
                                     bool found,
                                     const std::string &secret,
                                     const std::string &error) {
	if (!error.empty()) return keyringFailed(error, user, false);
	mKeyringError.clear();
	if (!found) {
		log::message("auth", "the keyring holds no TURN password of " + user);
		return;
	}
	bool held = false;
	for (auto &item : mItems) {
		Credentials &c = item.info->impl().credentials;
		if (c.username != user) continue;
		held = true;
		// One typed meanwhile stays.
		if (!c.password.empty()) continue;
		c.password = secret;
		item.keyring = Keyring::Stored;
	}
	if (!held) {
		Credentials c;
		c.id = ++mLastId;
		c.username = user;
		c.password = secret;
		mItems.push_back({AuthInfo::Impl::create(c), false, Keyring::Stored});
	}
	log::message("auth", "the TURN password of " + user + " is taken from the keyring");
	publish();
}

void AuthInfoStore::keyringFailed(const std::string &error, const std::string &user, bool inFile) {
	mKeyringError = error;
	log::warning("auth", "no keyring keeps the TURN password of " + user + " (" + error + "): " +
	                         (inFile ? "it stays where it was, in the configuration"
	                                 : "it serves only this session, and is written nowhere"));
}

void AuthInfoStore::save() {
	NumberedSections sections(mCore.cfg(), "auth_info_");
	const size_t old = sections.count();
	for (size_t i = 0; i < mItems.size(); ++i) {
		Item &item = mItems[i];
		const Credentials &c = item.info->impl().credentials;
		std::map<std::string, std::string> values;
		values["username"] = c.username;
		putIfSet(values, "userid", c.userid);
		putIfSet(values, "realm", c.realm);
		putIfSet(values, "domain", c.domain);
		values["algorithm"] = c.algorithm;
		if (item.passwordOnDisk && !c.password.empty()) {
			values["passwd"] = c.password;
		} else if (!c.password.empty() && !c.realm.empty()) {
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
	for (size_t i = old; i > mItems.size(); --i)
		sections.remove(i - 1);
	mCore.markConfigChanged();
}

void AuthInfoStore::publish() {
	std::vector<Credentials> all;
	for (const auto &item : mItems)
		all.push_back(item.info->impl().credentials);
	mCredentials->replace(std::move(all));
}

} // namespace tessaron
