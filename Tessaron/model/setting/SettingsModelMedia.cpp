// SettingsModel: the settings the engine core keeps (media, encryption, video, chat downloads, network),
// do-not-disturb, the chat capabilities, the audio and video devices and the microphone test. A setter announces the
// value the engine holds after the write, so a value the engine refuses (an administrator lock) is never shown as
// applied.
#include "SettingsModel.hpp"

#include <QFileInfo>

#include <tessaron/account.hh>
#include <tessaron/audio-device.hh>
#include <tessaron/call.hh>

#include <cmath>

#include "SimpleCaptureGraph.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"

namespace {
// Keeps the engine's order and takes a device once it has the asked capability, so one that both
// records and plays shows up in the capture list and in the playback list. Without a core the list
// is empty.
QVariantList listDevices(const std::shared_ptr<tessaron::Core> &core, tessaron::AudioDevice::Capabilities capability) {
	QVariantList devices;
	if (!core) return devices;
	for (const auto &device : core->getExtendedAudioDevices())
		if (device->hasCapability(capability)) devices.append(ToolModel::createVariant(device));
	return devices;
}

// Announced only when the change reaches a thousandth.
bool gainChanged(float before, float after) {
	// Both gains are cut to whole thousandths before they are compared: 0.5002 and 0.5007 both
	// give 500 and count as equal, while 0.5 and 0.75 give 500 and 750 and count as a change.
	return int(before * 1000) != int(after * 1000);
}
} // namespace

// ---- engine-held settings

tessaron::Conference::Layout SettingsModel::getDefaultConferenceLayout() const {
	// The engine is reached from its own thread here, so code on another thread, such as the
	// interface, has to post the call over first. Most methods below open with the same check.
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	// Without a core the getters fall back to a plain value, here the grid, so a caller needs no
	// check of its own.
	return core ? core->getDefaultConferenceLayout() : tessaron::Conference::Layout::Grid;
}

void SettingsModel::setDefaultConferenceLayout(tessaron::Conference::Layout layout) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (auto core = getCore()) core->setDefaultConferenceLayout(layout);
	// Sent without a value, and also when there was no core to write to; a listener has to call
	// the getter to learn the layout.
	emit conferenceLayoutChanged();
}

tessaron::MediaEncryption SettingsModel::getDefaultMediaEncryption() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	return core ? core->getMediaEncryption() : tessaron::MediaEncryption::None;
}

void SettingsModel::setDefaultMediaEncryption(tessaron::MediaEncryption encryption) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	// A result other than 0 means the engine kept its former encryption. That is logged, and the
	// signal still goes out so that a view showing the refused choice reads the held one again.
	if (core && core->setMediaEncryption(encryption) != 0)
		qWarning().noquote() << log().arg("The engine refused the media encryption %1").arg(int(encryption));
	emit mediaEncryptionChanged();
}

QList<tessaron::MediaEncryption> SettingsModel::getSupportedMediaEncryptions() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	QList<tessaron::MediaEncryption> supported;
	// The order of this list is the order of the returned choices. None is put to the engine like
	// the others, so without a core the result is empty and does not even offer None.
	for (auto encryption : {tessaron::MediaEncryption::None, tessaron::MediaEncryption::SRTP,
	                        tessaron::MediaEncryption::ZRTP, tessaron::MediaEncryption::DTLS})
		if (core && core->mediaEncryptionSupported(encryption)) supported.append(encryption);
	return supported;
}

bool SettingsModel::getMediaEncryptionMandatory() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	// False stands both for "not mandatory" and for "no core"; the boolean getters below fold the
	// two together in the same way.
	return core && core->isMediaEncryptionMandatory();
}

void SettingsModel::setMediaEncryptionMandatory(bool mandatory) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (auto core = getCore()) core->setMediaEncryptionMandatory(mandatory);
	emit mediaEncryptionMandatoryChanged();
}

bool SettingsModel::getVideoEnabled() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	return core && core->videoEnabled();
}

void SettingsModel::setVideoEnabled(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (auto core = getCore()) {
		// Capture and display are switched together, as the setting is a single choice for both
		// directions.
		core->enableVideoCapture(enabled);
		core->enableVideoDisplay(enabled);
	}
	// The value is read back and not copied from the argument, so if the engine holds on to its
	// state the view returns to it.
	emit videoEnabledChanged(getVideoEnabled());
}

