#include "util/strings.hh"

#include <algorithm>
#include <cctype>

namespace tessaron {
namespace strings {

std::string trim(const std::string &text) {
	const auto begin = text.find_first_not_of(" \t\r\n");
	if (begin == std::string::npos) return "";
	return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

std::string lower(std::string text) {
	std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
	return text;
}

bool startsWithNoCase(const std::string &text, const std::string &prefix) {
	if (text.size() < prefix.size()) return false;
	for (size_t i = 0; i < prefix.size(); ++i)
		if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
	return true;
}

} // namespace strings
} // namespace tessaron
