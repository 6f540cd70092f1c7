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

std::string quote(const std::string &text) {
	std::string out = "\"";
	for (char c : text) {
		if (c == '"' || c == '\\') out += '\\';
		out += c;
	}
	return out + "\"";
}

bool equalsNoCase(const std::string &a, const std::string &b) {
	return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
		       return std::tolower(x) == std::tolower(y);
	       });
}

} // namespace strings
} // namespace tessaron
