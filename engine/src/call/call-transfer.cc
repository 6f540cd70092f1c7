// Transfers of a call (RFC 3515): ours, a REFER to the peer whose NOTIFYs tell how the peer's new call goes,
// and the peer's, a new call to the target it names whose progress goes back to it; the call a transfer
// completes ends as Transferred.
#include "call/call-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/core.hh>

#include <cstring>

#include "util/strings.hh"

#include "call/calls-service.hh"
#include "core/core-impl.hh"
#include "logging/log.hh"
#include "sip/header-values.hh"

namespace tessaron {

namespace {
using State = Call::State;
using Status = Call::Status;

// How long the transferor has to end the original call after the NOTIFY of success, before
// tellTransferer() ends it from this side.
constexpr std::chrono::milliseconds kTransfererByeWait{2000};

// The states in which a call can be transferred or serve as consultation call: held by either side
// counts, while ringing or ending does not.
bool established(State state) {
	return state == State::StreamsRunning || state == State::Paused || state == State::PausedByRemote;
}

// No transfer is under way. Idle belongs here as well as the two outcomes, so a first transfer may
// start, another may follow a failed one, and late progress is ignored.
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
	// A second REFER is refused while the first is still in progress, since transferState can
	// follow only one.
	if (!established(impl.state) || !finalTransferState(impl.transferState) || !referTo || !referTo->isSip() ||
	    referTo->getDomain().empty())
		return -1;
	log::message("call", "transferring the call to " + log::redactUrl(referTo->asStringUriOnly()));
	impl.session->refer(referTo->asStringUriOnly());
	// Forgets the consultation call of an earlier attempt that failed; otherwise the success of
	// this transfer would end that call too.
	impl.consultation.reset();
	impl.setTransferState(State::OutgoingInit);
	return 0;
}

int Call::transferToAnother(const std::shared_ptr<Call> &dest) {
	Impl &impl = *mImpl;
	auto core = impl.core.lock();
	if (!core) return -1;
	core->impl().checkThread("Call::transferToAnother");
	// This call cannot be its own consultation call, and both must be established: the Replaces
	// value below needs the tags of a complete dialog.
	if (!dest || dest.get() == this || !established(impl.state) || !finalTransferState(impl.transferState)) return -1;
	Impl &other = dest->impl();
	if (!established(other.state) || other.remoteTag.empty() || !other.remote) return -1;
	// The peer calls the consultation call's peer, asking it to replace its dialog with us (RFC 3891): the tags
	// as that peer sees them.
	auto target = Address::parse(other.remote->asStringUriOnly());
	if (!target) return -1;
	target->setHeader("Replaces",
	                  other.log->getCallId() + ";to-tag=" + other.remoteTag + ";from-tag=" + other.localTag);
	log::message("call", "transferring the call to the peer of another (" +
	                         log::redactUrl(other.remote->asStringUriOnly()) + ")");
	// The full form of the address is sent, not the URI alone, because the Replaces header has to
	// travel with it.
	impl.session->refer(target->asString());
	impl.consultation = dest;
	// The link back lets endsTransferred() on the consultation call see how this transfer stands
	// when its peer hangs up.
	other.consultationFor = impl.self;
	impl.setTransferState(State::OutgoingInit);
	return 0;
}

// True when the call was handed over at the peer's request, or when it is the consultation call of
// a transfer that was started and has not failed. Connected still counts, as the end of the
// consultation call may come after the success.
bool Call::Impl::endsTransferred() const {
	if (handedOver) return true;
	auto handed = consultationFor.lock();
	return handed && handed->impl().transferState != State::Idle && handed->impl().transferState != State::Error;
}

// Finds the call that a Replaces value names, with the tags seen from this side:
// "id;to-tag=a;from-tag=b" matches the call whose local tag is a and remote tag b. Ended or not
// yet connected calls are passed over; null when none matches.
std::shared_ptr<Call> Call::Impl::replacedBy(const std::list<std::shared_ptr<Call>> &calls,
                                             const std::string &replaces) {
	const header::Replaces named = header::replaces(replaces);
	for (const auto &call : calls) {
		const Impl &impl = call->impl();
		if (!impl.ended() && impl.connected && !impl.localTag.empty() && impl.log->getCallId() == named.callId &&
		    impl.localTag == named.toTag && impl.remoteTag == named.fromTag)
			return call;
	}
	return nullptr;
}

// Does nothing on an ended call, so the timer and the transfer's success may both reach it without
// finishing the call twice.
void Call::Impl::endTransferred() {
	if (ended()) return;
	session->terminate("");
	finish(State::End, Status::Success, Reason::Transferred, 0, "", "Call transferred");
}

// The state changes at once, the listeners hear of it from the event queue. The event carries its
// own copy of the state, so two quick changes are reported as two, and the weak pointer drops the
// event if the call is gone.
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

// Follows the peer's new call by its status codes: 100 gives OutgoingProgress, 180
// OutgoingRinging, a 183 after it changes nothing and so notifies nobody, and 200 gives Connected.
void Call::Impl::transferProgress(const CallSession::Event &event) {
	if (finalTransferState(transferState)) return;
	if (event.code >= 100 && event.code < 200) {
		const State next = event.code == 180 || event.code == 183 ? State::OutgoingRinging : State::OutgoingProgress;
		if (next != transferState) setTransferState(next);
		return;
	}
	// Code 0 lands here too: there was no SIP status, and the log takes its text from the system
	// error instead.
	if (event.code < 200 || event.code >= 300) {
		log::message("call", "the transfer failed: " + (event.code ? std::to_string(event.code) + " " + event.reason
		                                                           : std::string(std::strerror(event.error))));
		setTransferState(State::Error);
		return;
	}
	setTransferState(State::Connected);
	// With the setting off, the transfer is still reported as Connected but both calls stay up.
	if (!service->core().cfg().engineBool("sip", "terminate_call_upon_transfer_completion", true)) return;
	// Attended: the consultation call was taken over too.
	if (auto consulted = consultation.lock()) consulted->impl().endTransferred();
	endTransferred();
}

// The target may be unreadable, leaving referTo null; listeners are told all the same, and the
// peer gets a 603 or a 503 depending on the setting.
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
	// Referred is only passed through: the state and its message are kept so that a paused call
	// returns to Paused, not to StreamsRunning, once the new call is placed.
	const State before = state;
	const std::string message = before == State::Paused           ? "Call paused"
	                            : before == State::PausedByRemote ? "Call paused by remote"
	                                                              : "Streams running";
	setState(State::Referred, "Referred");
	auto params = service->defaultParams();
	// The new call goes out from the account of the call it replaces.
	params->setAccount(account);
	const std::string replaces = target ? target->getHeader("Replaces") : "";
	if (!replaces.empty()) params->addCustomHeader("Replaces", replaces);
	// The headers in the target are left out of the address called; Replaces has been moved to the
	// parameters above.
	auto next = target ? service->invite(Address::parse(target->asStringUriOnly()), params) : nullptr;
	setState(before, message);
	if (!next) {
		session->notifyTransfer(503, "Service Unavailable");
		return;
	}
	transferTarget = next;
	next->impl().transferer = call;
}

// Runs on the new call and reports on the session of the original one. States without a case send
// nothing.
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
			// Dropped before anything else, so that the later end of the new call is not reported
			// as a failed transfer.
			transferer.reset();
			// Set ahead of the NOTIFY: a BYE that answers it then finds endsTransferred() true.
			original.handedOver = true;
			original.session->notifyTransfer(200, "OK");
			// The new call takes over from the one it came from, which the transferor ends once it has read the
			// NOTIFY (a BYE sent with it could overtake it); when it does not, it is ended here.
			std::weak_ptr<Call> weak = origin;
			service->core().timers.start(kTransfererByeWait, [weak] {
				if (auto left = weak.lock()) left->impl().endTransferred();
			});
			return;
		}
		case State::Error:
		case State::End: {
			transferer.reset();
			// A failure status is passed on as it is, so a 486 stays 486 with its phrase. An end
			// without one, such as code 0 or 200, becomes 487.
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
