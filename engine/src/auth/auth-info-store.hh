// The core's auth infos (engine thread): kept in the sections "auth_info_<n>", copied to the network thread's
// CredentialStore after each change, and the one place that asks the application for credentials. Each kind of
// credential is found by what identifies it (a SIP server's by realm or domain and user, a relay's and an address
// book's by their server and user), and adding one never takes the place of another kind's. A SIP password's hash
// reaches the file as soon as the realm is known, and replaces the password in memory too once the server accepted
// it. An expired Bearer access token is renewed with its refresh token before the application is asked to sign in
// again. The passwords that must stay in the clear (a relay's, which ICE cannot answer with a hash; an address book's
// until a Digest challenge lets its hash stand in; an LDAP directory's bind password; a SIP password until the first
// challenge gives its realm) go to the desktop's keyring, and stay in the file (mode 0600) until the keyring holds
// them: without a keyring, or when the core stops before it answered, nothing is lost. A secret found in the keyring
// under another entry than the credentials' own (the schema of older versions, or a relay's server or user since
// edited) is stored under theirs, and the other entry goes once the keyring confirmed the store. What the keyring
// could not do (a secret kept or given, an entry removed: a locked keyring, or none) is done at the next contact, a
// need of the keyring that it answers; the removals wait in the file meanwhile ("keyring_removal_<n>").
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <tessaron/auth-info.hh>

#include "auth/credential-store.hh"
#include "auth/secret-keyring.hh"
#include "core/service-context.hh"

namespace tessaron {

class AuthInfoStore {
public:
	// retry: runs the requests that failed for want of credentials again (after a renewed token, or credentials
	// replaced since the stack looked).
	AuthInfoStore(const ServiceContext &context,
	              std::shared_ptr<CredentialStore> credentials,
	              std::function<void()> retry);
	~AuthInfoStore();
	AuthInfoStore(const AuthInfoStore &) = delete;
	AuthInfoStore &operator=(const AuthInfoStore &) = delete;

	// A relay an account's NAT policy uses: its server and user, and the account's domain (by which, with the user,
	// a relay's credentials were told before they carried their kind).
	struct Relay {
		std::string server;
		std::string user;
		std::string domain;
		bool operator==(const Relay &other) const {
			return std::tie(server, user, domain) == std::tie(other.server, other.user, other.domain);
		}
	};

	void load();
	// Writes the auth infos into their sections (each change does so itself).
	void save();
	// SIP credentials (Credentials::matches).
	std::shared_ptr<const AuthInfo>
	find(const std::string &realm, const std::string &username, const std::string &domain) const;
	// A relay's or an address book's (Credentials::serves).
	std::shared_ptr<const AuthInfo>
	find(AuthInfo::Kind kind, const std::string &server, const std::string &username) const;
	// Stores a copy; it replaces the auth infos of its kind it would be confused with (SIP: same username, same
	// domain and realm where both are set; the others: same server and username).
	void add(const AuthInfo &info);
	void remove(const std::shared_ptr<const AuthInfo> &info);
	std::list<std::shared_ptr<const AuthInfo>> list() const;
	void clear();
	// The server accepted answers made with these credentials.
	void confirm(const std::vector<CredentialUse> &uses);
	// An address book's server accepted the clear password of these credentials itself (HTTP Basic): they are that
	// server's (the host they name), kept in the clear as no hash can take the password's place.
	void keepPassword(uint64_t id);
	// Notifies onAuthenticationRequested, once per (realm, username) until credentials for it are added or the
	// request is forgotten. A Bearer token that has expired is first renewed, when it can be: the failed requests
	// are then retried, and the application is asked only when the renewal fails. One made against credentials
	// replaced since (a password the keyring gave meanwhile) is retried instead, once its failure is told.
	void request(const AuthRequest &request);
	// The pending requests the info answers end; true when there was one.
	bool forget(const AuthInfo &info);
	void forgetAll();

