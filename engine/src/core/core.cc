/*
 * Runs the life cycle of the core and the loop that drives it. start() opens the database and
 * network and starts the services, either directly or, with a provisioning URI, from a later
 * iterate() once the fetch has ended; stop() and failStart() undo this in reverse. State changes
 * and notifications are queued as events, so listeners hear of them only when the application
 * calls iterate(), which also runs the due timers. The application sleeps on getWakeUpFd() for at
 * most getNextTimerDelayMs() between calls. The remaining members keep settings that the services
 * read or are told about.
 */
#include "core/core-impl.hh"

#include <tessaron/factory.hh>
#include <tessaron/version.hh>

#include <algorithm>
#include <chrono>
#include <climits>

#include "call/calls-service.hh"
#include "core/thread-check.hh"
#include "logging/log-collection.hh"
#include "logging/log.hh"
#include "media/payload-types.hh"
#include "net/net-loop.hh"
#include "presence/presence-subscriptions.hh"
#include "storage/database.hh"
#include "storage/main-db.hh"
#include "util/strings.hh"
#include "util/uuid.hh"

namespace tessaron {

// pop_back() destroys the last registered service first; the vector's own destructor does not
// promise that order.
Core::Impl::~Impl() {
	// A service may use the ones made before it until it goes.
	while (!services.empty())
		services.pop_back();
}

namespace {
constexpr std::chrono::milliseconds ConfigSaveDelay{1000};
} // namespace

// The timer is not pushed back by further changes: changes at 0, 300 and 900 ms share one write at
// about 1000 ms. The id is cleared before sync(), so a change arriving from then on arms a new
// write.
void Core::Impl::markConfigChanged() {
	if (configSave) return;
	configSave = timers.start(ConfigSaveDelay, [this] {
		configSave = 0;
		config->sync();
	});
}

void Core::Impl::checkThread(const char *method) const {
	checkCallingThread(engineThread, method);
}

void Core::Impl::notify(ListenerCall fn) {
	events.push([this, fn = std::move(fn)] { notifyNow(fn); });
}

// The weak reference is already empty while the core is being destroyed, so notifications are
// dropped then.
void Core::Impl::notifyNow(const ListenerCall &fn) {
	auto core = self.lock();
	if (!core) return;
	core->notifyListeners([&](const std::shared_ptr<CoreListener> &listener) { fn(listener, core); });
}

// The state changes at once, the listeners hear of it later. The event carries its own copy of the
// new state, so Startup followed by Configuring is reported as both, although state has moved on.
void Core::Impl::setState(GlobalState newState, const std::string &message) {
	state = newState;
	notify([newState, message](const auto &listener, const auto &core) {
		listener->onGlobalStateChanged(core, newState, message);
	});
}

// A configured path is used as it stands. Otherwise the name is joined to the data directory with
// exactly one slash added if needed: "/data" gives "/data/tessaron.db", and an empty directory
// gives the bare "tessaron.db".
std::string Core::Impl::dataPath(const std::string &storageKey, const std::string &defaultName) const {
	const std::string configured = cfg().engineString("storage", storageKey, "");
	if (!configured.empty()) return configured;
	std::string dir = Factory::get()->getDataDir();
	if (!dir.empty() && dir.back() != '/') dir += '/';
	return dir + defaultName;
}

Core::Core(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

// A core that was never started, or is already off, has nothing to stop, but a pending
// configuration change is still written.
Core::~Core() {
	if (mImpl->state != GlobalState::Off && mImpl->state != GlobalState::Ready) stop();
	mImpl->config->sync();
}

Core::Impl &Core::impl() const {
	return *mImpl;
}

std::string Core::getVersion() {
	return TESSARON_VERSION;
}

namespace {
// Used by every failure of a start. It calls stop() on all services, including those that had not
// started, so a CoreService has to accept that. The database and network go after the services
// that may use them. The -1 is for the caller to return.
int failStart(Core::Impl &impl, const std::string &reason) {
	log::error("core", reason);
	for (auto it = impl.services.rbegin(); it != impl.services.rend(); ++it)
		(*it)->stop();
	impl.provisioning.cancel();
	impl.http.stop();
	impl.mainDb.reset();
	impl.net.reset();
	impl.setState(GlobalState::Off, reason);
	return -1;
}

// Opens the stores and starts the services over the configuration (as provisioned, if it was), then goes On.
int finishStart(Core::Impl &impl) {
	// Generated once and then kept in the configuration, so the install has the same uuid at later
	// starts.
	if (impl.cfg().engineString("misc", "uuid", "").empty()) {
		impl.cfg().set("misc", "uuid", uuid::generate());
		impl.markConfigChanged();
	}
	LogCollection::instance().setMaxFiles(impl.cfg().engineInt("misc", "log_collection_max_files", 2));

	std::string error;
	impl.mainDb = Database::open(impl.dataPath("main_db", "tessaron.db"), mainDb::migrations(), error);
	if (!impl.mainDb) return failStart(impl, error);
	impl.net = NetLoop::acquire();
	if (!impl.net) return failStart(impl, "the network thread could not be started");
	for (auto &service : impl.services)
		if (!service->start(error)) return failStart(impl, error);
	// A preview enabled before a stop runs again.
	impl.preview->setEnabled(impl.videoPreview);
	impl.setState(GlobalState::On, "Ready");
	log::message("core", "started (" + impl.userAgent + ")");
	return 0;
}
} // namespace

// Returns -1 on an immediate failure. With a provisioning URI, 0 means only that the fetch was
// begun: a failure after that shows as the state Off with its reason. Calling it while On or
// Configuring does nothing.
int Core::start() {
	mImpl->checkThread("Core::start");
	if (mImpl->state == GlobalState::On || mImpl->state == GlobalState::Configuring) return 0;
	mImpl->setState(GlobalState::Startup, "Starting up");
	if (!mImpl->config->isUsable()) return failStart(*mImpl, mImpl->config->getLoadError());
	mImpl->http.start();

	const std::string uri = getProvisioningUri();
	if (uri.empty()) {
		mImpl->notify([](const auto &listener, const auto &core) {
			listener->onConfiguringStatus(core, ConfiguringState::Skipped, "");
		});
		return finishStart(*mImpl);
	}
	// The fetch must not hold the engine thread: start() returns in Configuring, and the stores and services
	// start from iterate() once the configuration is applied (or given up).
	mImpl->setState(GlobalState::Configuring, "Configuring");
	Impl *impl = mImpl.get();
	// A failed fetch still starts the core, over the configuration it already has. The result of
	// finishStart() is dropped because start() has returned by then; setState() carries the
	// outcome.
	mImpl->provisioning.fetch(uri, [impl](bool ok, const std::string &message) {
		const auto status = ok ? ConfiguringState::Successful : ConfiguringState::Failed;
		impl->notify([status, message](const auto &listener, const auto &core) {
			listener->onConfiguringStatus(core, status, message);
		});
		finishStart(*impl);
	});
	return 0;
}

// Does nothing when already off or shutting down. The final Off notification is only queued, so
// the application has to call iterate() once more for listeners to get it.
void Core::stop() {
	mImpl->checkThread("Core::stop");
	if (mImpl->state == GlobalState::Off || mImpl->state == GlobalState::Shutdown) return;
	// A configuration still coming is not applied. What was asked just before is done while the services run (a
	// removal's credentials, looked at once the call that removed it returned), as the next iterate() would have;
	// one of those events may stop the core itself.
	mImpl->provisioning.cancel();
	iterate();
	if (mImpl->state == GlobalState::Off || mImpl->state == GlobalState::Shutdown) return;
	mImpl->setState(GlobalState::Shutdown, "Shutting down");
	// Services stop in reverse order of their start, while the database and network they may use
	// are still open.
	for (auto it = mImpl->services.rbegin(); it != mImpl->services.rend(); ++it)
		(*it)->stop();
	mImpl->preview->setEnabled(false); // its thread stops; the setting stays
	mImpl->logUpload.stop();
	mImpl->http.stop();
	// Comes after the services so that what they changed while stopping is written too.
	mImpl->config->sync();
	mImpl->mainDb.reset();
	mImpl->net.reset();
	mImpl->setState(GlobalState::Off, "Off");
	log::message("core", "stopped");
}

void Core::iterate() {
	mImpl->checkThread("Core::iterate");
	// Held so that an event releasing the last outside reference does not destroy the core in the
	// middle of the loop.
	auto self = mImpl->self.lock();
	// A counter and not a flag because calls can nest: an event that calls stop() runs iterate()
	// again, taking the depth from 1 to 2 and back to 1. While it is above 0, a new timer does not
	// wake the thread.
	++mImpl->iterateDepth;
	for (auto &event : mImpl->events.takeBatch())
		event();
	mImpl->timers.runDue();
	--mImpl->iterateDepth;
}

int Core::getWakeUpFd() const {
	return mImpl->events.fd();
}

// Returns -1 when no timer is pending. Rounding up keeps the caller from waking too early and
// looping with a delay of 0: 0.4 ms gives 1. An overdue timer gives 0, and a very long delay is
// capped at INT_MAX.
int Core::getNextTimerDelayMs() const {
	const auto next = mImpl->timers.nextDeadline();
	if (!next) return -1;
	const auto delay = std::chrono::ceil<std::chrono::milliseconds>(*next - Timers::Clock::now()).count();
	return static_cast<int>(std::clamp<long long>(delay, 0, INT_MAX));
}

GlobalState Core::getGlobalState() const {
	return mImpl->state;
}

std::shared_ptr<Config> Core::getConfig() const {
	return mImpl->config;
}

// The handle points to the Impl, not to the Core, so it can only be cast back to Core::Impl.
TessaronCore *Core::cPtr() const {
	return reinterpret_cast<TessaronCore *>(mImpl.get());
}

void Core::usePreviewWindow(bool yes) {
	mImpl->previewWindow = yes;
}

void Core::setVideoDisplayFilter(const std::string &name) {
	mImpl->videoDisplayFilter = name;
}

std::string Core::getVideoDisplayFilter() const {
	return mImpl->videoDisplayFilter;
}

void Core::enableVideoPreview(bool enable) {
	// A core that is not running draws no preview (start() starts it).
	mImpl->preview->setEnabled(enable && mImpl->state == GlobalState::On);
	// Stored even when the core is not running, since finishStart() applies this value.
	mImpl->videoPreview = enable;
}

bool Core::videoPreviewEnabled() const {
	return mImpl->videoPreview;
}

// Creates nothing and ignores its argument: it returns the same sink as
// getNativePreviewWindowId().
void *Core::createNativePreviewWindowId(void *) {
	return getNativePreviewWindowId();
}

// The pointer has to come from a VideoSink, as a cast from void * cannot check it.
void Core::setNativePreviewWindowId(void *windowId) {
	mImpl->preview->setSink(static_cast<VideoSink *>(windowId));
}

void *Core::getNativePreviewWindowId() const {
	return mImpl->preview->sink();
}

// "app" with "1.2" gives "app/1.2". A name that already holds a slash, such as "app/1.0", is kept
// and the version ignored, as is a name given without a version.
void Core::setUserAgent(const std::string &name, const std::string &version) {
	mImpl->checkThread("Core::setUserAgent");
	// It goes into the User-Agent header of every request: one line.
	mImpl->userAgent =
	    strings::oneLine((!version.empty() && name.find('/') == std::string::npos) ? name + "/" + version : name);
}

std::string Core::getUserAgent() const {
	return mImpl->userAgent;
}

void Core::enableFriendListSubscription(bool enable) {
	mImpl->friendListSubscription = enable;
	if (mImpl->presence) mImpl->presence->scheduleUpdate();
}

bool Core::isFriendListSubscriptionEnabled() const {
	return mImpl->friendListSubscription;
}

void Core::setVideoCodecPriorityPolicy(CodecPriorityPolicy policy) {
	mImpl->videoCodecPolicy = policy;
}

CodecPriorityPolicy Core::getVideoCodecPriorityPolicy() const {
	return mImpl->videoCodecPolicy;
}

// Logged once per core, however often it is called.
void Core::startHidDevicesDetection() {
	if (mImpl->hidLogged) return;
	mImpl->hidLogged = true;
	log::message("core", "headset keys are not supported; detection has no effect");
}

void Core::stopHidDevicesDetection() {}

// The path set by the application wins, then the configured one, then "zidcache" in the data
// directory.
std::string Core::getZrtpSecretsFile() const {
	if (!mImpl->zrtpSecretsFile.empty()) return mImpl->zrtpSecretsFile;
	return mImpl->dataPath("zrtp_secrets_file", "zidcache");
}
void Core::setZrtpSecretsFile(const std::string &path) {
	mImpl->zrtpSecretsFile = path;
	if (mImpl->calls) mImpl->calls->zrtpCacheChanged();
}
std::string Core::getUserCertificatesPath() const {
	return mImpl->userCertificatesPath;
}
void Core::setUserCertificatesPath(const std::string &path) {
	mImpl->userCertificatesPath = path;
}
std::string Core::getRootCa() const {
	return mImpl->rootCa;
}
// HTTP requests copy this path while being prepared, so a change reaches those prepared after it.
void Core::setRootCa(const std::string &path) {
	mImpl->rootCa = path;
}

// The log collection functions are static and act on one instance for the whole process, so every
// core shares these settings.
void Core::setLogCollectionPath(const std::string &path) {
	LogCollection::instance().setPath(path);
}
std::string Core::getLogCollectionPath() {
	return LogCollection::instance().path();
}
void Core::setLogCollectionPrefix(const std::string &prefix) {
	LogCollection::instance().setPrefix(prefix);
}
std::string Core::getLogCollectionPrefix() {
	return LogCollection::instance().prefix();
}
void Core::setLogCollectionMaxFileSize(size_t size) {
	LogCollection::instance().setMaxFileSize(size);
}
size_t Core::getLogCollectionMaxFileSize() {
	return LogCollection::instance().maxFileSize();
}
void Core::enableLogCollection(LogCollectionState state) {
	LogCollection::instance().setEnabled(state == LogCollectionState::Enabled);
}
LogCollectionState Core::logCollectionEnabled() {
	return LogCollection::instance().enabled() ? LogCollectionState::Enabled : LogCollectionState::Disabled;
}
void Core::resetLogCollection() {
	LogCollection::instance().reset();
}

std::string Core::getLogCollectionUploadServerUrl() const {
	return mImpl->cfg().engineString("misc", "log_collection_upload_server_url", "");
}

void Core::setLogCollectionUploadServerUrl(const std::string &url) {
	mImpl->cfg().engineSet("misc", "log_collection_upload_server_url", url);
}

} // namespace tessaron
