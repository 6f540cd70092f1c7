#include "util/emoji.hh"

#include <vector>

#include "util/strings.hh"

namespace tessaron {
namespace emoji {

namespace {
constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kTextSelector = 0xFE0E;
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;
constexpr char32_t kCancelTag = 0xE007F;

bool isRegional(char32_t c) {
	return c >= 0x1F1E6 && c <= 0x1F1FF;
}
bool isSkinTone(char32_t c) {
	return c >= 0x1F3FB && c <= 0x1F3FF;
}
bool isTag(char32_t c) {
	return c >= 0xE0020 && c <= 0xE007E;
}
// What an emoji starts with: a keycap base, the two Latin-1 symbols, or a symbol from U+203C on that is no
// joiner, selector, tag, format character, space or special.
bool isBase(char32_t c) {
	if (c == '#' || c == '*' || (c >= '0' && c <= '9') || c == 0xA9 || c == 0xAE) return true;
	if (c < 0x203C || (c >= 0x2060 && c <= 0x206F) || c == kKeycap || c == 0x3000) return false;
	if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFFF0 && c <= 0xFFFF) || (c >= 0xE0000 && c <= 0xE007F)) return false;
	return true;
}

// Reads one emoji of codes from pos; false when none starts there.
bool readEmoji(const std::vector<char32_t> &codes, size_t &pos) {
	const auto at = [&](char32_t wanted) { return pos < codes.size() && codes[pos] == wanted; };
	if (pos >= codes.size()) return false;
	if (isRegional(codes[pos])) {
		if (pos + 1 >= codes.size() || !isRegional(codes[pos + 1])) return false;
		pos += 2;
		return true;
	}
	if (!isBase(codes[pos])) return false;
	++pos;
	if (at(kTextSelector) || at(kEmojiSelector)) ++pos;
	if (pos < codes.size() && isSkinTone(codes[pos])) ++pos;
	if (at(kEmojiSelector)) ++pos;
	if (at(kKeycap)) ++pos;
	if (pos < codes.size() && isTag(codes[pos])) {
		while (pos < codes.size() && isTag(codes[pos]))
			++pos;
		if (!at(kCancelTag)) return false;
		++pos;
	}
	return true;
}
} // namespace

bool isSequence(const std::string &text) {
	std::vector<char32_t> codes;
	if (text.empty() || text.size() > kMaxSequenceBytes || !strings::codePoints(text, codes)) return false;
	size_t pos = 0;
	if (!readEmoji(codes, pos)) return false;
	while (pos < codes.size()) {
		if (codes[pos] != kJoiner) return false;
		++pos;
		if (!readEmoji(codes, pos)) return false;
	}
	return true;
}

} // namespace emoji
} // namespace tessaron
