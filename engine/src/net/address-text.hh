// A libre address as the logs and the SDP write it.
#pragma once

#include <string>

#include <re.h>

namespace tessaron {
namespace net {

// "192.0.2.1" (no port).
inline std::string hostText(const struct sa &address) {
	char host[64] = "";
	sa_ntop(&address, host, sizeof host);
	return host;
}

// "192.0.2.1:5060".
inline std::string hostPortText(const struct sa &address) {
	return hostText(address) + ":" + std::to_string(sa_port(&address));
}

} // namespace net
} // namespace tessaron
