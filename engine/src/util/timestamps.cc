/*
 * Turns times into UTC text and back. parse() reads the six date and time fields, then walks the
 * rest by position: an optional fraction, then a zone that must be there.
 */
#include "util/timestamps.hh"

#include <cctype>
#include <cstdio>

namespace tessaron {
namespace timestamps {

std::string format(time_t time) {
	struct tm utc {};
	gmtime_r(&time, &utc);
	char text[32];
	strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
	return text;
}

bool parse(const std::string &text, time_t &result) {
	struct tm fields {};
	int consumed = 0;
	// %n stores the position reached but is not counted in the result, hence 6.
	if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%n", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
	                &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &consumed) != 6)
		return false;
	// struct tm counts years from 1900 and months from 0.
	fields.tm_year -= 1900;
	fields.tm_mon -= 1;
	size_t pos = static_cast<size_t>(consumed);
	if (pos < text.size() && text[pos] == '.')
		while (++pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
		}
	long offset = 0;
	if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
		int hours = 0, minutes = 0;
		if (std::sscanf(text.c_str() + pos + 1, "%d:%d", &hours, &minutes) != 2) return false;
		offset = (text[pos] == '+' ? 1 : -1) * (hours * 3600L + minutes * 60L);
	} else if (pos >= text.size() || (text[pos] != 'Z' && text[pos] != 'z'))
		return false;
	// timegm() reads the fields as UTC, so the offset is taken off: 12:00:00+02:00 gives 10:00:00
	// UTC.
	result = timegm(&fields) - offset;
	return true;
}

} // namespace timestamps
} // namespace tessaron
