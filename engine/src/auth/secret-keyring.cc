#include "auth/secret-keyring.hh"

#include <pthread.h>

#include <libsecret/secret.h>

#include "logging/log.hh"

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

// Where the TURN passwords were kept before, by user alone.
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

// How long a call may go without an answer nor a prompt: a D-Bus round trip takes milliseconds. A keyring that must
// first be unlocked shows its prompt at once; one that shows none (no agent to show it) would wait forever.
constexpr std::chrono::seconds kAnswerWithin(5);

// The error's text, and the error released; "" for none.
std::string takeKeyringError(GError *error) {
	if (!error) return "";
	std::string text = error->message ? error->message : "unknown error";
	g_error_free(error);
	return text;
}

// The schema and attributes of a key (to be released with g_hash_table_unref).
const SecretSchema *schemaOf(const SecretKeyring::Key &key) {
	return key.kind.empty() ? &gTurnByUserSchema : &gSecretSchema;
}
GHashTable *attributesOf(const SecretKeyring::Key &key) {
	if (key.kind.empty()) return secret_attributes_build(&gTurnByUserSchema, "user", key.user.c_str(), nullptr);
	return secret_attributes_build(&gSecretSchema, "kind", key.kind.c_str(), "server", key.server.c_str(), "user",
	                               key.user.c_str(), nullptr);
}

// libsecret's service, which tells the keyring object of each prompt it shows for a call.
struct TessaronSecretService {
	SecretService parent;
};
struct TessaronSecretServiceClass {
	SecretServiceClass parent;
};
G_DEFINE_TYPE(TessaronSecretService, tessaron_secret_service, SECRET_TYPE_SERVICE)

// What the service's object data names: the function told of a prompt shown.
const char *const kPromptShown = "tessaron-prompt-shown";

void tellPromptShown(SecretService *self, SecretPrompt *prompt) {
	if (auto *shown =
	        static_cast<std::function<void(SecretPrompt *)> *>(g_object_get_data(G_OBJECT(self), kPromptShown)))
		(*shown)(prompt);
}

GVariant *promptSync(SecretService *self,
                     SecretPrompt *prompt,
                     GCancellable *cancellable,
                     const GVariantType *returnType,
                     GError **error) {
	tellPromptShown(self, prompt);
	return SECRET_SERVICE_CLASS(tessaron_secret_service_parent_class)
	    ->prompt_sync(self, prompt, cancellable, returnType, error);
}

void promptAsync(SecretService *self,
                 SecretPrompt *prompt,
                 const GVariantType *returnType,
                 GCancellable *cancellable,
                 GAsyncReadyCallback callback,
                 gpointer data) {
	tellPromptShown(self, prompt);
	SECRET_SERVICE_CLASS(tessaron_secret_service_parent_class)
	    ->prompt_async(self, prompt, returnType, cancellable, callback, data);
}

void tessaron_secret_service_init(TessaronSecretService *) {}

void tessaron_secret_service_class_init(TessaronSecretServiceClass *type) {
	SecretServiceClass *service = SECRET_SERVICE_CLASS(type);
	service->prompt_sync = promptSync;
	service->prompt_async = promptAsync;
}

// The Completed signal of a prompt: whether the person dismissed it.
void promptCompleted(GDBusConnection *,
                     const gchar *,
                     const gchar *,
                     const gchar *,
                     const gchar *,
                     GVariant *parameters,
                     gpointer dismissed) {
	if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(bv)"))) return;
	gboolean answer = FALSE;
	GVariant *result = nullptr;
	g_variant_get(parameters, "(bv)", &answer, &result);
	if (result) g_variant_unref(result);
	*static_cast<bool *>(dismissed) = answer;
}
} // namespace

SecretKeyring::SecretKeyring(EventQueue &events) :
    mEvents(events), mWatchContext(g_main_context_new()), mContext(g_main_context_new()) {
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
	g_main_context_unref(mContext);
}

void SecretKeyring::store(const Key &key, const std::string &secret, Done done) {
	submit(
	    [key, secret](SecretService *service, GCancellable *cancellable) {
		    GHashTable *attributes = attributesOf(key);
		    SecretValue *value = secret_value_new(secret.c_str(), -1, "text/plain");
		    GError *error = nullptr;
		    secret_service_store_sync(service, schemaOf(key), attributes, SECRET_COLLECTION_DEFAULT, key.label.c_str(),
		                              value, cancellable, &error);
		    secret_value_unref(value);
		    g_hash_table_unref(attributes);
		    Outcome outcome;
		    outcome.error = takeKeyringError(error);
		    return outcome;
	    },
	    std::move(done));
}

void SecretKeyring::lookup(const Key &key, Done done) {
	submit(
	    [key](SecretService *service, GCancellable *cancellable) {
		    GHashTable *attributes = attributesOf(key);
		    GError *error = nullptr;
		    SecretValue *value = secret_service_lookup_sync(service, schemaOf(key), attributes, cancellable, &error);
		    g_hash_table_unref(attributes);
		    Outcome outcome;
		    outcome.error = takeKeyringError(error);
		    if (value) {
			    const char *text = secret_value_get_text(value);
			    outcome.found = text != nullptr;
			    outcome.secret = text ? text : "";
			    secret_value_unref(value);
		    }
		    return outcome;
	    },
	    std::move(done));
}