	// The core started or stopped: the keyring is reached while it runs. At start the clear passwords the auth
	// infos lack are looked up there, and those known are stored there. A store that has not answered when the core
	// stops leaves its password in the file, and the next start stores it again.
	void start();
	void stop();
	// The relays of the accounts' NAT policies, or the (user name, domain) the accounts sign in with, changed.
	// Credentials from a file that told a relay's by user name alone become the relay's they serve (a copy, when an
	// account signs in with them too).
	void setRelays(std::vector<Relay> relays, std::set<std::pair<std::string, std::string>> sipUsers);
	// An account's relay is now `to` (setRelays told already): its credentials follow it, unless `to` has its own, and
	// those of `from` go (file and keyring) unless another account relays there.
	void moveRelay(const Relay &from, const Relay &to);
	// An account that relayed there is gone (setRelays told already): the relay's credentials go, file and keyring,
	// unless another account relays there.
	void dropRelay(const Relay &relay);
	// Why the keyring cannot keep the clear passwords; "" while it can, or before it was asked. Asking while the
	// core runs reaches the keyring.
	const std::string &keyringError();
	// The keyring is there but did not open (see SecretKeyring::Outcome::locked).
	bool keyringLocked() const {
		return mKeyringLocked;
	}

private:
	// Where a clear password is kept; Asking: the keyring is asked for it.
	enum class Keyring { No, Asking, Storing, Stored, Failed };
	struct Item {
		std::shared_ptr<AuthInfo> info;
		// The file held "passwd": a SIP password without a realm (kept until a hash replaces it), or a clear one
		// that the keyring does not hold yet.
		bool passwordOnDisk = false;
		Keyring keyring = Keyring::No;
		// From a file without "kind": SIP credentials, or a relay's told by user name alone.
		bool untyped = false;
		// The keyring's other entry the secret was found under, deleted once it is stored under its own.
		std::optional<SecretKeyring::Key> former = std::nullopt;
	};
	// A keyring entry to delete; asked: the keyring was asked to, and has not answered.
	struct Removal {
		SecretKeyring::Key key;
		bool asked = false;
	};
	// The keyring, reached the first time something needs it while the core runs (the session bus reached through
	// libsecret, GIO and their threads, about 2 MiB, are then not paid by a start without clear passwords); null
	// while the core is stopped.
	SecretKeyring *keyring();
	// Stores in the keyring the clear passwords known, and asks it for those not known.
	void keepSecrets();
	// key: where the secret was stored, or looked up.
	void secretStored(uint64_t id, const SecretKeyring::Key &key, const SecretKeyring::Outcome &outcome);
	void secretFound(uint64_t id, const SecretKeyring::Key &key, const SecretKeyring::Outcome &outcome);
	// The requests held while the keyring was asked for the SIP password that answers them end: retried when it
	// was found, else the application is asked.
	void releaseHeld(const Credentials &c, bool found);
	// The failed requests are run again once the engine thread is done with the answer it handles (whose failure
	// is told first).
	void retryLater();
	// Whether an account relays there.
	bool relayed(const std::string &server, const std::string &user) const;
	// The application hears of a change of the keyring's state; one that answered is asked again what it could not
	// do.
	void keyringAnswered(const SecretKeyring::Outcome &outcome);
	void reachedAgain();
	// The application hears that the keyring's state changed, or that it gave a password.
	void tellKeyringChanged();
	// The entry goes from the keyring, now or at the next contact.
	void forgetSecret(const SecretKeyring::Key &key);
	// Remembers the removal of the entry, in the file too, or forgets it (the entry is kept again).
	void keepRemoval(const SecretKeyring::Key &key, bool pending);
	void askRemovals();
	// Takes the relays' credentials out of the untyped ones.
	void typeRelays();
	Item *item(uint64_t id);
	void publish();
	// Starts the renewal of the expired token the request needs; false when it cannot be renewed.
	bool renew(const AuthRequest &request);
	void ask(const AuthRequest &request);

	const ServiceContext &mContext;
	std::shared_ptr<CredentialStore> mCredentials;
	std::vector<Item> mItems;
	uint64_t mLastId = 0;
	std::set<std::pair<std::string, std::string>> mPending; // (realm, username)
	// Requests for credentials whose SIP password the keyring is being asked for.
	std::vector<AuthRequest> mHeld;
	std::function<void()> mRetry;
	Timers::Id mRetryTimer = 0;   // retryLater's
	std::set<uint64_t> mRenewals; // HTTP requests running
	std::vector<Relay> mRelays;
	std::set<std::pair<std::string, std::string>> mSipUsers;
	std::set<uint64_t> mLookedUp;            // auth infos whose password was asked of the keyring since the start
	bool mRunning = false;                   // the core runs
	std::unique_ptr<SecretKeyring> mKeyring; // once needed while the core runs
	std::string mKeyringError;
	bool mKeyringLocked = false;
	std::vector<Removal> mRemovals;
};

} // namespace tessaron
