// Core: audio devices, media settings, local sounds, players and recorders, and the chat settings kept in the
// core's configuration.
#include "core/core-impl.hh"

#include <tessaron/audio-device.hh>
#include <tessaron/factory.hh>

#include <algorithm>
#include <set>

#include "call/call-impl.hh"
#include "call/calls-service.hh"
#include "logging/log.hh"
#include "media/audio-device-impl.hh"
#include "media/audio-devices.hh"
#include "media/payload-types.hh"
#include "media/recorder.hh"
#include "media/tones.hh"
#include "util/numbers.hh"
#include "util/strings.hh"
#include "video/player.hh"

namespace tessaron {

namespace {
using Capability = AudioDevice::Capabilities;

// Writes an engine key (refused when locked) and schedules the configuration file's update.
bool setKey(Core::Impl &impl, const std::string &section, const std::string &key, const std::string &value) {
	// A refused write schedules nothing. Callers use the false to skip what follows a change, such
	// as applyGains() or encryptionChanged().
	if (!impl.cfg().engineSet(section, key, value)) return false;
	impl.markConfigChanged();
	return true;
}

std::string soundFile(const std::string &name) {
	return Factory::get()->getSoundResourcesDir() + "/" + name;
}

// These names are both what setMediaEncryption() stores and what getMediaEncryption() compares
// with, so renaming one would make existing configuration files read as None.
const char *encryptionName(MediaEncryption encryption) {
	switch (encryption) {
		case MediaEncryption::SRTP:
			return "srtp";
		case MediaEncryption::ZRTP:
			return "zrtp";
		case MediaEncryption::DTLS:
			return "dtls";
		case MediaEncryption::None:
			break;
	}
	return "none";
}

// Used for the log texts only; whatever is not CapabilityRecord counts as output.
const char *directionName(Capability direction) {
	return direction == Capability::CapabilityRecord ? "input" : "output";
}

// The device calls use from now on, in one direction.
void chooseInUse(Core::Impl &impl, Capability direction, const std::shared_ptr<AudioDevice> &device) {
	// Null is refused here, unlike in chooseDefault(): calls need an actual device, while a stored
	// default may be cleared.
	if (!device || !device->hasCapability(direction)) {
		log::warning("media", std::string("refusing an ") + directionName(direction) + " device of the wrong kind");
		return;
	}
	impl.audio->setInUse(direction, device);
	// The calls going on move to it too.
	if (impl.calls)
		for (const auto &call : impl.calls->calls())
			call->impl().setDevice(direction, device);
	// Queued even when there is no calls service, since the device in use changed all the same.
	impl.notify([device](const auto &listener, const auto &core) { listener->onAudioDeviceChanged(core, device); });
}

// The stored default device of one direction; null clears it.
void chooseDefault(Core::Impl &impl, Capability direction, const std::shared_ptr<AudioDevice> &device) {
	// Only a device that exists but lacks the direction is refused; null goes on to the write
	// below.
	if (device && !device->hasCapability(direction)) {
		log::warning("media", std::string("refusing a default ") + directionName(direction) +
		                          " device of the wrong kind: " + device->getId());
		return;
	}
	// Clearing writes an empty id and does not remove the key. The device in use and the running
	// calls are not changed here, and no listener is notified.
	setKey(impl, "sound", direction == Capability::CapabilityRecord ? "capture_dev_id" : "playback_dev_id",
	       device ? device->getId() : "");
}
} // namespace

// Lists every device entry, so one card may appear several times; getAudioDevices() reduces this
// to one entry per card.
std::list<std::shared_ptr<AudioDevice>> Core::getExtendedAudioDevices() const {
	return mImpl->audio->devices();
}

std::list<std::shared_ptr<AudioDevice>> Core::getAudioDevices() const {
	std::list<std::shared_ptr<AudioDevice>> devices;
	std::set<std::string> cards;
	// insert() reports true only for a key not seen before, so the first device of each card is
	// kept and the order stays. Devices with the card keys a, a, b give the first and the third.
	for (const auto &device : mImpl->audio->devices())
		if (cards.insert(device->impl().card->description().cardKey).second) devices.push_back(device);
	return devices;
}

std::shared_ptr<AudioDevice> Core::getInputAudioDevice() const {
	return mImpl->audio->inUse(Capability::CapabilityRecord);
}

void Core::setInputAudioDevice(const std::shared_ptr<AudioDevice> &device) {
	mImpl->checkThread("Core::setInputAudioDevice");
	chooseInUse(*mImpl, Capability::CapabilityRecord, device);
}

std::shared_ptr<AudioDevice> Core::getOutputAudioDevice() const {
	return mImpl->audio->inUse(Capability::CapabilityPlay);
}

void Core::setOutputAudioDevice(const std::shared_ptr<AudioDevice> &device) {
	mImpl->checkThread("Core::setOutputAudioDevice");
	chooseInUse(*mImpl, Capability::CapabilityPlay, device);
}

std::shared_ptr<AudioDevice> Core::getDefaultInputAudioDevice() const {
	return mImpl->audio->defaultDevice(Capability::CapabilityRecord);
}

void Core::setDefaultInputAudioDevice(const std::shared_ptr<AudioDevice> &device) {
	chooseDefault(*mImpl, Capability::CapabilityRecord, device);
}

std::shared_ptr<AudioDevice> Core::getDefaultOutputAudioDevice() const {
	return mImpl->audio->defaultDevice(Capability::CapabilityPlay);
}

void Core::setDefaultOutputAudioDevice(const std::shared_ptr<AudioDevice> &device) {
	chooseDefault(*mImpl, Capability::CapabilityPlay, device);
}

// The devices are read again only while the core is On, but the listeners are told in any state,
// so a caller waiting for onAudioDevicesListUpdated gets an answer either way.
void Core::reloadSoundDevices() {
	mImpl->checkThread("Core::reloadSoundDevices");
	if (mImpl->state == GlobalState::On) mImpl->audio->reload();
	mImpl->notify([](const auto &listener, const auto &core) { listener->onAudioDevicesListUpdated(core); });
}

// Without a configured ring, the file comes from the factory's sound directory, looked up at each
// call, so a change of that directory is followed.
std::string Core::getRing() const {
	return mImpl->cfg().engineString("sound", "local_ring", soundFile("ring.wav"));
}

void Core::setRing(const std::string &path) {
	setKey(*mImpl, "sound", "local_ring", path);
}

std::string Core::getRingback() const {
	return mImpl->cfg().engineString("sound", "remote_ring", soundFile("ringback.wav"));
}

void Core::setRingback(const std::string &path) {
	setKey(*mImpl, "sound", "remote_ring", path);
}

bool Core::echoCancellationEnabled() const {
	return mImpl->cfg().engineBool("sound", "echocancellation", true);
}

void Core::enableEchoCancellation(bool enable) {
	setKey(*mImpl, "sound", "echocancellation", enable ? "1" : "0");
}

bool Core::noiseSuppressionEnabled() const {
	return mImpl->cfg().engineBool("sound", "noisesuppression", false);
}

void Core::enableNoiseSuppression(bool enable) {
	setKey(*mImpl, "sound", "noisesuppression", enable ? "1" : "0");
}

// Results arrive through onEcCalibrationResult: first InProgress, then either the outcome from the
// callback or Failed when nothing could be started. A call during a running calibration is only
// logged and reports nothing.
void Core::startEchoCancellerCalibration() {
	mImpl->checkThread("Core::startEchoCancellerCalibration");
	auto &sounds = mImpl->audio->sounds();
	if (sounds.calibrating()) {
		log::warning("media", "an echo calibration is already running");
		return;
	}
	// The callbacks below keep this plain pointer, so they may run only while the Impl lives.
	Core::Impl *impl = mImpl.get();
	auto report = [impl](EcCalibratorStatus status, int delayMs) {
		impl->notify([status, delayMs](const auto &listener, const auto &core) {
			listener->onEcCalibrationResult(core, status, delayMs);
		});
	};
	// Queued before the devices are looked at, so that even a start that fails at once has its
	// InProgress report queued ahead of the Failed one.
	report(EcCalibratorStatus::InProgress, 0);
	const auto input = mImpl->audio->inUse(Capability::CapabilityRecord);
	const auto output = mImpl->audio->inUse(Capability::CapabilityPlay);
	// The order of the tests matters: the cards are read from input and output only once both are
	// known to be non-null.
	const bool started =
	    input && output &&
	    sounds.startCalibration(
	        input->impl().card, output->impl().card, [impl, report](media::EchoCalibrator::Result r) {
		        // A failed run leaves the delay of an earlier calibration in place. DoneNoEcho
		        // also stores its delay, which replaces an older one that no longer applies.
		        if (r.status == EcCalibratorStatus::Done || r.status == EcCalibratorStatus::DoneNoEcho)
			        setKey(*impl, "sound", "ec_delay", std::to_string(r.delayMs));
		        log::message(
		            "media",
		            "echo calibration: " +
		                (r.status == EcCalibratorStatus::Done
		                     ? "delay " + std::to_string(r.delayMs) + " ms"
		                     : std::string(r.status == EcCalibratorStatus::DoneNoEcho ? "no echo found" : "failed")));
		        report(r.status, r.delayMs);
	        });
	// Covers both a missing input or output and a calibration that did not start.
	if (!started) {
		log::warning("media", "echo calibration: the sound devices cannot be opened");
		report(EcCalibratorStatus::Failed, 0);
	}
}

// The delay in milliseconds stored by the last successful calibration, 0 when there is none.
int Core::getEchoCancellationCalibration() const {
	return mImpl->cfg().engineInt("sound", "ec_delay", 0);
}

// The gain is kept as text and parsed at each call, with 0 dB as the fallback.
float Core::getMicGainDb() const {
	return numbers::parseFloat(mImpl->cfg().engineString("sound", "mic_gain_db", ""), 0.0f);
}

// The gains are applied only after the write was accepted: with a locked key the sound stays as it
// is.
void Core::setMicGainDb(float db) {
	if (setKey(*mImpl, "sound", "mic_gain_db", numbers::formatFloat(db))) mImpl->audio->applyGains();
}

float Core::getPlaybackGainDb() const {
	return numbers::parseFloat(mImpl->cfg().engineString("sound", "playback_gain_db", ""), 0.0f);
}

void Core::setPlaybackGainDb(float db) {
	if (setKey(*mImpl, "sound", "playback_gain_db", numbers::formatFloat(db))) mImpl->audio->applyGains();
}

bool Core::ipv6Enabled() const {
	return mImpl->cfg().engineBool("sip", "use_ipv6", false);
}

void Core::enableIpv6(bool enable) {
	setKey(*mImpl, "sip", "use_ipv6", enable ? "1" : "0");
}

// One direction is enough: capture without display, or the reverse, counts as video enabled.
bool Core::videoEnabled() const {
	return videoCaptureEnabled() || videoDisplayEnabled();
}

// Calls are told only if the key was written and the calls service exists; before that, the stored
// value is all there is to change.
void Core::enableVideoCapture(bool enable) {
	if (setKey(*mImpl, "video", "capture", enable ? "1" : "0") && mImpl->calls) mImpl->calls->videoChanged();
}

bool Core::videoCaptureEnabled() const {
	return mImpl->cfg().engineBool("video", "capture", false);
}

void Core::enableVideoDisplay(bool enable) {
	if (setKey(*mImpl, "video", "display", enable ? "1" : "0") && mImpl->calls) mImpl->calls->videoChanged();
}

bool Core::videoDisplayEnabled() const {
	return mImpl->cfg().engineBool("video", "display", false);
}

bool Core::videoSupported() const {
	return true;
}

std::list<std::string> Core::getVideoDevicesList() const {
	return mImpl->videoDevices.cameras();
}

std::string Core::getVideoDevice() const {
	return mImpl->cfg().engineString("video", "device", "");
}

std::string Core::getDefaultVideoDevice() const {
	return mImpl->videoDevices.defaultCamera();
}

// Choosing the current camera again returns early, which spares the preview and the calls a source
// change. The key has to be written before cameraChanged(), because the preview gets its camera by
// reading video/device from the configuration.
void Core::setVideoDevice(const std::string &id) {
	if (id == getVideoDevice() || !setKey(*mImpl, "video", "device", id)) return;
	mImpl->preview->cameraChanged();
	// Calls going on switch to the new camera too.
	if (mImpl->calls)
		for (const auto &call : mImpl->calls->calls())
			call->impl().video->sourceChanged();
}

// Any stored number other than that of ActiveSpeaker reads as Grid, so an unknown value from the
// file does not become an invalid enum value.
Conference::Layout Core::getDefaultConferenceLayout() const {
	const int layout = mImpl->cfg().engineInt("misc", "conference_layout", 0);
	return layout == static_cast<int>(Conference::Layout::ActiveSpeaker) ? Conference::Layout::ActiveSpeaker
	                                                                     : Conference::Layout::Grid;
}

// The enum's number goes into the file, so renumbering Conference::Layout would change what
// existing files mean.
void Core::setDefaultConferenceLayout(Conference::Layout layout) {
	setKey(*mImpl, "misc", "conference_layout", std::to_string(static_cast<int>(layout)));
}

// Case and surrounding blanks do not matter: " ZRTP " is reduced to "zrtp" and gives ZRTP. An
// unknown name gives None.
MediaEncryption Core::getMediaEncryption() const {
	const std::string name =
	    strings::lower(strings::trim(mImpl->cfg().engineString("sip", "media_encryption", "none")));
	for (auto encryption : {MediaEncryption::SRTP, MediaEncryption::ZRTP, MediaEncryption::DTLS})
		if (name == encryptionName(encryption)) return encryption;
	return MediaEncryption::None;
}

// Returns 0 once stored and -1 when the encryption is not supported or the key is locked; in both
// refusals the previous setting stays and the calls are not told.
int Core::setMediaEncryption(MediaEncryption encryption) {
	if (!mediaEncryptionSupported(encryption)) {
		log::warning("media", std::string("media encryption \"") + encryptionName(encryption) +
		                          "\" is not supported; keeping \"" + encryptionName(getMediaEncryption()) + "\"");
		return -1;
	}
	if (!setKey(*mImpl, "sip", "media_encryption", encryptionName(encryption))) return -1;
	if (mImpl->calls) mImpl->calls->encryptionChanged();
	return 0;
}

// Until the calls service has started, DTLS is reported as supported because no certificate has
// been tried yet. A choice accepted then may therefore read as unsupported later, when
// dtlsIdentity() turns out null.
bool Core::mediaEncryptionSupported(MediaEncryption encryption) const {
	// DTLS-SRTP needs the certificate of this install, read or made when the calls start.
	if (encryption == MediaEncryption::DTLS && mImpl->calls && mImpl->calls->started())
		return mImpl->calls->dtlsIdentity() != nullptr;
	return true;
}

bool Core::isMediaEncryptionMandatory() const {
	return mImpl->cfg().engineBool("sip", "media_encryption_mandatory", false);
}

// The calls hear of this the same way as of a change of the encryption itself, and only when the
// write was accepted.
void Core::setMediaEncryptionMandatory(bool mandatory) {
	if (setKey(*mImpl, "sip", "media_encryption_mandatory", mandatory ? "1" : "0") && mImpl->calls)
		mImpl->calls->encryptionChanged();
}

std::list<std::shared_ptr<PayloadType>> Core::getAudioPayloadTypes() const {
	return mImpl->payloadTypes->audio();
}

std::list<std::shared_ptr<PayloadType>> Core::getVideoPayloadTypes() const {
	return mImpl->payloadTypes->video();
}

// No text payload types are offered, so the list is empty.
std::list<std::shared_ptr<PayloadType>> Core::getTextPayloadTypes() const {
	return {};
}

// An empty path means the factory's plugin directory.
void Core::reloadTsPlugins(const std::string &path) {
	mImpl->checkThread("Core::reloadTsPlugins");
	mImpl->payloadTypes->addPlugins(media::scanCodecPlugins(path.empty() ? Factory::get()->getTspluginsDir() : path));
}

// A zero character or zero duration is ignored silently, while a character without a DTMF tone is
// logged.
void Core::playDtmf(char dtmf, int durationMs) {
	mImpl->checkThread("Core::playDtmf");
	if (dtmf == 0 || durationMs == 0) return;
	media::Samples tone;
	if (!media::dtmfTone(dtmf, tone)) {
		log::warning("media", std::string("no DTMF tone for \"") + dtmf + "\"");
		return;
	}
	const auto output = mImpl->audio->inUse(Capability::CapabilityPlay);
	// Converts milliseconds to samples: 250 ms is a quarter of kSampleRate. The multiplication
	// comes before the division, as dividing first would turn durations under a second into 0, and
	// it is done in size_t to leave more room than int. A negative duration passes 0 samples.
	const size_t total = durationMs < 0 ? 0 : static_cast<size_t>(durationMs) * media::kSampleRate / 1000;
	// A missing device and a playTone() that fails end in the same warning.
	if (!output || !mImpl->audio->sounds().playTone(std::move(tone), total, output->impl().card))
		log::warning("media", "cannot play a DTMF tone: no playback device");
}

void Core::stopDtmf() {
	mImpl->audio->sounds().stopTone();
}

// The file goes to the output device in use at the time of the call, not to the stored default.
void Core::playLocal(const std::string &path) {
	mImpl->checkThread("Core::playLocal");
	const auto output = mImpl->audio->inUse(Capability::CapabilityPlay);
	if (!output) {
		log::warning("media", "cannot play " + path + ": no playback device");
		return;
	}
	mImpl->audio->sounds().playFile(path, output->impl().card);
}

// Only the sound card name is used; the other two arguments are ignored.
std::shared_ptr<Player> Core::createLocalPlayer(const std::string &soundCardName, const std::string &, void *) {
	mImpl->checkThread("Core::createLocalPlayer");
	auto player = std::make_shared<Player>(std::make_unique<Player::Impl>(mImpl->core(), soundCardName));
	// The player's link to itself can be set only once the shared pointer exists, hence after the
	// construction.
	player->impl().self = player;
	return player;
}

std::shared_ptr<RecorderParams> Core::createRecorderParams() const {
	return std::make_shared<RecorderParams>();
}

// Null params are accepted: they count as format Unknown, pass both checks and give a recorder
// with default parameters. A video codec or the Smff format gives null.
std::shared_ptr<Recorder> Core::createRecorder(const std::shared_ptr<RecorderParams> &params) {
	mImpl->checkThread("Core::createRecorder");
	const auto format = params ? params->getFileFormat() : MediaFileFormat::Unknown;
	if (params && !params->getVideoCodec().empty()) {
		log::warning("media", "recorder: video is not recorded by this engine");
		return nullptr;
	}
	if (format == MediaFileFormat::Smff) {
		log::warning("media", "recorder: the Smff format is not supported");
		return nullptr;
	}
	// The recorder keeps its own copy: later changes of the params object do not reach it.
	auto copy = std::make_shared<RecorderParams>();
	// Only the format and the audio device are carried over, so a new field of RecorderParams has
	// to be copied here to have an effect.
	if (params) {
		copy->setFileFormat(format);
		copy->setAudioDevice(params->getAudioDevice());
	}
	return std::make_shared<Recorder>(std::make_unique<Recorder::Impl>(mImpl->core(), std::move(copy)));
}

bool Core::callToneIndicationsEnabled() const {
	return mImpl->cfg().engineBool("sound", "tone_indications", true);
}

void Core::enableCallToneIndications(bool enable) {
	setKey(*mImpl, "sound", "tone_indications", enable ? "1" : "0");
}

// Values below -1 read as -1: a -5 in the file gives -1. The setter limits its argument the same
// way before writing it.
int Core::getMaxSizeForAutoDownloadIncomingFiles() const {
	return std::max(-1, mImpl->cfg().engineInt("app", "auto_download_incoming_files_max_size", -1));
}

void Core::setMaxSizeForAutoDownloadIncomingFiles(int size) {
	setKey(*mImpl, "app", "auto_download_incoming_files_max_size", std::to_string(std::max(-1, size)));
}

// Constant, whatever enableVeskX3Dh() was called with.
bool Core::veskX3DhEnabled() const {
	return false;
}

bool Core::veskX3DhAvailable() const {
	return false;
}

// Changes no state: asking to enable is logged, asking to disable is silent.
void Core::enableVeskX3Dh(bool enable) {
	if (enable) log::warning("chat", "end-to-end encrypted chat is not available in this engine");
}

} // namespace tessaron
