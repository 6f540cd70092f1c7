// Small text helpers of the engine: trimming, case, quoting.
#pragma once

#include <string>

namespace tessaron {
namespace strings {

// Without leading and trailing spaces, tabs, carriage returns and line feeds.
std::string trim(const std::string &text);
std::string lower(std::string text);
// A quoted-string of SIP and HTTP headers: text in double quotes, inner quotes and backslashes escaped.
std::string quote(const std::string &text);
// ASCII letters compared without case.
bool equalsNoCase(const std::string &a, const std::string &b);

} // namespace strings
} // namespace tessaron
