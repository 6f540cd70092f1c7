#include "sip/next-hops.hh"

#include <re.h>

#include <cerrno>

#include "logging/log.hh"
#include "sip/address-impl.hh"
#include "sip/header-values.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
// How long a domain that did not resolve is reached through the registrar before the DNS is asked again.
constexpr uint64_t kUnresolvedMs = 5 * 60 * 1000;
} // namespace

bool isNameUnknown(int err) {
	// libre's answers when the DNS knows no address for the host.
	return err == EDESTADDRREQ || err == ENOENT || err == ENODATA;
}

bool isResolutionFailure(int err) {
	// With the DNS client's own failures (no name server reachable: a home network without a route to it).
	return isNameUnknown(err) || err == ENETUNREACH || err == EHOSTUNREACH;
}

std::string overTcp(const std::string &uri) {
	auto address = Address::parse(uri);
	if (!address || address->getTransport() != TransportType::Udp) return uri;
	address->setTransport(TransportType::Tcp);
	// With its other parameters (";lr" of a route).
	return address->asString();
}

bool firstHopOverTcp(std::vector<std::string> &routes, std::string &requestUri) {
	std::string &hop = routes.empty() ? requestUri : routes.front();
	const std::string moved = overTcp(hop);
	if (moved == hop) return false;
	hop = moved;
	return true;
}

std::string hostOf(const std::string &uri) {
	struct uri decoded;
	struct pl pl;
	pl_set_str(&pl, uri.c_str());
	if (uri_decode(&decoded, &pl) != 0) return "";
	return strings::lower(std::string(decoded.host.p, decoded.host.l));
}

std::string firstHopHost(const std::vector<std::string> &routes, const std::string &requestUri) {
	return hostOf(routes.empty() ? requestUri : header::uri(routes.front()));
}

std::vector<std::string> NextHops::routes(const RouteSet &set, const std::string &requestUri) {
	if (!set.routes.empty()) return set.routes;
	if (viaRegistrar(set, requestUri)) return {set.registrar};
	return {};
}

bool NextHops::failed(const RouteSet &set, const std::string &requestUri, int err) {
	// A DNS server that does not answer (ETIMEDOUT before any SIP answer) leaves the domain unresolved too.
	if (!set.routes.empty() || set.registrar.empty() || (!isResolutionFailure(err) && err != ETIMEDOUT)) return false;
	if (viaRegistrar(set, requestUri) || hostOf(requestUri) != strings::lower(set.domain)) return false;
	mUnresolved[strings::lower(set.domain)] = tmr_jiffies() + kUnresolvedMs;
	log::message("sip", set.domain + " does not resolve: its requests go through the registrar " + set.registrar);
	return true;
}

bool NextHops::viaRegistrar(const RouteSet &set, const std::string &requestUri) const {
	if (set.registrar.empty()) return false;
	const std::string domain = strings::lower(set.domain);
	const auto found = mUnresolved.find(domain);
	return found != mUnresolved.end() && found->second > tmr_jiffies() && hostOf(requestUri) == domain;
}

} // namespace tessaron
