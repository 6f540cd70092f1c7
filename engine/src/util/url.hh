// Small helpers on URLs shared by the engine's HTTP clients.
#pragma once

#include <string>

namespace tessaron {
namespace url {

// Lower-case scheme ("https"), "" when the text has none.
std::string scheme(const std::string &url);
// Host part without user-info, port or IPv6 brackets, lower-case.
std::string host(const std::string &url);
// "scheme://host:port" with the scheme's default port filled in: two URLs with the same origin reach the
// same server.
std::string origin(const std::string &url);
// The request target of a URL ("/api/accounts/me"), as digest authentication hashes it.
std::string requestTarget(const std::string &url);
// True for "localhost", 127.0.0.0/8 and ::1.
bool isLoopbackHost(const std::string &host);
// Percent-encodes every byte allowed() refuses; by default all but letters, digits and "-._~".
std::string encode(const std::string &text, bool (*allowed)(unsigned char) = nullptr);
// Decodes %XX escapes; false on a malformed one.
bool decode(const std::string &text, std::string &out);

} // namespace url
} // namespace tessaron
