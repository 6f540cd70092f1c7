#include "auth/secret-keyring.hh"

#include <pthread.h>

#include <libsecret/secret.h>

namespace tessaron {

namespace {
// The engine's secrets, told apart by their kind, server and user.
const SecretSchema gSecretSchema = {"org.orvane.Orvane.Secret",
                                    SECRET_SCHEMA_NONE,
                                    {{"kind", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                     {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                     {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                    0,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr};

// Where the TURN passwords were kept before, by user alone; only read.
const SecretSchema gTurnByUserSchema = {
    "org.orvane.Orvane.TurnPassword",
    SECRET_SCHEMA_NONE,
    {{"user", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr};

// How long a call may wait for the keyring: a D-Bus round trip takes milliseconds, and a keyring that must first be
// unlocked waits for its prompt, which may never be answered (nobody at the desktop, or no agent to show it).
constexpr std::chrono::seconds kAnswerWithin(5);

// The error's text, and the error released; "" for none.
std::string takeKeyringError(GError *error) {
	if (!error) return "";
	std::string text = error->message ? error->message : "unknown error";
	g_error_free(error);
	return text;
}
} // namespace

SecretKeyring::SecretKeyring(EventQueue &events) : mEvents(events), mWatchContext(g_main_context_new()) {
	mThread = std::thread([this] { run(); });
	mWatcher = std::thread([this] { watch(); });
}

SecretKeyring::~SecretKeyring() {
	{
		std::lock_guard<std::mutex> lock(mMutex);
		mStopping = true;
		mJobs.clear();
		mAlive.reset();
	}
	// The watcher cancels the call that runs.
	mWake.notify_one();
	mWatch.notify_one();
	mThread.join();
	mWatcher.join();
	g_main_context_unref(mWatchContext);
	// libsecret keeps its connection to the service for the process: the next start reaches the keyring afresh
	// (one restarted meanwhile answers under another name on the bus).
	secret_service_disconnect();
}

void SecretKeyring::store(const Key &key, const std::string &secret, Stored done) {
	submit(
	    [key, secret](GCancellable *cancellable) {
		    GError *error = nullptr;
		    secret_password_store_sync(&gSecretSchema, SECRET_COLLECTION_DEFAULT, key.label.c_str(), secret.c_str(),
		                               cancellable, &error, "kind", key.kind.c_str(), "server", key.server.c_str(),
		                               "user", key.user.c_str(), nullptr);
		    Outcome outcome;
		    outcome.error = takeKeyringError(error);
		    return outcome;
	    },
	    [done = std::move(done)](const Outcome &outcome) { done(outcome.error); });
}

void SecretKeyring::lookup(const Key &key, Found done) {
	submit(
	    [key](GCancellable *cancellable) {
		    GError *error = nullptr;
		    gchar *secret =
		        secret_password_lookup_sync(&gSecretSchema, cancellable, &error, "kind", key.kind.c_str(), "server",
		                                    key.server.c_str(), "user", key.user.c_str(), nullptr);
		    return looked(secret, takeKeyringError(error));
	    },
	    [done = std::move(done)](const Outcome &outcome) { done(outcome.found, outcome.secret, outcome.error); });
}

void SecretKeyring::lookupByUser(const std::string &user, Found done) {
	submit(
	    [user](GCancellable *cancellable) {
		    GError *error = nullptr;
		    gchar *secret =
		        secret_password_lookup_sync(&gTurnByUserSchema, cancellable, &error, "user", user.c_str(), nullptr);
		    return looked(secret, takeKeyringError(error));
	    },
	    [done = std::move(done)](const Outcome &outcome) { done(outcome.found, outcome.secret, outcome.error); });
}

void SecretKeyring::clear(const Key &key) {
	submit(
	    [key](GCancellable *cancellable) {
		    GError *error = nullptr;
		    secret_password_clear_sync(&gSecretSchema, cancellable, &error, "kind", key.kind.c_str(), "server",
		                               key.server.c_str(), "user", key.user.c_str(), nullptr);
		    Outcome outcome;
		    outcome.error = takeKeyringError(error);
		    return outcome;
	    },
	    nullptr);
}

void SecretKeyring::clearByUser(const std::string &user) {
	submit(
	    [user](GCancellable *cancellable) {
		    GError *error = nullptr;
		    secret_password_clear_sync(&gTurnByUserSchema, cancellable, &error, "user", user.c_str(), nullptr);
		    Outcome outcome;
		    outcome.error = takeKeyringError(error);
		    return outcome;
	    },
	    nullptr);
}

void SecretKeyring::probe(Stored done) {
	submit(
	    [](GCancellable *cancellable) {
		    GError *error = nullptr;
		    SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, &error);
		    if (service) g_object_unref(service);
		    Outcome outcome;
		    outcome.error = takeKeyringError(error);
		    return outcome;
	    },
	    [done = std::move(done)](const Outcome &outcome) { done(outcome.error); });
}

SecretKeyring::Outcome SecretKeyring::looked(char *secret, std::string error) {
	Outcome outcome;
	outcome.error = std::move(error);
	if (secret) {
		outcome.found = true;
		outcome.secret = secret;
		secret_password_free(secret);
	}
	return outcome;
}

void SecretKeyring::submit(Job job, std::function<void(const Outcome &)> done) {
	{
		std::lock_guard<std::mutex> lock(mMutex);
		mJobs.emplace_back(std::move(job), std::move(done));
	}
	mWake.notify_one();
}

void SecretKeyring::run() {
	pthread_setname_np(pthread_self(), "tsr-keyring");
	std::unique_lock<std::mutex> lock(mMutex);
	for (;;) {
		mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
		if (mStopping) return;
		auto job = std::move(mJobs.front());
		mJobs.pop_front();
		std::weak_ptr<char> alive = mAlive;
		Outcome outcome;
		outcome.error = mGaveUp;
		if (mGaveUp.empty()) {
			GCancellable *cancellable = g_cancellable_new();
			mRunning = cancellable;
			++mCalls;
			mLate = std::chrono::steady_clock::now() + kAnswerWithin;
			mWatch.notify_one();
			lock.unlock();
			outcome = job.first(cancellable);
			lock.lock();
			mRunning = nullptr;
			mWatch.notify_one();
			g_main_context_wakeup(mWatchContext);
			// Cancelled for being late (not for the object's end): the keyring is given up.
			if (g_cancellable_is_cancelled(cancellable) && !mStopping) {
				mGaveUp = "it did not answer within " + std::to_string(kAnswerWithin.count()) +
				          " s; it may wait for a prompt to unlock it that nobody answers";
				outcome = Outcome();
				outcome.error = mGaveUp;
			}
			g_object_unref(cancellable);
		}
		lock.unlock();
		if (job.second)
			mEvents.push([alive, done = std::move(job.second), outcome] {
				if (alive.lock()) done(outcome);
			});
		lock.lock();
	}
}

void SecretKeyring::watch() {
	// A cancelled call answers its cancellation over the bus (libsecret dismisses the prompt it waits for), in the
	// main context of the thread that cancelled it: this one's, turned here until the call has ended.
	g_main_context_push_thread_default(mWatchContext);
	std::unique_lock<std::mutex> lock(mMutex);
	uint64_t watched = 0;
	for (;;) {
		mWatch.wait(lock, [&] { return mStopping || (mRunning && mCalls != watched); });
		if (!mRunning) break;
		if (!mStopping) {
			watched = mCalls;
			if (mWatch.wait_until(lock, mLate, [&] { return mStopping || !mRunning || mCalls != watched; }) &&
			    !mStopping)
				continue;
			if (!mRunning) continue;
		}
		// Late, or the object goes.
		auto *running = static_cast<GCancellable *>(g_object_ref(mRunning));
		watched = mCalls;
		lock.unlock();
		g_cancellable_cancel(running);
		lock.lock();
		while (mRunning == running && mCalls == watched) {
			lock.unlock();
			g_main_context_iteration(mWatchContext, TRUE);
			lock.lock();
		}
		g_object_unref(running);
	}
	lock.unlock();
	g_main_context_pop_thread_default(mWatchContext);
}

} // namespace tessaron
