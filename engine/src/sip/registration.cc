/*
 * Runs one account's registration as a state machine. start(), refresh(), the timers and a failed
 * flow lead to send(), whose answer returns to onResponse() and goes on to succeeded(), failed()
 * or unregistered(). The first two set the refresh or retry timer that continues the cycle.
 * mUnregistering changes how an answer is read, and mBound remembers whether the registrar may
 * still hold a binding that stop() has to remove.
 */
#include "sip/registration.hh"

#include <tessaron/address.hh>

#include <algorithm>

#include "logging/log.hh"
#include "sip/header-values.hh"
#include "sip/next-hops.hh"
#include "sip/reason.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
// An IPv6 address needs brackets, or its colons would run into the one before the port: "::1" and
// 5060 give "[::1]:5060".
std::string joinHostPort(const std::string &host, int port) {
	return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// Empty, non-numeric and out-of-range text all give the fallback.
int toInt(const std::string &text, int fallback) {
	try {
		return text.empty() ? fallback : std::stoi(text);
	} catch (...) {
		return fallback;
	}
}
} // namespace

// With local port 5060 and rport 40000, the result has port 40000 over UDP but keeps 5060 over TCP
// or TLS. An empty received leaves the local host in place, so rport alone can cause a correction.
std::string
correctedContactHostPort(const std::string &local, TransportType transport, const std::string &received, int rport) {
	std::string host;
	uint16_t written = 0;
	if (!strings::splitHostPort(local, host, written) || written == 0) return "";
	const int port = written;
	const std::string seenHost = received.empty() ? host : received;
	const int seenPort = transport == TransportType::Udp && rport > 0 ? rport : port;
	if (seenHost == host && seenPort == port) return "";
	return joinHostPort(seenHost, seenPort);
}

Registration::Registration(SipStack &stack, AuthInfoStore &authInfos, Target target, Observer &observer) :
    mStack(stack), mAuthInfos(authInfos), mTarget(std::move(target)), mObserver(observer),
    mChannel(
        std::make_shared<RequestChannel>(mTarget.server, mTarget.sender.address, mTarget.sender, stack.credentials())),
    mExpires(mTarget.expires), mRequest(stack) {}

Registration::~Registration() {
	cancelTimers();
}

// Begins a fresh round: an interval raised by a 423 falls back to the configured one. A corrected
// Contact is kept, so the next REGISTER already carries it.
void Registration::start() {
	cancelTimers();
	mRequest.cancel();
	mUnregistering = false;
	mExplicitRefresh = false;
	mExpires = mTarget.expires;
	mIntervalRetries = 0;
	setState(RegistrationState::Progress, Reason::None, 0, "Registration in progress", true);
	send(mExpires);
}

// In Progress and Refreshing an answer is still due, so the call does nothing.
void Registration::refresh() {
	if (mUnregistering) return;
	if (mState == RegistrationState::Ok) {
		cancelTimers();
		mExplicitRefresh = true;
		setState(RegistrationState::Refreshing, Reason::None, 0, "Refreshing", true);
		send(mExpires);
	} else if (mState != RegistrationState::Progress && mState != RegistrationState::Refreshing) {
		start();
	}
}

void Registration::stop(bool notify, std::function<void()> done) {
	const auto keep = shared_from_this(); // done may release this registration
	cancelTimers();
	// Read before the request is cancelled below: a REGISTER under way may have reached the
	// registrar already, so a binding may exist although no answer has confirmed it.
	const bool mayBeBound = mBound || mRequest.busy();
	// A removal is already running: nothing more is sent, and a new callback takes the place of
	// the earlier one.
	if (mUnregistering) {
		if (done) mUnregistered = std::move(done);
		return;
	}
	mRequest.cancel();
	if (!mayBeBound) {
		// With nothing to remove, done runs before stop() returns.
		if (mState == RegistrationState::Failed && notify)
			setState(RegistrationState::Cleared, Reason::None, 0, "Registration cleared", true);
		if (done) done();
		return;
	}
	mUnregistering = true;
	mNotifyUnregister = notify;
	mUnregistered = std::move(done);
	// A registration cut short is in Progress already, and the observer is not told the same state
	// twice.
	if (mState != RegistrationState::Progress)
		setState(RegistrationState::Progress, Reason::None, 0, "Unregistration in progress", notify);
	send(0);
}

