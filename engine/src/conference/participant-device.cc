/*
 * Answers questions about one device of a conference participant, mostly from the device's own
 * fields. Video is the exception: a file-wide map, guarded by a mutex, links a device to the call
 * that carries it, and the video direction and the window go through that call. setMemberCall
 * makes and drops the link. Without a live call, video reads as Inactive and a window id is only
 * remembered.
 */
#include <tessaron/call-params.hh>
#include <tessaron/call.hh>
#include <tessaron/conference.hh>

#include <map>
#include <mutex>

#include "call/call-impl.hh"
#include "conference/conference-impl.hh"
#include "sip/sdp-session.hh"

namespace tessaron {

namespace {
std::mutex gMemberCallsMutex;
// The references are weak, so an entry does not keep its call alive.
std::map<const ParticipantDevice *, std::weak_ptr<Call>> gMemberCalls;
} // namespace

// A null call drops the device's entry; another call for the same device replaces the earlier one.
void setMemberCall(const ParticipantDevice &device, const std::shared_ptr<Call> &call) {
	std::lock_guard<std::mutex> lock(gMemberCallsMutex);
	if (call)
		gMemberCalls[&device] = call;
	else
		gMemberCalls.erase(&device);
}

// Null when the device has no entry and also when its call is gone. The strong reference returned
// keeps the call alive after the mutex is released.
std::shared_ptr<Call> memberCallOf(const ParticipantDevice &device) {
	std::lock_guard<std::mutex> lock(gMemberCallsMutex);
	const auto found = gMemberCalls.find(&device);
	return found == gMemberCalls.end() ? nullptr : found->second.lock();
}

MediaDirection memberVideoDirection(const Call &call) {
	const Call::Impl &impl = call.impl();
	if (!impl.currentParams->videoEnabled() || !impl.remoteParams || !impl.remoteParams->videoEnabled())
		return MediaDirection::Inactive;
	// The remote side's direction is returned as it stands, once both sides have video enabled.
	return impl.remoteParams->getVideoDirection();
}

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
	// Null once the participant no longer exists.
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
	if (type == StreamType::Video) return sends(getStreamCapability(type));
	return type == StreamType::Audio && mAudioAvailable;
}

MediaDirection ParticipantDevice::getStreamCapability(StreamType type) const {
	if (type == StreamType::Video) {
		const auto call = memberCallOf(*this);
		return call ? memberVideoDirection(*call) : MediaDirection::Inactive;
	}
	// Audio knows two answers, SendRecv or Inactive; other stream types are Inactive.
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
	return mWindowId;
}

void ParticipantDevice::setNativeVideoWindowId(void *windowId) {
	// A member call draws its pictures there; the call's window is taken back only when it is still the device's.
	if (const auto call = memberCallOf(*this); call && (windowId || call->getNativeVideoWindowId() == mWindowId))
		call->setNativeVideoWindowId(windowId);
	// Stored last, because the test above compares the call's window with the previous id.
	mWindowId = windowId;
}

void *ParticipantDevice::getNativeVideoWindowId() const {
	return mWindowId;
}

} // namespace tessaron
