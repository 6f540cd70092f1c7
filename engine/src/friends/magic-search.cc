// Contact search over the local sources. A candidate is one address or phone number found by a source;
// candidates that match the filter are merged (per address or number, or per friend), ranked and limited.
#include "friends/magic-search-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/chat.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>
#include <tessaron/friend-list.hh>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "call/call-log-store.hh"
#include "call/calls-service.hh"
#include "core/core-impl.hh"
#include "friends/friend-impl.hh"
#include "friends/friend-list-impl.hh"
#include "friends/friends-service.hh"
#include "friends/remote-search.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
enum Rank : unsigned int { kNoMatch = 0, kSubstring = 1, kPrefix = 2, kExact = 3 };
constexpr unsigned int kFavouriteWeight = 100;
// The peers of the call history a search takes at most when it has no limit of its own: each becomes a row that the
// contact lists make and show at every keystroke, and a few screens of them are enough (a longer text finds others).
constexpr size_t kCallLogPeers = 50;
constexpr int kRemoteSources =
    static_cast<int>(MagicSearch::Source::LdapServers) | static_cast<int>(MagicSearch::Source::RemoteCardDAV);

struct Candidate {
	std::shared_ptr<Friend> contact;
	std::shared_ptr<const Address> address;
	const std::string *phone = nullptr; // a number of the friend's card
	int flags = 0;
	unsigned int weight = 0;
	// The folded texts of a friend's own address.
	const Friend::Impl::FoldedAddress *folded = nullptr;
};

class Matcher {
public:
	explicit Matcher(const std::string &filter) :
	    mFilter(strings::fold(strings::trim(filter))),
	    mDigits(strings::isPhoneLike(filter) ? strings::phoneDigits(filter) : "") {}
	bool empty() const {
		return mFilter.empty();
	}
	// How well a folded name, user part or domain matches: exact, prefix (of the text or of one of its words), part.
	unsigned int field(const std::string &folded) const {
		if (folded.empty()) return kNoMatch;
		if (folded == mFilter) return kExact;
		const auto at = folded.find(mFilter);
		if (at == std::string::npos) return kNoMatch;
		if (at == 0 || folded[at - 1] == ' ' || folded[at - 1] == '-') return kPrefix;
		return kSubstring;
	}
	unsigned int phone(const std::string &number) const {
		if (mDigits.empty()) return kNoMatch;
		const std::string digits = strings::phoneDigits(number);
		if (digits == mDigits) return kExact;
		const auto at = digits.find(mDigits);
		return at == std::string::npos ? kNoMatch : (at == 0 ? kPrefix : kSubstring);
	}

private:
	std::string mFilter;
	std::string mDigits;
};

// The rank of a candidate: the best of its friend's names (computed once per friend) and its own address or
// number.
unsigned int rankOf(const Matcher &matcher, const Candidate &candidate, unsigned int friendRank) {
	unsigned int rank = friendRank;
	if (candidate.folded) {
		rank = std::max({rank, matcher.field(candidate.folded->displayName), matcher.field(candidate.folded->user),
		                 matcher.field(candidate.folded->domain)});
	} else if (candidate.address) {
		rank = std::max({rank, matcher.field(strings::fold(candidate.address->getDisplayName())),
		                 matcher.field(strings::fold(candidate.address->getUsername())),
		                 matcher.field(strings::fold(candidate.address->getDomain()))});
	}
	if (candidate.phone) rank = std::max(rank, matcher.phone(*candidate.phone));
	return rank;
}

unsigned int friendRankOf(const Matcher &matcher, const Friend &contact) {
	const auto &names = contact.impl().searchNames(contact);
	return std::max({matcher.field(names.foldedName), matcher.field(names.foldedOrganization),
	                 matcher.field(names.foldedGiven), matcher.field(names.foldedFamily)});
}

// The name a result is ordered by, folded.
std::string sortName(const Friend *contact, const Address *address, const std::string &phone) {
	if (contact) {
		const auto &names = contact->impl().searchNames(*contact);
		if (!names.name.empty()) return names.foldedName;
	}
	if (address)
		return strings::fold(address->getDisplayName().empty() ? address->getUsername() : address->getDisplayName());
	return strings::fold(phone);
}

void addFriendCandidates(std::vector<Candidate> &candidates, const std::shared_ptr<Friend> &contact, int flag) {
	const auto &addresses = contact->impl().addresses();
	const auto &folded = contact->impl().searchAddresses();
	for (size_t i = 0; i < addresses.size(); ++i)
		candidates.push_back({contact, addresses[i], nullptr, flag, 0, &folded[i]});
	for (const auto &phone : contact->impl().data().phones)
		candidates.push_back({contact, nullptr, &phone.number, flag});
}

