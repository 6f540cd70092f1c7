#include "sip/header-values.hh"

#include "util/strings.hh"

namespace tessaron {
namespace header {

using strings::trim;

std::vector<std::string> splitList(const std::string &value) {
	std::vector<std::string> items;
	std::string current;
	bool quoted = false;
	int angle = 0;
	for (size_t i = 0; i < value.size(); ++i) {
		const char c = value[i];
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
	const auto close = value.find('>', open);
	return value.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::string param(const std::string &value, const std::string &name) {
	const auto open = uriOpening(value);
	const auto close = open == std::string::npos ? std::string::npos : value.find('>', open);
	size_t pos = close == std::string::npos ? value.find(';') : value.find(';', close);
	while (pos != std::string::npos) {
		const auto next = value.find(';', pos + 1);
		const std::string item = value.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
		const auto equal = item.find('=');
		if (strings::equalsNoCase(trim(item.substr(0, equal)), name))
			return equal == std::string::npos ? "" : trim(item.substr(equal + 1));
		pos = next;
	}
	return "";
}

} // namespace header
} // namespace tessaron
