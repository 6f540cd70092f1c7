/*
 * Relays the engine's callbacks for one conference as Qt signals and passes the application's
 * requests on to that conference, held in mMonitor, which may be null. Screen sharing joins the
 * two directions: toggleScreenSharing updates the conference's call, the callbacks report which
 * device shares, and the resulting isScreenSharingEnabledChanged signal comes back to this object,
 * which then moves the call out of the grid layout. mLocalScreenSharingEnabled stands in for the
 * engine's answer while the conference names no sharing device. Requests and most queries must run
 * in the engine thread, which they check on entry.
 */
#include "ConferenceModel.hpp"

#include <QDebug>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/audio-device.hh>
#include <tessaron/call-params.hh>
#include <tessaron/call.hh>
#include <tessaron/core.hh>

#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"

namespace {
// Used for log lines only: a missing device and a device without an address both print as "NULL",
// so callers need no check of their own.
QString fullAddress(const std::shared_ptr<const tessaron::ParticipantDevice> &device) {
	const auto address = device ? device->getAddress() : nullptr;
	return address ? Utils::coreStringToAppString(address->asString()) : QStringLiteral("NULL");
}
} // namespace

// Models are built here because setSelf needs the shared pointer, which does not exist yet while
// the constructor runs.
std::shared_ptr<ConferenceModel> ConferenceModel::create(const std::shared_ptr<tessaron::Conference> &conference) {
	auto model = Utils::makeQObject_ptr<ConferenceModel>(conference);
	model->setSelf(model);
	return model;
}

ConferenceModel::ConferenceModel(const std::shared_ptr<tessaron::Conference> &conference, QObject *parent) :
    ::Listener<tessaron::Conference, tessaron::ConferenceListener>(conference, parent) {
	// A model without a conference touches no engine object, so the thread is checked only when
	// there is one; the destructor follows the same rule.
	if (conference) mustBeInTessaronThread(getClassName());
	qDebug() << "[ConferenceModel] new" << this << ", SDKModel=" << conference.get();
	// The object listens to its own signal, so each place that emits it also applies the layout
	// rule: a sharing change, the removal of a sharing device, and the Created state with a
	// sharing in progress.
	connect(this, &ConferenceModel::isScreenSharingEnabledChanged, this,
	        &ConferenceModel::onIsScreenSharingEnabledChanged);
}

ConferenceModel::~ConferenceModel() {
	if (mMonitor) mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

// Counts devices, not people: one participant joined from two devices adds 2. Without a conference
// the count is 0.
int ConferenceModel::getParticipantDeviceCount() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mMonitor ? int(mMonitor->getParticipantDeviceList().size()) : 0;
}

// Tells whether a device is ours by two tests in turn: first by identity against the devices of
// our own participant, then by comparing its address with our account's contact address. A missing
// conference, device or own participant gives false.
bool ConferenceModel::isLocal(const std::shared_ptr<tessaron::Conference> &conference,
                              const std::shared_ptr<const tessaron::ParticipantDevice> &device) {
	const auto me = conference && device ? conference->getMe() : nullptr;
	if (!me) return false;
	// A local conference gives our own device the identity address, a focus our contact address.
	for (const auto &mine : me->getDevices())
		if (mine == device) return true;
	// The account is looked up by our own participant's address. Without an account, a contact
	// address or a device address the second test fails, and the device counts as remote.
	const auto account = ToolModel::findAccount(me->getAddress());
	const auto contact = account ? account->getContactAddress() : nullptr;
	return contact && device->getAddress() && contact->weakEqual(device->getAddress());
}

// True for a sharing by anyone, remote or ours; isLocalScreenSharing tells the two apart.
bool ConferenceModel::isScreenSharingEnabled() const {
	return mMonitor && mMonitor->getScreenSharingParticipant() != nullptr;
}

// A sharing device named by the conference decides alone, even against the flag. The flag answers
// only when no such device is known.
bool ConferenceModel::isLocalScreenSharing() const {
	const auto device = mMonitor ? mMonitor->getScreenSharingParticipantDevice() : nullptr;
	return device ? isLocal(mMonitor, device) : mLocalScreenSharingEnabled;
}