void Registration::send(int expires) {
	OutgoingRequest request;
	request.method = "REGISTER";
	request.headers = "Expires: " + std::to_string(expires) + "\r\n";
	ContactFields contact = mTarget.contact;
	contact.hostPort = mPublicHostPort;
	// The removal is stated on the Contact as well as in the Expires header.
	if (expires == 0) contact.headerParams += ";expires=0";
	request.contact = contact;
	// The binding registered before the Contact was corrected goes with the corrected one.
	if (!mStaleContact.empty()) request.headers += "Contact: " + mStaleContact + ";expires=0\r\n";
	if (expires > 0) {
		// The callback holds a weak pointer, so that keeping it does not keep the registration
		// alive.
		std::weak_ptr<Registration> weak = shared_from_this();
		request.onFlowFailed = [weak] {
			if (auto self = weak.lock()) self->flowFailed();
		};
	}
	mRequest.send(mChannel, std::move(request), shared_from_this(), &Registration::onResponse);
}

// Unlike refresh(), leaves the state at Ok, which is why succeeded() then reports no change.
void Registration::refreshNow() {
	mRefreshTimer = 0;
	send(mExpires);
}

// Acts only on an Ok registration, as the other states have their own course. The state stays Ok
// while the new REGISTER is out.
void Registration::flowFailed() {
	if (mUnregistering || mState != RegistrationState::Ok) return;
	log::message("sip", "the flow to the registrar of " + mTarget.sender.uri + " failed: registering again now");
	cancelTimers();
	send(mExpires);
}

void Registration::retry() {
	mRetryTimer = 0;
	start();
}

void Registration::onResponse(const SipResponse &response) {
	if (!response.credentialsUsed.empty()) mAuthInfos.confirm(response.credentialsUsed);
	if (mUnregistering) {
		if (!response.error && !response.timedOut && response.message.code >= 300 && !response.authRequest)
			log::warning("sip", "unregistration of " + mTarget.sender.uri + " refused: " +
			                        std::to_string(response.message.code) + " " + response.message.reason);
		// Accepted, refused or unanswered, the removal ends here, so whoever waits for done is not
		// held up.
		unregistered();
		return;
	}
	if (response.timedOut) return failed(Reason::NoResponse, 408, "Request Timeout");
	if (response.error)
		return failed(Reason::IOError, 0, isNameUnknown(response.error) ? "name not resolved" : "io error");
	const int code = response.message.code;
	if (response.authRequest) {
		mAuthInfos.request(*response.authRequest);
		return failed(Reason::Unauthorized, code, response.message.reason);
	}
	if (code >= 200 && code < 300) return succeeded(response);
	if (code == 423 && mIntervalRetries < 3) {
		const int minimum = toInt(response.message.header("Min-Expires"), 0);
		// Only a larger interval is worth another try: asked 60 and told 300, it sends 300. Told
		// 60 or less, it would repeat the same request, so it fails instead.
		if (minimum > mExpires) {
			++mIntervalRetries;
			mExpires = minimum;
			log::message("sip", "registration of " + mTarget.sender.uri + " asks for " + std::to_string(minimum) +
			                        " s at least");
			send(mExpires);
			return;
		}
	}
	failed(reasonFromStatus(code), code, response.message.reason);
}

