// The controls of a call beyond its signalling and audio: hold and resume by re-INVITE, recording, the video
// source and window, and the requests this engine version refuses (-1) or leaves without effect.
#include "call/call-impl.hh"

#include <tessaron/conference.hh>
#include <tessaron/core.hh>

#include "call/calls-service.hh"
#include "core/core-impl.hh"
#include "logging/log.hh"

namespace tessaron {

namespace {
// The core of a call still running, after the thread check; null once the call was released.
std::shared_ptr<Core> coreOf(const Call::Impl &impl, const char *operation) {
	auto core = impl.core.lock();
	if (core) core->impl().checkThread(operation);
	return core;
}

// The peer is told that we record, or no longer, when "app"/"record_aware" (RFC 7866).
void announceRecording(Call::Impl &impl, bool on) {
	if (impl.session && impl.service->core().cfg().engineBool("app", "record_aware", true))
		impl.session->announceRecording(on);
}

int refused(const Call::Impl &impl, const char *operation, const char *why) {
	coreOf(impl, operation);
	log::message("call", std::string(operation) + " refused: " + why);
	return -1;
}
} // namespace

std::shared_ptr<Conference> Call::getConference() const {
	return mImpl->conference.lock();
}

std::shared_ptr<const VideoSourceDescriptor> Call::getVideoSource() const {
	return mImpl->videoSource;
}

void Call::setVideoSource(const std::shared_ptr<const VideoSourceDescriptor> &descriptor) {
	coreOf(*mImpl, "Call::setVideoSource");
	mImpl->videoSource = descriptor;
	mImpl->video->sourceChanged();
}

void Call::Impl::cameraNotWorking(const std::string &camera) {
	std::weak_ptr<Call> weak = self;
	service->core().events.push([weak, camera] {
		if (auto call = weak.lock())
			call->notifyListeners(
			    [&](const std::shared_ptr<CallListener> &listener) { listener->onCameraNotWorking(call, camera); });
	});
}

std::string Call::getLocalAuthenticationToken() const {
	return mImpl->zrtp.localToken;
}

std::list<std::string> Call::getRemoteAuthenticationTokens() const {
	return mImpl->zrtp.remoteTokens;
}

bool Call::getAuthenticationTokenVerified() const {
	return mImpl->zrtp.verified;
}

bool Call::getZrtpCacheMismatchFlag() const {
	return mImpl->zrtp.mismatch;
}

void *Call::createNativeVideoWindowId() const {
	return getNativeVideoWindowId();
}

void Call::setNativeVideoWindowId(void *windowId) {
	mImpl->video->setSink(static_cast<VideoSink *>(windowId));
}

void *Call::getNativeVideoWindowId() const {
	return mImpl->video->sink();
}

int Call::pause() {
	Impl &impl = *mImpl;
	if (!coreOf(impl, "Call::pause")) return -1;
	if ((impl.state != State::StreamsRunning && impl.state != State::PausedByRemote) ||
	    impl.modifyTarget != State::Idle)
		return -1;
	impl.beforeModify = impl.state;
	impl.modifyTarget = State::Paused;
	impl.setState(State::Pausing, "Pausing call");
	// Held by the peer too: nothing flows either way.
	impl.session->modify(impl.beforeModify == State::PausedByRemote ? MediaDirection::Inactive
	                                                                : MediaDirection::SendOnly);
	return 0;
}

int Call::resume() {
	Impl &impl = *mImpl;
	if (!coreOf(impl, "Call::resume")) return -1;
	return impl.resume(true);
}

int Call::Impl::resume(bool holdingOthers) {
	if (state != State::Paused || modifyTarget != State::Idle) return -1;
	// The user takes this call up: as when one is placed or answered, the others going on are held, or their
	// conference left, so that the microphone reaches one party.
	if (holdingOthers)
		if (const auto call = self.lock()) service->holdOthers(*call, conference.lock());
	beforeModify = state;
	modifyTarget = State::StreamsRunning;
	setState(State::Resuming, "Resuming call");
	session->modify(MediaDirection::SendRecv);
	return 0;
}

void Call::Impl::modified(const CallSession::Event &event) {
	const State target = modifyTarget;
	modifyTarget = State::Idle;
	// Not a hold or a resume (an announcement of our recording, what an early call was accepted with): the
	// streams take the new agreement, and the peer's answer may say it records.
	if (target == State::Idle) {
		if (event.kind != CallSession::Event::Kind::Modified) return;
		mediaAgreed(event);
		startMedia();
		return;
	}
	if (event.kind == CallSession::Event::Kind::ModifyFailed) {
		log::message("call", "re-INVITE refused (" + std::to_string(event.code) + " " + event.reason + ")");
		setState(beforeModify, beforeModify == State::Paused ? "Call paused" : "Streams running");
		return;
	}
	mediaAgreed(event);
	startMedia();
	audio->setHeld(target == State::Paused);
	if (target == State::Paused) {
		setState(State::Paused, "Call paused");
		// Merged into a local conference while the hold was on its way (another call held it): a member is never
		// held, the user leaves the mix instead.
		const auto mix = conference.lock();
		if (mix && mix->isLocal()) resume(false);
		return;
	}
	const bool heldByPeer = event.media.peerHolds;
	setState(heldByPeer ? State::PausedByRemote : State::StreamsRunning,
	         heldByPeer ? "Call paused by remote" : "Streams running");
}

int Call::update(const std::shared_ptr<const CallParams> &params) {
	Impl &impl = *mImpl;
	if (!coreOf(impl, "Call::update") || !params) return -1;
	if (impl.state != State::StreamsRunning || impl.modifyTarget != State::Idle) return -1;
	const bool video = params->videoEnabled();
	if (video && !impl.videoLine) return refused(impl, "Call::update", "the call has no video line");
	if (!params->isValid()) return refused(impl, "Call::update", "neither audio nor video");
	const bool sharingAsked = impl.params && impl.params->screenSharingEnabled();
	impl.params = params->copy();
	const auto wanted = Impl::wantedOf(*params);
	// Screen sharing on or off changes the pictures sent at once; the offer is renewed all the same, so that the
	// call goes through Updating to StreamsRunning, where the application gives the screen to share.
	impl.video->sourceChanged();
	// A new layout is taken by the current parameters when the session is renewed, as the video changes are.
	const bool sameLayout = params->getConferenceVideoLayout() == impl.currentParams->getConferenceVideoLayout();
	const bool sameAudio = wanted.audio == impl.wanted.audio && wanted.audioDirection == impl.wanted.audioDirection;
	if (sameAudio && video == impl.currentParams->videoEnabled() &&
	    (!video ||
	     (wanted.videoDirection == impl.wanted.videoDirection && sharingAsked == params->screenSharingEnabled())) &&
	    sameLayout)
		return 0;
	impl.wanted = wanted;
	impl.beforeModify = impl.state;
	impl.modifyTarget = State::StreamsRunning;
	impl.setState(State::Updating, "Updating call");
	impl.session->modifyMedia(wanted);
	return 0;
}

void Call::startRecording() {
	Impl &impl = *mImpl;
	if (!coreOf(impl, "Call::startRecording")) return;
	const std::string path = impl.params ? impl.params->getRecordFile() : "";
	if (impl.ended() || !impl.audio->running() || path.empty()) {
		log::warning("call", "nothing to record: the call has no media streams or no record file");
		return;
	}
	std::string error;
	if (!impl.audio->startRecording(path, error)) {
		log::warning("call", "the call cannot be recorded: " + error);
		return;
	}
	impl.currentParams->setRecording(true);
	announceRecording(impl, true);
}

void Call::stopRecording() {
	Impl &impl = *mImpl;
	coreOf(impl, "Call::stopRecording");
	const bool wasRecording = impl.audio->recording();
	impl.audio->stopRecording();
	impl.currentParams->setRecording(false);
	if (wasRecording && !impl.ended()) announceRecording(impl, false);
}

void Call::checkAuthenticationTokenSelected(const std::string &token) {
	if (!coreOf(*mImpl, "Call::checkAuthenticationTokenSelected")) return;
	mImpl->setSasVerified(mImpl->zrtp.secure && token == mImpl->zrtp.remoteToken);
}

void Call::setAuthenticationTokenVerified(bool verified) {
	if (!coreOf(*mImpl, "Call::setAuthenticationTokenVerified")) return;
	mImpl->setSasVerified(verified);
}

void Call::skipZrtpAuthentication() {
	if (!coreOf(*mImpl, "Call::skipZrtpAuthentication")) return;
	if (mImpl->zrtp.secure) log::message("call", "the SAS check is left for later: the peer stays unverified");
}

} // namespace tessaron