bool SettingsModel::getAutoDownloadReceivedFiles() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	// The setting is stored as a size limit, where -1 means off. Any other limit counts as on, 0
	// included.
	return core && core->getMaxSizeForAutoDownloadIncomingFiles() != -1;
}

void SettingsModel::setAutoDownloadReceivedFiles(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// On is written as 0 and off as -1, the pair the getter tells apart: true writes 0, and 0 !=
	// -1 reads back as true. Turning the setting on replaces a size limit set elsewhere.
	if (auto core = getCore()) core->setMaxSizeForAutoDownloadIncomingFiles(enabled ? 0 : -1);
	emit autoDownloadReceivedFilesChanged(getAutoDownloadReceivedFiles());
}

bool SettingsModel::getEchoCancellationEnabled() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	return core && core->echoCancellationEnabled();
}

void SettingsModel::setEchoCancellationEnabled(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (auto core = getCore()) core->enableEchoCancellation(enabled);
	emit echoCancellationEnabledChanged(getEchoCancellationEnabled());
}

bool SettingsModel::getNoiseSuppressionEnabled() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	return core && core->noiseSuppressionEnabled();
}

void SettingsModel::setNoiseSuppressionEnabled(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (auto core = getCore()) core->enableNoiseSuppression(enabled);
	emit noiseSuppressionEnabledChanged(getNoiseSuppressionEnabled());
}

bool SettingsModel::getCallToneIndicationsEnabled() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	return core && core->callToneIndicationsEnabled();
}

void SettingsModel::setCallToneIndicationsEnabled(bool enabled) {
	// An unchanged value is neither written nor announced. The getter called here also makes the
	// thread check for this method.
	if (enabled == getCallToneIndicationsEnabled()) return;
	if (auto core = getCore()) core->enableCallToneIndications(enabled);
	emit callToneIndicationsEnabledChanged(getCallToneIndicationsEnabled());
}

bool SettingsModel::getIpv6Enabled() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	return core && core->ipv6Enabled();
}

void SettingsModel::setIpv6Enabled(const bool &enabled) {
	// Compared with the engine's present state first, so setting the same value again causes no
	// write and no signal.
	if (enabled == getIpv6Enabled()) return;
	if (auto core = getCore()) core->enableIpv6(enabled);
	emit ipv6EnabledChanged(getIpv6Enabled());
}

// Do-not-disturb is the reverse of two other settings: enable = true turns the call tones and the
// ringing off, and false turns both on again, whatever they were before.
void SettingsModel::enableDnd(bool enable) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	setCallToneIndicationsEnabled(!enable);
	enableRinging(!enable);
	// The flag is stored apart from the two settings it drives, so the state can be read back by
	// itself. The call tone signal may already have gone out at this point, so a listener that
	// needs the whole state should wait for dndChanged.
	writeIntFlag(UiSection, "do_not_disturb", enable);
	emit dndChanged(enable);
}

bool SettingsModel::getStandardChatEnabled() const {
	if (getDisableChatFeature()) return false;
	// An entry missing from the configuration counts as 1, so chat is on unless it is turned off
	// here or by the general switch tested above.
	return mConfig->getInt(UiSection, getEntryFullName(UiSection, "standard_chat_enabled"), 1) != 0;
}

bool SettingsModel::getGroupChatEnabled() const {
	auto core = getCore();
	auto account = core ? core->getDefaultAccount() : nullptr;
	// Group chat needs a conference factory address on the default account, so the answer can
	// change when another account becomes the default.
	return account && !account->getParams()->getConferenceFactoryUri().empty();
}

// Every condition has to hold: chat not disabled, the entry not set to 0, engine support, a
// default account with a server URL, and group chat. The settings are tested first, so a disabled
// feature is answered without looking at the account.
bool SettingsModel::getSecureChatEnabled() const {
	if (getDisableChatFeature()) return false;
	if (mConfig->getInt(UiSection, getEntryFullName(UiSection, "secure_chat_enabled"), 1) == 0) return false;
	if (!getVeskIsSupported()) return false;
	auto core = getCore();
	auto account = core ? core->getDefaultAccount() : nullptr;
	return account && !account->getParams()->getVeskServerUrl().empty() && getGroupChatEnabled();
}

bool SettingsModel::getVeskIsSupported() const {
	auto core = getCore();
	return core && core->veskX3DhAvailable();
}

// ---- devices

QVariantList SettingsModel::getCaptureDevices() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return listDevices(getCore(), tessaron::AudioDevice::Capabilities::CapabilityRecord);
}

