// The median of the figures of a benchmark's rounds, and a ratio over paired rounds as one figure.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// The middle figure (the mean of the two middle ones for an even count); none when there is no figure.
inline double median(std::vector<double> values, double none = 0) {
	if (values.empty()) return none;
	std::sort(values.begin(), values.end());
	const size_t middle = values.size() / 2;
	return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each round's figure over its reference measured in the same round.
inline std::vector<double> pairedRatios(const std::vector<double> &values, const std::vector<double> &references) {
	std::vector<double> ratios;
	for (size_t i = 0; i < values.size() && i < references.size(); ++i)
		ratios.push_back(values[i] / references[i]);
	return ratios;
}

// The ratios of paired rounds (each round's figure over its reference measured in the same round) as the median and
// their range, "x1.42 (rounds x1.36-x1.55)", so that one figure can be judged by its spread; one round's ratio alone;
// "-" without a round.
inline std::string ratioText(const std::vector<double> &ratios) {
	if (ratios.empty()) return "-";
	char text[64];
	const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
	if (ratios.size() == 1)
		std::snprintf(text, sizeof text, "x%.2f", ratios.front());
	else
		std::snprintf(text, sizeof text, "x%.2f (rounds x%.2f-x%.2f)", median(ratios), *low, *high);
	return text;
}

} // namespace bench
