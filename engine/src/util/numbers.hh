// Numbers as text, independent of the process locale (the application sets the user's locale, which may
// write "0,5"): used for the floating-point values the engine keeps in its configuration.
#pragma once

#include <string>

namespace tessaron {
namespace numbers {

// The fallback when the whole text is not a number.
float parseFloat(const std::string &text, float fallback);
// Shortest text that reads back as the same value.
std::string formatFloat(float value);

} // namespace numbers
} // namespace tessaron