QVariantList SettingsModel::getPlaybackDevices() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return listDevices(getCore(), tessaron::AudioDevice::Capabilities::CapabilityPlay);
}

QVariantList SettingsModel::getRingerDevices() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Ringers are picked from the devices that can play, so this list equals the playback list.
	return listDevices(getCore(), tessaron::AudioDevice::Capabilities::CapabilityPlay);
}

QVariantMap SettingsModel::getCaptureDevice() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	if (!core) return ToolModel::createVariant(nullptr);
	auto device = core->getInputAudioDevice();
	// The device in use comes first and the engine's default stands in when none is set.
	// createCaptureGraph() takes its microphone from here, so the test listens to the device the
	// settings show.
	return ToolModel::createVariant(device ? device : core->getDefaultInputAudioDevice());
}

void SettingsModel::setCaptureDevice(const QVariantMap &device) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// The map comes from a list that may be out of date, so its id is looked up again among the
	// devices able to record. An id with no match leaves the engine untouched and sends no signal.
	auto found = ToolModel::findAudioDevice(device.value("id").toString(),
	                                        tessaron::AudioDevice::Capabilities::CapabilityRecord);
	if (!found) {
		qWarning().noquote() << log().arg(
		                            "Cannot set Capture device. The ID cannot be matched with an existant device : ")
		                     << device;
		return;
	}
	auto core = getCore();
	// The default and the current input are both written: getCaptureDevice() prefers the current
	// one and falls back to the default, so the two have to agree.
	core->setDefaultInputAudioDevice(found);
	core->setInputAudioDevice(found);
	emit captureDeviceChanged(device);
	// A running test holds the card it was built with. It is rebuilt after the engine has the new
	// device, since the new graph asks getCaptureDevice() for its card; done earlier, it would
	// open the old microphone again.
	resetCaptureGraph();
}

QVariantMap SettingsModel::getPlaybackDevice() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	if (!core) return ToolModel::createVariant(nullptr);
	auto device = core->getOutputAudioDevice();
	// Same order as for the microphone, the output in use and then the default. getRingerDevice()
	// also ends here when no device is marked for ringing.
	return ToolModel::createVariant(device ? device : core->getDefaultOutputAudioDevice());
}

void SettingsModel::setPlaybackDevice(const QVariantMap &device) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto found =
	    ToolModel::findAudioDevice(device.value("id").toString(), tessaron::AudioDevice::Capabilities::CapabilityPlay);
	if (!found) {
		qWarning().noquote() << log().arg(
		                            "Cannot set Playback device. The ID cannot be matched with an existant device : ")
		                     << device;
		return;
	}
	auto core = getCore();
	core->setDefaultOutputAudioDevice(found);
	core->setOutputAudioDevice(found);
	emit playbackDeviceChanged(device);
	// A ringer that follows the speaker moves with it.
	emit ringerDeviceChanged(getRingerDevice());
	// Comes last because the new graph reads the speaker back from the engine. Without a test in
	// progress this does nothing.
	resetCaptureGraph();
}

// The device chosen for ringing while it is there, else the one the engine rings on: the playback device.
QVariantMap SettingsModel::getRingerDevice() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (auto core = getCore())
		for (const auto &device : core->getExtendedAudioDevices())
			if (device->getUseForRinging() &&
			    device->hasCapability(tessaron::AudioDevice::Capabilities::CapabilityPlay))
				return ToolModel::createVariant(device);
	return getPlaybackDevice();
}

void SettingsModel::setRingerDevice(QVariantMap device) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// The device that rings already is not chosen again: a ringer that follows the speaker keeps following it.
	if (device.value("id") == getRingerDevice().value("id")) return;
	const std::string id = Utils::appStringToCoreString(device.value("id").toString());
	if (auto core = getCore())
		for (const auto &candidate : core->getExtendedAudioDevices())
			candidate->setUseForRinging(candidate->getId() == id);
	emit ringerDeviceChanged(getRingerDevice());
}

float SettingsModel::getCaptureGain() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// A running test answers ahead of the call, since its card gain is what the slider then
	// adjusts. With neither a test nor a current call the gain reads as 0.
	if (mSimpleCaptureGraph && mSimpleCaptureGraph->isRunning()) return mSimpleCaptureGraph->getCaptureGain();
	const auto call = currentCall();
	return call ? call->getMicrophoneVolumeGain() : 0.0f;
}