// Starts or stops our own sharing by updating the conference's call with new parameters. It
// returns before any change of the call or the flag when there is no call or the parameters are
// invalid.
void ConferenceModel::toggleScreenSharing() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// The call is checked before anything is built from it.
	const auto call = mMonitor ? mMonitor->getCall() : nullptr;
	if (!call) {
		qCritical().noquote() << log().arg(
		    QStringLiteral("Cannot toggle screen sharing because call associated to this conference is null"));
		return;
	}
	// Three cases: another participant's device shares, so enable is true and we ask to take over;
	// our device shares, so enable is false; no device is named, so the flag is flipped, for
	// example false to true.
	const auto device = mMonitor->getScreenSharingParticipantDevice();
	const bool enable = device ? !isLocal(mMonitor, device) : !mLocalScreenSharingEnabled;
	auto params = CoreModel::getInstance()->getCore()->createCallParams(call);
	params->enableScreenSharing(enable);
	// Only a start touches layout and video. A stop leaves both, and the video direction, as the
	// parameters have them.
	if (enable) {
		params->setConferenceVideoLayout(tessaron::Conference::Layout::ActiveSpeaker);
		params->enableVideo(true);
		// Sending is added without losing reception: RecvOnly and SendRecv both become SendRecv,
		// and the remaining directions become SendOnly, so we do not start receiving video merely
		// because we share.
		const auto direction = params->getVideoDirection();
		params->setVideoDirection(direction == tessaron::MediaDirection::RecvOnly ||
		                                  direction == tessaron::MediaDirection::SendRecv
		                              ? tessaron::MediaDirection::SendRecv
		                              : tessaron::MediaDirection::SendOnly);
	}
	if (!params->isValid()) {
		qCritical().noquote() << log().arg(
		    QStringLiteral("Cannot toggle screen sharing because parameters are invalid"));
		return;
	}
	call->update(params);
	qInfo().noquote() << log().arg(QStringLiteral("Toggling screen sharing %1, direction=%2")
	                                   .arg(enable ? 1 : 0)
	                                   .arg(int(params->getVideoDirection())));
	// When the conference named a sharing device, the signal is left to
	// onParticipantDeviceScreenSharingChanged. Otherwise it is told here: with the flag false, a
	// first toggle gives enable true, sets the flag and emits true; a second one, still without a
	// named device, clears the video source, resets the flag and emits false.
	if (device) return;
	if (!enable) call->setVideoSource(nullptr);
	mLocalScreenSharingEnabled = enable;
	emit isLocalScreenSharingChanged(enable);
}

// Moves our call from the grid to the active speaker layout when sharing changes. The slot takes
// no argument, so it runs for a start and for a stop alike, and it decides from the call's current
// parameters alone.
void ConferenceModel::onIsScreenSharingEnabledChanged() {
	const auto call = mMonitor ? mMonitor->getCall() : nullptr;
	if (!call) return;
	const auto current = call->getParams();
	// Grid is only a placeholder for the log when the call has no current parameters; the check
	// below returns in that case. A call without video is left alone too.
	const auto layout = current ? current->getConferenceVideoLayout() : tessaron::Conference::Layout::Grid;
	qInfo().noquote() << log().arg(QStringLiteral("Old Layout=%1").arg(int(layout)));
	// Every model of the conference runs this rule: only the first one finds the grid and asks for the change.
	if (!current || layout != tessaron::Conference::Layout::Grid || !current->videoEnabled()) return;
	auto params = CoreModel::getInstance()->getCore()->createCallParams(call);
	params->setConferenceVideoLayout(tessaron::Conference::Layout::ActiveSpeaker);
	call->update(params);
}

void ConferenceModel::addParticipant(const std::shared_ptr<tessaron::Address> &address) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor && address) mMonitor->addParticipant(address);
}

// Compares the URI-only texts rather than the address objects, so another object for the same URI
// still matches. The loop does not stop at the first match: each participant with that URI is
// removed, and one without an address is skipped.
void ConferenceModel::removeParticipant(const std::shared_ptr<tessaron::Address> &address) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!mMonitor || !address) return;
	const auto uri = address->asStringUriOnly();
	for (const auto &participant : mMonitor->getParticipantList()) {
		const auto candidate = participant->getAddress();
		if (candidate && candidate->asStringUriOnly() == uri) mMonitor->removeParticipant(participant);
	}
}

void ConferenceModel::removeParticipant(const std::shared_ptr<tessaron::Participant> &participant) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor) mMonitor->removeParticipant(participant);
}

void ConferenceModel::setParticipantAdminStatus(const std::shared_ptr<tessaron::Participant> &participant,
                                                bool status) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor) mMonitor->setParticipantAdminStatus(participant, status);
}

// The signal carries the requested value and is emitted even without a conference, so it confirms
// the request, not a state read back from the engine.
void ConferenceModel::setMicrophoneMuted(bool isMuted) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor) mMonitor->setMicrophoneMuted(isMuted);
	emit microphoneMutedChanged(isMuted);
}

