/*
 * Keeps the list of sound devices, fills it on the first request after a start, and picks the
 * device for each direction. reload() gets the cards from listCards() and pairs them by id with
 * the AudioDevice objects already listed, so a device keeps its object while its card may change.
 * The public accessors go through listOnce(), whereas the listed helpers read mDevices as it
 * stands and so can be used in the middle of a reload. PulseAudio reports changes in its own
 * thread, and these pass through the event queue before they touch the list.
 */
#include "media/audio-devices.hh"

#include <algorithm>
#include <sstream>
#include <tuple>

#include "logging/log.hh"
#include "media/audio-device-impl.hh"
#include "media/file-card.hh"
#include "media/null-card.hh"
#include "util/numbers.hh"
#include "util/strings.hh"
#if TESSARON_WITH_PULSE
#include "media/pulse-card.hh"
#include "media/pulse-context.hh"
#endif

namespace tessaron {
namespace media {

namespace {
// An empty result marks an unknown backend, which backends() filters out. The other results are
// compared with getDriverName() in listedDefault(), so they must match what the cards report.
std::string driverOf(const std::string &backend) {
	if (backend == "pulse") return "PulseAudio";
	if (backend == "file") return "File";
	if (backend == "null") return "Null";
	return "";
}

using Snapshot = std::vector<std::tuple<std::string, std::string, bool>>;
// What reload() compares to detect a change. The order of the devices counts too.
Snapshot snapshot(const std::list<std::shared_ptr<AudioDevice>> &devices) {
	Snapshot result;
	for (const auto &device : devices)
		result.emplace_back(device->getId(), device->getDeviceName(), device->isDefault());
	return result;
}
} // namespace

AudioDevices::AudioDevices(const ServiceContext &context) : mContext(context), mSounds(context.protocol.timers) {}

AudioDevices::~AudioDevices() {
	stop();
}

bool AudioDevices::start(std::string &) {
	// The devices themselves wait for the first request; a queued reload is also ignored until
	// this is set.
	mStarted = true;
	applyGains();
	return true;
}

void AudioDevices::stop() {
	mStarted = false;
	mSounds.stopAll();
#if TESSARON_WITH_PULSE
	// The handler captures this, and reset() drops only our reference, so it is cleared first in
	// case something else still holds the context.
	if (mPulse) mPulse->clearChangeHandler();
#endif
	mPulse.reset();
	mPulseMissingLogged = false;
	// The next start lists afresh, and the devices chosen for calls are forgotten with the list.
	mListed = false;
	mDevices.clear();
	mInput.reset();
	mOutput.reset();
}

// The configured order is kept because listedDefault() treats it as a priority. Names are trimmed
// and lowercased: " Pulse, null" gives "pulse" and "null".
std::vector<std::string> AudioDevices::backends() const {
	std::vector<std::string> names;
	std::stringstream list(mContext.cfg().engineString("sound", "backends", "pulse,file,null"));
	std::string name;
	while (std::getline(list, name, ',')) {
		name = strings::lower(strings::trim(name));
		if (driverOf(name).empty())
			log::warning("media", "unknown sound backend \"" + name + "\" in sound/backends");
		else
			names.push_back(name);
	}
	return names;
}

std::vector<std::shared_ptr<AudioCard>> AudioDevices::listCards() {
	const auto names = backends();
	auto wanted = [&names](const char *name) { return std::find(names.begin(), names.end(), name) != names.end(); };
	std::vector<std::shared_ptr<AudioCard>> cards;
#if TESSARON_WITH_PULSE
	if (wanted("pulse")) {
		// A dead connection is dropped first, so that the same pass can try to connect again.
		if (mPulse && !mPulse->connected()) {
			log::message("media", "PulseAudio: the server went away");
			mPulse->clearChangeHandler();
			mPulse.reset();
		}
		if (!mPulse) {
			mPulse = PulseContext::connect([this] { onPulseChange(); });
			// Every listing without a connection tries again, so the flag limits the message to
			// one until stop().
			if (!mPulse && !mPulseMissingLogged) {
				mPulseMissingLogged = true;
				log::message("media", "PulseAudio: no server answers; its devices are not listed");
			}
		}
		if (mPulse)
			for (const auto &device : mPulse->listDevices()) {
				// A card already listed under this id takes the new description and stays the same
				// object. The cast gives null when nothing is listed under the id, and then a card
				// is made.
				const auto description = PulseCard::describe(device);
				auto existing = std::dynamic_pointer_cast<PulseCard>(listedCard(description.id));
				if (existing)
					existing->setDescription(description);
				else
					existing = std::make_shared<PulseCard>(description, mGains, mPulse, device.name);
				cards.push_back(existing);
			}
	}
#else
	if (wanted("pulse") && !mPulseMissingLogged) {
		mPulseMissingLogged = true;
		log::message("media", "PulseAudio support is not built in; its devices are not listed");
	}
#endif
	if (wanted("file")) {
		const auto &cfg = mContext.cfg();
		const std::string capturePath = cfg.engineString("sound", "file_capture_path", "");
		const bool loop = cfg.engineBool("sound", "file_capture_loop", true);
		if (!capturePath.empty()) {
			// The card is kept only while path and loop setting are unchanged. Otherwise a new one
			// takes its place, and reload() puts it into the AudioDevice already listed under that
			// id.
			auto existing = std::dynamic_pointer_cast<FileCard>(listedCard("file:capture"));
			cards.push_back(existing && existing->sameSettings(capturePath, loop)
			                    ? existing
			                    : FileCard::capture(capturePath, loop, mGains));
		}
		const std::string playbackPath = cfg.engineString("sound", "file_playback_path", "");
		if (!playbackPath.empty()) {
			auto existing = std::dynamic_pointer_cast<FileCard>(listedCard("file:playback"));
			cards.push_back(existing && existing->sameSettings(playbackPath, false)
			                    ? existing
			                    : FileCard::playback(playbackPath, mGains));
		}
	}
	if (wanted("null"))
		for (bool capture : {true, false}) {
			// No setting goes into a null card but its direction, so one that is listed is reused
			// without a check.
			auto existing = listedCard(capture ? "null:capture" : "null:playback");
			cards.push_back(existing ? existing : std::make_shared<NullCard>(capture, mGains));
		}
	return cards;
}

void AudioDevices::onPulseChange() {
	// Called in PulseAudio's thread: one reload waits in the queue at most.
	if (mReloadQueued->exchange(true)) return;
	mContext.protocol.events.push([this, queued = mReloadQueued] {
		// Cleared before the reload: a change reported while the reload runs then queues another
		// one instead of being lost. The event holds its own reference to the flag.
		queued->store(false);
		if (!mStarted || !reload()) return;
		mContext.notify([](const auto &listener, const auto &core) { listener->onAudioDevicesListUpdated(core); });
	});
}

void AudioDevices::listOnce() {
	// Before start() and after stop() nothing is listed, and the accessors work on an empty list.
	if (mStarted && !mListed) reload();
}

bool AudioDevices::reload() {
	// An empty result counts as listed too, so the accessors do not search again each time.
	mListed = true;
	// Taken before listCards(), which updates the descriptions of existing cards in place; taken
	// later, it would already show the new names and defaults.
	const Snapshot before = snapshot(mDevices);
	std::list<std::shared_ptr<AudioDevice>> devices;
	for (auto &card : listCards()) {
		// mDevices is still the old list here, which is how an id that stays finds its object
		// again.
		auto device = listed(card->description().id);
		if (device) {
			device->impl().card = card;
		} else {
			auto impl = std::make_unique<AudioDevice::Impl>();
			impl->card = card;
			impl->core = mContext.self;
			device = std::make_shared<AudioDevice>(std::move(impl));
		}
		devices.push_back(device);
	}
	// The new list must be in place before the warnings, which look up both the configured device
	// and its fallback in it.
	mDevices = std::move(devices);
	warnAboutMissing("capture_dev_id", AudioDevice::Capabilities::CapabilityRecord);
	warnAboutMissing("playback_dev_id", AudioDevice::Capabilities::CapabilityPlay);
	return snapshot(mDevices) != before;
}

void AudioDevices::warnAboutMissing(const char *key, AudioDevice::Capabilities direction) const {
	const std::string id = mContext.cfg().engineString("sound", key, "");
	if (id.empty()) return;
	const auto device = listed(id);
	// A device that is listed but lacks the direction is reported like one that is absent.
	if (device && device->hasCapability(direction)) return;
	const auto fallback = listedDefault(direction);
	log::warning("media", "sound device \"" + id + "\" of sound/" + key + " is not available; using " +
	                          (fallback ? "\"" + fallback->getId() + "\"" : "no device"));
}

const std::list<std::shared_ptr<AudioDevice>> &AudioDevices::devices() {
	listOnce();
	return mDevices;
}

std::shared_ptr<AudioDevice> AudioDevices::find(const std::string &id) {
	listOnce();
	return listed(id);
}

std::shared_ptr<AudioDevice> AudioDevices::listed(const std::string &id) const {
	for (const auto &device : mDevices)
		if (device->getId() == id) return device;
	return nullptr;
}

std::shared_ptr<AudioCard> AudioDevices::card(const std::string &id) {
	listOnce();
	return listedCard(id);
}

std::shared_ptr<AudioCard> AudioDevices::listedCard(const std::string &id) const {
	const auto device = listed(id);
	return device ? device->impl().card : nullptr;
}

// The first match in list order wins, so of two devices with the same driver and name only an id
// can select the second. A name that matches nothing falls through to the device in use.
std::shared_ptr<AudioCard> AudioDevices::cardFor(const std::string &name, AudioDevice::Capabilities direction) {
	listOnce();
	for (const auto &device : mDevices)
		if (device->hasCapability(direction) &&
		    (device->getId() == name || device->getDriverName() + ": " + device->getDeviceName() == name))
			return device->impl().card;
	const auto device = inUse(direction);
	return device ? device->impl().card : nullptr;
}

std::shared_ptr<AudioDevice> AudioDevices::defaultDevice(AudioDevice::Capabilities direction) {
	listOnce();
	return listedDefault(direction);
}

// Within a backend, a device flagged as default beats the first one listed. With "pulse,null" and
// Pulse sinks A and B, B wins if it is flagged, A if neither is, and the null device only if Pulse
// has none for this direction.
std::shared_ptr<AudioDevice> AudioDevices::listedDefault(AudioDevice::Capabilities direction) const {
	const char *key = direction == AudioDevice::Capabilities::CapabilityRecord ? "capture_dev_id" : "playback_dev_id";
	const auto configured = listed(mContext.cfg().engineString("sound", key, ""));
	if (configured && configured->hasCapability(direction)) return configured;
	for (const auto &backend : backends()) {
		const std::string driver = driverOf(backend);
		std::shared_ptr<AudioDevice> first;
		for (const auto &device : mDevices) {
			if (device->getDriverName() != driver || !device->hasCapability(direction)) continue;
			if (device->isDefault()) return device;
			if (!first) first = device;
		}
		if (first) return first;
	}
	return nullptr;
}

std::shared_ptr<AudioDevice> AudioDevices::inUse(AudioDevice::Capabilities direction) {
	listOnce();
	// The choice is compared by object, not by id; this holds across reloads because reload()
	// keeps the object of an id that stays listed.
	const auto &chosen = direction == AudioDevice::Capabilities::CapabilityRecord ? mInput : mOutput;
	// A chosen device that went away gives way to the default one.
	if (chosen && std::find(mDevices.begin(), mDevices.end(), chosen) != mDevices.end()) return chosen;
	return listedDefault(direction);
}

// A null device undoes the choice, since inUse() then goes to the default.
void AudioDevices::setInUse(AudioDevice::Capabilities direction, const std::shared_ptr<AudioDevice> &device) {
	(direction == AudioDevice::Capabilities::CapabilityRecord ? mInput : mOutput) = device;
}

void AudioDevices::applyGains() {
	const auto &cfg = mContext.cfg();
	// Written into the one gains object that is handed to every card made here, so it is never
	// replaced. The fallback of 0 dB gives 10^(0/20) = 1, which leaves samples untouched; 20 dB
	// gives 10.
	mGains->capture = dbToLinear(numbers::parseFloat(cfg.engineString("sound", "mic_gain_db", ""), 0.0f));
	mGains->playback = dbToLinear(numbers::parseFloat(cfg.engineString("sound", "playback_gain_db", ""), 0.0f));
}

} // namespace media
} // namespace tessaron
