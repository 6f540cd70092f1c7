/*
 * Splits URLs with libcurl's parser and answers the engine's questions about them: origin,
 * loopback, redirects, percent-escapes. The scheme, host, origin and redirect checks all go
 * through parse(), so they share its lower-casing and bracket removal. When libcurl cannot be
 * loaded parse() returns nothing, and the checks built on it then refuse. The percent coding,
 * requestTarget() and isLoopbackHost() work on plain text without libcurl.
 */
#include "net/url.hh"

#include <arpa/inet.h>
#include <cctype>

#include "net/curl-library.hh"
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

} // namespace

std::optional<Parts> parse(const std::string &text) {
	const CurlLibrary *curl = curlLibrary();
	if (!curl) return std::nullopt;
	CurlUrl url(*curl);
	if (!url.set(text, CURLU_NON_SUPPORT_SCHEME)) return std::nullopt;
	Parts parts;
	parts.scheme = strings::lower(url.get(CURLUPART_SCHEME));
	parts.host = strings::lower(url.get(CURLUPART_HOST));
	// inet_pton() in isLoopbackHost() takes no brackets, so "[::1]" must become "::1" here.
	if (parts.host.size() > 1 && parts.host.front() == '[' && parts.host.back() == ']')
		parts.host = parts.host.substr(1, parts.host.size() - 2);
	parts.port = url.get(CURLUPART_PORT, CURLU_DEFAULT_PORT);
	parts.path = url.get(CURLUPART_PATH, CURLU_URLDECODE);
	return parts;
}

std::string scheme(const std::string &url) {
	const auto parts = parse(url);
	return parts ? parts->scheme : "";
}

std::string host(const std::string &url) {
	const auto parts = parse(url);
	return parts ? parts->host : "";
}

std::string origin(const std::string &url) {
	const auto parts = parse(url);
	return parts ? parts->scheme + "://" + parts->host + ":" + parts->port : "";
}

bool isSecureOrLocal(const std::string &url) {
	const auto parts = parse(url);
	return parts && (parts->scheme == "https" || (parts->scheme == "http" && isLoopbackHost(parts->host)));
}

// error must come in empty, because the result is read from it. A target that does not parse has
// scheme "" and is refused as unsupported.
bool mayRedirect(const std::string &from, const std::string &to, std::string &error) {
	const std::string target = scheme(to);
	if (target != "http" && target != "https")
		error = "unsupported scheme";
	else if (scheme(from) == "https" && target == "http")
		error = "it leaves https for plain http";
	return error.empty();
}

bool isLoopbackHost(const std::string &host) {
	in_addr v4{};
	in6_addr v6{};
	if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
	if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
	return host == "localhost";
}

std::string encode(const std::string &text, bool (*allowed)(unsigned char)) {
	static const char digits[] = "0123456789ABCDEF";
	std::string out;
	// Unsigned, because a negative char would break isalnum() and the digit index below. '/'
	// (0x2F) becomes "%2F".
	for (unsigned char c : text) {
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
	out.clear();
	for (size_t i = 0; i < text.size(); ++i) {
		if (text[i] != '%') {
			out += text[i];
			continue;
		}
		// Both digits must exist: "%4" fails here, and out keeps what was decoded before it.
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
	const auto slash = url.find('/', schemeEnd == std::string::npos ? 0 : schemeEnd + 3);
	return slash == std::string::npos ? "/" : url.substr(slash);
}

} // namespace url
} // namespace tessaron
