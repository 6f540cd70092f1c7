/*
 * Sends one request and follows it to a single report through mDone. send() builds the message and
 * hands it to libre, onSend() adds the Contact once the transport is known, and onResponse()
 * either sends again (TCP failure, another hop, answered challenge) or ends in complete(). One
 * timer, set in start(), bounds all of these attempts together. The channel's CSeq and
 * authenticator outlive the transaction and carry over to its next request.
 */
#include "sip/client-transaction.hh"

#include <cerrno>
#include <cstring>

#include "logging/log.hh"

#include "sip/header-values.hh"
#include "sip/sip-message.hh"

namespace tessaron {

namespace {
// A URI alone goes between angle brackets; a name-addr is kept as it is.
std::string nameAddr(const std::string &text) {
	return text.find('<') == std::string::npos ? "<" + text + ">" : text;
}

// A route without ";lr" gets it: loose routing is what every current proxy expects.
std::string looseRoute(const std::string &route) {
	std::string uri = header::uri(route);
	// URI parameters come before the "?" headers, so ";lr" is inserted there: "sip:proxy?a=b"
	// becomes "sip:proxy;lr?a=b".
	const auto headers = uri.find('?');
	std::string params = uri.substr(0, headers);
	if (params.find(";lr") == std::string::npos) params += ";lr";
	return params + (headers == std::string::npos ? "" : uri.substr(headers));
}
} // namespace

ClientTransaction::ClientTransaction(TransactionContext &context,
                                     std::shared_ptr<RequestChannel> channel,
                                     OutgoingRequest request,
                                     std::string userAgent,
                                     uint64_t timeoutMs,
                                     Done done) :
    mContext(context),
    mChannel(std::move(channel)), mRequest(std::move(request)), mUserAgent(std::move(userAgent)), mTimeoutMs(timeoutMs),
    mDone(std::move(done)) {
	// Initialised here so that the destructor can cancel it even if start() was never called.
	tmr_init(&mTimer);
}

ClientTransaction::~ClientTransaction() {
	tmr_cancel(&mTimer);
	mPending = static_cast<struct sip_request *>(mem_deref(mPending));
}

void ClientTransaction::start() {
	// Once per request, not per sending: send() runs again after a challenge and must keep what
	// the authenticator has just learnt.
	mChannel->authenticator.beginRequest();
	tmr_start(&mTimer, mTimeoutMs, onTimeout, this);
	send();
}

void ClientTransaction::send() {
	const RequestChannel &c = *mChannel;
	// Each sending takes a new CSeq, retries included, while Call-ID and From tag stay those of
	// the channel.
	const uint32_t cseq = ++mChannel->cseq;
	std::vector<std::string> routes = mContext.hops.routes(c.routing, c.requestUri);
	std::string requestUri = c.requestUri;
	std::string text;
	text += "To: " + nameAddr(c.to) + "\r\n";
	text += "From: " + nameAddr(c.from) + ";tag=" + c.fromTag + "\r\n";
	text += "Call-ID: " + c.callId + "\r\n";
	text += "CSeq: " + std::to_string(cseq) + " " + mRequest.method + "\r\n";
	if (!mUserAgent.empty()) text += "User-Agent: " + mUserAgent + "\r\n";
	text += mRequest.headers;
	if (!mRequest.contentType.empty()) text += "Content-Type: " + mRequest.contentType + "\r\n";
	text += "Content-Length: " + std::to_string(mRequest.body.size()) + "\r\n\r\n" + mRequest.body;
	// Credentials (a few hundred bytes once challenged) are left out of the count: a request goes the same way
	// before and after its challenge.
	size_t size = text.size() + kLibreRequestLines + requestUri.size();
	// The 16 covers what is written around a route: "Route: <", ">" and the line end make 11
	// characters, a possible ";lr" 3 more.
	for (const auto &route : routes)
		size += route.size() + 16;
	mOverTcp = !mUdpAgain && size > kUdpRequestLimit && firstHopOverTcp(routes, requestUri);
	std::string head;
	for (const auto &route : routes)
		head += "Route: <" + looseRoute(route) + ">\r\n";
	// The authenticator gets the same requestUri as the request line below, because digest
	// credentials are computed over that URI.
	text = head + mChannel->authenticator.headers(mRequest.method, requestUri) + text;

	const std::string routeUri = routes.empty() ? "" : header::uri(routes.front());
	mFirstHop = firstHopHost(routes, requestUri);
	struct uri route;
	struct pl pl;
	// uri_decode() leaves route pointing into routeUri, so that string has to live until
	// sip_requestf() returns.
	pl_set_str(&pl, routeUri.c_str());
	const bool routed = !routeUri.empty() && uri_decode(&route, &pl) == 0;
	// The authentication handler is null: challenges come back to onResponse() and are answered
	// there. The text goes through "%s" so that a percent sign in a header or body is not read as
	// a format.
	const int err = sip_requestf(&mPending, mContext.sip, true, mRequest.method.c_str(), requestUri.c_str(),
	                             routed ? &route : nullptr, nullptr, onSend, onResponse, this, "%s", text.c_str());
	if (mContext.tls) mContext.tls->expect("");
	// A failure here is reported at once, so mDone may run before start() returns.
	if (err) {
		SipResponse response;
		response.error = err;
		complete(response);
	}
}

int ClientTransaction::onSend(
    enum sip_transp tp, const struct sa *src, const struct sa *dst, struct mbuf *mb, void *arg) {
	auto *self = static_cast<ClientTransaction *>(arg);
	char local[64];
	re_snprintf(local, sizeof local, "%J", src);
	self->mLocalAddress = local;
	self->mTransport = transportOf(tp);
	// libre opens the connection, when there is none yet, as soon as this returns.
	if (tp == SIP_TRANSP_TLS && self->mContext.tls) self->mContext.tls->expect(self->mFirstHop);
	if (!self->mRequest.contact) return 0;
	const ContactFields &contact = *self->mRequest.contact;
	// Without a configured hostPort the source address of this sending is used. For user "alice",
	// source "host:5060" and TCP the line holds "sip:alice@host:5060;transport=tcp"; UDP, the
	// default, is not named.
	const std::string hostPort = contact.hostPort.empty() ? self->mLocalAddress : contact.hostPort;
	const std::string transport = tp == SIP_TRANSP_UDP ? "" : std::string(";transport=") + sip_transp_param(tp);
	return mbuf_printf(mb, "Contact: <sip:%s%s%s%s%s>%s\r\n", contact.user.c_str(), contact.user.empty() ? "" : "@",
	                   hostPort.c_str(), transport.c_str(), contact.uriParams.c_str(), contact.headerParams.c_str());
}

void ClientTransaction::onResponse(int err, const struct sip_msg *msg, void *arg) {
	auto *self = static_cast<ClientTransaction *>(arg);
	// Provisional responses change nothing; the timer keeps running.
	if (!err && msg && msg->scode < 200) return;
	SipResponse response;
	if (err && !msg && self->mOverTcp) {
		log::message("sip", "no TCP connection for a large " + self->mRequest.method + " (" + std::strerror(err) +
		                        "): sent over UDP");
		// Makes the next send() leave mOverTcp false, so this fallback happens at most once.
		self->mUdpAgain = true;
		self->send();
		return;
	}
	// An error without a message means that no answer came from the hop; when hops.failed()
	// returns true the request is sent again, with routes computed afresh.
	if (err && !msg && self->mContext.hops.failed(self->mChannel->routing, self->mChannel->requestUri, err)) {
		self->send();
		return;
	}
	if (err || !msg) {
		response.error = err ? err : EPROTO;
		self->complete(response);
		return;
	}
	response.message = SipMessage::copy(msg);
	// A challenge the authenticator cannot answer is reported to the caller, with the AuthRequest
	// it filled in.
	if (msg->scode == 401 || msg->scode == 407) {
		AuthRequest request;
		if (self->mChannel->authenticator.challenged(Authenticator::challengesIn(response.message), request) ==
		    Authenticator::Verdict::Answered) {
			self->send();
			return;
		}
		response.authRequest = request;
	} else if (msg->scode < 300) {
		response.credentialsUsed = self->mChannel->authenticator.used();
		TransactionContext &context = self->mContext;
		// Only a request with onFlowFailed keeps its flow alive; success of one without it ends
		// the keep-alives of the same Call-ID.
		if (self->mRequest.onFlowFailed)
			context.keepAlives.start(context.sip, self->mChannel->callId, msg, context.keepAlivePeriodMs,
			                         self->mRequest.onFlowFailed);
		else
			context.keepAlives.stop(self->mChannel->callId);
	}
	self->complete(response);
}

void ClientTransaction::onTimeout(void *arg) {
	auto *self = static_cast<ClientTransaction *>(arg);
	// Released first, so that no late response reaches onResponse() after the time-out is
	// reported.
	self->mPending = static_cast<struct sip_request *>(mem_deref(self->mPending));
	SipResponse response;
	response.timedOut = true;
	self->complete(response);
}

void ClientTransaction::complete(SipResponse response) {
	tmr_cancel(&mTimer);
	if (!mDone) return;
	response.localAddress = mLocalAddress;
	response.transport = mTransport;
	// Moved to a local before the call: the handler may then destroy this transaction, and a
	// second complete() finds mDone empty. Touch no member after done().
	auto done = std::move(mDone);
	mDone = nullptr;
	done(response);
}

} // namespace tessaron
