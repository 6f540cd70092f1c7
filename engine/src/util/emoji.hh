// Emoji as reactions carry them: one emoji sequence, that is one emoji with its presentation selector and skin
// tone, a keycap, a flag, a tag sequence, or such emoji joined by zero-width joiners.
#pragma once

#include <cstddef>
#include <string>

namespace tessaron {
namespace emoji {

// The longest sequence taken, in bytes: the longest standard sequences take about half of it.
constexpr size_t kMaxSequenceBytes = 64;

// True when text (UTF-8) is exactly one emoji sequence of at most kMaxSequenceBytes.
bool isSequence(const std::string &text);

} // namespace emoji
} // namespace tessaron
