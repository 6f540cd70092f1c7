// Warnings that peers cause (a stranger's packets, a peer's out-of-turn messages), kept from flooding the log: at
// most one per source and interval; those held back are counted and told with the source's next one. The sources
// are bounded: past them, new sources share one entry. For one thread (the network thread).
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>

namespace tessaron {
namespace log {

class WarningThrottle {
public:
	using Clock = std::chrono::steady_clock;
	static constexpr std::chrono::seconds kInterval{60};
	static constexpr size_t kSources = 32;

	// area: where the warnings go ("media").
	explicit WarningThrottle(std::string area) : mArea(std::move(area)) {}

	// Logs the warning unless the source had one within the interval.
	void warning(const std::string &source, const std::string &text, Clock::time_point now = Clock::now());

private:
	struct Source {
		Clock::time_point last;
		unsigned held = 0;
	};
	std::string mArea;
	std::map<std::string, Source> mSources;
};

} // namespace log
} // namespace tessaron
