// The short authentication string (RFC 6189, section 5.1.6) that the two users compare: "B32" renders the
// leftmost 20 bits of the SAS value as four characters of z-base-32, "B256" its leftmost 16 bits as two words
// of the PGP word list (the first from the even list, the second from the odd one). Each user reads one half
// aloud: the initiator of the exchange the first, the responder the second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

namespace tessaron {
namespace zrtp {

struct Sas {
	std::string text;   // the whole string ("4 characters", or the two words with a space between)
	std::string first;  // the half the initiator reads
	std::string second; // the half the responder reads
};

// Empty for a type we do not render.
Sas renderSas(const std::string &type, uint32_t sasValue);
// The choice the user picks the peer's half in: the right one among count - 1 other halves of the same place
// drawn at random, in a random order.
std::list<std::string> decoys(const std::string &type, const std::string &right, bool second, size_t count);

} // namespace zrtp
} // namespace tessaron
