#include "util/xml.hh"

namespace tessaron {
namespace xml {

std::string escape(const std::string &text) {
	std::string out;
	out.reserve(text.size());
	for (char c : text) {
		switch (c) {
			case '&':
				out += "&amp;";
				break;
			case '<':
				out += "&lt;";
				break;
			case '>':
				out += "&gt;";
				break;
			case '"':
				out += "&quot;";
				break;
			case '\'':
				out += "&apos;";
				break;
			default:
				out += c;
		}
	}
	return out;
}

} // namespace xml
} // namespace tessaron
