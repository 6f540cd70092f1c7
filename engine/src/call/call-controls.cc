// The controls of a call beyond its signalling and audio: hold and resume by re-INVITE, the video source and
// window, and the requests this engine version refuses (-1) or leaves without effect.
#include "call/call-impl.hh"

#include <tessaron/core.hh>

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

int refused(const Call::Impl &impl, const char *operation, const char *why) {
	coreOf(impl, operation);
	log::message("call", std::string(operation) + " refused: " + why);
	return -1;
}
} // namespace

Call::State Call::getTransferState() const {
	return State::Idle;
}

std::shared_ptr<Conference> Call::getConference() const {
	return nullptr;
}

std::shared_ptr<const VideoSourceDescriptor> Call::getVideoSource() const {
	return mImpl->videoSource;
}

void Call::setVideoSource(const std::shared_ptr<const VideoSourceDescriptor> &descriptor) {
	mImpl->videoSource = descriptor;
}

std::string Call::getLocalAuthenticationToken() const {
	return "";
}

std::list<std::string> Call::getRemoteAuthenticationTokens() const {
	return {};
}

bool Call::getAuthenticationTokenVerified() const {
	return false;
}

bool Call::getZrtpCacheMismatchFlag() const {
	return false;
}

void *Call::createNativeVideoWindowId() const {
	return nullptr;
}

void Call::setNativeVideoWindowId(void *windowId) {
	mImpl->nativeVideoWindowId = windowId;
}

void *Call::getNativeVideoWindowId() const {
	return mImpl->nativeVideoWindowId;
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
	if (impl.state != State::Paused || impl.modifyTarget != State::Idle) return -1;
	impl.beforeModify = impl.state;
	impl.modifyTarget = State::StreamsRunning;
	impl.setState(State::Resuming, "Resuming call");
	impl.session->modify(MediaDirection::SendRecv);
	return 0;
}

void Call::Impl::modified(const CallSession::Event &event) {
	const State target = modifyTarget;
	modifyTarget = State::Idle;
	if (target == State::Idle) return;
	if (event.kind == CallSession::Event::Kind::ModifyFailed) {
		log::message("call", "re-INVITE refused (" + std::to_string(event.code) + " " + event.reason + ")");
		setState(beforeModify, beforeModify == State::Paused ? "Call paused" : "Streams running");
		return;
	}
	mediaAgreed(event.media);
	audio->start(media);
	if (target == State::Paused) {
		setState(State::Paused, "Call paused");
		return;
	}
	const bool heldByPeer =
	    event.media.direction == MediaDirection::RecvOnly || event.media.direction == MediaDirection::Inactive;
	setState(heldByPeer ? State::PausedByRemote : State::StreamsRunning,
	         heldByPeer ? "Call paused by remote" : "Streams running");
}

int Call::update(const std::shared_ptr<const CallParams> &) {
	return refused(*mImpl, "Call::update", "no re-INVITE in this engine version");
}

int Call::transferTo(const std::shared_ptr<const Address> &) {
	return refused(*mImpl, "Call::transferTo", "no transfer in this engine version");
}

int Call::transferToAnother(const std::shared_ptr<Call> &) {
	return refused(*mImpl, "Call::transferToAnother", "no transfer in this engine version");
}

void Call::startRecording() {
	refused(*mImpl, "Call::startRecording", "no call recorder in this engine version");
}

void Call::stopRecording() {
	coreOf(*mImpl, "Call::stopRecording");
}

void Call::checkAuthenticationTokenSelected(const std::string &) {
	auto core = coreOf(*mImpl, "Call::checkAuthenticationTokenSelected");
	if (!core) return;
	// Notified from iterate(), as every callback.
	std::weak_ptr<Call> weak = mImpl->self;
	core->impl().events.push([weak] {
		if (auto call = weak.lock())
			call->notifyListeners([&](const std::shared_ptr<CallListener> &listener) {
				listener->onAuthenticationTokenVerified(call, false);
			});
	});
}

void Call::skipZrtpAuthentication() {}

} // namespace tessaron