void SettingsModel::setCaptureGain(float gain) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Read ahead of the writes below; afterwards the old gain would be gone and the comparison
	// could not see a change.
	const float before = getCaptureGain();
	if (mSimpleCaptureGraph && mSimpleCaptureGraph->isRunning()) mSimpleCaptureGraph->setCaptureGain(gain);
	// The test and the call are written independently, so the call receives the gain even while a
	// test graph runs.
	if (const auto call = currentCall()) call->setMicrophoneVolumeGain(gain);
	if (gainChanged(before, gain)) emit captureGainChanged(gain);
}

float SettingsModel::getPlaybackGain() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mSimpleCaptureGraph && mSimpleCaptureGraph->isRunning()) return mSimpleCaptureGraph->getPlaybackGain();
	const auto call = currentCall();
	return call ? call->getSpeakerVolumeGain() : 0.0f;
}

void SettingsModel::setPlaybackGain(float gain) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	const float before = getPlaybackGain();
	// The speaker of the test graph is fed at zero volume, so this moves the gain of the card
	// without making the microphone heard.
	if (mSimpleCaptureGraph && mSimpleCaptureGraph->isRunning()) mSimpleCaptureGraph->setPlaybackGain(gain);
	if (const auto call = currentCall()) call->setSpeakerVolumeGain(gain);
	if (gainChanged(before, gain)) emit playbackGainChanged(gain);
}

std::shared_ptr<tessaron::Call> SettingsModel::currentCall() const {
	// The current call can be null while getIsInCall() is true, as that method counts calls and
	// does not ask for a current one. Callers therefore test the result.
	auto core = getCore();
	return core ? core->getCurrentCall() : nullptr;
}

QString SettingsModel::getRingtone() const {
	auto core = getCore();
	return core ? Utils::coreStringToAppString(core->getRing()) : QString();
}

void SettingsModel::setRingtone(QString ringtonePath) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	// An empty path or a file that is not there leaves the present ringtone in place, and no
	// signal is sent.
	if (!core || ringtonePath.isEmpty() || !QFileInfo::exists(ringtonePath)) return;
	core->setRing(Utils::appStringToCoreString(ringtonePath));
	emit ringtoneChanged(getRingtone());
}

QStringList SettingsModel::getVideoDevices() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	QStringList devices;
	if (auto core = getCore())
		for (const auto &device : core->getVideoDevicesList())
			devices.append(Utils::coreStringToAppString(device));
	return devices;
}

// The camera chosen, else the one the engine opens: the list shows the camera in use.
QString SettingsModel::getVideoDevice() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	if (!core) return QString();
	const std::string chosen = core->getVideoDevice();
	return Utils::coreStringToAppString(chosen.empty() ? core->getDefaultVideoDevice() : chosen);
}

void SettingsModel::setVideoDevice(QString device) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (auto core = getCore()) core->setVideoDevice(Utils::appStringToCoreString(device));
	emit videoDeviceChanged(getVideoDevice());
}

void SettingsModel::startEchoCancellerCalibration() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Only starts the measurement; the figure is fetched separately with
	// getEchoCancellationCalibration().
	if (auto core = getCore()) core->startEchoCancellerCalibration();
}

int SettingsModel::getEchoCancellationCalibration() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	return core ? core->getEchoCancellationCalibration() : 0;
}

void SettingsModel::accessCallSettings() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// The test starts before the values are sent, because updateCallSettings() reads the gains
	// from the running graph. Without a call they would otherwise be announced as 0. Each call
	// here needs one closeCallSettings() to give its reference back.
	startCaptureGraph();
	if (auto core = getCore()) core->reloadSoundDevices();
	updateCallSettings();
	// A camera plugged in since the settings were read shows too.
	emit videoDevicesChanged(getVideoDevices());
}

void SettingsModel::closeCallSettings() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	stopCaptureGraph();
	// deleteCaptureGraph() sends no signal itself, so the state is announced here. It can still be
	// true when another view keeps the test alive.
	emit captureGraphRunningChanged(getCaptureGraphRunning());
}

void SettingsModel::updateCallSettings() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// The chosen devices ahead of the lists: a list shown before its choice is read would pick its first entry.
	emit playbackDeviceChanged(getPlaybackDevice());
	emit ringerDeviceChanged(getRingerDevice());
	emit captureDeviceChanged(getCaptureDevice());
	emit captureDevicesChanged(getCaptureDevices());
	emit playbackDevicesChanged(getPlaybackDevices());
	emit ringerDevicesChanged(getRingerDevices());
	// The gains need no place ahead of the lists, but they do depend on the test or a call being
	// active when they are read.
	emit playbackGainChanged(getPlaybackGain());
	emit captureGainChanged(getCaptureGain());
}

