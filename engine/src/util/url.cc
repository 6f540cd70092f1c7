/*
 * Takes URLs apart by searching for their delimiters, and converts percent-encoding both ways.
 * host() and origin() share hostAndPort(), and origin() adds what scheme() finds, so both parts
 * come out in lower case and origins can be compared as plain strings.
 */
#include "util/url.hh"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <utility>

#include "util/strings.hh"

namespace tessaron {
namespace url {

namespace {
int hexValue(char c) {
	if (c >= '0' && c <= '9') return c - '0';
	if (c >= 'a' && c <= 'f') return c - 'a' + 10;
	if (c >= 'A' && c <= 'F') return c - 'A' + 10;
	return -1;
}

// Host (lower-case, without IPv6 brackets) and port ("" when none) of the URL's authority.
std::pair<std::string, std::string> hostAndPort(const std::string &url) {
	const auto schemeEnd = url.find("://");
	const size_t start = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
	const auto end = url.find_first_of("/?#", start);
	std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
	const auto at = authority.rfind('@');
	// The user-info goes first, so that a colon in it is not taken for the one before the port:
	// "me:x@Host:8443" leaves "Host:8443".
	if (at != std::string::npos) authority.erase(0, at + 1);
	size_t hostEnd = authority.find(':');
	std::string hostName = authority.substr(0, hostEnd);
	if (!authority.empty() && authority[0] == '[') {
		const auto close = authority.find(']');
		hostName = authority.substr(1, close == std::string::npos ? std::string::npos : close - 1);
		// An IPv6 address has colons of its own, so the port's is looked for after the bracket.
		hostEnd = close == std::string::npos ? std::string::npos : authority.find(':', close);
	}
	return {strings::lower(hostName), hostEnd == std::string::npos ? "" : authority.substr(hostEnd + 1)};
}
} // namespace

std::string scheme(const std::string &url) {
	const auto colon = url.find(':');
	if (colon == std::string::npos || colon == 0) return "";
	const std::string candidate = url.substr(0, colon);
	const bool valid = std::isalpha(static_cast<unsigned char>(candidate[0])) &&
	                   std::all_of(candidate.begin(), candidate.end(),
	                               [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
	return valid ? strings::lower(candidate) : "";
}

std::string host(const std::string &url) {
	return hostAndPort(url).first;
}

std::string origin(const std::string &url) {
	const std::string schemeName = scheme(url);
	auto [hostName, port] = hostAndPort(url);
	// Every scheme other than https gets port 80.
	if (port.empty()) port = schemeName == "https" ? "443" : "80";
	return schemeName + "://" + hostName + ":" + port;
}

bool isLoopbackHost(const std::string &host) {
	in_addr v4{};
	in6_addr v6{};
	// inet_pton() stores network byte order; after ntohl() the top byte is the first number of the
	// address. No name is looked up.
	if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
	if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
	return host == "localhost";
}

std::string encode(const std::string &text, bool (*allowed)(unsigned char)) {
	static const char digits[] = "0123456789ABCDEF";
	std::string out;
	for (unsigned char c : text) {
		// Works byte by byte, so a UTF-8 "é" (C3 A9) becomes "%C3%A9" by default.
		if (allowed ? allowed(c) : (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')) {
			out += static_cast<char>(c);
		} else {
			out += '%';
			out += digits[c >> 4];
			out += digits[c & 15];
		}
	}
	return out;
}

bool decode(const std::string &text, std::string &out) {
	// out must not be the same string as text, which this would empty. After a failure it holds
	// what was decoded so far.
	out.clear();
	for (size_t i = 0; i < text.size(); ++i) {
		if (text[i] != '%') {
			out += text[i];
			continue;
		}
		// Two characters must follow the percent sign: "%4" is refused, "%41" gives "A".
		if (i + 2 >= text.size()) return false;
		const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
		if (high < 0 || low < 0) return false;
		out += static_cast<char>(high * 16 + low);
		i += 2;
	}
	return true;
}

std::string requestTarget(const std::string &url) {
	const auto schemeEnd = url.find("://");
	// The search starts after "://", whose own slashes would match otherwise.
	const auto slash = url.find('/', schemeEnd == std::string::npos ? 0 : schemeEnd + 3);
	return slash == std::string::npos ? "/" : url.substr(slash);
}

} // namespace url
} // namespace tessaron
