// Contact search over the local sources. A candidate is one address or phone number found by a source;
// candidates that match the filter are merged (per address or number, or per friend), ranked and limited.
#include "search/magic-search-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/chat.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>
#include <tessaron/friend-list.hh>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "account/account-service.hh"
#include "call/call-log-store.hh"
#include "call/calls-service.hh"
#include "chat/chat-rooms-service.hh"
#include "conference/meetings-service.hh"
#include "core/core-impl.hh"
#include "friends/friend-impl.hh"
#include "friends/friend-list-impl.hh"
#include "friends/friends-service.hh"
#include "search/remote-search.hh"
#include "sip/address-impl.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
enum Rank : unsigned int { kNoMatch = 0, kSubstring = 1, kPrefix = 2, kExact = 3 };
constexpr unsigned int kFavouriteWeight = 100;
// The peers of the call history, the conversations, and the people of the meetings, a search takes at most when it has
// no limit of its own: each
// becomes a row that the contact lists make and show at every keystroke, and a few screens of them are enough (a longer
// text finds others).
constexpr size_t kStoredPeers = 50;
constexpr int kListSources =
    static_cast<int>(MagicSearch::Source::Friends) | static_cast<int>(MagicSearch::Source::FavoriteFriends);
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
	// A friend of a stored list as the store gave it, made into an object only when it is a result within the
	// limit: its row, its address (URI only) or number (digits), its friend's first address, and what the search
	// found when reading it.
	FriendList::Impl *list = nullptr;
	int64_t row = 0;
	std::string uri{}, digits{}, firstUri{};
	unsigned int rank = kNoMatch;
	bool starred = false;
	std::string sortName{};

	bool stored() const {
		return row != 0;
	}
	bool hasAddress() const {
		return address || !uri.empty();
	}
	bool hasPhone() const {
		return phone || !digits.empty();
	}
	bool hasFriend() const {
		return contact || stored();
	}
	bool isStarred() const {
		return stored() ? starred : contact && contact->getStarred();
	}
};

std::string pointerText(const void *pointer) {
	return std::to_string(reinterpret_cast<uintptr_t>(pointer));
}

// The same text for a stored friend whether it was read as a row or is an object.
std::string friendKey(const Candidate &candidate) {
	if (candidate.stored()) return "s:" + pointerText(candidate.list) + ":" + std::to_string(candidate.row);
	const auto &impl = candidate.contact->impl();
	const auto list = impl.list.lock();
	if (impl.id && list && list->impl().stored())
		return "s:" + pointerText(&list->impl()) + ":" + std::to_string(impl.id);
	return "o:" + pointerText(candidate.contact.get());
}

std::string domainOf(const std::string &uri) {
	const auto address = Address::parse(uri);
	return address ? address->getDomain() : "";
}

