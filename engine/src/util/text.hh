// Small text helpers of the engine: case and accent folding for searches, trimming, phone digits.
#pragma once

#include <string>
#include <vector>

namespace tessaron {
namespace text {

std::string lower(std::string text);
std::string trim(const std::string &text);
bool equalsNoCase(const std::string &a, const std::string &b);
bool startsWithNoCase(const std::string &text, const std::string &prefix);
// Lower case with the accents of Latin letters removed ("Émile" -> "emile"), for searches that ignore both.
std::string fold(const std::string &text);
// True when the text is made only of digits and the separators people type in phone numbers, with a digit.
bool isPhoneLike(const std::string &text);
// The digits of a phone number with separators removed; a leading "+" is kept.
std::string phoneDigits(const std::string &number);
std::vector<std::string> split(const std::string &text, char separator);

} // namespace text
} // namespace tessaron
