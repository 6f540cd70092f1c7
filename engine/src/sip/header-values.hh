// Small readers of SIP header values and short bodies shared by the engine's clients: lists of name-addrs, URIs
// between angle brackets, parameters, a Replaces header, a sipfrag's status line and the key of a DTMF INFO.
#pragma once

#include <string>
#include <vector>

namespace tessaron {
namespace header {

// Splits a comma-separated list, ignoring commas inside quotes and angle brackets.
std::vector<std::string> splitList(const std::string &value);
// The URI of a name-addr ("\"A\" <sip:a@b>;x=1" -> "sip:a@b"); a bare URI is returned up to its parameters'
// end as it is.
std::string uri(const std::string &value);
// A header parameter after the URI (";expires=60" -> "60"); empty when absent.
std::string param(const std::string &value, const std::string &name);

// A Replaces header (RFC 3891): "<call-id>;to-tag=<tag>;from-tag=<tag>", other parameters skipped.
struct Replaces {
	std::string callId;
	std::string toTag;
	std::string fromTag;
};
Replaces replaces(const std::string &value);

// The status line that starts a message/sipfrag body (RFC 3420), as a REFER's NOTIFY carries it: false unless the
// body starts with "SIP/<version> <code> <reason>" and a code from 100 to 699; reason is the rest of that line.
bool sipfragStatus(const std::string &body, int &code, std::string &reason);

// The key an INFO request sends: "Signal=5" in an application/dtmf-relay body, or the key alone in an
// application/dtmf one; one of "0123456789*#ABCD" (letters in upper case), or 0 when the body holds none.
char dtmfKey(const std::string &contentType, const std::string &body);

} // namespace header
} // namespace tessaron
