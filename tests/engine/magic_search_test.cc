/*
 * Checks what a MagicSearch returns for a text, a domain, a set of source bits and an aggregation,
 * against a small fixed population of friends, chat rooms, call logs and meetings. The fixture
 * builds that population before each test and creates the search last. Results are flattened to
 * text lines, so that one vector comparison covers order, merging and source bits together.
 * Listener events are collected as strings too, and the tests run core->iterate() before they read
 * them. Limit, order and listeners stay on the search object between calls, so later steps of a
 * test depend on earlier setters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <tessaron/tessaron.hh>

#include "call/call-log-impl.hh"
#include "call/call-log-store.hh"
#include "call/calls-service.hh"
#include "chat/chat-rooms-service.hh"
#include "conference/meetings-service.hh"
#include "core/core-impl.hh"
#include "friends/friend-list-impl.hh"
#include "harness.hh"
#include "kamailio.hh"

namespace magic_search_test {

using tessaron::Address;
using tessaron::Factory;
using tessaron::FriendList;
using tessaron::MagicSearch;
using tessaron::SearchResult;
using Source = tessaron::MagicSearch::Source;
using Aggregation = tessaron::MagicSearch::Aggregation;

namespace {
// Bits 1 and 8. A result found by both carries their sum: Alice is a friend and has a chat room,
// so her line ends in 9.
constexpr int kLocal = static_cast<int>(Source::Friends) | static_cast<int>(Source::ChatRooms);

// "<name or address or number> <flags>" for each result, in order.
std::vector<std::string> describe(const std::list<std::shared_ptr<SearchResult>> &results) {
	std::vector<std::string> lines;
	for (const auto &result : results) {
		std::string line = result->getFriend() ? result->getFriend()->getName() : "";
		// The number is shown only when there is no address: Carol has none and gives "Carol|04
		// 11|1".
		line += "|" + (result->getAddress() ? result->getAddress()->asStringUriOnly() : result->getPhoneNumber());
		lines.push_back(line + "|" + std::to_string(result->getSourceFlags()));
	}
	return lines;
}

// Keeps both kinds of callback in one vector, in order of arrival, so a test can check that the
// limit events come before the results.
class SearchRecorder : public tessaron::MagicSearchListener {
public:
	void onSearchResultsReceived(const std::shared_ptr<MagicSearch> &search) override {
		// The callback brings no results of its own; the size is read from the search at the
		// moment of the call.
		events.push_back("results " + std::to_string(search->getLastSearch().size()));
	}
	void onResultsLimitReached(const std::shared_ptr<MagicSearch> &, Source source) override {
		// The number is the bit of one source, so "limit 8" speaks of the chat rooms and "limit 1"
		// of the friends.
		events.push_back("limit " + std::to_string(static_cast<int>(source)));
	}
	std::vector<std::string> events;
};

class MagicSearchTest : public testing::Test {
protected:
	void SetUp() override {
		// A fatal failure in SetUp keeps the test body from running on a half-built population.
		ASSERT_EQ(core->start(), 0);
		// Gives the chat rooms one fixed local identity, as the fixture adds no account to take
		// one from.
		core->impl().chatRooms->localIdentity = [](const auto &) {
			return Factory::get()->createAddress("sip:me@example.org");
		};
		auto list = core->createFriendList();
		core->addFriendList(list);
		auto cache = core->createFriendList();
		// Dave goes in this list alone. The search for "dave" among the friends expects nothing,
		// which shows that a list of this type is left out.
		cache->setType(FriendList::Type::ApplicationCache);
		core->addFriendList(cache);

		// Alice covers several paths at once: she is starred, has an address and a number, and is
		// the peer of a chat room.
		auto alice = add(*list, "Alice Martin", {"sip:alice@example.org"}, "+33 6 12 34 56 78");
		alice->setStarred(true);
		// The order of the two addresses matters: Bob's aggregated row shows the first, at
		// other.org, while the unaggregated rows come sorted with example.org before it.
		add(*list, "Bob", {"sip:bob@other.org", "sip:bob@example.org"});
		add(*list, "Émile Zola", {"sip:ezola@example.org"});
		add(*list, "Carol", {}, "04 11");
		// Jim matches "bob" at the start of his second word. Zed matches only inside "Rabobank",
		// his organization, and so ranks after him.
		add(*list, "Jim Bobson", {"sip:jim@example.org"});
		// The organization is set once the friend is already in the list, so the search has to see
		// a later change, as with Alice's star.
		add(*list, "Zed", {"sip:zed@example.org"})->setOrganization("Rabobank");
		cache->addLocalFriend(makeFriend("Dave", {"sip:dave@example.org"}, ""));
		// Frank is no friend and yields a row of his own with 8; Alice's room merges into her
		// friend row.
		for (const char *peer : {"sip:frank@example.org", "sip:alice@example.org"}) {
			auto params = core->createConferenceParams(nullptr);
			params->enableChat(true);
			ASSERT_TRUE(core->createChatRoom(params, {Factory::get()->createAddress(peer)}));
		}
		// Grace is known from her call alone. Bob is called at his second address, yet his
		// aggregated row keeps the first one and adds the bit: 1 + 2 = 3.
		for (const char *peer : {"sip:grace@example.org", "sip:bob@example.org"}) {
			auto log = tessaron::CallLog::Impl::create();
			log->impl().local = Factory::get()->createAddress("sip:me@example.org");
			log->impl().remote = Factory::get()->createAddress(peer);
			// From local to remote: the log describes an outgoing call, so the peer to suggest is
			// the remote side.
			log->impl().from = log->impl().local;
			log->impl().to = log->impl().remote;
			ASSERT_TRUE(core->impl().calls->logs()->insert(log));
		}
		search = core->createMagicSearch();
	}
	std::shared_ptr<tessaron::Friend>
	makeFriend(const std::string &name, const std::vector<std::string> &sips, const std::string &phone) {
		// Builds the friend without putting it in a list, because Dave enters his by
		// addLocalFriend and the others by addFriend.
		auto contact = core->createFriend();
		contact->setName(name);
		for (const auto &sip : sips)
			contact->addAddress(Factory::get()->createAddress(sip));
		if (!phone.empty()) contact->addPhoneNumber(phone);
		return contact;
	}
	// A meeting of the account, by its organiser and participants.
	void storeMeeting(const std::string &account,
	                  const std::string &organizer,
	                  const std::vector<std::string> &participants) {
		// Only the people are filled in. The limited search over meetings expects those of the
		// meeting stored last.
		tessaron::ConferenceInfo info;
		info.setOrganizer(Factory::get()->createAddress(organizer));
		for (const auto &participant : participants)
			info.addParticipant(
			    std::make_shared<tessaron::ParticipantInfo>(Factory::get()->createAddress(participant)));
		// A fatal assertion leaves only this helper: the test is marked as failed but goes on with
		// its next step.
		ASSERT_TRUE(core->impl().meetings->store(account, info));
	}
	std::shared_ptr<tessaron::Friend> add(FriendList &list,
	                                      const std::string &name,
	                                      const std::vector<std::string> &sips,
	                                      const std::string &phone = "") {
		// Returns the friend after adding it, so that a caller can star it or set its organization
		// in the same expression.
		auto contact = makeFriend(name, sips, phone);
		list.addFriend(contact);
		return contact;
	}
	// Declared before the search, so it is destroyed after the fixture has let go of its pointer
	// to the search.
	test::TestCore core;
	std::shared_ptr<MagicSearch> search;
};

// One row of a table of searches. The expected lines are in the form of describe() and compared in
// order, so ranking counts as much as content.
struct SearchCase {
	std::string filter, domain;
	// Source bits joined with a bitwise or.
	int sources;
	Aggregation aggregation;
	std::vector<std::string> expected;
};
} // namespace

TEST_F(MagicSearchTest, FiltersRanksAndAggregates) {
	const int friends = static_cast<int>(Source::Friends), rooms = static_cast<int>(Source::ChatRooms);
	const int request = static_cast<int>(Source::Request), favourites = static_cast<int>(Source::FavoriteFriends);
	const int calls = static_cast<int>(Source::CallLogs);
	// Friend aggregation gives one row per friend, None one per matching address or number: "612
	// 34" shows Alice's address in the first and the number itself in the second. Flags name only
	// sources that were searched, so starred Alice has 32 and not 33 when the favourites are
	// searched alone. Bob's typed address shows his name with 16 although the friends are not
	// among the sources. With an empty text, Frank is sorted by his address among the friends'
	// names.
	const std::vector<SearchCase> cases = {
	    {"",
	     "",
	     kLocal,
	     Aggregation::Friend,
	     {"Alice Martin|sip:alice@example.org|9", "Bob|sip:bob@other.org|1", "Carol|04 11|1",
	      "Émile Zola|sip:ezola@example.org|1", "|sip:frank@example.org|8", "Jim Bobson|sip:jim@example.org|1",
	      "Zed|sip:zed@example.org|1"}},
	    // Exact name, then a word starting with the filter, then a part of a word; user parts count too.
	    {"bob",
	     "",
	     friends,
	     Aggregation::Friend,
	     {"Bob|sip:bob@other.org|1", "Jim Bobson|sip:jim@example.org|1", "Zed|sip:zed@example.org|1"}},
	    {"bob",
	     "",
	     friends,
	     Aggregation::None,
	     {"Bob|sip:bob@example.org|1", "Bob|sip:bob@other.org|1", "Jim Bobson|sip:jim@example.org|1",
	      "Zed|sip:zed@example.org|1"}},
	    {"bob",
	     "example.org",
	     friends,
	     Aggregation::None,
	     {"Bob|sip:bob@example.org|1", "Jim Bobson|sip:jim@example.org|1", "Zed|sip:zed@example.org|1"}},
	    {"EMILE", "", friends, Aggregation::Friend, {"Émile Zola|sip:ezola@example.org|1"}},
	    {"zola", "", friends, Aggregation::Friend, {"Émile Zola|sip:ezola@example.org|1"}},
	    {"612 34", "", friends, Aggregation::Friend, {"Alice Martin|sip:alice@example.org|1"}},
	    {"612 34", "", friends, Aggregation::None, {"Alice Martin|+33 6 12 34 56 78|1"}},
	    {"alice",
	     "",
	     kLocal,
	     Aggregation::None,
	     {"Alice Martin|sip:alice@example.org|9", "Alice Martin|+33 6 12 34 56 78|1"}},
	    {"frank", "", kLocal, Aggregation::Friend, {"|sip:frank@example.org|8"}},
	    {"dave", "", friends, Aggregation::Friend, {}},
	    {"", "", favourites, Aggregation::Friend, {"Alice Martin|sip:alice@example.org|32"}},
	    {"sip:nobody@example.org", "", request | friends, Aggregation::Friend, {"|sip:nobody@example.org|16"}},
	    {"sip:bob@example.org", "", request | rooms, Aggregation::Friend, {"Bob|sip:bob@example.org|16"}},
	    // A peer of the call logs is a result of its own, or its friend's.
	    {"grace", "", calls, Aggregation::Friend, {"|sip:grace@example.org|2"}},
	    {"bob",
	     "",
	     friends | calls,
	     Aggregation::Friend,
	     {"Bob|sip:bob@other.org|3", "Jim Bobson|sip:jim@example.org|1", "Zed|sip:zed@example.org|1"}},
	};
	// A non-fatal check, so one run reports each case that differs; the inputs are printed because
	// the lines alone don't identify the case.
	for (const auto &c : cases)
		EXPECT_EQ(describe(search->getContactsList(c.filter, c.domain, c.sources, c.aggregation)), c.expected)
		    << "filter '" << c.filter << "' domain '" << c.domain << "' sources " << c.sources;
}

TEST_F(MagicSearchTest, AsynchronousLimitedSearch) {
	auto recorder = std::make_shared<SearchRecorder>();
	search->addListener(recorder);
	EXPECT_EQ(search->getSearchLimit(), 30);
	// The limit takes effect only while limited search is on, so both setters are needed.
	search->setLimitedSearch(true);
	search->setSearchLimit(2);

	search->getContactsListAsync("zzz", "", kLocal, Aggregation::Friend);
	search->getContactsListAsync("", "", kLocal, Aggregation::Friend);
	// The asynchronous calls only queue work: nothing reaches the listener before the core
	// iterates.
	EXPECT_TRUE(recorder->events.empty());
	core->iterate();
	// The first search was replaced by the second: one answer, after the sources that had more.
	EXPECT_EQ(recorder->events, (std::vector<std::string>{"limit 1", "limit 8", "results 2"}));
	// The whole answer has seven rows. Frank is among the five cut off, hence "limit 8" beside
	// "limit 1". Alice still shows 9, so her two sources are merged although the list is cut.
	EXPECT_EQ(describe(search->getLastSearch()),
	          (std::vector<std::string>{"Alice Martin|sip:alice@example.org|9", "Bob|sip:bob@other.org|1"}));

	recorder->events.clear();
	// Bob, Jim and Zed match and the limit of 2 drops Zed, a friend, so only source 1 reports
	// more. A synchronous call hands back its rows and sends no "results" event.
	EXPECT_EQ(search->getContactsList("bob", "", kLocal, Aggregation::Friend).size(), 2u);
	core->iterate();
	EXPECT_EQ(recorder->events, std::vector<std::string>{"limit 1"});
	// Clears the stored answer as well, so getLastSearch() is empty until another search runs.
	search->resetSearchCache();
	EXPECT_TRUE(search->getLastSearch().empty());
}

TEST_F(MagicSearchTest, ALongCallHistoryGivesItsMostRecentPeers) {
	for (int i = 0; i < 150; ++i) {
		auto log = tessaron::CallLog::Impl::create();
		log->impl().local = log->impl().from = Factory::get()->createAddress("sip:me@example.org");
		log->impl().remote = log->impl().to =
		    Factory::get()->createAddress("sip:caller" + std::to_string(i) + "@example.org");
		// Rising start times make caller149 the most recent and caller0 the oldest.
		log->impl().startTime = 1000 + i;
		ASSERT_TRUE(core->impl().calls->logs()->insert(log));
	}
	const int calls = static_cast<int>(Source::CallLogs);
	auto recorder = std::make_shared<SearchRecorder>();
	search->addListener(recorder);
	// Without a limit of the search: the 50 most recent peers that hold the text, and the source said to have more.
	search->getContactsListAsync("CALLER", "", calls, Aggregation::Friend);
	core->iterate();
	// Limited search is still off here, so the 50 is a cap of the call log source itself, and it
	// is reported like a limit.
	EXPECT_EQ(recorder->events, (std::vector<std::string>{"limit 2", "results 50"}));
	const auto found = describe(search->getLastSearch());
	// Of callers 0 to 149 the newest 50 are 100 to 149. Both ends are checked, then 99 as the
	// first that must be missing.
	EXPECT_NE(std::find(found.begin(), found.end(), "|sip:caller149@example.org|2"), found.end());
	EXPECT_NE(std::find(found.begin(), found.end(), "|sip:caller100@example.org|2"), found.end());
	EXPECT_EQ(std::find(found.begin(), found.end(), "|sip:caller99@example.org|2"), found.end());
	// With one, that many; a text no peer holds, none.
	search->setLimitedSearch(true);
	search->setSearchLimit(5);
	EXPECT_EQ(search->getContactsList("caller", "", calls, Aggregation::None).size(), 5u);
	EXPECT_TRUE(search->getContactsList("nobody", "", calls, Aggregation::None).empty());
}

TEST_F(MagicSearchTest, MeetingsGiveTheirOrganisersAndParticipants) {
	const auto meeting = [&](const std::string &organizer, const std::vector<std::string> &participants) {
		storeMeeting("sip:me@example.org", organizer, participants);
	};
	// Ivan takes part in this meeting and organises the next, to show that a person met twice
	// gives one row. Bob is the one who is also a friend.
	meeting("sip:heidi@example.org", {"sip:ivan@example.org", "sip:bob@example.org"});
	meeting("sip:ivan@example.org", {"sip:judy@meet.example.org"});
	const int meetings = static_cast<int>(Source::ConferencesInfo);
	// Each person once; a friend's address shows the friend, found by the list as well when both are searched.
	EXPECT_EQ(describe(search->getContactsList("", "", meetings, Aggregation::None)),
	          (std::vector<std::string>{"Bob|sip:bob@example.org|64", "|sip:heidi@example.org|64",
	                                    "|sip:ivan@example.org|64", "|sip:judy@meet.example.org|64"}));
	// Bob is found by both sources, 64 + 1 = 65. Jim and Zed come from the friends alone and keep
	// 1.
	EXPECT_EQ(describe(search->getContactsList("bob", "example.org", meetings | static_cast<int>(Source::Friends),
	                                           Aggregation::None)),
	          (std::vector<std::string>{"Bob|sip:bob@example.org|65", "Jim Bobson|sip:jim@example.org|1",
	                                    "Zed|sip:zed@example.org|1"}));
	EXPECT_EQ(describe(search->getContactsList("judy", "", meetings, Aggregation::None)),
	          (std::vector<std::string>{"|sip:judy@meet.example.org|64"}));
	// Heidi is known only from a meeting, so a search of the call logs must not find her.
	EXPECT_TRUE(search->getContactsList("heidi", "", static_cast<int>(Source::CallLogs), Aggregation::None).empty());
	// A limited search keeps the newest meetings' people and says there were more.
	auto recorder = std::make_shared<SearchRecorder>();
	// Added only now, so the recorder holds nothing from the unlimited searches above.
	search->addListener(recorder);
	search->setLimitedSearch(true);
	search->setSearchLimit(2);
	// The text matches the host of all four people, Judy's through meet.example.org, so the limit
	// of 2 has to leave some out.
	search->getContactsListAsync("example.org", "", meetings, Aggregation::None);
	core->iterate();
	EXPECT_EQ(recorder->events, (std::vector<std::string>{"limit 64", "results 2"}));
	EXPECT_EQ(describe(search->getLastSearch()),
	          (std::vector<std::string>{"|sip:ivan@example.org|64", "|sip:judy@meet.example.org|64"}));
}

// The user's own addresses are suggested by no source but the friend lists: any account's identity (a call to
// oneself, a meeting one organised, the address typed) and this phone's Contact of a registered account, also as an
// earlier run wrote it down, at another host and port. Another user's, the organiser of a meeting one was invited
// to, is suggested.
TEST_F(MagicSearchTest, TheUsersOwnAddressesAreNeverSuggested) {
	test::TempDir services;
	// A real registrar is needed because the test reads the Contact address that alice has once
	// she is registered.
	test::Kamailio kamailio{services.path()};
	ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	auto alice = test::addAccount(*core.core(), "alice", kamailio.uri(), test::Kamailio::password("alice"));
	// Carol is added without a server or password; her identity must be held back just like that
	// of a registered account.
	ASSERT_TRUE(alice && test::addAccount(*core.core(), "carol"));
	// The Contact is null until registration has gone through, and the lines below dereference it.
	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return alice->getContactAddress() != nullptr; }))
	    << kamailio.log();
	// Works on a copy, so that clean() does not alter the account's own Contact.
	auto device = alice->getContactAddress()->clone();
	device->clean();
	// Shares only the user part with the present Contact, so comparing whole addresses would not
	// recognise it as the user's.
	const std::string earlierDevice = "sip:" + device->getUsername() + "@192.0.2.7:5070";
	const auto meeting = [&](const std::string &organizer, const std::vector<std::string> &participants) {
		storeMeeting("sip:alice@test.local", organizer, participants);
	};
	// Across the four meetings only Ivan and Heidi are other people, so theirs are the only rows
	// with 64.
	meeting(device->asStringUriOnly(), {"sip:ivan@example.org"});
	meeting(earlierDevice, {"sip:alice@test.local"});
	meeting("sip:carol@test.local", {});
	meeting("sip:heidi@example.org", {"sip:alice@test.local"});
	// A call from alice to herself, whose peer must not come up.
	auto log = tessaron::CallLog::Impl::create();
	log->impl().local = log->impl().from = Factory::get()->createAddress("sip:alice@test.local");
	log->impl().remote = log->impl().to = Factory::get()->createAddress("sip:alice@test.local");
	ASSERT_TRUE(core->impl().calls->logs()->insert(log));

	// The friend lists are left out, as they may show the user's own addresses. Bob still appears
	// by name, because a call's peer is matched to its friend.
	const int sources = static_cast<int>(Source::ConferencesInfo) | static_cast<int>(Source::CallLogs) |
	                    static_cast<int>(Source::Request);
	const std::vector<SearchCase> cases = {
	    {"",
	     "",
	     sources,
	     Aggregation::None,
	     {"Bob|sip:bob@example.org|2", "|sip:grace@example.org|2", "|sip:heidi@example.org|64",
	      "|sip:ivan@example.org|64"}},
	    {"alice", "", sources, Aggregation::None, {}},
	    {"sip:alice@test.local", "", sources, Aggregation::None, {}},
	    {"carol", "", sources, Aggregation::None, {}},
	    {device->getUsername(), "", sources, Aggregation::None, {}},
	    {"heidi", "", sources, Aggregation::None, {"|sip:heidi@example.org|64", "|sip:heidi@test.local|16"}},
	    {"sip:heidi@example.org", "", sources, Aggregation::None, {"|sip:heidi@example.org|16"}},
	};
	for (const auto &c : cases)
		EXPECT_EQ(describe(search->getContactsList(c.filter, c.domain, c.sources, c.aggregation)), c.expected)
		    << "filter '" << c.filter << "'";
}

TEST_F(MagicSearchTest, ByNameALargerLimitGivesTheSameRowsAndMore) {
	auto list = core->createFriendList();
	core->addFriendList(list);
	// Late in the alphabet but starred, so the two orders place Yann differently: second by
	// relevance, sixth by name.
	add(*list, "Yann", {"sip:yann@example.org"})->setStarred(true);
	// By relevance the favourites come first; by name they take their places among the friends, and the other
	// results follow.
	const int friends = static_cast<int>(Source::Friends);
	search->setLimitedSearch(true);
	search->setSearchLimit(3);
	EXPECT_EQ(describe(search->getContactsList("", "", friends, Aggregation::Friend)),
	          (std::vector<std::string>{"Alice Martin|sip:alice@example.org|1", "Yann|sip:yann@example.org|1",
	                                    "Bob|sip:bob@other.org|1"}));
	search->setOrder(MagicSearch::Order::Name);
	search->setLimitedSearch(false);
	// The unlimited answer is the reference for the loop below. Frank, who is no friend, now comes
	// last instead of between Émile and Jim.
	const auto all = describe(search->getContactsList("", "", kLocal, Aggregation::Friend));
	EXPECT_EQ(all, (std::vector<std::string>{"Alice Martin|sip:alice@example.org|9", "Bob|sip:bob@other.org|1",
	                                         "Carol|04 11|1", "Émile Zola|sip:ezola@example.org|1",
	                                         "Jim Bobson|sip:jim@example.org|1", "Yann|sip:yann@example.org|1",
	                                         "Zed|sip:zed@example.org|1", "|sip:frank@example.org|8"}));
	search->setLimitedSearch(true);
	// Runs from 1 to the full eight rows. Each limited answer must be a prefix of the reference,
	// so raising the limit never moves a row already shown.
	for (size_t limit = 1; limit <= all.size(); ++limit) {
		search->setSearchLimit(int(limit));
		EXPECT_EQ(describe(search->getContactsList("", "", kLocal, Aggregation::Friend)),
		          std::vector<std::string>(all.begin(), all.begin() + limit))
		    << "limit " << limit;
	}
}

TEST_F(MagicSearchTest, ByRelevanceALimitedSearchGivesTheFirstRowsOfTheWholeOne) {
	// A stored list where the texts below match at every weight, with favourites, names shared by several friends,
	// accents, friends without a name, numbers, and addresses shared by two friends or with a call's peer.
	auto list = core->createFriendList();
	core->addFriendList(list);
	// Stops at once if the list is not a stored one, since the comparison below is about such a
	// list.
	ASSERT_TRUE(list->impl().stored());
	const std::vector<std::string> names = {"Anna", "Ân", "Jean Dupont", "Anne-Marie", "Dan", "", "Hans", "Ana Banana"};
	const std::vector<std::string> users = {"an", "anders", "dana", "jean", "bob"};
	for (int i = 0; i < 90; ++i) {
		const std::string user = i % 13 == 0 ? "shared" : users[i % users.size()] + std::to_string(i / 10);
		std::vector<std::string> sips = {"sip:" + user + "@" + (i % 3 ? "example.org" : "an.net")};
		// Has to come before the next line: friend 17 loses its own address here and then keeps
		// Grace's alone. The other friends cleared here have odd i, hence no number either, and
		// nothing to be shown by.
		if (i % 6 == 5) sips.clear();
		if (i % 17 == 0) sips.push_back("sip:grace@example.org");
		// The index ends the number, so "+33 6 12 34" matches friends 4, 40, 44 and 48 of this
		// list, besides Alice.
		auto contact = add(*list, names[i % names.size()], sips, i % 4 == 0 ? "+33 6 12 3" + std::to_string(i) : "");
		if (i % 7 == 0) contact->setStarred(true);
	}
	auto recorder = std::make_shared<SearchRecorder>();
	search->addListener(recorder);
	const int friends = static_cast<int>(Source::Friends), favourites = static_cast<int>(Source::FavoriteFriends);
	const int all = friends | favourites | static_cast<int>(Source::CallLogs) | static_cast<int>(Source::ChatRooms);
	// Bits 1 and 32. Only limits of the friend lists are compared below; those of calls and chat
	// rooms are masked out.
	const int listed = friends | favourites;
	// Parts of one, two and three characters and more, at the end of a text, across a hyphen, a quote, and texts no
	// friend holds.
	for (const std::string filter : {"",    "an", "AN", "ann", "âN",  "jean", "612", "+33 6 12 34", "shared", "grace",
	                                 "zzz", "a",  "t",  "nt",  "ana", "e-m",  "rg",  "qz",          "\"",     "n\"a"})
		for (const int sources : {friends, favourites, all})
			for (const auto aggregation : {Aggregation::Friend, Aggregation::None})
				for (const std::string domain : {"", "example.org"}) {
					// Limited search is still on from the previous round and must be off for the
					// reference answer.
					search->setLimitedSearch(false);
					const auto whole = describe(search->getContactsList(filter, domain, sources, aggregation));
					search->setLimitedSearch(true);
					for (const size_t limit : {1, 2, 3, 7, 20}) {
						search->setSearchLimit(int(limit));
						// The recorder is shared by all rounds, so events of an earlier search
						// would otherwise count for this one.
						recorder->events.clear();
						const auto found = describe(search->getContactsList(filter, domain, sources, aggregation));
						// Lets pending limit events reach the recorder before they are read.
						core->iterate();
						// The whole answer may be shorter than the limit, or empty as for a text
						// nobody holds; without the minimum the range below would run past its
						// end.
						const auto shown = std::min(limit, whole.size());
						const auto context = "filter '" + filter + "' domain '" + domain + "' sources " +
						                     std::to_string(sources) + " aggregation " +
						                     std::to_string(int(aggregation)) + " limit " + std::to_string(limit);
						EXPECT_EQ(found, std::vector<std::string>(whole.begin(), whole.begin() + shown)) << context;
						// The lists said to have more results when the whole search had more of theirs.
						int beyond = 0;
						// Collects the source bits of the rows cut off, read after the last bar of
						// each line: a row ending in 9 adds 1, one ending in 8 adds nothing.
						for (size_t i = shown; i < whole.size(); ++i)
							beyond |= std::stoi(whole[i].substr(whole[i].rfind('|') + 1)) & listed;
						int said = 0;
						// Takes the number after "limit ", so "limit 32" adds 32, and passes over
						// the "results" events.
						for (const auto &event : recorder->events)
							if (event.rfind("limit ", 0) == 0) said |= std::stoi(event.substr(6)) & listed;
						// Equality checks both directions: a list that had more must say so, and
						// one whose rows were all shown must stay silent.
						EXPECT_EQ(said, beyond) << context;
					}
				}
}

} // namespace magic_search_test
