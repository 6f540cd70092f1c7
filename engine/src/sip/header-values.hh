// Small readers of SIP header values shared by the engine's clients: lists of name-addrs, URIs between
// angle brackets, parameters.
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

} // namespace header
} // namespace tessaron