class Matcher {
public:
	explicit Matcher(const std::string &filter) :
	    mFilter(strings::fold(strings::trim(filter))),
	    mDigits(strings::isPhoneLike(filter) ? strings::phoneDigits(filter) : "") {}
	bool empty() const {
		return mFilter.empty();
	}
	const std::string &text() const {
		return mFilter;
	}
	const std::string &digits() const {
		return mDigits;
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

using OwnAddress = std::function<bool(const std::shared_ptr<const Address> &)>;

// The organisers and participants of the stored meetings whose address holds the text, the newest meetings first,
// each address once and at most `bound` of them, none of the user's own; more is set when others were left out.
void addMeetingCandidates(std::vector<Candidate> &candidates,
                          const MeetingsService &meetings,
                          const Matcher &matcher,
                          const OwnAddress &own,
                          size_t bound,
                          bool &more) {
	const auto flag = static_cast<int>(MagicSearch::Source::ConferencesInfo);
	std::unordered_set<std::string> seen;
	const auto &infos = meetings.all();
	for (auto info = infos.rbegin(); info != infos.rend(); ++info) {
		std::vector<std::shared_ptr<const Address>> people{(*info)->getOrganizer()};
		for (const auto &participant : (*info)->getParticipantInfos())
			people.push_back(participant->getAddress());
		for (const auto &address : people) {
			if (!address || !seen.insert(address->asStringUriOnly()).second || own(address)) continue;
			const Candidate candidate{nullptr, address, nullptr, flag};
			if (!matcher.empty() && rankOf(matcher, candidate, kNoMatch) == kNoMatch) continue;
			if (candidates.size() >= bound) {
				more = true;
				return;
			}
			candidates.push_back(candidate);
		}
	}
}

// What the search asks of the friends of the lists.
struct ListSearch {
	const Matcher &matcher;
	const std::string &domain;
	bool friends, favourites;
	MagicSearch::Aggregation aggregation;
};

// The matching candidates of a friend of a stored list, as the store gave it.
void addRowCandidates(std::vector<Candidate> &candidates,
                      FriendList::Impl &list,
                      const FriendsStore::SearchRow &row,
                      const ListSearch &search) {
	const Matcher &matcher = search.matcher;
	const int flags = (search.friends ? static_cast<int>(MagicSearch::Source::Friends) : 0) |
	                  (search.favourites && row.starred ? static_cast<int>(MagicSearch::Source::FavoriteFriends) : 0);
	if (!flags) return;
	const bool named = !row.name.empty();
	const unsigned int friendRank = matcher.empty()
	                                    ? kSubstring
	                                    : std::max({matcher.field(row.name), matcher.field(row.organization),
	                                                matcher.field(row.given), matcher.field(row.family)});
	Candidate base;
	base.list = &list;
	base.row = row.id;
	base.flags = flags;
	base.starred = row.starred;
	base.firstUri = row.addresses.empty() ? "" : row.addresses.front().uri;
	for (const auto &address : row.addresses) {
		if (!search.domain.empty() && domainOf(address.uri) != search.domain) continue;
		const unsigned int rank = matcher.empty()
		                              ? kSubstring
		                              : std::max({friendRank, matcher.field(address.displayName),
		                                          matcher.field(address.user), matcher.field(address.domain)});
		if (rank == kNoMatch) continue;
		Candidate candidate = base;
		candidate.uri = address.uri;
		candidate.rank = rank;
		candidate.sortName = named ? row.name : (address.displayName.empty() ? address.user : address.displayName);
		candidates.push_back(std::move(candidate));
	}
	for (const auto &digits : row.numbers) {
		const unsigned int rank = matcher.empty() ? kSubstring : std::max(friendRank, matcher.phone(digits));
		if (rank == kNoMatch) continue;
		Candidate candidate = base;
		candidate.digits = digits;
		candidate.rank = rank;
		candidate.sortName = named ? row.name : digits;
		candidates.push_back(std::move(candidate));
	}
}

// What makes one result of a stored friend's candidate, before the merge: its friend when aggregating, else its
// address, or its number of that friend.
std::string resultKey(const Candidate &candidate, MagicSearch::Aggregation aggregation) {
	if (aggregation == MagicSearch::Aggregation::Friend || candidate.uri.empty())
		return std::to_string(candidate.row) + ":" +
		       (aggregation == MagicSearch::Aggregation::Friend ? std::string() : candidate.digits);
	return candidate.uri;
}

// Reads friends of a stored list in name order for a search that wants `limit` results, until the list gave
// more and the name changes: what follows would not be shown. Those without a name come first and are not
// counted (their results are ordered by their address or number). `counts` tells which candidates of a friend
// are results that the reading has reached. Gives the friends read that have candidates.
void readUntilLimit(FriendList::Impl &list,
                    const FriendsStore::SearchQuery &query,
                    const ListSearch &search,
                    size_t limit,
                    std::unordered_set<std::string> &counted,
                    const std::function<bool(const Candidate &)> &counts,
                    const std::function<void(const FriendsStore::SearchRow &, std::vector<Candidate> &)> &read) {
	std::string lastName;
	bool enough = false;
	std::vector<Candidate> found;
	list.store->searchRows(list.id, query, [&](const FriendsStore::SearchRow &row) {
		const bool named = !row.name.empty();
		if (enough && named && row.name != lastName) return false;
		found.clear();
		addRowCandidates(found, list, row, search);
		if (found.empty()) return true;
		const bool counting = limit && named;
		if (counting)
			for (const auto &candidate : found)
				if (counts(candidate)) counted.insert(resultKey(candidate, search.aggregation));
		read(row, found);
		if (counting && counted.size() > limit) {
			enough = true;
			lastName = row.name;
		}
		return true;
	});
}

// The friends of a stored list, in list order, that a search by relevance limited to `limit` results needs.
// The results come by weight (favourites first; then a whole name, address or number; the start of one of their
// words; a part), then by name: each weight is read in name order through a query that keeps the friends that
// may match that well, until the list gave more than the limit. The first limit results are then among the
// friends read; what weighs less is not read.
using PickedRows = std::map<std::pair<std::string, int64_t>, FriendsStore::SearchRow>;
void pickRankedRows(PickedRows &picked, FriendList::Impl &list, const ListSearch &search, size_t limit) {
	using Match = FriendsStore::Match;
	const Matcher &matcher = search.matcher;
	std::vector<std::pair<unsigned int, Match>> ranks = {{kSubstring, Match::Any}};
	if (!matcher.empty()) ranks = {{kExact, Match::Whole}, {kPrefix, Match::WordStart}, {kSubstring, Match::Part}};
	std::unordered_set<std::string> counted;
	for (const bool starred : {true, false}) {
		if (!starred && !search.friends) break;
		for (const auto &[rank, match] : ranks) {
			const FriendsStore::SearchQuery query{starred, match, matcher.text(), matcher.digits()};
			// A result weighs this much when its best candidate does (a friend's heavier candidates were counted
			// with their own weight).
			readUntilLimit(
			    list, query, search, limit, counted,
			    [rank = rank](const Candidate &candidate) { return candidate.rank == rank; },
			    [&picked](const FriendsStore::SearchRow &row, std::vector<Candidate> &) {
				    picked.try_emplace({row.name, row.id}, row);
			    });
			if (counted.size() > limit) return;
		}
	}
}

// Adds to the rows picked from the stored lists the friends that have a matching candidate with an address of
// these candidates (of the other sources, or, merged by address, of the rows picked), until none is left.
void addSharingRows(std::unordered_map<FriendList::Impl *, PickedRows> &picked,
                    const std::vector<Candidate> &others,
                    const ListSearch &search) {
	const bool byAddress = search.aggregation == MagicSearch::Aggregation::None;
	std::unordered_set<std::string> keys;
	std::vector<std::string> pending;
	const auto addKey = [&](const Address &address) {
		auto key = weakKey(address);
		if (keys.insert(key).second) pending.push_back(std::move(key));
	};
	const auto addKeysOf = [&](const FriendsStore::SearchRow &row) {
		for (const auto &address : row.addresses)
			if (auto parsed = Address::parse(address.uri)) addKey(*parsed);
	};
	for (const auto &candidate : others)
		if (candidate.address) addKey(*candidate.address);
	if (byAddress)
		for (const auto &[list, rows] : picked)
			for (const auto &[key, row] : rows)
				addKeysOf(row);
	std::vector<Candidate> found;
	while (!pending.empty()) {
		const auto asked = std::move(pending);
		pending.clear();
		for (auto &listRows : picked) {
			// Named references, not a structured binding: C++17 lets no lambda capture a binding (clang rejects it).
			FriendList::Impl *const list = listRows.first;
			PickedRows &rows = listRows.second;
			std::unordered_set<int64_t> have;
			for (const auto &[key, row] : rows)
				have.insert(row.id);
			std::vector<int64_t> ids;
			for (const auto &key : asked)
				for (const int64_t id : list->store->idsByAddressKey(list->id, key))
					if (have.insert(id).second) ids.push_back(id);
			list->store->searchRowsOf(ids, [&](const FriendsStore::SearchRow &row) {
				found.clear();
				addRowCandidates(found, *list, row, search);
				if (found.empty()) return;
				rows.try_emplace({row.name, row.id}, row);
				if (byAddress) addKeysOf(row);
			});
		}
	}
}

// The candidates of a stored list that match, read from the store without making its friends. By name with a
// limit, the reading stops once the list gave more results than the limit and the name changes.
void addStoredCandidates(std::vector<Candidate> &candidates,
                         FriendList::Impl &list,
                         const ListSearch &search,
                         size_t stopAfter) {
	std::unordered_set<std::string> counted;
	FriendsStore::SearchQuery query;
	if (search.favourites && !search.friends) query.starred = true;
	readUntilLimit(
	    list, query, search, stopAfter, counted, [](const Candidate &) { return true; },
	    [&candidates](const FriendsStore::SearchRow &, std::vector<Candidate> &found) {
		    std::move(found.begin(), found.end(), std::back_inserter(candidates));
	    });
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

	const Matcher matcher(filter);
	const bool friends = hasSource(sourceFlags, Source::Friends);
	const bool favourites = hasSource(sourceFlags, Source::FavoriteFriends);
	const bool bounded = limited && limit > 0;
	// The sources other than the friend lists, which never suggest the user's own addresses (a call to oneself, a
	// meeting that invites nobody): only the friend lists, the user's own choice, may hold them.
	const OwnAddress own = [accounts = owner->impl().accounts](const std::shared_ptr<const Address> &address) {
		return accounts && accounts->isOwnAddress(address);
	};
	std::vector<Candidate> others;
	if (hasSource(sourceFlags, Source::CallLogs) && owner->impl().calls->logs()) {
		// The most recent peers whose address holds the text, read through the store: a long history is neither
		// loaded nor ranked whole.
		bool more = false;
		const size_t bound = bounded ? static_cast<size_t>(limit) : kStoredPeers;
		for (const auto &address : owner->impl().calls->logs()->peers(bound, filter, &more))
			if (!own(address)) others.push_back({nullptr, address, nullptr, static_cast<int>(Source::CallLogs)});
		if (more) truncatedSources |= static_cast<int>(Source::CallLogs);
	}
	if (hasSource(sourceFlags, Source::ChatRooms) && owner->impl().chatRooms->store()) {
		// The most recent rooms holding the text, read through the store as the history's peers are.
		auto &service = *owner->impl().chatRooms;
		auto query = service.textQuery(filter);
		const size_t bound = bounded ? static_cast<size_t>(limit) : kStoredPeers;
		query.limit = static_cast<int>(bound) + 1;
		auto ids = service.store()->findRooms(query);
		if (ids.size() > bound) {
			ids.resize(bound);
			truncatedSources |= static_cast<int>(Source::ChatRooms);
		}
		for (const auto &room : service.rooms(ids)) {
			std::vector<std::shared_ptr<const Address>> peers;
			if (room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Basic)))
				peers.push_back(room->getPeerAddress());
			else
				for (const auto &participant : room->getParticipants())
					peers.push_back(participant->getAddress());
			for (const auto &peer : peers)
				if (!own(peer)) others.push_back({nullptr, peer, nullptr, static_cast<int>(Source::ChatRooms)});
		}
	}
	if (hasSource(sourceFlags, Source::ConferencesInfo) && owner->impl().meetings) {
		std::vector<Candidate> met;
		bool more = false;
		addMeetingCandidates(met, *owner->impl().meetings, matcher, own,
		                     bounded ? static_cast<size_t>(limit) : kStoredPeers, more);
		std::move(met.begin(), met.end(), std::back_inserter(others));
		if (more) truncatedSources |= static_cast<int>(Source::ConferencesInfo);
	}
	if (hasSource(sourceFlags, Source::Request) && !strings::trim(filter).empty()) {
		if (auto address = owner->interpretUrl(filter, false); address && !own(address))
			others.push_back({nullptr, address, nullptr, static_cast<int>(Source::Request)});
	}
	// Friends the directories found: an address that belongs to one of the user's friends shows that friend.
	for (const auto &[contact, source] : remoteFriends) {
		for (const auto &address : contact->impl().addresses()) {
			if (own(address)) continue;
			auto local = owner->findFriend(address);
			others.push_back({local ? local : contact, address, nullptr, static_cast<int>(source)});
		}
		for (const auto &phone : contact->impl().data().phones)
			others.push_back({contact, nullptr, &phone.number, static_cast<int>(source)});
	}

