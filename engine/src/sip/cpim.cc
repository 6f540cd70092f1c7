/*
 * Converts between text and the structures for CPIM messages and multipart bodies. Both formats
 * share partText() and readPart() for a block of MIME headers followed by a body, and
 * readHeaders() does the line reading for both. When parsing a message, canonical() rewrites the
 * declared namespace prefixes, so callers look headers up under fixed names. The parsers append to
 * what they are given, so pass them empty structures.
 */
#include "sip/cpim.hh"

#include <cstdlib>

#include "util/strings.hh"
#include "util/uuid.hh"

namespace tessaron {
namespace cpim {

namespace {
// Splits "Name: value" lines up to the first empty line; pos is left after it. False without an empty line.
bool readHeaders(const std::string &text, size_t &pos, Headers &headers) {
	while (pos <= text.size()) {
		size_t end = text.find('\n', pos);
		if (end == std::string::npos) return false;
		std::string line = text.substr(pos, end - pos);
		pos = end + 1;
		// Lines may end in CRLF or in a bare LF.
		if (!line.empty() && line.back() == '\r') line.pop_back();
		if (line.empty()) return true;
		const size_t colon = line.find(':');
		const std::string name = strings::trim(line.substr(0, colon));
		// One malformed line fails the whole block. Without a colon, name holds the entire line,
		// hence the test on colon as well.
		if (colon == std::string::npos || name.empty()) return false;
		headers.emplace_back(name, strings::trim(line.substr(colon + 1)));
	}
	return false;
}

// Header names carry the canonical prefixes; NS headers are consumed.
Headers canonical(const Headers &raw) {
	// Declarations are collected in a first pass, so an NS line also counts for headers placed
	// before it. With "NS: i <urn:ietf:params:imdn>", "i.Message-ID" becomes "imdn.Message-ID".
	std::vector<std::pair<std::string, std::string>> prefixes; // declared prefix -> canonical prefix
	for (const auto &[name, value] : raw) {
		if (!strings::equalsNoCase(name, "NS")) continue;
		const size_t open = value.find('<'), close = value.find('>');
		if (open == std::string::npos || close == std::string::npos || close < open) continue;
		const std::string prefix = strings::trim(value.substr(0, open));
		const std::string urn = value.substr(open + 1, close - open - 1);
		if (urn == kImdnNamespace) prefixes.emplace_back(prefix, "imdn");
		if (urn == kChatNamespace) prefixes.emplace_back(prefix, "tr");
	}
	Headers headers;
	for (const auto &[name, value] : raw) {
		if (strings::equalsNoCase(name, "NS")) continue;
		const size_t dot = name.find('.');
		if (dot == std::string::npos) {
			headers.emplace_back(name, value);
			continue;
		}
		const std::string prefix = name.substr(0, dot);
		// A header whose prefix was not declared for one of the two known namespaces is dropped;
		// the prefix comparison is case-sensitive.
		for (const auto &[declared, known] : prefixes)
			if (declared == prefix) headers.emplace_back(known + name.substr(dot), value);
	}
	return headers;
}

std::string partText(const Part &part) {
	std::string text = "Content-Type: " + part.contentType + "\r\n";
	for (const auto &[name, value] : part.headers)
		text += name + ": " + value + "\r\n";
	// The length is counted in bytes from the body itself, which is why Part::headers must not
	// carry a Content-Length of its own.
	return text + "Content-Length: " + std::to_string(part.body.size()) + "\r\n\r\n" + part.body;
}

bool readPart(const std::string &text, size_t pos, Part &part) {
	Headers headers;
	if (!readHeaders(text, pos, headers)) return false;
	for (const auto &[name, value] : headers) {
		if (strings::equalsNoCase(name, "Content-Type"))
			part.contentType = value;
		else if (!strings::equalsNoCase(name, "Content-Length"))
			part.headers.emplace_back(name, value);
	}
	part.body = text.substr(pos);
	const std::string length = find(headers, "Content-Length");
	if (!length.empty()) {
		// The declared length can only shorten the body: with 7 bytes present, 5 cuts the last two
		// and 9 changes nothing. A value that does not start with a number reads as 0 and empties
		// the body.
		const size_t declared = std::strtoul(length.c_str(), nullptr, 10);
		if (declared < part.body.size()) part.body.resize(declared);
	}
	// A Content-Type is required; no default type is assumed for a part without one.
	return !part.contentType.empty();
}
} // namespace

std::string find(const Headers &headers, const std::string &name) {
	for (const auto &[key, value] : headers)
		if (strings::equalsNoCase(key, name)) return value;
	return "";
}

std::string encode(const Message &message) {
	std::string text;
	bool imdn = false, ours = false;
	for (const auto &[name, value] : message.headers) {
		// Finds out which namespaces are in use, so that only those get an NS line, written ahead
		// of the headers that depend on it. A dotted name with another prefix is not written at
		// all.
		imdn = imdn || strings::startsWithNoCase(name, "imdn.");
		ours = ours || strings::startsWithNoCase(name, "tr.");
	}
	for (const auto &[name, value] : message.headers)
		if (name.find('.') == std::string::npos) text += name + ": " + value + "\r\n";
	if (imdn) text += std::string("NS: imdn <") + kImdnNamespace + ">\r\n";
	for (const auto &[name, value] : message.headers)
		if (strings::startsWithNoCase(name, "imdn.")) text += name + ": " + value + "\r\n";
	if (ours) text += std::string("NS: tr <") + kChatNamespace + ">\r\n";
	for (const auto &[name, value] : message.headers)
		if (strings::startsWithNoCase(name, "tr.")) text += name + ": " + value + "\r\n";
	// The empty line closes the message headers; the content then brings its own header block and
	// a second empty line.
	return text + "\r\n" + partText(message.content);
}

bool parse(const std::string &text, Message &message) {
	size_t pos = 0;
	Headers raw;
	if (!readHeaders(text, pos, raw)) return false;
	message.headers = canonical(raw);
	return readPart(text, pos, message.content);
}

std::string encodeMultipart(const std::vector<Part> &parts, std::string &contentType) {
	// A fresh UUID makes it very unlikely that the boundary occurs inside a part. The caller has
	// to send the returned contentType with the body, or the parts cannot be found again.
	const std::string boundary = "tsr-" + uuid::generate();
	contentType = "multipart/mixed;boundary=\"" + boundary + "\"";
	std::string text;
	for (const auto &part : parts)
		text += "--" + boundary + "\r\n" + partText(part) + "\r\n";
	return text + "--" + boundary + "--\r\n";
}

bool parseMultipart(const std::string &contentType, const std::string &body, std::vector<Part> &parts) {
	const std::string boundary = parameter(contentType, "boundary");
	if (boundary.empty()) return false;
	const std::string delimiter = "--" + boundary;
	size_t pos = body.find(delimiter);
	while (pos != std::string::npos) {
		pos += delimiter.size();
		// Two dashes right after the delimiter mark the closing one; whatever follows is ignored.
		if (body.compare(pos, 2, "--") == 0) break;
		const size_t lineEnd = body.find('\n', pos);
		if (lineEnd == std::string::npos) break;
		const size_t next = body.find(delimiter, lineEnd);
		// A part with no delimiter after it is taken as cut off and left out.
		if (next == std::string::npos) break;
		// The line break before the next delimiter belongs to the delimiter.
		size_t end = next;
		// In "--b\nX\r\n--b--" lineEnd is 3 and next is 7; end steps back to 5 and the part is
		// "X". The guards keep end at lineEnd + 1 or above, so the length below cannot go under
		// zero.
		if (end > lineEnd + 1 && body[end - 1] == '\n') --end;
		if (end > lineEnd + 1 && body[end - 1] == '\r') --end;
		Part part;
		// An unreadable part is skipped without failing the others.
		if (readPart(body.substr(lineEnd + 1, end - lineEnd - 1), 0, part)) parts.push_back(std::move(part));
		// The same delimiter ends this part and opens the next.
		pos = next;
	}
	return !parts.empty();
}

std::string mediaType(const std::string &contentType) {
	return strings::lower(strings::trim(contentType.substr(0, contentType.find(';'))));
}

std::string parameter(const std::string &contentType, const std::string &name) {
	for (const auto &item : strings::split(contentType, ';')) {
		const std::string field = strings::trim(item);
		// Splits at the first "=", so a value may contain more of them: boundary="a=b" gives a=b.
		// The media type itself has no "=" and is passed over.
		const size_t equals = field.find('=');
		if (equals == std::string::npos || !strings::equalsNoCase(strings::trim(field.substr(0, equals)), name))
			continue;
		std::string value = strings::trim(field.substr(equals + 1));
		if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
		return value;
	}
	return "";
}

} // namespace cpim
} // namespace tessaron
