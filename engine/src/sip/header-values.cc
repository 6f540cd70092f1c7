/*
 * Reads header values and short bodies as plain strings and keeps no state between calls. Quotes
 * and angle brackets decide which separators count: splitList uses them to cut a list into
 * name-addrs, while uri and param both rely on uriOpening to tell the URI from the header
 * parameters behind it. An absent parameter gives an empty string, a malformed status line false
 * and an unknown key 0.
 */
#include "sip/header-values.hh"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "util/strings.hh"

namespace tessaron {
namespace header {

using strings::trim;

// For "A, B" <sip:a@b>, <sip:c@d> the first comma is quoted and stays, the second splits: two
// items. Empty items, as between two commas in a row, are dropped.
std::vector<std::string> splitList(const std::string &value) {
	std::vector<std::string> items;
	std::string current;
	bool quoted = false;
	int angle = 0;
	for (size_t i = 0; i < value.size(); ++i) {
		const char c = value[i];
		// An escaped pair is copied whole, so that \" inside a display name does not end the
		// quoted part.
		if (quoted && c == '\\' && i + 1 < value.size()) {
			current += c;
			current += value[++i];
			continue;
		}
		if (c == '"')
			quoted = !quoted;
		else if (!quoted && c == '<')
			++angle;
		else if (!quoted && c == '>' && angle > 0)
			--angle;
		if (c == ',' && !quoted && angle == 0) {
			if (!trim(current).empty()) items.push_back(trim(current));
			current.clear();
			continue;
		}
		current += c;
	}
	if (!trim(current).empty()) items.push_back(trim(current));
	return items;
}

namespace {
// Where the URI of a name-addr opens: the first "<" outside the display name's quotes; npos for a bare URI.
size_t uriOpening(const std::string &value) {
	bool quoted = false;
	for (size_t i = 0; i < value.size(); ++i) {
		if (quoted && value[i] == '\\')
			++i;
		else if (value[i] == '"')
			quoted = !quoted;
		else if (!quoted && value[i] == '<')
			return i;
	}
	return std::string::npos;
}
} // namespace

std::string uri(const std::string &value) {
	const auto open = uriOpening(value);
	if (open == std::string::npos) return trim(value);
	// Without a closing ">" the rest of the value is taken.
	const auto close = value.find('>', open);
	return value.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::string param(const std::string &value, const std::string &name) {
	const auto open = uriOpening(value);
	const auto close = open == std::string::npos ? std::string::npos : value.find('>', open);
	// Starting at the ">" skips the URI's own parameters: <sip:a@b;expires=5>;expires=60 gives
	// "60". In a bare URI the first ";" opens the list.
	size_t pos = close == std::string::npos ? value.find(';') : value.find(';', close);
	while (pos != std::string::npos) {
		const auto next = value.find(';', pos + 1);
		const std::string item = value.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
		const auto equal = item.find('=');
		// Without "=", equal is npos and substr takes the whole item, so a flag is matched by its
		// name and gives "".
		if (strings::equalsNoCase(trim(item.substr(0, equal)), name))
			return equal == std::string::npos ? "" : trim(item.substr(equal + 1));
		pos = next;
	}
	return "";
}

Replaces replaces(const std::string &value) {
	Replaces result;
	const auto items = strings::split(value, ';');
	if (items.empty()) return result;
	result.callId = trim(items.front());
	for (size_t i = 1; i < items.size(); ++i) {
		const auto equals = items[i].find('=');
		if (equals == std::string::npos) continue;
		const std::string name = strings::lower(trim(items[i].substr(0, equals)));
		const std::string tag = trim(items[i].substr(equals + 1));
		if (name == "to-tag") result.toTag = tag;
		if (name == "from-tag") result.fromTag = tag;
	}
	return result;
}

bool sipfragStatus(const std::string &body, int &code, std::string &reason) {
	const std::string line = trim(body.substr(0, body.find_first_of("\r\n", body.find_first_not_of(" \t\r\n"))));
	size_t pos = 4;
	if (line.compare(0, pos, "SIP/") != 0) return false;
	while (pos < line.size() && (std::isdigit(static_cast<unsigned char>(line[pos])) || line[pos] == '.'))
		++pos;
	// In "SIP/2.0 200 OK" pos stops at 7, the space. The length check guarantees three characters
	// after it, so stoi below gets exactly three digits.
	if (pos == 4 || pos + 4 > line.size() || line[pos] != ' ') return false;
	const std::string digits = line.substr(pos + 1, 3);
	if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) ||
	    (pos + 4 < line.size() && line[pos + 4] != ' '))
		return false;
	// Written before the range check: code may have changed although false is returned.
	code = std::stoi(digits);
	if (code < 100 || code > 699) return false;
	reason = pos + 4 < line.size() ? trim(line.substr(pos + 5)) : "";
	return true;
}

char dtmfKey(const std::string &contentType, const std::string &body) {
	const std::string type = strings::lower(contentType);
	std::string signal;
	// The longer type is tested first because "application/dtmf" is a prefix of it too.
	if (type.rfind("application/dtmf-relay", 0) == 0) {
		for (const auto &line : strings::split(body, '\n')) {
			const auto equals = line.find('=');
			if (equals != std::string::npos && strings::lower(trim(line.substr(0, equals))) == "signal")
				signal = trim(line.substr(equals + 1));
		}
	} else if (type.rfind("application/dtmf", 0) == 0) {
		signal = trim(body);
	}
	if (signal.size() != 1) return 0;
	const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(signal[0])));
	return std::strchr("0123456789*#ABCD", key) ? key : 0;
}

} // namespace header
} // namespace tessaron
