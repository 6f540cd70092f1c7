// Core: calls, their parameters, the call logs and the missed-call counters, kept by the CallsService.
#include "core/core-impl.hh"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/call-log.hh>
#include <tessaron/call-params.hh>

#include <algorithm>

#include "account/account-service.hh"
#include "call/call-impl.hh"
#include "call/calls-service.hh"

namespace tessaron {

int Core::getCallsNb() const {
	return static_cast<int>(mImpl->calls->calls().size());
}

std::list<std::shared_ptr<Call>> Core::getCalls() const {
	mImpl->checkThread("Core::getCalls");
	return mImpl->calls->calls();
}

// Picks the first call, in the service's list order, whose state is one of the five below. With a
// call in some other state listed first and a StreamsRunning one second, the second is returned;
// when no call qualifies the result is nullptr.
std::shared_ptr<Call> Core::getCurrentCall() const {
	for (const auto &call : mImpl->calls->calls())
		switch (call->getState()) {
			case Call::State::StreamsRunning:
			case Call::State::Updating:
			case Call::State::UpdatedByRemote:
			// Early media counts as current in both directions, so a call can be the current one
			// before it has been answered.
			case Call::State::OutgoingEarlyMedia:
			case Call::State::IncomingEarlyMedia:
				return call;
			default:
				break;
		}
	return nullptr;
}

// Uses weakEqual(), the looser address comparison, and returns the first match in list order when
// several calls have the same remote party. Calls without a remote address are passed over.
std::shared_ptr<Call> Core::getCallByRemoteAddress2(const std::shared_ptr<const Address> &remoteAddress) const {
	if (!remoteAddress) return nullptr;
	for (const auto &call : mImpl->calls->calls())
		if (call->getRemoteAddress() && call->getRemoteAddress()->weakEqual(remoteAddress)) return call;
	return nullptr;
}

std::shared_ptr<CallParams> Core::createCallParams(const std::shared_ptr<Call> &call) {
	mImpl->checkThread("Core::createCallParams");
	// Without a call there is nothing agreed to start from, so the service's default parameters
	// are returned.
	if (!call) return mImpl->calls->defaultParams();
	// What was agreed, with what the call asks for: the audio and directions agreed are not what is asked (a peer that
	// holds the call, or sends no video, would have them asked from then on).
	auto params = call->impl().currentParams->copy();
	// Three settings of the copy are overwritten: audio on or off, audio direction and video
	// direction. Everything else keeps its agreed value, and so do these three when the call holds
	// no asked parameters.
	if (const auto &asked = call->impl().params) {
		params->enableAudio(asked->audioEnabled());
		params->setAudioDirection(asked->getAudioDirection());
		params->setVideoDirection(asked->getVideoDirection());
	}
	return params;
}

std::shared_ptr<Call> Core::inviteAddressWithParams(const std::shared_ptr<const Address> &address,
                                                    const std::shared_ptr<const CallParams> &params) {
	mImpl->checkThread("Core::inviteAddressWithParams");
	return mImpl->calls->invite(address, params);
}

std::shared_ptr<Call> Core::invite(const std::string &url) {
	mImpl->checkThread("Core::invite");
	const auto address = interpretUrl(url);
	// Text that interpretUrl() cannot turn into an address starts no call. The null parameters
	// leave the choice to the service, as in inviteAddressWithParams() called without any.
	return address ? mImpl->calls->invite(address, nullptr) : nullptr;
}

void Core::terminateAllCalls() {
	mImpl->checkThread("Core::terminateAllCalls");
	// Works on its own copy of the list: terminating a call may change the service's list during
	// the loop, and the copied pointers keep each call alive until the loop ends.
	const auto calls = mImpl->calls->calls();
	for (const auto &call : calls)
		call->terminate();
}

int Core::getMissedCallsCount() const {
	// The counters are kept per account, and the total is their sum: accounts with 2 and 1 missed
	// calls give 3.
	int count = 0;
	for (const auto &account : mImpl->accounts->accounts())
		count += mImpl->calls->missedCalls(*account);
	return count;
}

void Core::resetMissedCallsCount() {
	mImpl->checkThread("Core::resetMissedCallsCount");
	for (const auto &account : mImpl->accounts->accounts())
		mImpl->calls->resetMissedCalls(*account);
}

std::list<std::shared_ptr<CallLog>> Core::getCallLogs() const {
	mImpl->checkThread("Core::getCallLogs");
	auto *logs = mImpl->calls->logs();
	// The service may have no log store, in which case the history reads as empty. The other log
	// methods here make the same test before using the pointer.
	return logs ? logs->all() : std::list<std::shared_ptr<CallLog>>{};
}

std::list<std::shared_ptr<CallLog>> Core::getCallHistory(const std::shared_ptr<const Address> &peerAddress,
                                                         const std::shared_ptr<const Address> &localAddress) const {
	mImpl->checkThread("Core::getCallHistory");
	auto *logs = mImpl->calls->logs();
	// Both addresses are required; with either one missing the result is empty, not the history of
	// every peer or every local address.
	if (!logs || !peerAddress || !localAddress) return {};
	return logs->withPeer(*peerAddress, localAddress.get());
}

void Core::removeCallLog(const std::shared_ptr<CallLog> &callLog) {
	mImpl->checkThread("Core::removeCallLog");
	if (auto *logs = mImpl->calls->logs(); logs && callLog) logs->remove(callLog);
}

void Core::clearCallLogs() {
	mImpl->checkThread("Core::clearCallLogs");
	if (auto *logs = mImpl->calls->logs()) logs->removeAll();
}

std::shared_ptr<CallLog> Core::findCallLogFromCallId(const std::string &callId) const {
	mImpl->checkThread("Core::findCallLogFromCallId");
	auto *logs = mImpl->calls->logs();
	// The empty id and the missing store are tested first, so the lookup runs only with a usable
	// id and pointer.
	return callId.empty() || !logs ? nullptr : logs->withCallId(callId);
}

} // namespace tessaron
