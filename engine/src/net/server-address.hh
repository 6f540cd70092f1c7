// Whether an address a STUN or TURN server reports (where the NAT maps us, or our relay) can be offered to a peer.
#pragma once

#include <cstdint>

#include <re.h>

namespace tessaron {
namespace net {

// Set, with a port, not the wildcard nor a multicast or broadcast address (which a peer reads as hold, or cannot
// send to), and of the family of the server that gave it.
inline bool usableServerAddress(const struct sa &address, const struct sa &server) {
	if (!sa_isset(&address, SA_ALL) || sa_is_any(&address) || sa_af(&address) != sa_af(&server)) return false;
	if (sa_af(&address) == AF_INET6) {
		uint8_t ip[16];
		sa_in6(&address, ip);
		return ip[0] != 0xff;
	}
	if (sa_af(&address) != AF_INET) return false;
	const uint32_t ip = sa_in(&address);
	return (ip >> 28) != 0xe && ip != 0xffffffff;
}

} // namespace net
} // namespace tessaron
