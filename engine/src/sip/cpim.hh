// Message/CPIM (RFC 3862) and multipart/mixed bodies: those of chat messages, and the multipart INVITE bodies of
// call sessions. Header names of the IMDN namespace are read and written with the prefix "imdn.", those of the
// engine's own namespace (urn:tessaron:chat:1) with "tr.", whatever prefix the sender declared.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessaron {
namespace cpim {

constexpr const char *kImdnNamespace = "urn:ietf:params:imdn";
constexpr const char *kChatNamespace = "urn:tessaron:chat:1";

using Headers = std::vector<std::pair<std::string, std::string>>;

// The value of the first header of that name (case-insensitive), "" when absent.
std::string find(const Headers &headers, const std::string &name);

// A body with its MIME headers: a CPIM payload or a part of a multipart body.
struct Part {
	std::string contentType;
	Headers headers; // besides Content-Type and Content-Length
	std::string body;
};

struct Message {
	Headers headers; // From, To, DateTime, imdn.*, tr.*
	Part content;
};

std::string encode(const Message &message);
// False when the text is not a CPIM message.
bool parse(const std::string &text, Message &message);

// A multipart/mixed body and its Content-Type (with its boundary).
std::string encodeMultipart(const std::vector<Part> &parts, std::string &contentType);
// The parts of a multipart body of that Content-Type; false when it has no boundary or no part.
bool parseMultipart(const std::string &contentType, const std::string &body, std::vector<Part> &parts);

// The media type of a Content-Type value, lower case, without parameters ("text/plain").
std::string mediaType(const std::string &contentType);
// A parameter of a Content-Type value ("boundary", "charset"), unquoted; "" when absent.
std::string parameter(const std::string &contentType, const std::string &name);

} // namespace cpim
} // namespace tessaron
