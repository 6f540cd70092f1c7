// The median of the figures of a benchmark's rounds.
#pragma once

#include <algorithm>
#include <vector>

namespace bench {

// The middle figure (the mean of the two middle ones for an even count); none when there is no figure.
inline double median(std::vector<double> values, double none = 0) {
	if (values.empty()) return none;
	std::sort(values.begin(), values.end());
	const size_t middle = values.size() / 2;
	return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace bench