bool hasSource(int flags, MagicSearch::Source source) {
	return (flags & static_cast<int>(source)) != 0;
}
} // namespace

std::shared_ptr<MagicSearch> MagicSearch::Impl::create(std::weak_ptr<Core> core, int limit) {
	auto impl = std::make_unique<Impl>();
	impl->core = std::move(core);
	impl->limit = limit;
	return std::make_shared<MagicSearch>(std::move(impl));
}

std::list<std::shared_ptr<SearchResult>> MagicSearch::Impl::search(const std::string &filter,
                                                                   const std::string &domain,
                                                                   int sourceFlags,
                                                                   Aggregation aggregation,
                                                                   int &truncatedSources) const {
	truncatedSources = 0;
	auto owner = core.lock();
	if (!owner) return {};

	std::vector<Candidate> candidates;
	const bool friends = hasSource(sourceFlags, Source::Friends);
	const bool favourites = hasSource(sourceFlags, Source::FavoriteFriends);
	if (friends || favourites) {
		for (const auto &list : owner->impl().friends->lists()) {
			if (list->getType() == FriendList::Type::ApplicationCache) continue;
			candidates.reserve(candidates.size() + 2 * list->impl().friends.size());
			for (const auto &contact : list->impl().friends) {
				const int flags = (friends ? static_cast<int>(Source::Friends) : 0) |
				                  (favourites && contact->getStarred() ? static_cast<int>(Source::FavoriteFriends) : 0);
				if (flags) addFriendCandidates(candidates, contact, flags);
			}
		}
	}
	if (hasSource(sourceFlags, Source::CallLogs) && owner->impl().calls->logs()) {
		// The most recent peers whose address holds the text, read through the store: a long history is neither
		// loaded nor ranked whole.
		bool more = false;
		const size_t bound = limited && limit > 0 ? static_cast<size_t>(limit) : kCallLogPeers;
		for (const auto &address : owner->impl().calls->logs()->peers(bound, filter, &more))
			candidates.push_back({nullptr, address, nullptr, static_cast<int>(Source::CallLogs)});
		if (more) truncatedSources |= static_cast<int>(Source::CallLogs);
	}
	if (hasSource(sourceFlags, Source::ChatRooms)) {
		for (const auto &room : owner->getChatRooms()) {
			if (room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Basic)))
				candidates.push_back({nullptr, room->getPeerAddress(), nullptr, static_cast<int>(Source::ChatRooms)});
			else
				for (const auto &participant : room->getParticipants())
					candidates.push_back(
					    {nullptr, participant->getAddress(), nullptr, static_cast<int>(Source::ChatRooms)});
		}
	}
	if (hasSource(sourceFlags, Source::Request) && !strings::trim(filter).empty()) {
		if (auto address = owner->interpretUrl(filter, false))
			candidates.push_back({nullptr, address, nullptr, static_cast<int>(Source::Request)});
	}
	// Friends the directories found: an address that belongs to one of the user's friends shows that friend.
	for (const auto &[contact, source] : remoteFriends) {
		for (const auto &address : contact->impl().addresses()) {
			auto local = owner->findFriend(address);
			candidates.push_back({local ? local : contact, address, nullptr, static_cast<int>(source)});
		}
		for (const auto &phone : contact->impl().data().phones)
			candidates.push_back({contact, nullptr, &phone.number, static_cast<int>(source)});
	}

	// Keep the matching candidates, merged by address or number (and by friend when aggregating).
	const Matcher matcher(filter);
	std::vector<Candidate> merged;
	std::unordered_map<std::string, size_t> index;
	std::unordered_map<const Friend *, size_t> byFriend;
	const Friend *rankedFriend = nullptr;
	unsigned int friendRank = kNoMatch;
	for (auto &candidate : candidates) {
		if (!candidate.address && !candidate.phone) continue;
		if (!candidate.contact && candidate.address) candidate.contact = owner->findFriend(candidate.address);
		if (!domain.empty() && candidate.address && candidate.address->getDomain() != domain) continue;
		// A friend's candidates follow each other: its names are compared once.
		if (!matcher.empty() && candidate.contact && candidate.contact.get() != rankedFriend) {
			rankedFriend = candidate.contact.get();
			friendRank = friendRankOf(matcher, *candidate.contact);
		}
		const unsigned int ownRank = candidate.contact ? friendRank : kNoMatch;
		// The address typed in the filter is a result of its own, whatever it is made of.
		unsigned int rank = candidate.flags == static_cast<int>(Source::Request)
		                        ? kExact
		                        : (matcher.empty() ? kSubstring : rankOf(matcher, candidate, ownRank));
		// A directory matched the text on its own fields (an attribute, an e-mail address): kept.
		if (rank == kNoMatch && (candidate.flags & kRemoteSources)) rank = kSubstring;
		if (rank == kNoMatch) continue;
		candidate.weight = rank + (candidate.contact && candidate.contact->getStarred() ? kFavouriteWeight : 0);

		// Merged per friend when aggregating, else per address, or per number of one friend.
		size_t *slot = nullptr;
		if (aggregation == Aggregation::Friend && candidate.contact) {
			slot = &byFriend.try_emplace(candidate.contact.get(), merged.size()).first->second;
		} else {
			std::string key = candidate.address
			                      ? "a:" + candidate.address->asStringUriOnly()
			                      : "p:" + std::to_string(reinterpret_cast<uintptr_t>(candidate.contact.get())) + ":" +
			                            strings::phoneDigits(*candidate.phone);
			slot = &index.try_emplace(std::move(key), merged.size()).first->second;
		}
		if (*slot == merged.size()) {
			merged.push_back(candidate);
			continue;
		}
		auto &result = merged[*slot];
		result.flags |= candidate.flags;
		result.weight = std::max(result.weight, candidate.weight);
		if (!result.contact) result.contact = candidate.contact;
		if (!result.address && candidate.address) {
			result.address = candidate.address;
			result.phone = nullptr;
		}
	}

	// Ordered by weight (or, by name, the friends of the lists first), then name, then address or number; each key
	// made once, and only the results within the limit made.
	struct Ranked {
		const Candidate *candidate;
		std::shared_ptr<const Address> address;
		std::string name, uri;
		bool listed;
	};
	std::vector<Ranked> ranked;
	ranked.reserve(merged.size());
	for (const auto &candidate : merged) {
		auto address = candidate.address;
		// A friend found only by one of its numbers still shows its address when it has one here.
		if (aggregation == Aggregation::Friend && candidate.contact && !address) {
			const auto &addresses = candidate.contact->impl().addresses();
			const auto first = addresses.empty() ? nullptr : addresses.front();
			if (first && (domain.empty() || first->getDomain() == domain)) address = first;
		}
		const std::string phone = address || !candidate.phone ? "" : *candidate.phone;
		std::string name = sortName(candidate.contact.get(), address.get(), phone);
		std::string uri = address ? address->asStringUriOnly() : phone;
		const bool listed = candidate.contact && candidate.contact->getFriendList();
		ranked.push_back({&candidate, std::move(address), std::move(name), std::move(uri), listed});
	}
	const bool byWeight = order == Order::Relevance;
	const auto before = [byWeight](const Ranked &a, const Ranked &b) {
		if (byWeight && a.candidate->weight != b.candidate->weight) return a.candidate->weight > b.candidate->weight;
		if (!byWeight && a.listed != b.listed) return a.listed;
		if (a.name != b.name) return a.name < b.name;
		return a.uri < b.uri;
	};
	size_t kept = ranked.size();
	if (limited && limit > 0 && kept > static_cast<size_t>(limit)) {
		kept = static_cast<size_t>(limit);
		std::partial_sort(ranked.begin(), ranked.begin() + kept, ranked.end(), before);
		for (size_t i = kept; i < ranked.size(); ++i)
			truncatedSources |= ranked[i].candidate->flags;
	} else {
		std::sort(ranked.begin(), ranked.end(), before);
	}
	std::list<std::shared_ptr<SearchResult>> results;
	for (size_t i = 0; i < kept; ++i) {
		const auto &c = *ranked[i].candidate;
		results.push_back(std::make_shared<SearchResult>(
		    c.contact, ranked[i].address, ranked[i].address || !c.phone ? "" : *c.phone, c.flags, c.weight));
	}
	return results;
}

