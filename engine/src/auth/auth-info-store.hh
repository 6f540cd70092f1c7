// The core's auth infos (engine thread): kept in the sections "auth_info_<n>", copied to the network thread's
// CredentialStore after each change, and the one place that asks the application for credentials. A clear
// password reaches the file only when a server accepted it as it is (HTTP Basic, which no hash can answer); else
// its hash does, as soon as the realm is known, and it replaces the password in memory too once the server
// accepted it. An expired Bearer access token is renewed with its refresh token before the application is asked
// to sign in again. The passwords of the TURN users of the accounts' NAT policies are kept in the desktop's keyring
// instead (ICE needs them in the clear after a restart, and no hash can stand in): never written to the file, and
// never replaced by their hash in memory.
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
#include "auth/secret-keyring.hh"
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

	// The core started or stopped: the keyring is reached while it runs. At start the TURN passwords the auth
	// infos lack are looked up there, and those known in the clear are stored there.
	void start();
	void stop();
	// The TURN users of the accounts' NAT policies changed: their passwords go to the keyring.
	void setRelayUsers(std::set<std::string> users);
	// Why the keyring cannot keep the TURN passwords; "" while it can, or before it was asked. Asking while the
	// core runs reaches the keyring.
	const std::string &keyringError();

private:
	// Where the clear password of a TURN user's auth info is kept.
	enum class Keyring { No, Storing, Stored, Failed };
	struct Item {
		std::shared_ptr<AuthInfo> info;
		// "passwd" is written: the file held it without a realm (kept until a hash replaces it, or, for a TURN
		// user, until the keyring holds it), or a server accepted it as it is.
		bool passwordOnDisk = false;
		Keyring keyring = Keyring::No;
	};
	bool isRelay(const Credentials &c) const {
		return mRelayUsers.count(c.username) > 0;
	}
	// The keyring, reached the first time something needs it while the core runs (the session bus reached through
	// libsecret, GIO and their threads, about 2 MiB, are then not paid by a start without TURN users); null while
	// the core is stopped.
	SecretKeyring *keyring();
	// Stores in the keyring the TURN passwords known in the clear, and asks it for those not known.
	void keepRelaySecrets();
	void relaySecretStored(uint64_t id, const std::string &error);
	void relaySecretFound(const std::string &user, bool found, const std::string &secret, const std::string &error);
	// inFile: the password is in the configuration in the clear (from before the keyring kept them).
	void keyringFailed(const std::string &error, const std::string &user, bool inFile);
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
	std::set<std::string> mRelayUsers;
	std::set<std::string> mLookedUp;         // TURN users asked of the keyring since the start
	bool mRunning = false;                   // the core runs
	std::unique_ptr<SecretKeyring> mKeyring; // once needed while the core runs
	std::string mKeyringError;
};

} // namespace tessaron