void Registration::succeeded(const SipResponse &response) {
	if (!mCorrected) {
		const std::string seen = correctedContactHostPort(response.localAddress, response.transport,
		                                                  response.message.viaReceived, response.message.viaRport);
		if (!seen.empty()) {
			// Reachable at the address the registrar saw: register that one instead (once).
			mCorrected = true;
			// Must come before mPublicHostPort is set: contactUri() prefers that value and would
			// name the new binding as the one to remove.
			mStaleContact = contactUri(response);
			mPublicHostPort = seen;
			log::message("sip", "the registrar sees " + mTarget.sender.uri + " at " + seen + ": Contact corrected");
			send(mExpires);
			return;
		}
	}
	// Cleared only once a REGISTER has succeeded, so until then each one repeats the removal of
	// the old binding.
	mStaleContact.clear();
	mBound = true;
	mIntervalRetries = 0;
	mServedBy = response.message.source;
	const std::string contact = contactText(response);
	int granted = mExpires;
	const auto ours = Address::parse(contact);
	for (const auto &value : response.message.headerValues("Contact"))
		for (const auto &item : header::splitList(value)) {
			const auto bound = Address::parse(header::uri(item));
			// The answer may list bindings of the user's other devices, whose expiry says nothing
			// about ours.
			if (ours && bound && ours->weakEqual(bound)) granted = toInt(header::param(item, "expires"), granted);
		}
	// If our Contact changed nothing, the Expires header is asked, and without it the requested
	// time stands.
	if (granted == mExpires) granted = toInt(response.message.header("Expires"), granted);
	mObserver.registrationContact(contact);
	if (mState != RegistrationState::Ok || mExplicitRefresh)
		setState(RegistrationState::Ok, Reason::None, response.message.code, "Registration successful", true);
	mExplicitRefresh = false;
	if (granted <= 0) return;
	// Renewed at 90 % of the time granted, but 5 s before it ends at the latest and not before half of it: a short
	// binding keeps room for a slow answer.
	const long grantedMs = static_cast<long>(granted) * 1000;
	// 3600 s is renewed after 3240 s (90 %), 30 s after 25 s (5 s before the end) and 8 s after 4
	// s (half). For 1 s the half is 500 ms, which the next line raises to 1000.
	const long renewal = std::max(grantedMs / 2, std::min(grantedMs * 9 / 10, grantedMs - 5000));
	const auto delay = std::chrono::milliseconds(std::max<long>(1000, renewal));
	mRefreshTimer = mStack.context().timers.startFor(delay, shared_from_this(), &Registration::refreshNow);
}

// mBound is left as it is: after a failed refresh the earlier binding may live on, and stop() must
// still remove it.
void Registration::failed(Reason reason, int code, const std::string &message) {
	mExplicitRefresh = false;
	mServedBy.clear();
	log::warning("sip", "registration of " + mTarget.sender.uri +
	                        " failed: " + (code ? std::to_string(code) + " " : "") + message);
	setState(RegistrationState::Failed, reason, code, message, true);
	if (reason == Reason::Forbidden || reason == Reason::Unauthorized) return;
	mRetryTimer = mStack.context().timers.startFor(mStack.retryDelay(), shared_from_this(), &Registration::retry);
}

void Registration::unregistered() {
	mUnregistering = false;
	mBound = false;
	mServedBy.clear();
	mObserver.registrationContact("");
	setState(RegistrationState::Cleared, Reason::None, 0, "Registration cleared", mNotifyUnregister);
	// The callback is taken out of the member before it runs, so it can start or stop this
	// registration again without being overwritten. A moved-from std::function has no specified
	// content, hence the explicit reset.
	if (auto done = std::move(mUnregistered)) {
		mUnregistered = nullptr;
		done();
	}
}

// The state changes even when the observer is not told.
void Registration::setState(RegistrationState state, Reason reason, int code, const std::string &message, bool notify) {
	mState = state;
	if (notify) mObserver.registrationChanged(state, reason, code, message);
}

void Registration::cancelTimers() {
	if (mRefreshTimer) mStack.context().timers.cancel(mRefreshTimer);
	if (mRetryTimer) mStack.context().timers.cancel(mRetryTimer);
	mRefreshTimer = mRetryTimer = 0;
}

std::string Registration::contactUri(const SipResponse &response) const {
	const ContactFields &c = mTarget.contact;
	const std::string hostPort = mPublicHostPort.empty() ? response.localAddress : mPublicHostPort;
	std::string transport;
	if (response.transport == TransportType::Tcp)
		transport = ";transport=tcp";
	else if (response.transport == TransportType::Tls)
		transport = ";transport=tls";
	// UDP gets no transport parameter, and an empty user drops the "@" too.
	return "<sip:" + c.user + (c.user.empty() ? "" : "@") + hostPort + transport + c.uriParams + ">";
}

std::string Registration::contactText(const SipResponse &response) const {
	return contactUri(response) + mTarget.contact.headerParams;
}

} // namespace tessaron
