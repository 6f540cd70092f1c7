// Small text helpers of the engine.
#pragma once

#include <string>

namespace tessaron {
namespace strings {

// Without leading and trailing spaces, tabs, carriage returns and line feeds.
std::string trim(const std::string &text);
std::string lower(std::string text);
// prefix must be lower case.
bool startsWithNoCase(const std::string &text, const std::string &prefix);

} // namespace strings
} // namespace tessaron
