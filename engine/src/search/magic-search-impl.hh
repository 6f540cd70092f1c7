// Implementation side of MagicSearch: settings, the last results and the search over the local sources.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tessaron/magic-search.hh>

namespace tessaron {

class RemoteSearch;

struct MagicSearch::Impl {
	std::weak_ptr<Core> core;
	bool limited = false;
	int limit = 30;
	Order order = Order::Relevance;
	std::list<std::shared_ptr<SearchResult>> lastSearch;
	// Identifies the latest asynchronous search: an older one's results are dropped.
	unsigned int generation = 0;
	// The remote sources of the latest asynchronous search, while they have not all answered.
	std::shared_ptr<RemoteSearch> remote;
	// What they found, as candidates of the search that follows their answers.
	std::vector<std::pair<std::shared_ptr<Friend>, Source>> remoteFriends;

	static std::shared_ptr<MagicSearch> create(std::weak_ptr<Core> core, int limit);
	// The ranked results; truncatedSources gets the sources that had results beyond the limit.
	std::list<std::shared_ptr<SearchResult>> search(const std::string &filter,
	                                                const std::string &domain,
	                                                int sourceFlags,
	                                                Aggregation aggregation,
	                                                int &truncatedSources) const;
	// Calls onResultsLimitReached once for each source of the mask, in flag order.
	static void notifyLimitReached(MagicSearch &search, int truncatedSources);
	// Keeps the results of an asynchronous search and tells the listeners: the LDAP directories with more
	// entries, the sources cut by the limit, then the results.
	static void deliver(MagicSearch &search,
	                    std::list<std::shared_ptr<SearchResult>> results,
	                    int truncatedSources,
	                    const std::vector<std::shared_ptr<RemoteContactDirectory>> &ldapWithMore);
};

} // namespace tessaron
