// The core's auth infos (engine thread): kept in the sections "auth_info_<n>", copied to the network thread's
// CredentialStore after each change, and the one place that asks the application for credentials. A clear
// password reaches the file only when a server accepted it as it is (HTTP Basic, which no hash can answer); else
// its hash does, as soon as the realm is known, and it replaces the password in memory too once the server
// accepted it. An expired Bearer access token is renewed with its refresh token before the application is asked
// to sign in again.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <tessaron/auth-info.hh>

#include "auth/credential-store.hh"
#include "core/core-impl.hh"
#include "sip/auth/authenticator.hh"

namespace tessaron {

class AuthInfoStore {
public:
	// retry: runs the requests that failed for want of credentials again (after a renewed token).
	AuthInfoStore(Core::Impl &core, std::shared_ptr<CredentialStore> credentials, std::function<void()> retry);
	~AuthInfoStore();
	AuthInfoStore(const AuthInfoStore &) = delete;
	AuthInfoStore &operator=(const AuthInfoStore &) = delete;

	void load();
	std::shared_ptr<const AuthInfo>
	find(const std::string &realm, const std::string &username, const std::string &domain) const;
	// Stores a copy; it replaces the auth infos it would be confused with (same username, same domain and
	// realm where both are set).
	void add(const AuthInfo &info);
	void remove(const std::shared_ptr<const AuthInfo> &info);
	std::list<std::shared_ptr<const AuthInfo>> list() const;
	void clear();
	// The server accepted answers made with these credentials.
	void confirm(const std::vector<CredentialUse> &uses);
	// A server accepted the clear password of these credentials itself (HTTP Basic): it is kept in the file
	// (mode 0600), without a realm, as no hash can take its place.
	void keepPassword(uint64_t id);
	// Notifies onAuthenticationRequested, once per (realm, username) until credentials for it are added or the
	// request is forgotten. A Bearer token that has expired is first renewed, when it can be: the failed requests
	// are then retried, and the application is asked only when the renewal fails.
	void request(const AuthRequest &request);
	// The pending requests the info answers end; true when there was one.
	bool forget(const AuthInfo &info);
	void forgetAll();

private:
	struct Item {
		std::shared_ptr<AuthInfo> info;
		// "passwd" is written: the file held it without a realm (kept until a hash replaces it), or a server
		// accepted it as it is.
		bool passwordOnDisk = false;
	};
	void save();
	void publish();
	// Starts the renewal of the expired token the request needs; false when it cannot be renewed.
	bool renew(const AuthRequest &request);
	void ask(const AuthRequest &request);

	Core::Impl &mCore;
	std::shared_ptr<CredentialStore> mCredentials;
	std::vector<Item> mItems;
	uint64_t mLastId = 0;
	std::set<std::pair<std::string, std::string>> mPending; // (realm, username)
	std::function<void()> mRetry;
	std::set<uint64_t> mRenewals; // HTTP requests running
};

} // namespace tessaron
