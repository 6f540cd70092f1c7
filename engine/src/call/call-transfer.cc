// Transfers of a call (RFC 3515): ours, a REFER to the peer whose NOTIFYs tell how the peer's new call goes,
// and the peer's, a new call to the target it names whose progress goes back to it; the call a transfer
// completes ends as Transferred.
#include "call/call-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/core.hh>

#include <cstring>

#include "call/calls-service.hh"
#include "core/core-impl.hh"
#include "logging/log.hh"

namespace tessaron {

namespace {
using State = Call::State;
using Status = Call::Status;

constexpr std::chrono::milliseconds kTransfererByeWait{2000};

bool finalTransferState(State state) {
	return state == State::Idle || state == State::Connected || state == State::Error;
}
} // namespace

Call::State Call::getTransferState() const {
	return mImpl->transferState;
}

int Call::transferTo(const std::shared_ptr<const Address> &referTo) {
	Impl &impl = *mImpl;
	auto core = impl.core.lock();
	if (!core) return -1;
	core->impl().checkThread("Call::transferTo");
	const bool established =
	    impl.state == State::StreamsRunning || impl.state == State::Paused || impl.state == State::PausedByRemote;
	if (!established || !finalTransferState(impl.transferState) || !referTo || !referTo->isSip() ||
	    referTo->getDomain().empty())
		return -1;
	log::message("call", "transferring the call to " + log::redactUrl(referTo->asStringUriOnly()));
	impl.session->refer(referTo->asStringUriOnly());
	impl.setTransferState(State::OutgoingInit);
	return 0;
}

void Call::Impl::setTransferState(State next) {
	transferState = next;
	Core::Impl &c = service->core();
	std::weak_ptr<Call> weak = self;
	c.events.push([weak, next, &c] {
		auto call = weak.lock();
		if (!call) return;
		call->notifyListeners(
		    [&](const std::shared_ptr<CallListener> &listener) { listener->onTransferStateChanged(call, next); });
		c.notifyNow(
		    [&](const auto &listener, const auto &core) { listener->onTransferStateChanged(core, call, next); });
	});
}

void Call::Impl::transferProgress(const CallSession::Event &event) {
	if (finalTransferState(transferState)) return;
	if (event.code >= 100 && event.code < 200) {
		const State next = event.code == 180 || event.code == 183 ? State::OutgoingRinging : State::OutgoingProgress;
		if (next != transferState) setTransferState(next);
		return;
	}
	if (event.code < 200 || event.code >= 300) {
		log::message("call", "the transfer failed: " + (event.code ? std::to_string(event.code) + " " + event.reason
		                                                           : std::string(std::strerror(event.error))));
		setTransferState(State::Error);
		return;
	}
	setTransferState(State::Connected);
	if (!service->core().cfg().engineBool("sip", "terminate_call_upon_transfer_completion", true)) return;
	session->terminate("");
	finish(State::End, Status::Success, Reason::Transferred, 0, "", "Call transferred");
}

void Call::Impl::referred(const CallSession::Event &event) {
	referTo = Address::parse(event.referTo);
	auto call = self.lock();
	if (!call) return;
	Core::Impl &c = service->core();
	std::weak_ptr<Call> weak = call;
	const auto target = referTo;
	c.events.push([weak, target] {
		if (auto referredCall = weak.lock())
			referredCall->notifyListeners([&](const std::shared_ptr<CallListener> &listener) {
				listener->onReferRequested(referredCall, target);
			});
	});
	if (!c.cfg().engineBool("sip", "refer_auto_accept", true)) {
		session->notifyTransfer(603, "Declined");
		return;
	}
	log::message("call", "the peer transfers the call to " + (target ? log::redactUrl(target->asStringUriOnly())
	                                                                 : std::string("an unreadable target")));
	const State before = state;
	const std::string message = before == State::Paused           ? "Call paused"
	                            : before == State::PausedByRemote ? "Call paused by remote"
	                                                              : "Streams running";
	setState(State::Referred, "Referred");
	auto params = service->defaultParams();
	params->setAccount(account);
	auto next = target ? service->invite(target, params) : nullptr;
	setState(before, message);
	if (!next) {
		session->notifyTransfer(503, "Service Unavailable");
		return;
	}
	transferTarget = next;
	next->impl().transferer = call;
}

void Call::Impl::tellTransferer(State reached) {
	auto origin = transferer.lock();
	if (!origin) return;
	Impl &original = origin->impl();
	if (original.ended()) {
		transferer.reset();
		return;
	}
	switch (reached) {
		case State::OutgoingRinging:
			original.session->notifyTransfer(180, "Ringing");
			return;
		case State::OutgoingEarlyMedia:
			original.session->notifyTransfer(183, "Session Progress");
			return;
		case State::Connected: {
			transferer.reset();
			original.handedOver = true;
			original.session->notifyTransfer(200, "OK");
			// The new call takes over from the one it came from, which the transferor ends once it has read the
			// NOTIFY (a BYE sent with it could overtake it); when it does not, it is ended here.
			std::weak_ptr<Call> weak = origin;
			service->core().timers.start(kTransfererByeWait, [weak] {
				auto left = weak.lock();
				if (!left || left->impl().ended()) return;
				left->impl().session->terminate("");
				left->impl().finish(State::End, Status::Success, Reason::Transferred, 0, "", "Call transferred");
			});
			return;
		}
		case State::Error:
		case State::End: {
			transferer.reset();
			const int code = errorInfo->getProtocolCode();
			original.session->notifyTransfer(code >= 300 ? code : 487,
			                                 code >= 300 ? errorInfo->getPhrase() : "Request Terminated");
			return;
		}
		default:
			return;
	}
}

} // namespace tessaron