bool SettingsModel::getIsInCall() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = getCore();
	// Counts all calls and not just the current one, so a call that is held still keeps the
	// microphone test from starting.
	return core && core->getCallsNb() != 0;
}

// ---- microphone test

void SettingsModel::startCaptureGraph() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// During a call no graph is built, yet the reference is still counted below, so the matching
	// stop finds its count. A graph that exists is shared.
	if (getIsInCall() || mSimpleCaptureGraph) {
		qDebug().noquote() << log().arg("Adding capture graph reference [%1]").arg(mCaptureGraphListenerCount);
	} else {
		qDebug().noquote() << log().arg("Starting capture graph [%1]").arg(mCaptureGraphListenerCount);
		createCaptureGraph();
	}
	// Two views show the rule: the first start builds the graph and makes the count 1, the second
	// makes it 2. One stop leaves 1 and the graph running, the next reaches 0 and deletes it.
	++mCaptureGraphListenerCount;
}

void SettingsModel::stopCaptureGraph() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	--mCaptureGraphListenerCount;
	if (mCaptureGraphListenerCount == 0) {
		qDebug().noquote() << log().arg("Stopping capture graph [%1]").arg(mCaptureGraphListenerCount);
		deleteCaptureGraph();
	} else if (mCaptureGraphListenerCount > 0) {
		qDebug().noquote() << log().arg("Removing capture graph reference [%1]").arg(mCaptureGraphListenerCount);
	} else {
		// One close too many: the count stays at zero, so the next open and close pair still ends the test.
		qCritical().noquote()
		    << log().arg("Removing too much capture graph reference [%1]").arg(mCaptureGraphListenerCount);
		mCaptureGraphListenerCount = 0;
	}
}

void SettingsModel::stopCaptureGraphs() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Drops all references at once, however many views hold one. A view that closes afterwards
	// finds the count at zero and ends in the last branch of stopCaptureGraph().
	if (mCaptureGraphListenerCount <= 0) return;
	mCaptureGraphListenerCount = 0;
	deleteCaptureGraph();
}

void SettingsModel::resetCaptureGraph() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Rebuilds a graph that exists and does not create one. The listener count is left alone,
	// because the same views go on using the new graph.
	if (!mSimpleCaptureGraph) return;
	deleteCaptureGraph();
	createCaptureGraph();
}

void SettingsModel::createCaptureGraph() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// A graph over the one already there would leave that one running with nobody to stop it.
	if (mSimpleCaptureGraph) return;
	mSimpleCaptureGraph =
	    new TrellisaUtils::SimpleCaptureGraph(Utils::appStringToCoreString(getCaptureDevice().value("id").toString()),
	                                          Utils::appStringToCoreString(getPlaybackDevice().value("id").toString()));
	// If a card was not found, start() does nothing and the object stays in place without running.
	// The signal below therefore carries the state that was reached and not a fixed true.
	mSimpleCaptureGraph->start();
	emit captureGraphRunningChanged(getCaptureGraphRunning());
}

void SettingsModel::deleteCaptureGraph() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!mSimpleCaptureGraph) return;
	if (mSimpleCaptureGraph->isRunning()) mSimpleCaptureGraph->stop();
	delete mSimpleCaptureGraph;
	// The pointer doubles as the sign that a test exists: startCaptureGraph(),
	// createCaptureGraph() and the gain methods all test it, so it must not outlive the object.
	mSimpleCaptureGraph = nullptr;
}

bool SettingsModel::getCaptureGraphRunning() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// A call hides the test even if its graph has not been stopped yet, matching getMicVolume(),
	// which then reads the call.
	return mSimpleCaptureGraph && mSimpleCaptureGraph->isRunning() && !getIsInCall();
}

float SettingsModel::getMicVolume() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	float volume = 0.0f;
	if (getIsInCall()) {
		// The test gave way to the call: the level is what the current call captures (silence while muted).
		if (const auto call = currentCall())
			volume = static_cast<float>(std::pow(10.0, call->getRecordVolume() / 10.0));
	} else if (mSimpleCaptureGraph && mSimpleCaptureGraph->isRunning()) {
		volume = mSimpleCaptureGraph->getCaptureVolume();
	}
	emit micVolumeChanged(volume);
	return volume;
}
