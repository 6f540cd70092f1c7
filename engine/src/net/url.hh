// URLs as the engine's HTTP clients read them: every part comes from libcurl's URL parser, the reader the
// requests themselves go through, so that a check and the request it guards never see different hosts.
#pragma once

#include <optional>
#include <string>

namespace tessaron {
namespace url {

struct Parts {
	std::string scheme; // lower-case
	std::string host;   // lower-case, without IPv6 brackets; "" for a local file
	std::string port;   // the scheme's default when the URL gives none
	std::string path;   // decoded
};

// Empty when the text is not an absolute URL.
std::optional<Parts> parse(const std::string &url);
// Lower-case scheme ("https"), "" when the text is not an absolute URL.
std::string scheme(const std::string &url);
// Lower-case host, "" when the text is not an absolute URL.
std::string host(const std::string &url);
// "scheme://host:port": two URLs with the same origin reach the same server.
std::string origin(const std::string &url);
// The request target of a URL ("/api/accounts/me"), as digest authentication hashes it.
std::string requestTarget(const std::string &url);
// True for "localhost", 127.0.0.0/8 and ::1.
bool isLoopbackHost(const std::string &host);
// Where the engine may send passwords and account data: https, or plain http to this machine.
bool isSecureOrLocal(const std::string &url);
// Whether an HTTP client may follow a redirect from one URL to the other: only to http(s), and never from
// https down to plain http. error says why not.
bool mayRedirect(const std::string &from, const std::string &to, std::string &error);
// Percent-encodes every byte allowed() refuses; by default all but letters, digits and "-._~".
std::string encode(const std::string &text, bool (*allowed)(unsigned char) = nullptr);
// Decodes %XX escapes; false on a malformed one.
bool decode(const std::string &text, std::string &out);

} // namespace url
} // namespace tessaron