	// Limited by relevance, a stored list gives only the friends its first results come from, and those sharing
	// an address with a result of theirs or of the other sources (their candidates merge).
	const bool byRelevance = bounded && order == Order::Relevance;
	const auto &lists = owner->impl().friends->lists();
	const ListSearch listSearch{matcher, domain, friends, favourites, aggregation};
	std::unordered_map<FriendList::Impl *, PickedRows> picked;
	if ((friends || favourites) && byRelevance) {
		for (const auto &list : lists)
			if (list->getType() != FriendList::Type::ApplicationCache && list->impl().stored())
				pickRankedRows(picked[&list->impl()], list->impl(), listSearch, static_cast<size_t>(limit));
		addSharingRows(picked, others, listSearch);
	}
	std::vector<Candidate> candidates;
	if (friends || favourites) {
		const size_t stopAfter = order == Order::Name && bounded ? static_cast<size_t>(limit) : 0;
		for (const auto &list : lists) {
			if (list->getType() == FriendList::Type::ApplicationCache) continue;
			if (list->impl().stored()) {
				if (!byRelevance)
					addStoredCandidates(candidates, list->impl(), listSearch, stopAfter);
				else
					for (const auto &[key, row] : picked[&list->impl()])
						addRowCandidates(candidates, list->impl(), row, listSearch);
				continue;
			}
			for (const auto &contact : list->impl().friends) {
				const int flags = (friends ? static_cast<int>(Source::Friends) : 0) |
				                  (favourites && contact->getStarred() ? static_cast<int>(Source::FavoriteFriends) : 0);
				if (flags) addFriendCandidates(candidates, contact, flags);
			}
		}
	}
	std::move(others.begin(), others.end(), std::back_inserter(candidates));

