/*
 * Reads a conference device on demand and relays its callbacks as Qt signals. The getters check
 * the thread and then ask mMonitor directly, so nothing is cached and values are as fresh as the
 * engine's. The callbacks arrive only after setSelf() has registered the model, and they forward
 * what the engine passed in rather than reading it again. The getters use mMonitor without a null
 * test, so the model needs a device.
 */
#include "ParticipantDeviceModel.hpp"

#include <QDebug>

#include <tessaron/address.hh>

#include "tool/Utils.hpp"

// Only stores the device: registration needs a shared pointer to this model, which does not exist
// yet during construction.
ParticipantDeviceModel::ParticipantDeviceModel(const std::shared_ptr<tessaron::ParticipantDevice> &device,
                                               QObject *parent) :
    ::Listener<tessaron::ParticipantDevice, tessaron::ParticipantDeviceListener>(device, parent) {
	mustBeInTessaronThread(getClassName());
}

// While registered, the model holds a pointer to itself, so it gets here only after that was
// released. The last owner has to let go in the engine thread.
ParticipantDeviceModel::~ParticipantDeviceModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

QString ParticipantDeviceModel::getName() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return Utils::coreStringToAppString(mMonitor->getName());
}

QString ParticipantDeviceModel::getDisplayName() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	const auto address = mMonitor->getAddress();
	// This is the name inside the address, distinct from the device's own name returned by
	// getName().
	return address ? Utils::coreStringToAppString(address->getDisplayName()) : QString();
}

QString ParticipantDeviceModel::getAddress() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	const auto address = mMonitor->getAddress();
	return address ? Utils::coreStringToAppString(address->asStringUriOnly()) : QString();
}

int ParticipantDeviceModel::getSecurityLevel() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// The number is the engine's own enumerator value, not translated as getState() does, so
	// readers must use the same numbering.
	return static_cast<int>(mMonitor->getSecurityLevel());
}

time_t ParticipantDeviceModel::getTimeOfJoining() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mMonitor->getTimeOfJoining();
}

bool ParticipantDeviceModel::getPaused() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// A device that has left or not yet joined counts as paused whatever its state; OnHold matters
	// only for one inside the conference.
	return !mMonitor->isInConference() || mMonitor->getState() == tessaron::ParticipantDevice::State::OnHold;
}

bool ParticipantDeviceModel::getIsSpeaking() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mMonitor->getIsSpeaking();
}

bool ParticipantDeviceModel::getIsMuted() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mMonitor->getIsMuted();
}

TessaronEnums::ParticipantDeviceState ParticipantDeviceModel::getState() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return TessaronEnums::fromTessaron(mMonitor->getState());
}

bool ParticipantDeviceModel::isVideoEnabled() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Availability and direction are separate conditions: a device may be able to send video while
	// none is available at the moment.
	if (!mMonitor->isInConference() || !mMonitor->getStreamAvailability(tessaron::StreamType::Video)) return false;
	const auto direction = mMonitor->getStreamCapability(tessaron::StreamType::Video);
	// A device that only receives shows no picture of its own, so RecvOnly gives false even with
	// the stream available.
	return direction == tessaron::MediaDirection::SendRecv || direction == tessaron::MediaDirection::SendOnly;
}

// Accepts a null device, unlike the getters, so that a log line cannot fail on the callback's
// argument.
QString ParticipantDeviceModel::uriOf(const std::shared_ptr<tessaron::ParticipantDevice> &device) const {
	const auto address = device ? device->getAddress() : nullptr;
	return address ? Utils::coreStringToAppString(address->asStringUriOnly()) : QString();
}

void ParticipantDeviceModel::onIsSpeakingChanged(const std::shared_ptr<tessaron::ParticipantDevice> &,
                                                 bool isSpeaking) {
	emit isSpeakingChanged(isSpeaking);
}

void ParticipantDeviceModel::onIsMuted(const std::shared_ptr<tessaron::ParticipantDevice> &, bool isMuted) {
	emit isMutedChanged(isMuted);
}

void ParticipantDeviceModel::onStateChanged(const std::shared_ptr<tessaron::ParticipantDevice> &device,
                                            tessaron::ParticipantDevice::State state) {
	// Logs the engine's number for the state, while the signal below carries the converted value;
	// the two need not match.
	qDebug().noquote() << log().arg(Q_FUNC_INFO) << uriOf(device) << int(state);
	emit stateChanged(TessaronEnums::fromTessaron(state));
}

void ParticipantDeviceModel::onStreamCapabilityChanged(const std::shared_ptr<tessaron::ParticipantDevice> &device,
                                                       tessaron::MediaDirection direction,
                                                       tessaron::StreamType streamType) {
	qDebug().noquote() << log().arg(Q_FUNC_INFO) << uriOf(device) << int(direction) << int(streamType);
	// The direction is not passed on. Receivers have to call isVideoEnabled() again, since its
	// answer also depends on availability.
	emit streamCapabilityChanged(streamType);
}

void ParticipantDeviceModel::onStreamAvailabilityChanged(const std::shared_ptr<tessaron::ParticipantDevice> &device,
                                                         bool available,
                                                         tessaron::StreamType streamType) {
	qDebug().noquote() << log().arg(Q_FUNC_INFO) << uriOf(device) << (available ? "true" : "false") << int(streamType);
	// Sent for audio as well as video, so a receiver interested in one of them has to check the
	// type.
	emit streamAvailabilityChanged(streamType);
}
