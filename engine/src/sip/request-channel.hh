// What the engine sends out of dialog through the SIP stack: a RequestChannel is one sequence of requests
// from one identity to one target (a registration and its refreshes, a publication, a single OPTIONS) that
// share Call-ID, From tag, CSeq numbering and authentication; an OutgoingRequest is one request of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tessaron/enums.hh>

#include "sip/auth/authenticator.hh"
#include "sip/next-hops.hh"
#include "sip/sip-message.hh"

namespace tessaron {

// The Contact the stack writes once it knows the local address the request leaves from.
struct ContactFields {
	std::string user;
	std::string uriParams;    // ";a=b;c" appended inside the URI
	std::string headerParams; // ";a=b" appended after the URI
	std::string hostPort;     // overrides the local address (as seen by the server); empty = local address
};

struct OutgoingRequest {
	std::string method;
	std::string headers; // extra lines, each ending with CRLF
	std::string contentType;
	std::string body;
	std::optional<ContactFields> contact;
	// Set: the flow a 2xx answer came by is kept alive (sip/keepalive_period), and this runs when it fails;
	// unset: whatever the channel's flow was kept by stops.
	std::function<void()> onFlowFailed;
};

// Who sends for an account: its identity, whose credentials answer challenges, and the outbound proxies its
// requests go through.
struct SipSender {
	std::string address;     // the identity as From carries it (name-addr or URI)
	std::string uri;         // the identity's URI alone
	std::string displayName; // escaped: libre writes it between the quotes of From as it is
	std::string user;        // the identity's user: whose credentials answer
	std::string domain;
	std::string contactUser; // user part of our Contact
	std::vector<std::string> routes;
	// The registrar of an account without outbound proxy: the way to its own domain when that does not resolve.
	std::string registrar;

	RouteSet routing() const {
		return {routes, registrar, domain};
	}
};

struct RequestChannel {
	RequestChannel(std::string requestUri,
	               std::string to,
	               const SipSender &sender,
	               std::shared_ptr<const CredentialStore> credentials);

	// Set when created, read-only afterwards.
	const std::string requestUri;
	const std::string to;   // name-addr or URI, without tag
	const std::string from; // name-addr or URI, without tag
	const RouteSet routing;
	const std::string callId;
	const std::string fromTag;

	// Network thread only.
	uint32_t cseq;
	Authenticator authenticator;
};

struct SipResponse {
	int error = 0;            // errno of a transport failure (no response)
	bool timedOut = false;    // no final response in time
	SipMessage message;       // the final response, when one came
	std::string localAddress; // "host:port" the request left from
	TransportType transport = TransportType::Udp;
	std::optional<AuthRequest> authRequest;     // the request was given up for want of credentials
	std::vector<CredentialUse> credentialsUsed; // set on a 2xx that answered a challenge
};

} // namespace tessaron
