// The desktop's keyring: the freedesktop Secret Service on the session bus, reached through libsecret. The engine
// keeps there the passwords it must have in the clear after a restart (a TURN relay's, which ICE cannot answer
// with a hash; an address book's or an LDAP directory's that the server takes only as it is). Each secret is told apart
// by its kind, its server and its user, so that two never share an entry. Its D-Bus calls run one after another on a
// thread of its own, so that neither the engine thread nor the network thread waits for the bus; each outcome comes
// back through the core's event queue, and none comes once the object is gone. A keyring that must first be unlocked
// shows a prompt: the call waits for the person's answer, however late. A call that has neither ended nor shown a
// prompt within a few seconds is cancelled, and so are those waiting behind it; the next call asks the keyring again.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/event-queue.hh"

typedef struct _GCancellable GCancellable;
typedef struct _GMainContext GMainContext;
typedef struct _SecretPrompt SecretPrompt;
typedef struct _SecretService SecretService;

namespace tessaron {

class SecretKeyring {
public:
	// How a call ended.
	struct Outcome {
		// A look-up's: false when the keyring holds no secret for the key (or could not be asked).
		bool found = false;
		std::string secret;
		// "" when the keyring answered, else why not.
		std::string error;
		// It failed where a keyring is: one that stays locked (its prompt dismissed) or that did not answer in time
		// (as one that waits to be unlocked without a prompt to show). False when none answers on the bus.
		bool locked = false;
	};
	using Done = std::function<void(const Outcome &outcome)>;

	explicit SecretKeyring(EventQueue &events);
	// Cancels the call that runs (its prompt is dismissed) and drops the waiting ones and their outcomes.
	~SecretKeyring();
	SecretKeyring(const SecretKeyring &) = delete;
	SecretKeyring &operator=(const SecretKeyring &) = delete;

	// What tells a secret from the others: "turn", "carddav", "ldap" or "sip", the server, the user. A key without
	// kind is a TURN password as the keyring held them before they carried their kind and server: by user alone.
	struct Key {
		std::string kind;
		std::string server;
		std::string user;
		// What the keyring's own window shows of the secret it stores.
		std::string label;
	};
	static Key formerTurnKey(const std::string &user) {
		return {"", "", user, ""};
	}

	// Engine thread; the outcomes come there too, from iterate().
	void store(const Key &key, const std::string &secret, Done done);
	void lookup(const Key &key, Done done);
	void clear(const Key &key, Done done);
	// Whether a Secret Service answers on the session bus.
	void probe(Done done);

private:
	using Job = std::function<Outcome(SecretService *, GCancellable *)>;
	void submit(Job job, Done done);
	void run();
	// The service reached (connected when none is), or null with the outcome of the failure.
	SecretService *service(GCancellable *cancellable, Outcome &failure);
	// libsecret shows a prompt for the call that runs (keyring thread).
	void promptShown(SecretPrompt *prompt);
	// Cancels the running call once it is late, unless it shows a prompt.
	void watch();

	EventQueue &mEvents;
	// Outcomes reach the engine thread only while this lives.
	std::shared_ptr<char> mAlive = std::make_shared<char>();
	std::mutex mMutex;
	std::condition_variable mWake;
	std::deque<std::pair<Job, Done>> mJobs;
	bool mStopping = false;
	// The call that runs (null between calls), how many have started, when the one that runs is late, and whether
	// it shows a prompt (it then waits for the answer).
	GCancellable *mRunning = nullptr;
	uint64_t mCalls = 0;
	std::chrono::steady_clock::time_point mLate;
	bool mPrompting = false;
	// The answer to the prompt shown for the call that runs (dismissed), and the subscription that hears it
	// (keyring thread only).
	bool mDismissed = false;
	unsigned mPromptSignal = 0;
	std::condition_variable mWatch;
	// Where the watcher reads the answers to its cancellations.
	GMainContext *mWatchContext;
	// The keyring thread's own, where it hears a prompt's answer.
	GMainContext *mContext;
	// The connection to the keyring (keyring thread only); dropped when a call is given up, so that the next one
	// reaches the keyring afresh.
	SecretService *mService = nullptr;
	std::thread mThread;
	std::thread mWatcher;
};

} // namespace tessaron
