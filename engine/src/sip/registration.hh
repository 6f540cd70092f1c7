// The REGISTER client of one account (engine thread): registers the Contact, refreshes the binding at 90 % of
// the granted expiry, follows 423 Interval Too Brief, corrects the Contact once from the received/rport the
// registrar saw (the binding it replaces removed with it), keeps its flow alive and registers again at once
// when that flow fails, retries after failures (not after Forbidden or Unauthorized), and removes the binding.
// States are reported to an observer; a silent refresh reports nothing unless it fails.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tessaron/enums.hh>

#include "auth/auth-info-store.hh"
#include "sip/request-slot.hh"
#include "sip/sip-stack.hh"

namespace tessaron {

// The host:port the Contact should carry when the registrar saw our request come from another address than
// the one it left from (local "host:port"): UDP follows received and rport, TCP and TLS only received (their
// Contact port is the listening one). Empty when nothing differs.
std::string
correctedContactHostPort(const std::string &local, TransportType transport, const std::string &received, int rport);

class Registration : public std::enable_shared_from_this<Registration> {
public:
	struct Target {
		SipSender sender;
		std::string server; // Request-URI
		int expires = 3600;
		ContactFields contact; // headerParams without expires
	};

	class Observer {
	public:
		virtual ~Observer() = default;
		// message: "Registration successful", the reason phrase, or "io error"; code: the SIP status, 0 when
		// none came.
		virtual void
		registrationChanged(RegistrationState state, Reason reason, int code, const std::string &message) = 0;
		// The Contact as registered; empty when no binding is left.
		virtual void registrationContact(const std::string &contact) = 0;
	};

	Registration(SipStack &stack, AuthInfoStore &authInfos, Target target, Observer &observer);
	~Registration();

	// Progress, then Ok or Failed.
	void start();
	// Ok -> Refreshing -> Ok now; a registration that is not running starts again.
	void refresh();
	// Removes the binding when one may exist (Progress -> Cleared when notify), then calls done. A failed
	// registration just goes Cleared.
	void stop(bool notify, std::function<void()> done = nullptr);
	RegistrationState state() const {
		return mState;
	}
	// "ip:port" of the hop that answered the last successful REGISTER (the registrar, or the outbound proxy in
	// front of it); empty while not registered.
	const std::string &servedBy() const {
		return mServedBy;
	}
	// The registrar saw us elsewhere than we are (a NAT between): the Contact registered is the one it saw.
	bool contactCorrected() const {
		return !mPublicHostPort.empty();
	}

private:
	void send(int expires);
	void refreshNow();
	// The flow the registrar reaches us by failed (its keep-alives went unanswered, or it closed).
	void flowFailed();
	void retry();
	void onResponse(const SipResponse &response);
	void succeeded(const SipResponse &response);
	void failed(Reason reason, int code, const std::string &message);
	void unregistered();
	void setState(RegistrationState state, Reason reason, int code, const std::string &message, bool notify);
	void cancelTimers();
	// "<uri>" of our Contact as registered with the response, and the same with its header parameters.
	std::string contactUri(const SipResponse &response) const;
	std::string contactText(const SipResponse &response) const;

	SipStack &mStack;
	AuthInfoStore &mAuthInfos;
	const Target mTarget;
	Observer &mObserver;
	std::shared_ptr<RequestChannel> mChannel;
	RegistrationState mState = RegistrationState::None;
	int mExpires;
	int mIntervalRetries = 0;
	RequestSlot mRequest;
	bool mBound = false;
	bool mExplicitRefresh = false;
	bool mUnregistering = false;
	bool mNotifyUnregister = true;
	std::function<void()> mUnregistered;
	std::string mPublicHostPort;
	std::string mServedBy;
	bool mCorrected = false;
	std::string mStaleContact; // "<uri>" of the binding to remove with the next REGISTER (Contact corrected)
	Timers::Id mRefreshTimer = 0;
	Timers::Id mRetryTimer = 0;
};

} // namespace tessaron
