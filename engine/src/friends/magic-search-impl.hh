// Implementation side of MagicSearch: settings, the last results and the search over the local sources.
#pragma once

#include <list>
#include <memory>
#include <string>

#include <tessaron/magic-search.hh>

namespace tessaron {

struct MagicSearch::Impl {
	std::weak_ptr<Core> core;
	bool limited = false;
	int limit = 30;
	std::list<std::shared_ptr<SearchResult>> lastSearch;
	// Identifies the latest asynchronous search: an older one's results are dropped.
	unsigned int generation = 0;

	static std::shared_ptr<MagicSearch> create(std::weak_ptr<Core> core, int limit);
	// The ranked results; truncatedSources gets the sources that had results beyond the limit.
	std::list<std::shared_ptr<SearchResult>> search(const std::string &filter,
	                                                const std::string &domain,
	                                                int sourceFlags,
	                                                Aggregation aggregation,
	                                                int &truncatedSources) const;
	// Calls onResultsLimitReached once for each source of the mask, in flag order.
	static void notifyLimitReached(MagicSearch &search, int truncatedSources);
};

} // namespace tessaron