// A null device is passed on to the conference as it is, and the signal then carries an empty
// name. As with the microphone, the signal is emitted even without a conference. The output device
// below works the same way.
void ConferenceModel::setInputAudioDevice(const std::shared_ptr<tessaron::AudioDevice> &device) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor) mMonitor->setInputAudioDevice(device);
	emit inputAudioDeviceChanged(device ? device->getDeviceName() : std::string());
}

void ConferenceModel::setOutputAudioDevice(const std::shared_ptr<tessaron::AudioDevice> &device) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor) mMonitor->setOutputAudioDevice(device);
	emit outputAudioDeviceChanged(device ? device->getDeviceName() : std::string());
}

std::shared_ptr<const tessaron::AudioDevice> ConferenceModel::getInputAudioDevice() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mMonitor ? mMonitor->getInputAudioDevice() : nullptr;
}

std::shared_ptr<const tessaron::AudioDevice> ConferenceModel::getOutputAudioDevice() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mMonitor ? mMonitor->getOutputAudioDevice() : nullptr;
}

void ConferenceModel::terminate() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor) mMonitor->terminate();
}

// A result other than 0 means the recording did not start. It is only logged, so the caller learns
// nothing of the failure.
void ConferenceModel::startRecording(const std::string &path) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor && mMonitor->startRecording(path) != 0)
		qWarning().noquote() << log().arg(QStringLiteral("Cannot record the conference into"))
		                     << Utils::coreStringToAppString(path);
}

void ConferenceModel::stopRecording() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor) mMonitor->stopRecording();
}

std::shared_ptr<tessaron::ChatRoom> ConferenceModel::getChatRoom() const {
	return mMonitor ? mMonitor->getChatRoom() : nullptr;
}

// ---- engine callbacks

void ConferenceModel::onActiveSpeakerParticipantDevice(const std::shared_ptr<tessaron::Conference> &conference,
                                                       const std::shared_ptr<tessaron::ParticipantDevice> &device) {
	// The log shows the device handed to the callback, but the signal carries the one the
	// conference names at this moment; the two can differ.
	qDebug() << "onActiveSpeakerParticipantDevice: " << fullAddress(device);
	emit activeSpeakerParticipantDevice(conference, conference->getActiveSpeakerParticipantDevice());
}

// Receivers get the participant first and the new device count second. The count is read again
// from the held conference, not computed from the previous one.
void ConferenceModel::onParticipantAdded(const std::shared_ptr<tessaron::Conference> &conference,
                                         const std::shared_ptr<tessaron::Participant> &participant) {
	qInfo() << "onParticipant Added" << Utils::uriOnly(participant->getAddress());
	emit participantAdded(participant);
	emit participantDeviceCountChanged(conference, getParticipantDeviceCount());
}

void ConferenceModel::onParticipantRemoved(const std::shared_ptr<tessaron::Conference> &conference,
                                           const std::shared_ptr<const tessaron::Participant> &participant) {
	qInfo() << "onParticipant Removed" << Utils::uriOnly(participant->getAddress());
	emit participantRemoved(participant);
	emit participantDeviceCountChanged(conference, getParticipantDeviceCount());
}

void ConferenceModel::onParticipantAdminStatusChanged(const std::shared_ptr<tessaron::Conference> &,
                                                      const std::shared_ptr<const tessaron::Participant> &participant) {
	qInfo() << "onParticipantAdminStatusChanged";
	emit participantAdminStatusChanged(participant);
}

void ConferenceModel::onParticipantDeviceAdded(const std::shared_ptr<tessaron::Conference> &conference,
                                               const std::shared_ptr<tessaron::ParticipantDevice> &device) {
	qInfo() << "onParticipantDeviceAdded";
	// Our own devices are fetched for the log alone. The list is printed one by one only when
	// there is more than one, and a missing own participant gives an empty list.
	const auto me = conference->getMe();
	const auto mine = me ? me->getDevices() : std::list<std::shared_ptr<tessaron::ParticipantDevice>>();
	qInfo() << "Me devices : " << mine.size();
	if (mine.size() > 1)
		for (const auto &local : mine)
			qDebug() << "\t--> " << fullAddress(local);
	emit participantDeviceAdded(device);
	emit participantDeviceCountChanged(conference, getParticipantDeviceCount());
}

void ConferenceModel::onParticipantDeviceRemoved(const std::shared_ptr<tessaron::Conference> &conference,
                                                 const std::shared_ptr<const tessaron::ParticipantDevice> &device) {
	qDebug() << "onParticipantDeviceRemoved: " << fullAddress(device) << " isInConf?[" << device->isInConference()
	         << "]";
	const auto me = conference->getMe();
	qDebug() << "Me devices : " << (me ? me->getDevices().size() : 0);
	// A device can leave while it shares, so the end of the sharing is told from here, ahead of
	// the removal itself. The emit also runs the layout rule of this object.
	if (device->screenSharingEnabled()) emit isScreenSharingEnabledChanged(false);
	emit participantDeviceRemoved(conference, device);
	emit participantDeviceCountChanged(conference, getParticipantDeviceCount());
}

