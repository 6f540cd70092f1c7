// Contact search over the engine's sources (friends, favourites, chat rooms, the typed address itself), with
// ranking, aggregation by friend and a result limit. Used by the application's contact lists and pickers. No source
// but the friend lists gives the user's own addresses (an account's identity, this phone's Contact of an account).
#pragma once

#include <list>
#include <memory>
#include <string>

#include "enums.hh"
#include "friend.hh"
#include "object.hh"

namespace tessaron {

class Address;
class MagicSearchListener;
class RemoteContactDirectory;
class SearchResult;

class MagicSearch : public Object, public Listenable<MagicSearchListener> {
public:
	enum class Source {
		None = 0,
		Friends = 1,
		CallLogs = 2,
		LdapServers = 4,
		ChatRooms = 8,
		Request = 16,
		FavoriteFriends = 32,
		ConferencesInfo = 64,
		RemoteCardDAV = 128,
		All = -1
	};
	enum class Aggregation { None = 0, Friend = 1 };
	// Relevance (the default): favourites, then the best matches first, then by name. Name: the friends of the
	// friend lists, then the other results, each by name alone, so that a limited search gives the first rows of a
	// list sorted so, and a larger limit the same rows and more.
	enum class Order { Relevance = 0, Name = 1 };

	~MagicSearch() override;
	bool getLimitedSearch() const;
	void setLimitedSearch(bool limited);
	// "magic_search"/"limit", 30 by default.
	int getSearchLimit() const;
	void setSearchLimit(int limit);
	Order getOrder() const;
	void setOrder(Order order);
	// Starts a search (a previous one of this object is cancelled); notifies onSearchResultsReceived once every
	// requested source answered, and before, when remote sources (directories, address books) are asked,
	// onLocalResultsReceived with the local sources' results. filter "" = everything; domain "" = any, else only
	// addresses of that domain.
	void getContactsListAsync(const std::string &filter,
	                          const std::string &domain,
	                          int sourceFlags,
	                          Aggregation aggregation);
	// The same search over the local sources, answered at once.
	std::list<std::shared_ptr<SearchResult>>
	getContactsList(const std::string &filter, const std::string &domain, int sourceFlags, Aggregation aggregation);
	std::list<std::shared_ptr<SearchResult>> getLastSearch() const;
	void resetSearchCache();

	struct Impl;
	explicit MagicSearch(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};
TESSARON_FLAG_OPERATORS(MagicSearch::Source)

class MagicSearchListener : public Listener {
public:
	virtual void onSearchResultsReceived(const std::shared_ptr<MagicSearch> &magicSearch) {}
	// A search that waits for remote sources gives the local sources' results at once: getLastSearch() holds them
	// until onSearchResultsReceived.
	virtual void onLocalResultsReceived(const std::shared_ptr<MagicSearch> &magicSearch) {}
	virtual void onLdapHaveMoreResults(const std::shared_ptr<MagicSearch> &magicSearch,
	                                   const std::shared_ptr<RemoteContactDirectory> &directory) {}
	virtual void onMoreResultsAvailable(const std::shared_ptr<MagicSearch> &magicSearch, MagicSearch::Source source) {}
	virtual void onResultsLimitReached(const std::shared_ptr<MagicSearch> &magicSearch, MagicSearch::Source source) {}
};

class SearchResult : public Object {
public:
	SearchResult(const std::shared_ptr<Friend> &contact,
	             const std::shared_ptr<const Address> &address,
	             const std::string &phoneNumber,
	             int sourceFlags,
	             unsigned int weight);
	// May be null.
	std::shared_ptr<Friend> getFriend() const;
	// May be null (a result with only a phone number).
	std::shared_ptr<const Address> getAddress() const;
	// "" when none.
	std::string getPhoneNumber() const;
	// OR of the MagicSearch::Source of every source that found it.
	int getSourceFlags() const;
	bool hasSourceFlag(MagicSearch::Source source) const;
	// Ranking weight: higher first.
	unsigned int getWeight() const;
	bool hasCapability(Friend::Capability capability) const;

private:
	std::shared_ptr<Friend> mFriend;
	std::shared_ptr<const Address> mAddress;
	std::string mPhoneNumber;
	int mSourceFlags;
	unsigned int mWeight;
};

} // namespace tessaron
