// The SIP stack of one core: libre's struct sip with its UDP/TCP/TLS transports in the network thread, the
// engine's own out-of-dialog requests (authenticated, with their own time-out), the INVITE sessions' socket
// (libre's sipsess, given to the handler that takes new INVITEs), and the answers to incoming requests no
// other part takes (400 to malformed ones before any part sees them, the first answer again to a request
// received again, 403 to those out of dialog that may not reach the phone (RequestAdmission), OPTIONS to our
// users, 405, 481, 489 for an event nobody serves). Started and stopped with the core.
//
// Engine-thread side: send()/cancel()/drain() and the settings. Network-thread side (handlers, sipEvents(),
// reply()): only from jobs posted to the network loop.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "auth/credential-store.hh"
#include "core/core-service.hh"
#include "core/protocol-context.hh"
#include "sip/next-hops.hh"
#include "sip/request-admission.hh"
#include "sip/request-channel.hh"

struct dnsc;
struct sip;
struct sip_dialog;
struct sip_msg;
struct sipevent_sock;
struct sipsess_sock;
struct tls;

namespace tessaron {

class SipStack : public CoreService {
public:
	using RequestId = uint64_t;
	using ResponseHandler = std::function<void(const SipResponse &)>;
	// Network thread: returns true when it took the request (and answered it).
	using RequestHandler = std::function<bool(const struct sip_msg *msg)>;
	// Network thread: a new INVITE (no To tag); the handler answers it, or opens a session with it.
	using InviteHandler = std::function<void(const struct sip_msg *msg)>;

	explicit SipStack(const ProtocolContext &context);
	~SipStack() override;

	bool start(std::string &error) override;
	void stop() override;

	// ---- engine thread
	bool isRunning() const {
		return mRunning;
	}
	// What the stack and the requests and sessions over it use of the core.
	const ProtocolContext &context() const {
		return mContext;
	}
	const std::shared_ptr<CredentialStore> &credentials() const {
		return mCredentials;
	}
	// User parts answered as ours (OPTIONS, INVITE).
	void setLocalUsers(std::set<std::string> users);
	// Any thread.
	bool isLocalUser(const std::string &user) const;
	// Who may reach the phone out of dialog (any thread).
	RequestAdmission &admission() {
		return mAdmission;
	}
	// How the calls of a user (as in setLocalUsers) are reached from outside a NAT.
	struct Reachability {
		std::string stunServer;    // "host[:port]": the media learn there where they are seen; "" for none
		bool stun = false;         // the mapped address is taken (else only a relay, when there is one)
		std::string relayUsername; // the media are relayed there (TURN) with these credentials; "" for none
		bool ice = false;          // the calls offer and answer ICE candidates and check them
		std::string contact;       // the Contact URI the registrar corrected; "" for the local address
		std::string domain;        // the identity's: the relay's credentials are those of this domain (or of none)
	};
	// Keyed by the whole identity (identityKey), of every account: two accounts of one user name at two domains
	// have their own.
	void setReachability(std::map<std::string, Reachability> identities);
	// Any thread: the identity's; with fallbackUser, when the identity has none, that of the only identity of
	// that user name (a request sent straight to the phone's address names no domain of ours).
	Reachability reachabilityOf(const std::string &identity, const std::string &fallbackUser = "") const;
	// "user@domain", the domain in lower case.
	static std::string identityKey(const std::string &user, const std::string &domain);
	// Host names (or IP literals) a TLS server certificate may be issued to on a connection whose host is not
	// known (see TlsVerification): the servers of the accounts.
	void setTlsHosts(std::set<std::string> hosts);
	// Sends the request; onResponse runs later in the engine thread (from iterate), exactly once, unless the
	// request is cancelled or the stack stops first.
	RequestId send(const std::shared_ptr<RequestChannel> &channel, OutgoingRequest request, ResponseHandler onResponse);
	void cancel(RequestId id);
	// Blocks until no request is in flight, at most grace: lets the last un-REGISTERs finish at stop.
	void drain(std::chrono::milliseconds grace);
	// Handlers tried, in order, before the stack's own answers; add them before start().
	void addRequestHandler(RequestHandler handler);
	// Network thread: takes a new SUBSCRIBE (the event framework answers those of known subscriptions); returns
	// false to leave it to the stack (489). Set before start().
	void setSubscribeHandler(RequestHandler handler);
	// Takes the INVITE sessions (libre's sipsess, whose dialogs then get their in-dialog requests); set before
	// start().
	void setInviteHandler(InviteHandler handler);
	// Network thread: a 3xx answer to an INVITE sent by the stack (its Call-ID, CSeq and Via branch), handed over
	// before libre reads it (libre then calls the answer's first Contact in the same dialog, unless the session is
	// ended here). Set before start().
	void setRedirectHandler(InviteHandler handler);
	// What our answers advertise (Allow, Accept); add before start().
	void allowMethod(const std::string &method);
	void acceptContentType(const std::string &type);
	// How long a client waits before trying again after a failure: "sip"/"register_retry_seconds".
	std::chrono::seconds retryDelay() const;