void SecretKeyring::clear(const Key &key, Done done) {
	submit(
	    [key](SecretService *service, GCancellable *cancellable) {
		    GHashTable *attributes = attributesOf(key);
		    GError *error = nullptr;
		    // False without an error when it held nothing there: nothing is left either way.
		    secret_service_clear_sync(service, schemaOf(key), attributes, cancellable, &error);
		    g_hash_table_unref(attributes);
		    Outcome outcome;
		    outcome.error = takeKeyringError(error);
		    return outcome;
	    },
	    std::move(done));
}

void SecretKeyring::probe(Done done) {
	submit([](SecretService *, GCancellable *) { return Outcome(); }, std::move(done));
}

void SecretKeyring::submit(Job job, Done done) {
	{
		std::lock_guard<std::mutex> lock(mMutex);
		mJobs.emplace_back(std::move(job), std::move(done));
	}
	mWake.notify_one();
}

SecretService *SecretKeyring::service(GCancellable *cancellable, Outcome &failure) {
	if (mService) return mService;
	GError *error = nullptr;
	mService = secret_service_open_sync(tessaron_secret_service_get_type(), nullptr, SECRET_SERVICE_OPEN_SESSION,
	                                    cancellable, &error);
	if (!mService) {
		failure.error = takeKeyringError(error);
		return nullptr;
	}
	g_object_set_data_full(
	    G_OBJECT(mService), kPromptShown,
	    new std::function<void(SecretPrompt *)>([this](SecretPrompt *prompt) { promptShown(prompt); }),
	    [](gpointer shown) { delete static_cast<std::function<void(SecretPrompt *)> *>(shown); });
	return mService;
}

void SecretKeyring::promptShown(SecretPrompt *prompt) {
	{
		std::lock_guard<std::mutex> lock(mMutex);
		if (mPrompting) return;
		mPrompting = true;
	}
	mWatch.notify_one();
	log::message("auth", "the keyring is locked: it shows a prompt to unlock it, whose answer is waited for");
	// Its answer comes as a signal, heard in this thread's own context: every subscription to it is attached before
	// libsecret's ends the call.
	g_main_context_push_thread_default(mContext);
	auto *proxy = G_DBUS_PROXY(prompt);
	mPromptSignal = g_dbus_connection_signal_subscribe(
	    g_dbus_proxy_get_connection(proxy), nullptr, "org.freedesktop.Secret.Prompt", "Completed",
	    g_dbus_proxy_get_object_path(proxy), nullptr, G_DBUS_SIGNAL_FLAGS_NONE, promptCompleted, &mDismissed, nullptr);
	g_main_context_pop_thread_default(mContext);
}

void SecretKeyring::run() {
	pthread_setname_np(pthread_self(), "tsr-keyring");
	g_main_context_push_thread_default(mContext);
	std::unique_lock<std::mutex> lock(mMutex);
	for (;;) {
		mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
		if (mStopping) break;
		auto job = std::move(mJobs.front());
		mJobs.pop_front();
		std::weak_ptr<char> alive = mAlive;
		GCancellable *cancellable = g_cancellable_new();
		mRunning = cancellable;
		++mCalls;
		mLate = std::chrono::steady_clock::now() + kAnswerWithin;
		mPrompting = false;
		mDismissed = false;
		mWatch.notify_one();
		lock.unlock();
		Outcome outcome;
		if (SecretService *reached = service(cancellable, outcome)) outcome = job.first(reached, cancellable);
		// A prompt's answer.
		while (g_main_context_iteration(mContext, FALSE)) {
		}
		if (mPromptSignal) {
			g_dbus_connection_signal_unsubscribe(g_dbus_proxy_get_connection(G_DBUS_PROXY(mService)), mPromptSignal);
			mPromptSignal = 0;
		}
		lock.lock();
		mRunning = nullptr;
		mWatch.notify_one();
		g_main_context_wakeup(mWatchContext);
		const bool late = g_cancellable_is_cancelled(cancellable) && !mStopping;
		g_object_unref(cancellable);
		std::deque<std::pair<Job, Done>> givenUp;
		if (late) {
			outcome = Outcome();
			outcome.error = "it did not answer within " + std::to_string(kAnswerWithin.count()) + " s";
			outcome.locked = true;
			// Those waiting behind it were asked in the same breath; the next call asks again.
			givenUp.swap(mJobs);
		} else if (mPrompting && mDismissed) {
			outcome = Outcome();
			outcome.error = "its prompt to unlock it was dismissed";
			outcome.locked = true;
		} else if (!outcome.error.empty() && mService) {
			outcome.locked = true;
		}
		// A keyring that failed is reached afresh by the next call (one restarted meanwhile answers under another
		// name on the bus, without the session this one opened).
		if (!outcome.error.empty() && mService) {
			g_object_unref(mService);
			mService = nullptr;
		}
		lock.unlock();
		givenUp.emplace_front(std::move(job));
		for (auto &given : givenUp)
			if (given.second)
				mEvents.push([alive, done = std::move(given.second), outcome] {
					if (alive.lock()) done(outcome);
				});
		lock.lock();
	}
	lock.unlock();
	if (mService) g_object_unref(mService);
	g_main_context_pop_thread_default(mContext);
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
		watched = mCalls;
		if (!mStopping) {
			// Until it ends, or is late without a prompt; one that shows a prompt waits for it as long as it takes.
			const auto ended = [&] { return mStopping || !mRunning || mCalls != watched; };
			if (!mWatch.wait_until(lock, mLate, ended) && mPrompting) mWatch.wait(lock, ended);
			if (!mRunning || mCalls != watched) continue;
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