	// Keep the matching candidates, merged by address or number (and by friend when aggregating).
	std::vector<Candidate> merged;
	std::unordered_map<std::string, size_t> index;
	std::unordered_map<std::string, size_t> byFriend;
	const Friend *rankedFriend = nullptr;
	unsigned int friendRank = kNoMatch;
	for (auto &candidate : candidates) {
		if (!candidate.hasAddress() && !candidate.hasPhone()) continue;
		unsigned int rank = candidate.rank;
		if (!candidate.stored()) {
			if (!candidate.contact && candidate.address) candidate.contact = owner->findFriend(candidate.address);
			if (!domain.empty() && candidate.address && candidate.address->getDomain() != domain) continue;
			// A friend's candidates follow each other: its names are compared once.
			if (!matcher.empty() && candidate.contact && candidate.contact.get() != rankedFriend) {
				rankedFriend = candidate.contact.get();
				friendRank = friendRankOf(matcher, *candidate.contact);
			}
			const unsigned int ownRank = candidate.contact ? friendRank : kNoMatch;
			// The address typed in the filter is a result of its own, whatever it is made of.
			rank = candidate.flags == static_cast<int>(Source::Request)
			           ? kExact
			           : (matcher.empty() ? kSubstring : rankOf(matcher, candidate, ownRank));
			// A directory matched the text on its own fields (an attribute, an e-mail address): kept.
			if (rank == kNoMatch && (candidate.flags & kRemoteSources)) rank = kSubstring;
		}
		if (rank == kNoMatch) continue;
		candidate.weight = rank + (candidate.isStarred() ? kFavouriteWeight : 0);

		// Merged per friend when aggregating, else per address, or per number of one friend.
		size_t *slot = nullptr;
		if (aggregation == Aggregation::Friend && candidate.hasFriend()) {
			slot = &byFriend.try_emplace(friendKey(candidate), merged.size()).first->second;
		} else {
			std::string key =
			    candidate.address ? "a:" + candidate.address->asStringUriOnly()
			    : candidate.stored() && !candidate.uri.empty()
			        ? "a:" + candidate.uri
			        : "p:" + friendKey(candidate) + ":" +
			              (candidate.stored() ? candidate.digits : strings::phoneDigits(*candidate.phone));
			slot = &index.try_emplace(std::move(key), merged.size()).first->second;
		}
		if (*slot == merged.size()) {
			merged.push_back(candidate);
			continue;
		}
		auto &result = merged[*slot];
		const unsigned int resultWeight = result.weight;
		result.flags |= candidate.flags;
		result.weight = std::max(result.weight, candidate.weight);
		// By address, an address of several friends of the lists shows the one it matches best (the first of them
		// on a tie), and takes its place among that friend's results.
		if (aggregation == Aggregation::None && (candidate.flags & kListSources) && candidate.weight > resultWeight) {
			const int flags = result.flags;
			const unsigned int weight = result.weight;
			result = candidate;
			result.flags = flags;
			result.weight = weight;
			continue;
		}
		if (!result.hasFriend()) {
			result.contact = candidate.contact;
			result.list = candidate.list;
			result.row = candidate.row;
			result.starred = candidate.starred;
			result.sortName = candidate.sortName;
			result.firstUri = candidate.firstUri;
		}
		if (!result.hasAddress() && candidate.hasAddress()) {
			result.address = candidate.address;
			result.uri = candidate.uri;
			result.phone = nullptr;
			result.digits.clear();
		}
	}

