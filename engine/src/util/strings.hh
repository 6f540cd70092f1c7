// Small text helpers of the engine: trimming, case and accent folding for searches, phone digits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessaron {
namespace strings {

// Without leading and trailing spaces, tabs, carriage returns and line feeds.
std::string trim(const std::string &text);
std::string lower(std::string text);
// The text on one line: every control character (carriage returns and line feeds among them) becomes a space.
std::string oneLine(const std::string &text);
// What goes between the double quotes of a quoted-string of SIP and HTTP headers: the text on one line, its
// quotes and backslashes escaped.
std::string escapeQuoted(const std::string &text);
// A quoted-string of SIP and HTTP headers: the escaped text in double quotes.
std::string quote(const std::string &text);
// prefix (suffix) must be lower case.
bool startsWithNoCase(const std::string &text, const std::string &prefix);
bool endsWithNoCase(const std::string &text, const std::string &suffix);
// ASCII letters compared without case.
bool equalsNoCase(const std::string &a, const std::string &b);
// Lower case with the accents of Latin letters removed ("Émile" -> "emile"), for searches that ignore both.
std::string fold(const std::string &text);
// True when the text is made only of digits and the separators people type in phone numbers, with a digit.
bool isPhoneLike(const std::string &text);
// The digits of a phone number with separators removed; a leading "+" is kept.
std::string phoneDigits(const std::string &number);
std::vector<std::string> split(const std::string &text, char separator);
// Appends the code points of strict UTF-8 (no overlong form, no surrogate) to codes; false for anything else.
bool codePoints(const std::string &text, std::vector<char32_t> &codes);
// "host[:port]" or "[v6 address][:port]": the host, and the port where one is written (port is left as it is
// otherwise, so that it may hold the default); false when the text is not of that form or the port not in 1-65535.
bool splitHostPort(const std::string &text, std::string &host, uint16_t &port);

} // namespace strings
} // namespace tessaron
