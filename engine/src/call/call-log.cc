/*
 * Hands out the details of one call, read straight from the Impl it owns. Most getters return a
 * stored field. The conference and chat room lookups instead ask the core on every call, so their
 * answer can change over time, and both give null once the core is gone.
 */
#include "call/call-log-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>

namespace tessaron {

std::shared_ptr<CallLog> CallLog::Impl::create() {
	return std::make_shared<CallLog>(std::make_unique<Impl>());
}

// The base gets a bare pointer to the Impl, which stays owned by mImpl; mImpl is initialised
// before the body runs, so the pointer is already valid here.
CallLog::CallLog(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

CallLog::~CallLog() = default;

CallLog::Impl &CallLog::impl() const {
	return *mImpl;
}

std::shared_ptr<const Address> CallLog::getRemoteAddress() const {
	return mImpl->remote;
}

std::shared_ptr<const Address> CallLog::getLocalAddress() const {
	return mImpl->local;
}

std::shared_ptr<const Address> CallLog::getFromAddress() const {
	return mImpl->from;
}

std::shared_ptr<const Address> CallLog::getToAddress() const {
	return mImpl->to;
}

Call::Status CallLog::getStatus() const {
	return mImpl->status;
}

Call::Dir CallLog::getDir() const {
	return mImpl->dir;
}

std::string CallLog::getCallId() const {
	return mImpl->callId;
}

time_t CallLog::getStartDate() const {
	return mImpl->startTime;
}

int CallLog::getDuration() const {
	return mImpl->duration;
}

float CallLog::getQuality() const {
	return mImpl->quality;
}

bool CallLog::wasConference() const {
	return mImpl->wasConference;
}

std::shared_ptr<ConferenceInfo> CallLog::getConferenceInfo() const {
	auto core = mImpl->core.lock();
	return core && mImpl->remote ? meetings::findConferenceInformationFromUri(core, mImpl->remote) : nullptr;
}

// Both addresses are needed, as they identify the room. The search asks for chat to be enabled and
// names no participants.
std::shared_ptr<ChatRoom> CallLog::getChatRoom() const {
	auto core = mImpl->core.lock();
	if (!core || !mImpl->local || !mImpl->remote) return nullptr;
	auto params = core->createConferenceParams(nullptr);
	params->enableChat(true);
	return core->searchChatRoom(params, mImpl->local, mImpl->remote, {});
}

std::shared_ptr<const ErrorInfo> CallLog::getErrorInfo() const {
	return mImpl->errorInfo;
}

} // namespace tessaron