	// ---- network thread
	struct sip *sip() const;
	struct sipevent_sock *sipEvents() const;
	// Null when no INVITE handler was set.
	struct sipsess_sock *sessions() const;
	// The DNS client of the stack.
	struct dnsc *dns() const;
	// The TLS context of the stack's connections (null when TLS is off): one opened in this turn of the loop
	// after expectTlsHost(host) has its server certificate checked against host.
	struct tls *tlsContext() const;
	// How out-of-dialog requests find their first hop.
	NextHops &nextHops() const;
	// The TLS connection libre opens next in this turn of the loop is for host: call it before a libre call
	// that sends an out-of-dialog request to that first hop, and with "" once it returned.
	void expectTlsHost(const std::string &host);
	// What matches an answer or a CANCEL to the request of a transaction (RFC 3261 17.1.3, 9.2).
	struct TransactionKey {
		std::string callId;
		uint32_t cseq = 0;
		std::string branch; // of the top Via
		static TransactionKey of(const struct sip_msg *msg);
		bool operator==(const TransactionKey &other) const {
			return callId == other.callId && cseq == other.cseq && branch == other.branch;
		}
	};
	// The SIP cause in the Reason of the CANCEL received for that INVITE (libre answers CANCELs itself; 200: the
	// call was answered elsewhere); 0 when none came or it named none. A CANCEL of another transaction that
	// merely carries its Call-ID is not its.
	int cancelCause(const TransactionKey &invite) const;
	// The SIP cause in the Reason of the last BYE received in the dialog (libre answers BYEs itself), 0 when none
	// came or it named none.
	int byeCause(const struct sip_dialog *dialog) const;
	// Answers msg with a status line and extra header lines (CRLF-terminated); a final answer to an
	// out-of-dialog request is kept for the copies of the request that may follow.
	void reply(const struct sip_msg *msg, int code, const std::string &reason, const std::string &headers = "");
	// Refuses msg with 403, and logs why (with its source) once a minute at most for each source.
	void refuse(const struct sip_msg *msg, const std::string &why);
	// Pushes fn to the engine thread (run from iterate).
	void toEngine(std::function<void()> fn);
	std::string allowHeader() const;

	struct Net;

private:
	void finished(RequestId id);

	const ProtocolContext &mContext;
	std::unique_ptr<Net> mNet;
	std::shared_ptr<CredentialStore> mCredentials;
	std::vector<RequestHandler> mHandlers;
	InviteHandler mInviteHandler;
	RequestHandler mSubscribeHandler;
	InviteHandler mRedirectHandler;
	std::vector<std::string> mAllowed;
	std::vector<std::string> mAccepted;
	bool mRunning = false;
	RequestId mLastId = 0;
	RequestAdmission mAdmission;

	mutable std::mutex mMutex; // guards what follows
	std::condition_variable mIdle;
	size_t mInFlight = 0;
	std::set<std::string> mLocalUsers;
	std::set<std::string> mTlsHosts;
	std::map<std::string, Reachability> mReachability;
};

} // namespace tessaron
