#include <tessaron/conference.hh>

namespace tessaron {

ParticipantDevice::ParticipantDevice(const std::shared_ptr<const Address> &address,
                                     const std::string &name,
                                     const std::shared_ptr<Participant> &participant) :
    mAddress(address),
    mName(name), mParticipant(participant), mTimeOfJoining(time(nullptr)) {}

std::shared_ptr<const Address> ParticipantDevice::getAddress() const {
	return mAddress;
}

std::string ParticipantDevice::getName() const {
	return mName;
}

std::shared_ptr<Participant> ParticipantDevice::getParticipant() const {
	return mParticipant.lock();
}

bool ParticipantDevice::getIsMuted() const {
	return mMuted;
}

bool ParticipantDevice::getIsSpeaking() const {
	return mSpeaking;
}

ParticipantDevice::State ParticipantDevice::getState() const {
	return mState;
}

bool ParticipantDevice::isInConference() const {
	return mInConference;
}

bool ParticipantDevice::getStreamAvailability(StreamType type) const {
	return type == StreamType::Audio && mAudioAvailable;
}

MediaDirection ParticipantDevice::getStreamCapability(StreamType type) const {
	return type == StreamType::Audio && mAudioAvailable ? MediaDirection::SendRecv : MediaDirection::Inactive;
}

bool ParticipantDevice::getThumbnailStreamAvailability() const {
	return false;
}

MediaDirection ParticipantDevice::getThumbnailStreamCapability() const {
	return MediaDirection::Inactive;
}

bool ParticipantDevice::screenSharingEnabled() const {
	return false;
}

SecurityLevel ParticipantDevice::getSecurityLevel() const {
	return mSecurityLevel;
}

time_t ParticipantDevice::getTimeOfJoining() const {
	return mTimeOfJoining;
}

void *ParticipantDevice::createNativeVideoWindowId() const {
	return nullptr;
}

void ParticipantDevice::setNativeVideoWindowId(void *windowId) {
	mWindowId = windowId;
}

void *ParticipantDevice::getNativeVideoWindowId() const {
	return mWindowId;
}

} // namespace tessaron
