// What the SDP carries of ICE (RFC 8839): our attributes, and the peer's as they came.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessaron {
namespace media {

// Ours, for an offer or an answer.
struct IceDescription {
	std::string ufrag;
	std::string pwd;
	std::vector<std::string> candidates; // the values of a=candidate
	std::string remoteCandidates;        // a=remote-candidates, once the controlling agent chose
	std::string defaultAddress;          // where the SDP's c= and m= lines point
	int defaultPort = 0;
};

// The peer's (name, value), of its session and of one of its media lines.
struct IcePeerAttributes {
	std::vector<std::pair<std::string, std::string>> session;
	std::vector<std::pair<std::string, std::string>> media;
};

} // namespace media
} // namespace tessaron
