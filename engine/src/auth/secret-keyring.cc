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

// The error's text, and the error released; "" for none.
std::string takeKeyringError(GError *error) {
	if (!error) return "";
	std::string text = error->message ? error->message : "unknown error";
	g_error_free(error);
	return text;
}
} // namespace

SecretKeyring::SecretKeyring(EventQueue &events) : mEvents(events), mCancellable(g_cancellable_new()) {
	mThread = std::thread([this] { run(); });
}

SecretKeyring::~SecretKeyring() {
	{
		std::lock_guard<std::mutex> lock(mMutex);
		mStopping = true;
		mJobs.clear();
		mAlive.reset();
	}
	g_cancellable_cancel(mCancellable);
	mWake.notify_one();
	mThread.join();
	g_object_unref(mCancellable);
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
		lock.unlock();
		const Outcome outcome = job.first(mCancellable);
		if (job.second)
			mEvents.push([alive, done = std::move(job.second), outcome] {
				if (alive.lock()) done(outcome);
			});
		lock.lock();
	}
}

} // namespace tessaron