	// Ordered by weight (or, by name, the friends of the lists first), then name, then address or number; each key
	// made once, and only the results within the limit made.
	struct Ranked {
		const Candidate *candidate;
		std::shared_ptr<const Address> address;
		std::string name, uri;
		bool listed;
		bool byUri; // a stored friend's address, parsed once it is kept
	};
	std::vector<Ranked> ranked;
	ranked.reserve(merged.size());
	for (const auto &candidate : merged) {
		if (candidate.stored()) {
			std::string uri = candidate.uri;
			// A friend found only by one of its numbers still shows its address when it has one here.
			if (uri.empty() && aggregation == Aggregation::Friend && !candidate.firstUri.empty() &&
			    (domain.empty() || domainOf(candidate.firstUri) == domain))
				uri = candidate.firstUri;
			const bool byUri = !uri.empty();
			if (!byUri) uri = candidate.digits;
			ranked.push_back({&candidate, nullptr, candidate.sortName, std::move(uri), true, byUri});
			continue;
		}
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
		ranked.push_back({&candidate, std::move(address), std::move(name), std::move(uri), listed, false});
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
		if (!c.stored()) {
			results.push_back(std::make_shared<SearchResult>(
			    c.contact, ranked[i].address, ranked[i].address || !c.phone ? "" : *c.phone, c.flags, c.weight));
			continue;
		}
		// Gone from the store since it was read: no result.
		auto contact = c.list->byId(c.row);
		if (!contact) continue;
		std::shared_ptr<const Address> address = ranked[i].byUri ? Address::parse(ranked[i].uri) : nullptr;
		std::string phone;
		if (!address)
			for (const auto &number : contact->impl().data().phones)
				if (strings::phoneDigits(number.number) == c.digits) {
					phone = number.number;
					break;
				}
		results.push_back(std::make_shared<SearchResult>(contact, address, phone, c.flags, c.weight));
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
	int truncated = 0;
	auto results = mImpl->search(filter, domain, sourceFlags, aggregation, truncated);
	auto self = getSharedFromThis<MagicSearch>();
	if (mImpl->remote) {
		// A directory is asked after its delay, then answers: what the local sources found is told meanwhile (the
		// whole search then gives it again, with the remote sources').
		owner->impl().events.push([self, generation, results] {
			if (self->mImpl->generation != generation || !self->mImpl->remote) return;
			self->mImpl->lastSearch = results;
			self->notifyListeners(
			    [&](const std::shared_ptr<MagicSearchListener> &listener) { listener->onLocalResultsReceived(self); });
		});
		return;
	}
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
