/*
 * Cleans, compares, folds and takes apart short byte strings, keeping no state between calls. The
 * quoting functions are layered: quote() puts the quotes around escapeQuoted(), which first sends
 * its text through oneLine(). endsWithNoCase() cuts off the tail and leaves the comparison to
 * startsWithNoCase(). fold() looks two-byte UTF-8 letters up in a table and copies what it does
 * not know, while codePoints() checks the encoding and stops at the first bad sequence.
 */
#include "util/strings.hh"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace tessaron {
namespace strings {

namespace {
// Latin letters with diacritics (U+00C0..U+017F) and what they fold to.
struct FoldRange {
	uint32_t first, last;
	const char *base;
};
const FoldRange gFoldRanges[] = {
    {0xC0, 0xC5, "a"},   {0xC6, 0xC6, "ae"},  {0xC7, 0xC7, "c"},   {0xC8, 0xCB, "e"},    {0xCC, 0xCF, "i"},
    {0xD0, 0xD0, "d"},   {0xD1, 0xD1, "n"},   {0xD2, 0xD6, "o"},   {0xD8, 0xD8, "o"},    {0xD9, 0xDC, "u"},
    {0xDD, 0xDD, "y"},   {0xDE, 0xDE, "th"},  {0xDF, 0xDF, "ss"},  {0xE0, 0xE5, "a"},    {0xE6, 0xE6, "ae"},
    {0xE7, 0xE7, "c"},   {0xE8, 0xEB, "e"},   {0xEC, 0xEF, "i"},   {0xF0, 0xF0, "d"},    {0xF1, 0xF1, "n"},
    {0xF2, 0xF6, "o"},   {0xF8, 0xF8, "o"},   {0xF9, 0xFC, "u"},   {0xFD, 0xFD, "y"},    {0xFE, 0xFE, "th"},
    {0xFF, 0xFF, "y"},   {0x100, 0x105, "a"}, {0x106, 0x10D, "c"}, {0x10E, 0x111, "d"},  {0x112, 0x11B, "e"},
    {0x11C, 0x123, "g"}, {0x124, 0x127, "h"}, {0x128, 0x131, "i"}, {0x132, 0x133, "ij"}, {0x134, 0x135, "j"},
    {0x136, 0x138, "k"}, {0x139, 0x142, "l"}, {0x143, 0x14B, "n"}, {0x14C, 0x151, "o"},  {0x152, 0x153, "oe"},
    {0x154, 0x159, "r"}, {0x15A, 0x161, "s"}, {0x162, 0x167, "t"}, {0x168, 0x173, "u"},  {0x174, 0x175, "w"},
    {0x176, 0x178, "y"}, {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"},
};

// nullptr tells fold() to keep the character. The signs U+00D7 and U+00F7 lie inside the table's
// span but in no range, so they stay as they are.
const char *foldedLatin(uint32_t code) {
	for (const auto &range : gFoldRanges)
		if (code >= range.first && code <= range.last) return range.base;
	return nullptr;
}
} // namespace

std::string trim(const std::string &text) {
	const auto begin = text.find_first_not_of(" \t\r\n");
	if (begin == std::string::npos) return "";
	// A character to keep exists here, so the second search cannot fail. For " ab " begin is 1,
	// the last place is 2 and the length is 2.
	return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

std::string lower(std::string text) {
	// The lambda takes unsigned char because std::tolower is undefined for negative values, which
	// bytes from 0x80 up would be where char is signed.
	std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
	return text;
}

std::string oneLine(const std::string &text) {
	std::string line = text;
	for (char &c : line)
		if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
	return line;
}

std::string escapeQuoted(const std::string &text) {
	std::string out;
	for (char c : oneLine(text)) {
		if (c == '"' || c == '\\') out += '\\';
		out += c;
	}
	return out;
}

std::string quote(const std::string &text) {
	return "\"" + escapeQuoted(text) + "\"";
}

bool startsWithNoCase(const std::string &text, const std::string &prefix) {
	if (text.size() < prefix.size()) return false;
	for (size_t i = 0; i < prefix.size(); ++i)
		if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
	return true;
}

bool endsWithNoCase(const std::string &text, const std::string &suffix) {
	return text.size() >= suffix.size() && startsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool equalsNoCase(const std::string &a, const std::string &b) {
	// std::equal reads as many bytes of b as a has, so the sizes must match first.
	return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
		       return std::tolower(x) == std::tolower(y);
	       });
}

std::string fold(const std::string &text) {
	std::string out;
	out.reserve(text.size());
	for (size_t i = 0; i < text.size();) {
		const auto c = static_cast<unsigned char>(text[i]);
		if (c < 0x80) {
			out += static_cast<char>(std::tolower(c));
			++i;
			continue;
		}
		// Two-byte sequences cover every letter the table knows; anything else is copied unchanged.
		if ((c & 0xE0) == 0xC0 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
			// "É" is C3 89: 3 << 6 | 9 gives 0xC9, which the table folds to "e".
			const uint32_t code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
			if (const char *base = foldedLatin(code)) {
				out += base;
				i += 2;
				continue;
			}
		}
		// Copies one byte only. The continuation bytes of a longer sequence match neither test
		// above and follow here one by one.
		out += text[i++];
	}
	return out;
}

bool isPhoneLike(const std::string &text) {
	bool digit = false;
	for (unsigned char c : text) {
		if (std::isdigit(c))
			digit = true;
		else if (std::string("+ -.()").find(static_cast<char>(c)) == std::string::npos)
			return false;
	}
	return digit;
}

std::string phoneDigits(const std::string &number) {
	std::string digits;
	// A plus counts only while nothing is kept yet: "(+49) 30-12" gives "+493012", and a later
	// plus is dropped.
	for (char c : number)
		if (std::isdigit(static_cast<unsigned char>(c)) || (c == '+' && digits.empty())) digits += c;
	return digits;
}

bool codePoints(const std::string &text, std::vector<char32_t> &codes) {
	for (size_t i = 0; i < text.size();) {
		const auto lead = static_cast<unsigned char>(text[i]);
		// The high bits of the lead byte give the length; 0 marks a stray continuation byte or an
		// invalid lead.
		const size_t length = lead < 0x80             ? 1
		                      : (lead & 0xE0) == 0xC0 ? 2
		                      : (lead & 0xF0) == 0xE0 ? 3
		                      : (lead & 0xF8) == 0xF0 ? 4
		                                              : 0;
		if (!length || i + length > text.size()) return false;
		// The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
		// four.
		char32_t code = length == 1 ? lead : lead & (0x7F >> length);
		for (size_t k = 1; k < length; ++k) {
			const auto next = static_cast<unsigned char>(text[i + k]);
			if ((next & 0xC0) != 0x80) return false;
			code = (code << 6) | (next & 0x3F);
		}
		// Indexed by length: C0 80 decodes to 0, below 0x80, and is refused as overlong. Code
		// points appended before a failure stay in codes.
		static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
		if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
		codes.push_back(code);
		i += length;
	}
	return true;
}

std::vector<std::string> split(const std::string &text, char separator) {
	std::vector<std::string> parts;
	size_t start = 0;
	for (;;) {
		const auto end = text.find(separator, start);
		// "a,,b," gives "a", "", "b" and "", and an empty text gives one empty part.
		parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
		if (end == std::string::npos) return parts;
		start = end + 1;
	}
}

bool splitHostPort(const std::string &text, std::string &host, uint16_t &port) {
	if (text.empty()) return false;
	std::string rest;
	if (text.front() == '[') {
		const size_t close = text.find(']');
		if (close == std::string::npos) return false;
		host = text.substr(1, close - 1);
		rest = text.substr(close + 1);
	} else {
		const size_t colon = text.find(':');
		host = text.substr(0, colon);
		rest = colon == std::string::npos ? "" : text.substr(colon);
	}
	if (host.empty() || host.find_first_of(" \t\r\n/") != std::string::npos) return false;
	if (rest.empty()) return true;
	// A colon and one to five digits: the value is at most 99999 and cannot overflow. host is
	// already set when a check from here on fails, port is not.
	if (rest.front() != ':' || rest.size() < 2 || rest.size() > 6) return false;
	uint32_t value = 0;
	for (size_t i = 1; i < rest.size(); ++i) {
		if (rest[i] < '0' || rest[i] > '9') return false;
		value = value * 10 + static_cast<uint32_t>(rest[i] - '0');
	}
	if (value == 0 || value > 65535) return false;
	port = static_cast<uint16_t>(value);
	return true;
}

} // namespace strings
} // namespace tessaron