void MagicSearch::Impl::deliver(MagicSearch &search,
                                std::list<std::shared_ptr<SearchResult>> results,
                                int truncatedSources,
                                const std::vector<std::shared_ptr<RemoteContactDirectory>> &ldapWithMore) {
	search.mImpl->lastSearch = std::move(results);
	auto self = search.getSharedFromThis<MagicSearch>();
	for (const auto &directory : ldapWithMore)
		search.notifyListeners([&](const std::shared_ptr<MagicSearchListener> &listener) {
			listener->onLdapHaveMoreResults(self, directory);
		});
	if (!ldapWithMore.empty())
		search.notifyListeners([&](const std::shared_ptr<MagicSearchListener> &listener) {
			listener->onMoreResultsAvailable(self, Source::LdapServers);
		});
	notifyLimitReached(search, truncatedSources);
	search.notifyListeners(
	    [&](const std::shared_ptr<MagicSearchListener> &listener) { listener->onSearchResultsReceived(self); });
}

void MagicSearch::Impl::notifyLimitReached(MagicSearch &search, int truncatedSources) {
	for (int bit = 1; bit <= static_cast<int>(Source::RemoteCardDAV); bit <<= 1) {
		if (!(truncatedSources & bit)) continue;
		const auto source = static_cast<Source>(bit);
		auto self = search.getSharedFromThis<MagicSearch>();
		search.notifyListeners([&](const std::shared_ptr<MagicSearchListener> &listener) {
			listener->onResultsLimitReached(self, source);
		});
	}
}