void ConferenceModel::onParticipantDeviceStateChanged(const std::shared_ptr<tessaron::Conference> &conference,
                                                      const std::shared_ptr<const tessaron::ParticipantDevice> &device,
                                                      tessaron::ParticipantDevice::State state) {
	qDebug() << "onParticipantDeviceStateChanged: " << fullAddress(device) << " isInConf?[" << device->isInConference()
	         << "] " << int(state);
	emit participantDeviceStateChanged(conference, device, state);
}

void ConferenceModel::onParticipantDeviceMediaCapabilityChanged(
    const std::shared_ptr<tessaron::Conference> &, const std::shared_ptr<const tessaron::ParticipantDevice> &device) {
	// Only the video capability is logged, but the signal passes the device, so receivers ask it
	// for whichever stream they need. The availability callback below follows the same pattern.
	qInfo() << "onParticipantDeviceMediaCapabilityChanged: "
	        << int(device->getStreamCapability(tessaron::StreamType::Video)) << ". Device: " << fullAddress(device);
	emit participantDeviceMediaCapabilityChanged(device);
}

void ConferenceModel::onParticipantDeviceMediaAvailabilityChanged(
    const std::shared_ptr<tessaron::Conference> &, const std::shared_ptr<const tessaron::ParticipantDevice> &device) {
	qInfo() << "onParticipantDeviceMediaAvailabilityChanged: video stream available ="
	        << device->getStreamAvailability(tessaron::StreamType::Video) << ". Device: " << fullAddress(device);
	emit participantDeviceMediaAvailabilityChanged(device);
}

void ConferenceModel::onParticipantDeviceIsSpeakingChanged(
    const std::shared_ptr<tessaron::Conference> &,
    const std::shared_ptr<const tessaron::ParticipantDevice> &device,
    bool isSpeaking) {
	emit participantDeviceIsSpeakingChanged(device, isSpeaking);
}

// Goes from the particular to the general: the device's own change, then our local state if the
// device is ours, then the state of the conference. A remote device starting to share emits two
// signals with true; our own emits three. The last one also triggers the layout rule.
void ConferenceModel::onParticipantDeviceScreenSharingChanged(
    const std::shared_ptr<tessaron::Conference> &conference,
    const std::shared_ptr<const tessaron::ParticipantDevice> &device,
    bool enabled) {
	qInfo().noquote() << log().arg(QStringLiteral("onParticipantDeviceScreenSharingChanged: ")) << fullAddress(device)
	                  << ". Enabled:" << enabled;
	emit participantDeviceScreenSharingChanged(device, enabled);
	if (isLocal(conference, device)) emit isLocalScreenSharingChanged(enabled);
	emit isScreenSharingEnabledChanged(enabled);
}

void ConferenceModel::onStateChanged(const std::shared_ptr<tessaron::Conference> &conference,
                                     tessaron::Conference::State newState) {
	qInfo().noquote() << log().arg(QStringLiteral("onStateChanged:")) << int(newState);
	// A conference may already have devices and a running sharing when it reaches Created, so both
	// are announced here instead of waiting for a device callback. The count comes from the
	// callback's conference. Sharing is told only when it is on, and the state signal follows
	// after both.
	if (newState == tessaron::Conference::State::Created) {
		emit participantDeviceCountChanged(conference, int(conference->getParticipantDeviceList().size()));
		if (conference->getScreenSharingParticipant()) emit isScreenSharingEnabledChanged(true);
	}
	emit conferenceStateChanged(conference, newState);
}

void ConferenceModel::onSubjectChanged(const std::shared_ptr<tessaron::Conference> &, const std::string &subject) {
	qInfo() << "onSubjectChanged";
	emit subjectChanged(subject);
}

void ConferenceModel::onAudioDeviceChanged(const std::shared_ptr<tessaron::Conference> &,
                                           const std::shared_ptr<const tessaron::AudioDevice> &) {
	qDebug() << "onAudioDeviceChanged is not yet implemented.";
}

// Relays the mute state the engine reports for a device. It is separate from
// microphoneMutedChanged, which setMicrophoneMuted emits itself.
void ConferenceModel::onParticipantDeviceIsMuted(const std::shared_ptr<tessaron::Conference> &conference,
                                                 const std::shared_ptr<const tessaron::ParticipantDevice> &device,
                                                 bool isMuted) {
	emit participantDeviceIsMuted(conference, device, isMuted);
}
