// RFC 3339 date-times ("2025-01-01T12:00:00Z") as the XML and CPIM documents of the engine carry them.
#pragma once

#include <ctime>
#include <string>

namespace tessaron {
namespace timestamps {

// UTC, to the second.
std::string format(time_t time);
// Fractions of seconds are ignored, an offset is applied; false when the text is not a date-time.
bool parse(const std::string &text, time_t &result);

} // namespace timestamps
} // namespace tessaron
