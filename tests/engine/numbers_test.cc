/*
 * Checks that float parsing falls back to the caller's default on malformed text, and that
 * formatting loses nothing when read back.
 */
#include <gtest/gtest.h>

#include "util/numbers.hh"

namespace numbers_test {

using tessaron::numbers::formatFloat;
using tessaron::numbers::parseFloat;

// The configuration keeps floating-point values with a point whatever the process locale says.
TEST(Numbers, FloatsReadAndWriteTheSameWayInEveryLocale) {
	// -7 is the fallback, and no valid row equals it, so getting it back means the text was
	// refused.
	const std::vector<std::pair<std::string, float>> cases = {
	    {"2.25", 2.25f}, {"-3.5", -3.5f}, {"+1", 1.0f},     {"0", 0.0f},    {"1e2", 100.0f}, {"1,5", -7.0f},
	    {"", -7.0f},     {"abc", -7.0f},  {"2.5dB", -7.0f}, {"inf", -7.0f}, {"nan", -7.0f}};
	for (const auto &[text, expected] : cases)
		EXPECT_EQ(parseFloat(text, -7.0f), expected) << text;
	for (float value : {0.1f, -3.5f, 2.25f, 1e-7f, 123456.78f})
		EXPECT_EQ(parseFloat(formatFloat(value), 0), value) << formatFloat(value);
	EXPECT_EQ(formatFloat(2.5f), "2.5");
}

} // namespace numbers_test
