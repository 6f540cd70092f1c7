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
#include <map>
#include <vector>

#include "core/core-impl.hh"
#include "friends/friend-impl.hh"
#include "friends/remote-search.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
enum Rank : unsigned int { kNoMatch = 0, kSubstring = 1, kPrefix = 2, kExact = 3 };
constexpr unsigned int kFavouriteWeight = 100;
constexpr int kRemoteSources =
    static_cast<int>(MagicSearch::Source::LdapServers) | static_cast<int>(MagicSearch::Source::RemoteCardDAV);

struct Candidate {
	std::shared_ptr<Friend> contact;
	std::shared_ptr<const Address> address;
	std::string phone;
	int flags = 0;
	unsigned int weight = 0;
};

class Matcher {
public:
	explicit Matcher(const std::string &filter) :
	    mFilter(strings::fold(strings::trim(filter))),
	    mDigits(strings::isPhoneLike(filter) ? strings::phoneDigits(filter) : "") {}
	bool empty() const {
		return mFilter.empty();
	}
	// How well a name, user part or domain matches: exact, prefix (of the text or of one of its words), part.
	unsigned int field(const std::string &value) const {
		const std::string folded = strings::fold(value);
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

unsigned int rankOf(const Matcher &matcher, const Candidate &candidate) {
	if (matcher.empty()) return kSubstring;
	unsigned int rank = kNoMatch;
	if (candidate.contact) {
		rank = std::max(
		    {matcher.field(candidate.contact->getName()), matcher.field(candidate.contact->getOrganization())});
		const auto &card = candidate.contact->impl().data();
		rank = std::max({rank, matcher.field(card.givenName), matcher.field(card.familyName)});
	}
	if (candidate.address) {
		rank =
		    std::max({rank, matcher.field(candidate.address->getDisplayName()),
		              matcher.field(candidate.address->getUsername()), matcher.field(candidate.address->getDomain())});
	}
	if (!candidate.phone.empty()) rank = std::max(rank, matcher.phone(candidate.phone));
	return rank;
}

std::string displayName(const SearchResult &result) {
	if (result.getFriend() && !result.getFriend()->getName().empty()) return result.getFriend()->getName();
	if (auto address = result.getAddress())
		return address->getDisplayName().empty() ? address->getUsername() : address->getDisplayName();
	return result.getPhoneNumber();
}

void addFriendCandidates(std::vector<Candidate> &candidates, const std::shared_ptr<Friend> &contact, int flag) {
	for (const auto &address : contact->getAddresses())
		candidates.push_back({contact, address, "", flag});
	for (const auto &number : contact->getPhoneNumbers())
		candidates.push_back({contact, nullptr, number, flag});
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
		for (const auto &list : owner->getFriendsLists()) {
			if (list->getType() == FriendList::Type::ApplicationCache) continue;
			for (const auto &contact : list->getFriends()) {
				const int flags = (friends ? static_cast<int>(Source::Friends) : 0) |
				                  (favourites && contact->getStarred() ? static_cast<int>(Source::FavoriteFriends) : 0);
				if (flags) addFriendCandidates(candidates, contact, flags);
			}
		}
	}
	if (hasSource(sourceFlags, Source::ChatRooms)) {
		for (const auto &room : owner->getChatRooms()) {
			if (room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Basic)))
				candidates.push_back({nullptr, room->getPeerAddress(), "", static_cast<int>(Source::ChatRooms)});
			else
				for (const auto &participant : room->getParticipants())
					candidates.push_back({nullptr, participant->getAddress(), "", static_cast<int>(Source::ChatRooms)});
		}
	}
	if (hasSource(sourceFlags, Source::Request) && !strings::trim(filter).empty()) {
		if (auto address = owner->interpretUrl(filter, false))
			candidates.push_back({nullptr, address, "", static_cast<int>(Source::Request)});
	}
	// Friends the directories found: an address that belongs to one of the user's friends shows that friend.
	for (const auto &[contact, source] : remoteFriends) {
		for (const auto &address : contact->getAddresses()) {
			auto local = owner->findFriend(address);
			candidates.push_back({local ? local : contact, address, "", static_cast<int>(source)});
		}
		for (const auto &number : contact->getPhoneNumbers())
			candidates.push_back({contact, nullptr, number, static_cast<int>(source)});
	}

	// Keep the matching candidates, merged by address or number (and by friend when aggregating).
	const Matcher matcher(filter);
	std::vector<Candidate> merged;
	std::map<std::string, size_t> index;
	for (auto &candidate : candidates) {
		if (!candidate.address && candidate.phone.empty()) continue;
		if (!candidate.contact && candidate.address) candidate.contact = owner->findFriend(candidate.address);
		if (!domain.empty() && candidate.address && candidate.address->getDomain() != domain) continue;
		// The address typed in the filter is a result of its own, whatever it is made of.
		unsigned int rank = candidate.flags == static_cast<int>(Source::Request) ? kExact : rankOf(matcher, candidate);
		// A directory matched the text on its own fields (an attribute, an e-mail address): kept.
		if (rank == kNoMatch && (candidate.flags & kRemoteSources)) rank = kSubstring;
		if (rank == kNoMatch) continue;
		candidate.weight = rank + (candidate.contact && candidate.contact->getStarred() ? kFavouriteWeight : 0);

		const std::string friendKey =
		    candidate.contact ? std::to_string(reinterpret_cast<uintptr_t>(candidate.contact.get())) : "";
		std::string key = candidate.address ? "a:" + candidate.address->asStringUriOnly()
		                                    : "p:" + friendKey + ":" + strings::phoneDigits(candidate.phone);
		if (aggregation == Aggregation::Friend && candidate.contact) key = "f:" + friendKey;
		auto found = index.find(key);
		if (found == index.end()) {
			index.emplace(key, merged.size());
			merged.push_back(candidate);
			continue;
		}
		auto &result = merged[found->second];
		result.flags |= candidate.flags;
		result.weight = std::max(result.weight, candidate.weight);
		if (!result.contact) result.contact = candidate.contact;
		if (!result.address && candidate.address) {
			result.address = candidate.address;
			result.phone.clear();
		}
	}

	std::list<std::shared_ptr<SearchResult>> results;
	for (const auto &candidate : merged) {
		auto address = candidate.address;
		// A friend found only by one of its numbers still shows its address when it has one here.
		if (aggregation == Aggregation::Friend && candidate.contact && !address) {
			auto first = candidate.contact->getAddress();
			if (first && (domain.empty() || first->getDomain() == domain)) address = first;
		}
		results.push_back(std::make_shared<SearchResult>(candidate.contact, address, address ? "" : candidate.phone,
		                                                 candidate.flags, candidate.weight));
	}
	results.sort([](const std::shared_ptr<SearchResult> &a, const std::shared_ptr<SearchResult> &b) {
		if (a->getWeight() != b->getWeight()) return a->getWeight() > b->getWeight();
		const std::string nameA = strings::fold(displayName(*a)), nameB = strings::fold(displayName(*b));
		if (nameA != nameB) return nameA < nameB;
		const std::string uriA = a->getAddress() ? a->getAddress()->asStringUriOnly() : a->getPhoneNumber();
		const std::string uriB = b->getAddress() ? b->getAddress()->asStringUriOnly() : b->getPhoneNumber();
		return uriA < uriB;
	});
	if (limited && limit > 0 && results.size() > static_cast<size_t>(limit)) {
		auto cut = std::next(results.begin(), limit);
		for (auto it = cut; it != results.end(); ++it)
			truncatedSources |= (*it)->getSourceFlags();
		results.erase(cut, results.end());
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
