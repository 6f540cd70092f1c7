// The desktop's keyring: the freedesktop Secret Service on the session bus, reached through libsecret. The engine
// keeps there the passwords it must have in the clear after a restart (a TURN relay's, which ICE cannot answer
// with a hash; an address book's or an LDAP directory's that the server takes only as it is). Each secret is told apart
// by its kind, its server and its user, so that two never share an entry. Its D-Bus calls run one after another on a
// thread of its own, so that neither the engine thread nor the network thread waits for the bus; each outcome comes
// back through the core's event queue, and none comes once the object is gone. A call that has not ended within a
// few seconds (a keyring that waits for the user to unlock it, with a prompt nobody answers) is cancelled, and the
// keyring is given up for the object's life: every later call fails at once with the same reason.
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

namespace tessaron {

class SecretKeyring {
public:
	// error: "" when the keyring answered, else why it could not be reached (no Secret Service on the bus, no bus).
	using Stored = std::function<void(const std::string &error)>;
	// found: false when the keyring holds no secret for the user (or could not be asked).
	using Found = std::function<void(bool found, const std::string &secret, const std::string &error)>;

	explicit SecretKeyring(EventQueue &events);
	// Cancels the call that runs and drops the waiting ones and their outcomes.
	~SecretKeyring();
	SecretKeyring(const SecretKeyring &) = delete;
	SecretKeyring &operator=(const SecretKeyring &) = delete;

	// What tells a secret from the others: "turn", "carddav" or "ldap", the server, the user.
	struct Key {
		std::string kind;
		std::string server;
		std::string user;
		// What the keyring's own window shows of the secret it stores.
		std::string label;
	};

	// Engine thread; the callbacks run there too, from iterate().
	void store(const Key &key, const std::string &secret, Stored done);
	void lookup(const Key &key, Found done);
	// A TURN password as the keyring held them before they carried their kind and server: by user alone.
	void lookupByUser(const std::string &user, Found done);
	void clear(const Key &key);
	// Deletes the entry lookupByUser reads.
	void clearByUser(const std::string &user);
	// Whether a Secret Service answers on the session bus ("" when it does).
	void probe(Stored done);

private:
	struct Outcome {
		bool found = false;
		std::string secret;
		std::string error;
	};
	using Job = std::function<Outcome(GCancellable *)>;
	// A look-up's outcome: the secret it found (released here), or none, or why it failed.
	static Outcome looked(char *secret, std::string error);
	void submit(Job job, std::function<void(const Outcome &)> done);
	void run();
	// Cancels the running call once it is late.
	void watch();

	EventQueue &mEvents;
	// Outcomes reach the engine thread only while this lives.
	std::shared_ptr<char> mAlive = std::make_shared<char>();
	std::mutex mMutex;
	std::condition_variable mWake;
	std::deque<std::pair<Job, std::function<void(const Outcome &)>>> mJobs;
	bool mStopping = false;
	// The call that runs (null between calls), how many have started, and when the one that runs is late.
	GCancellable *mRunning = nullptr;
	uint64_t mCalls = 0;
	std::chrono::steady_clock::time_point mLate;
	std::condition_variable mWatch;
	// Where the watcher reads the answers to its cancellations.
	GMainContext *mWatchContext;
	// Why the keyring was given up ("" while it is not).
	std::string mGaveUp;
	std::thread mThread;
	std::thread mWatcher;
};

} // namespace tessaron
