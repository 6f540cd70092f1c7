/*
 * Turns the sound server's asynchronous replies into plain calls: the caller locks the loop,
 * starts an operation and waits until a callback in the loop's own thread signals it. connect()
 * builds the loop and the context and waits until they are ready; listDevices() then asks for the
 * defaults, the sources and the sinks in turn. The change handler is shared with the loop's
 * thread, so it is set and cleared under the lock. It runs inside a callback and must not call
 * listDevices() or connected(), which take the lock from outside that thread.
 */
#include "media/pulse-context.hh"

#include "logging/log.hh"
#include "media/pulse-library.hh"

namespace tessaron {
namespace media {

namespace {
// Runs an operation to its end with the loop locked.
void await(const PulseLibrary &pa, pa_threaded_mainloop *loop, pa_operation *operation) {
	// A request that could not be sent gives no operation, so there is nothing to wait for.
	if (!operation) return;
	// The wait gives up the lock while it sleeps, which lets the callbacks run. It can wake for
	// another signal, so the state is looked at again each time. When the connection fails the
	// operation is cancelled, and the signal from onContextState() ends the wait.
	while (pa.pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
		pa.pa_threaded_mainloop_wait(loop);
	pa.pa_operation_unref(operation);
}

// Lives on the stack of listDevices() while callbacks in the loop's thread fill it; this holds
// because await() returns only once the operation no longer runs.
struct Listing {
	const PulseLibrary &pa;
	pa_threaded_mainloop *loop;
	std::string defaultSource;
	std::string defaultSink;
	std::vector<PulseContext::Device> sources;
	std::vector<PulseContext::Device> sinks;
};

std::string property(const PulseLibrary &pa, pa_proplist *list, const char *key) {
	const char *value = pa.pa_proplist_gets(list, key);
	return value ? value : "";
}

// Sources and sinks describe themselves with the same fields.
template <class Info> PulseContext::Device describe(const PulseLibrary &pa, bool source, const Info *info) {
	// The order is that of Device's fields. isDefault stays false until listDevices() compares the
	// names, and the strings are copied because info is valid only during the callback.
	return {source,
	        info->name,
	        info->description ? info->description : "",
	        false,
	        info->card,
	        property(pa, info->proplist, PA_PROP_DEVICE_FORM_FACTOR),
	        property(pa, info->proplist, PA_PROP_DEVICE_BUS)};
}
} // namespace

std::shared_ptr<PulseContext> PulseContext::connect(std::function<void()> onChange) {
	std::string error;
	const PulseLibrary *api = pulseLibrary(error);
	if (!api) return nullptr;
	const PulseLibrary &pa = *api;
	// Owned from here on, so the early returns below run the destructor, which copes with a
	// missing loop or context.
	std::shared_ptr<PulseContext> pulse(new PulseContext(pa));
	pulse->mLoop = pa.pa_threaded_mainloop_new();
	if (!pulse->mLoop) return nullptr;
	pa.pa_threaded_mainloop_set_name(pulse->mLoop, "tsr-pulse");
	pulse->mContext = pa.pa_context_new(pa.pa_threaded_mainloop_get_api(pulse->mLoop), "tessaron");
	if (!pulse->mContext) return nullptr;
	// Set before connecting, since its signal is what wakes the wait for the ready state below.
	pa.pa_context_set_state_callback(pulse->mContext, &PulseContext::onContextState, pulse.get());
	if (pa.pa_context_connect(pulse->mContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
	    pa.pa_threaded_mainloop_start(pulse->mLoop) < 0)
		return nullptr;
	pa.pa_threaded_mainloop_lock(pulse->mLoop);
	pa_context_state_t state;
	// Connecting, authorizing and setting the name are good states and keep the wait going; failed
	// and terminated end it.
	while ((state = pa.pa_context_get_state(pulse->mContext)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
		pa.pa_threaded_mainloop_wait(pulse->mLoop);
	if (state != PA_CONTEXT_READY) {
		// Unlocked first: the return destroys the object, and the loop must not be stopped with
		// its lock held.
		pa.pa_threaded_mainloop_unlock(pulse->mLoop);
		return nullptr;
	}
	// Set only now, so an attempt that failed reports no change.
	pulse->mOnChange = std::move(onChange);
	pa.pa_context_set_subscribe_callback(
	    pulse->mContext,
	    [](pa_context *, pa_subscription_event_type_t, uint32_t, void *userData) {
		    auto *self = static_cast<PulseContext *>(userData);
		    if (self->mOnChange) self->mOnChange();
	    },
	    pulse.get());
	pa_operation *subscribe = pa.pa_context_subscribe(pulse->mContext,
	                                                  static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK |
	                                                                                      PA_SUBSCRIPTION_MASK_SOURCE |
	                                                                                      PA_SUBSCRIPTION_MASK_SERVER),
	                                                  nullptr, nullptr);
	// Dropping the reference does not cancel the request; its result is not waited for.
	if (subscribe) pa.pa_operation_unref(subscribe);
	pa.pa_threaded_mainloop_unlock(pulse->mLoop);
	const char *server = pa.pa_context_get_server(pulse->mContext);
	log::message("media", std::string("PulseAudio: connected to ") + (server ? server : "the default server"));
	return pulse;
}

void PulseContext::onContextState(pa_context *context, void *userData) {
	auto *self = static_cast<PulseContext *>(userData);
	if (!PA_CONTEXT_IS_GOOD(self->mApi->pa_context_get_state(context)) && self->mOnChange) self->mOnChange();
	self->mApi->pa_threaded_mainloop_signal(self->mLoop, 0);
}

bool PulseContext::connected() const {
	mApi->pa_threaded_mainloop_lock(mLoop);
	const bool ready = mApi->pa_context_get_state(mContext) == PA_CONTEXT_READY;
	mApi->pa_threaded_mainloop_unlock(mLoop);
	return ready;
}

PulseContext::~PulseContext() {
	if (!mLoop) return;
	const PulseLibrary &pa = *mApi;
	if (mContext) {
		pa.pa_threaded_mainloop_lock(mLoop);
		pa.pa_context_disconnect(mContext);
		pa.pa_threaded_mainloop_unlock(mLoop);
	}
	// Stopping joins the loop's thread, which may need the lock to finish, so it was released
	// before. With the thread gone no callback can touch the context, and the loop is freed last
	// because the context uses its API.
	pa.pa_threaded_mainloop_stop(mLoop);
	if (mContext) pa.pa_context_unref(mContext);
	pa.pa_threaded_mainloop_free(mLoop);
}

// Callbacks run with the lock held, so once this returns none is still inside the handler or will
// call it.
void PulseContext::clearChangeHandler() {
	mApi->pa_threaded_mainloop_lock(mLoop);
	mOnChange = nullptr;
	mApi->pa_threaded_mainloop_unlock(mLoop);
}

std::vector<PulseContext::Device> PulseContext::listDevices() {
	const PulseLibrary &pa = *mApi;
	Listing listing{pa, mLoop, {}, {}, {}, {}};
	pa.pa_threaded_mainloop_lock(mLoop);
	if (pa.pa_context_get_state(mContext) != PA_CONTEXT_READY) {
		pa.pa_threaded_mainloop_unlock(mLoop);
		return {};
	}
	await(pa, mLoop,
	      pa.pa_context_get_server_info(
	          mContext,
	          [](pa_context *, const pa_server_info *info, void *userData) {
		          auto *l = static_cast<Listing *>(userData);
		          if (info) {
			          l->defaultSource = info->default_source_name ? info->default_source_name : "";
			          l->defaultSink = info->default_sink_name ? info->default_sink_name : "";
		          }
		          l->pa.pa_threaded_mainloop_signal(l->loop, 0);
	          },
	          &listing));
	await(pa, mLoop,
	      pa.pa_context_get_source_info_list(
	          mContext,
	          [](pa_context *, const pa_source_info *info, int eol, void *userData) {
		          auto *l = static_cast<Listing *>(userData);
		          // A sink's monitor is not a microphone.
		          if (eol == 0 && info && info->monitor_of_sink == PA_INVALID_INDEX)
			          l->sources.push_back(describe(l->pa, true, info));
		          l->pa.pa_threaded_mainloop_signal(l->loop, 0);
	          },
	          &listing));
	await(pa, mLoop,
	      pa.pa_context_get_sink_info_list(
	          mContext,
	          [](pa_context *, const pa_sink_info *info, int eol, void *userData) {
		          auto *l = static_cast<Listing *>(userData);
		          if (eol == 0 && info) l->sinks.push_back(describe(l->pa, false, info));
		          l->pa.pa_threaded_mainloop_signal(l->loop, 0);
	          },
	          &listing));
	pa.pa_threaded_mainloop_unlock(mLoop);
	std::vector<Device> devices;
	for (auto &device : listing.sources) {
		// When the default is a sink's monitor no source is marked, since monitors were left out.
		device.isDefault = device.name == listing.defaultSource;
		devices.push_back(device);
	}
	for (auto &device : listing.sinks) {
		device.isDefault = device.name == listing.defaultSink;
		devices.push_back(device);
	}
	return devices;
}

} // namespace media
} // namespace tessaron
