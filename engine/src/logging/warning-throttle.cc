#include "logging/warning-throttle.hh"

#include "logging/log.hh"

namespace tessaron {
namespace log {

namespace {
// The entry of the sources past the bound.
const std::string kOthers = "other sources";
} // namespace

void WarningThrottle::warning(const std::string &source, const std::string &text, Clock::time_point now) {
	// Sources whose interval is over are forgotten first: their next warning is logged anyway.
	if (mSources.size() >= kSources && !mSources.count(source))
		for (auto it = mSources.begin(); it != mSources.end();)
			it = now - it->second.last >= kInterval ? mSources.erase(it) : std::next(it);
	const std::string &key = mSources.size() >= kSources && !mSources.count(source) ? kOthers : source;
	auto [entry, first] = mSources.try_emplace(key);
	if (!first && now - entry->second.last < kInterval) {
		++entry->second.held;
		return;
	}
	const unsigned held = entry->second.held;
	entry->second = Source{now, 0};
	log::warning(mArea, text + (held ? " (" + std::to_string(held) + " more from " + key + " were not logged)" : ""));
}

} // namespace log
} // namespace tessaron
