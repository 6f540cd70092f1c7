// Where an out-of-dialog request goes first. With an outbound proxy, through it; without, libre finds the
// request's host by the DNS (NAPTR, SRV, then A/AAAA). An account's domain that does not resolve (a private
// domain such as the test registrar's) is reached through the account's registrar instead: the first request
// that fails to resolve it is sent again that way, and the domain is remembered for a while so that the
// following requests go through the registrar at once. Network thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tessaron {

// Who sends a request and how it is routed: the account's outbound proxies (routes), else its registrar
// (registrar) for requests to its own domain (domain).
struct RouteSet {
	std::vector<std::string> routes;
	std::string registrar;
	std::string domain;
};

class NextHops {
public:
	// The Route URIs of a request to requestUri.
	std::vector<std::string> routes(const RouteSet &set, const std::string &requestUri);
	// A request sent along routes() failed with err before any answer came: true when it is to go again (along
	// routes(), which now lead through the registrar).
	bool failed(const RouteSet &set, const std::string &requestUri, int err);

private:
	bool viaRegistrar(const RouteSet &set, const std::string &requestUri) const;

	std::map<std::string, uint64_t> mUnresolved; // domain -> until when (tmr_jiffies)
};

// Whether err, from a request that got no answer, says that the DNS found no address for its next hop.
bool isResolutionFailure(int err);
// The DNS knows no address for the host (the part of the failures above that names no network fault).
bool isNameUnknown(int err);

// A request larger than this whose first hop is over UDP goes over TCP to the same hop (RFC 3261 18.1.1: the path
// MTU is not known), and over UDP again when no TCP connection can be had there.
constexpr size_t kUdpRequestLimit = 1300;
// What libre adds to a request of ours, at most, besides its Request-URI: request line, Via, Max-Forwards, Contact.
constexpr size_t kLibreRequestLines = 300;

// The URI with ";transport=tcp" when it would be reached over UDP; as it is otherwise.
std::string overTcp(const std::string &uri);
// The first hop of a request along routes to requestUri (the first route, else the Request-URI) moved from UDP to
// TCP: true when it was over UDP.
bool firstHopOverTcp(std::vector<std::string> &routes, std::string &requestUri);

// The host of a SIP URI, lower case; "" when it is not one.
std::string hostOf(const std::string &uri);

// The host a request sent along routes (as routes() gives them) to requestUri goes to first: the first route's,
// else the Request-URI's.
std::string firstHopHost(const std::vector<std::string> &routes, const std::string &requestUri);

} // namespace tessaron