MagicSearch::MagicSearch(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

MagicSearch::~MagicSearch() = default;

MagicSearch::Impl &MagicSearch::impl() const {
	return *mImpl;
}

bool MagicSearch::getLimitedSearch() const {
	return mImpl->limited;
}

void MagicSearch::setLimitedSearch(bool limited) {
	mImpl->limited = limited;
}

int MagicSearch::getSearchLimit() const {
	return mImpl->limit;
}

void MagicSearch::setSearchLimit(int limit) {
	mImpl->limit = limit;
}

MagicSearch::Order MagicSearch::getOrder() const {
	return mImpl->order;
}

void MagicSearch::setOrder(Order order) {
	mImpl->order = order;
}

void MagicSearch::getContactsListAsync(const std::string &filter,
                                       const std::string &domain,
                                       int sourceFlags,
                                       Aggregation aggregation) {
	auto owner = mImpl->core.lock();
	if (!owner) return;
	owner->impl().checkThread("MagicSearch::getContactsListAsync");
	const unsigned int generation = ++mImpl->generation;
	// The remote sources answer later: the whole search is made once they have (a newer search drops them).
	std::weak_ptr<MagicSearch> weak = getSharedFromThis<MagicSearch>();
	mImpl->remote = RemoteSearch::start(
	    owner->impl(), filter, sourceFlags, mImpl->limit,
	    [weak, generation, filter, domain, sourceFlags, aggregation](RemoteSearch::Outcome outcome) {
		    auto self = weak.lock();
		    if (!self || self->mImpl->generation != generation) return;
		    self->mImpl->remote.reset();
		    self->mImpl->remoteFriends = std::move(outcome.friends);
		    int truncated = 0;
		    auto results = self->mImpl->search(filter, domain, sourceFlags, aggregation, truncated);
		    self->mImpl->remoteFriends.clear();
		    Impl::deliver(*self, std::move(results), truncated, outcome.ldapWithMore);
	    });
	if (mImpl->remote) return;
	int truncated = 0;
	auto results = mImpl->search(filter, domain, sourceFlags, aggregation, truncated);
	auto self = getSharedFromThis<MagicSearch>();
	owner->impl().events.push([self, generation, results, truncated] {
		if (self->mImpl->generation != generation) return;
		Impl::deliver(*self, results, truncated, {});
	});
}

std::list<std::shared_ptr<SearchResult>> MagicSearch::getContactsList(const std::string &filter,
                                                                      const std::string &domain,
                                                                      int sourceFlags,
                                                                      Aggregation aggregation) {
	auto owner = mImpl->core.lock();
	if (owner) owner->impl().checkThread("MagicSearch::getContactsList");
	int truncated = 0;
	mImpl->lastSearch = mImpl->search(filter, domain, sourceFlags, aggregation, truncated);
	if (owner && truncated) {
		auto self = getSharedFromThis<MagicSearch>();
		owner->impl().events.push([self, truncated] { Impl::notifyLimitReached(*self, truncated); });
	}
	return mImpl->lastSearch;
}

std::list<std::shared_ptr<SearchResult>> MagicSearch::getLastSearch() const {
	return mImpl->lastSearch;
}

void MagicSearch::resetSearchCache() {
	mImpl->lastSearch.clear();
}

} // namespace tessaron
