// The short mode of a benchmark: one round at the smallest sizes, which the tests run to see that the benchmark still
// completes and prints its figures (not to judge them).
#pragma once

#include <string>

namespace bench {

// Whether the arguments ask for the short mode ("--short").
inline bool shortMode(int argc, char *argv[]) {
	for (int i = 1; i < argc; ++i)
		if (std::string(argv[i]) == "--short") return true;
	return false;
}

} // namespace bench
