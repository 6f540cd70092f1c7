/*
 * Converts floats with the standard from_chars and to_chars, which ignore the locale.
 */
#include "util/numbers.hh"

#include <charconv>
#include <cmath>

namespace tessaron {
namespace numbers {

float parseFloat(const std::string &text, float fallback) {
	float value = 0;
	const char *begin = text.data();
	const char *end = begin + text.size();
	// from_chars takes no leading plus sign.
	if (begin != end && *begin == '+') ++begin;
	const auto result = std::from_chars(begin, end, value);
	// "0,5" stops at the comma and gives the fallback, as do "inf" and "nan", which from_chars
	// accepts.
	if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return fallback;
	return value;
}

std::string formatFloat(float value) {
	char buffer[32];
	const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
	return std::string(buffer, result.ptr);
}

} // namespace numbers
} // namespace tessaron
