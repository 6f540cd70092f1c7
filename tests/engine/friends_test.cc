/*
 * Checks the contacts of a core: friends put in lists, stored in friends.db, and found again by
 * address, phone number or a part of their texts. The tests build a TestCore in a temporary folder
 * and fill it with addList and makeFriend. Those on storage then stop that core and start another
 * on the same files, so that what they read comes from disk; two of them change the database with
 * SQLite in between, while no core is started. Listeners hear of new and removed lists when the
 * test runs iterate(), not at the change itself.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>

#include <tessaron/tessaron.hh>

#include "core/core-impl.hh"
#include "friends/friend-impl.hh"
#include "harness.hh"

namespace friends_test {

using tessaron::Address;
using tessaron::Core;
using tessaron::Factory;
using tessaron::Friend;
using tessaron::FriendList;

namespace {
std::shared_ptr<Address> address(const std::string &text) {
	return Factory::get()->createAddress(text);
}

// The name and the type are set before the core gets the list. The pointer returned is the object
// given to the core, so tests can compare it with what look-ups yield.
std::shared_ptr<FriendList>
addList(Core &core, const std::string &name, FriendList::Type type = FriendList::Type::Default) {
	auto list = core.createFriendList();
	list->setDisplayName(name);
	list->setType(type);
	core.addFriendList(list);
	return list;
}

// An empty address or number is left out, which gives friends known by a number alone, such as
// Carol. The friend belongs to no list until the test adds it.
std::shared_ptr<Friend>
makeFriend(Core &core, const std::string &name, const std::string &sip, const std::string &phone = "") {
	auto contact = core.createFriend();
	contact->setName(name);
	if (!sip.empty()) contact->addAddress(address(sip));
	if (!phone.empty()) contact->addPhoneNumber(phone);
	return contact;
}

// Keeps the order of the list, so a comparison with its result checks the order of the friends as
// well as who is there.
std::vector<std::string> names(const std::list<std::shared_ptr<Friend>> &friends) {
	std::vector<std::string> result;
	for (const auto &contact : friends)
		result.push_back(contact->getName());
	return result;
}

// Holds the lists themselves, so a removed one stays alive and can still be compared after the
// core has dropped it.
class ListRecorder : public tessaron::CoreListener {
public:
	void onFriendListCreated(const std::shared_ptr<Core> &, const std::shared_ptr<FriendList> &list) override {
		created.push_back(list);
	}
	void onFriendListRemoved(const std::shared_ptr<Core> &, const std::shared_ptr<FriendList> &list) override {
		removed.push_back(list);
	}
	std::vector<std::shared_ptr<FriendList>> created, removed;
};
} // namespace

TEST(Friends, SurviveARestartOfTheCore) {
	test::TestCore first;
	ASSERT_EQ(first->start(), 0);
	auto apps = addList(*first.core(), "app_friends");
	// A list of this type refuses addFriend() with ReadOnly, hence the addLocalFriend() for Dave
	// below. It must be stored all the same, with its type.
	auto cache = addList(*first.core(), "ldap_friends", FriendList::Type::ApplicationCache);

	auto alice = makeFriend(*first.core(), "Alice", "sip:alice@example.org");
	alice->addAddress(address("sip:alice@work.example.org"));
	alice->addPhoneNumberWithLabel(Factory::get()->createFriendPhoneNumber("+33 6 12 34 56 78", "mobile"));
	alice->setStarred(true);
	alice->setOrganization("ACME");
	alice->setJobTitle("Engineer");
	alice->setPhoto("file:///photos/alice.png");
	alice->setRefKey("ref-1");
	ASSERT_EQ(apps->addFriend(alice), FriendList::Status::OK);
	auto bob = makeFriend(*first.core(), "Bob", "sip:bob@example.org");
	ASSERT_EQ(apps->addFriend(bob), FriendList::Status::OK);
	auto carol = makeFriend(*first.core(), "Carol", "", "0123");
	ASSERT_EQ(apps->addFriend(carol), FriendList::Status::OK);
	ASSERT_EQ(cache->addLocalFriend(makeFriend(*first.core(), "Dave", "sip:dave@ldap.example.org")),
	          FriendList::Status::OK);
	// This list and its friend are removed before the stop: neither may come back after the
	// restart.
	auto gone = addList(*first.core(), "gone");
	gone->addFriend(makeFriend(*first.core(), "Eve", "sip:eve@example.org"));
	first->removeFriendList(gone);
	auto memory = addList(*first.core(), "memory");
	// Storage is turned off before Fred is added, so this list exists only in the first core. Of
	// the four lists made here, two are expected after the restart.
	memory->enableDatabaseStorage(false);
	memory->addFriend(makeFriend(*first.core(), "Fred", "sip:fred@example.org"));

	// Changes after the first write are stored too: a setter, an edit session, a removal.
	bob->edit();
	bob->setName("Bob Builder");
	bob->getVcard()->setGivenName("Bob");
	bob->done();
	// Carol was the last friend and is added again at the end, so the order expected below is
	// still Alice, Bob, Carol.
	carol->remove();
	apps->addFriend(carol);
	first->stop();

	// The second core takes the same configuration file, which names the same friends.db. The
	// first core is stopped by then, but its object must stay in scope: its folder goes when it
	// does.
	auto core = Factory::get()->createCore(first.dir().file("tessaronrc"), "", nullptr);
	ASSERT_EQ(core->start(), 0);
	auto lists = core->getFriendsLists();
	ASSERT_EQ(lists.size(), 2u);
	EXPECT_EQ(lists.front()->getDisplayName(), "app_friends");
	EXPECT_EQ(lists.back()->getType(), FriendList::Type::ApplicationCache);
	EXPECT_EQ(names(lists.back()->getFriends()), std::vector<std::string>{"Dave"});
	auto friends = lists.front()->getFriends();
	ASSERT_EQ(names(friends), (std::vector<std::string>{"Alice", "Bob Builder", "Carol"}));

	auto loaded = friends.front();
	// A friend read from the store must be tied to its new list and core, as one added by hand is.
	EXPECT_EQ(loaded->getFriendList(), lists.front());
	EXPECT_EQ(loaded->getCore(), core);
	ASSERT_EQ(loaded->getAddresses().size(), 2u);
	EXPECT_EQ(loaded->getAddress()->asStringUriOnly(), "sip:alice@example.org");
	EXPECT_EQ(loaded->getAddresses().back()->asStringUriOnly(), "sip:alice@work.example.org");
	ASSERT_EQ(loaded->getPhoneNumbersWithLabel().size(), 1u);
	EXPECT_EQ(loaded->getPhoneNumbersWithLabel().front()->getPhoneNumber(), "+33 6 12 34 56 78");
	EXPECT_EQ(loaded->getPhoneNumbersWithLabel().front()->getLabel(), "mobile");
	EXPECT_TRUE(loaded->getStarred());
	// Bob was never starred: this shows that the flag is kept for each friend rather than set on
	// all those loaded.
	EXPECT_FALSE((*std::next(friends.begin()))->getStarred());
	EXPECT_EQ(loaded->getOrganization(), "ACME");
	EXPECT_EQ(loaded->getJobTitle(), "Engineer");
	EXPECT_EQ(loaded->getPhoto(), "file:///photos/alice.png");
	EXPECT_EQ(loaded->getRefKey(), "ref-1");
	// The identifier of the card has to survive too, not be made anew at each load.
	EXPECT_EQ(loaded->getVcard()->getUid(), alice->getVcard()->getUid());
	EXPECT_EQ((*std::next(friends.begin()))->getVcard()->getGivenName(), "Bob");
	// The same entity always yields the same object.
	EXPECT_EQ(core->findFriend(address("sip:alice@work.example.org")), loaded);
	EXPECT_EQ(core->getFriendListByName("app_friends"), lists.front());
	core->stop();
}

// A stored list keeps a bounded number of its friends in memory: the others are read from friends.db when asked
// for, and the contact search reads them there too.
TEST(Friends, AStoredListReadsItsFriendsWhenAskedFor) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto list = addList(*core.core(), "app_friends");
	const auto nameOf = [](int i) {
		char name[16];
		std::snprintf(name, sizeof name, "Friend %03d", i);
		return std::string(name);
	};
	const auto sipOf = [](int i) { return "sip:friend" + std::to_string(i) + "@example.org"; };
	// A weak pointer lets the test see the object go. The loop's own pointer ends with each turn,
	// so after it only the core or the list could keep the friend alive.
	std::weak_ptr<Friend> firstMade;
	for (int i = 0; i < 300; ++i) {
		auto contact = makeFriend(*core.core(), nameOf(i), sipOf(i), i == 0 ? "+33 6 12 34 56 78" : "");
		ASSERT_EQ(list->addFriend(contact), FriendList::Status::OK);
		if (i == 0) firstMade = contact;
	}
	// Not in memory any more: read again, with what was stored.
	EXPECT_TRUE(firstMade.expired());
	auto first = core->findFriend(address(sipOf(0)));
	ASSERT_TRUE(first);
	EXPECT_EQ(first->getName(), nameOf(0));
	EXPECT_EQ(first->getFriendList(), list);
	// The number was stored with spaces and is looked up without them. While `first` holds the
	// friend, both look-ups must give that same object, not a second copy read from the store.
	EXPECT_EQ(list->findFriendByPhoneNumber("+33612345678"), first);
	EXPECT_EQ(list->getFriends().size(), 300u);

	// Gives the first three contacts by name as "name|address". Each call makes a new search, so
	// no result of an earlier page can be reused.
	const auto page = [&] {
		auto search = core->createMagicSearch();
		search->setOrder(tessaron::MagicSearch::Order::Name);
		search->setLimitedSearch(true);
		search->setSearchLimit(3);
		std::vector<std::string> names;
		for (const auto &result :
		     search->getContactsList("", "", static_cast<int>(tessaron::MagicSearch::Source::Friends),
		                             tessaron::MagicSearch::Aggregation::Friend))
			names.push_back(result->getFriend()->getName() + "|" + result->getAddress()->asStringUriOnly());
		return names;
	};
	EXPECT_EQ(page(),
	          (std::vector<std::string>{"Friend 000|" + sipOf(0), "Friend 001|" + sipOf(1), "Friend 002|" + sipOf(2)}));

	// An edit of a friend read from the store is seen by the next page; a removed friend is gone.
	core->findFriend(address(sipOf(250)))->setName("Aaron");
	// Friend 001 was on the first page, so its place must be taken: with Aaron now sorted first,
	// the page becomes Aaron, Friend 000, Friend 002.
	list->removeFriend(core->findFriend(address(sipOf(1))));
	// Drops the test's own hold on Friend 000, so the next page cannot count on it to keep the
	// object in memory.
	first.reset();
	EXPECT_EQ(page(),
	          (std::vector<std::string>{"Aaron|" + sipOf(250), "Friend 000|" + sipOf(0), "Friend 002|" + sipOf(2)}));
	EXPECT_FALSE(core->findFriend(address(sipOf(1))));
	// 300 friends less the one removed; the renamed one still counts.
	EXPECT_EQ(list->getFriends().size(), 299u);

	// A friend another program wrote (no index rows) is indexed when the store opens.
	const std::string path = core->impl().dataPath("friends_db", "friends.db");
	// The new core is not started yet, so the file can be written from here. The path was asked of
	// the core before this one, and `list` belongs to that one as well: from here on the test goes
	// through the core.
	core.recreate();
	sqlite3 *db = nullptr;
	ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
	// The SELECT supplies the id of the stored list without the test knowing it. Position 1000
	// lies beyond those of the 300 friends added above.
	ASSERT_EQ(sqlite3_exec(db,
	                       "INSERT INTO friend (list_id, vcard, position) SELECT id, 'BEGIN:VCARD\r\nVERSION:4.0\r\n"
	                       "FN:Aardvark\r\nIMPP:sip:aardvark@example.org\r\nEND:VCARD\r\n', 1000 FROM friend_list",
	                       nullptr, nullptr, nullptr),
	          SQLITE_OK);
	// Closed before the start, so that the row is in place, and the file free, when the store
	// opens.
	sqlite3_close(db);
	ASSERT_EQ(core->start(), 0);
	ASSERT_TRUE(core->findFriend(address("sip:aardvark@example.org")));
	// "Aardvark" sorts before "Aaron", as d comes before o in the fourth letter, so the new friend
	// leads the page only if the search sees it.
	EXPECT_EQ(page().front(), "Aardvark|sip:aardvark@example.org");
}

// A friends.db of the previous schema (made here by removing the trigram index) is upgraded: every friend is kept and
// found by a part of its texts, and the index follows the changes made after.
TEST(Friends, AnUpgradedStoreFindsItsFriendsByAPartOfTheirTexts) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto list = addList(*core.core(), "app_friends");
	for (int i = 0; i < 30; ++i)
		ASSERT_EQ(list->addFriend(makeFriend(*core.core(), "Friend " + std::to_string(i),
		                                     "sip:f" + std::to_string(i) + "@example.org")),
		          FriendList::Status::OK);
	ASSERT_EQ(list->addFriend(makeFriend(*core.core(), "Jean Dupont", "sip:jd@example.org", "+33 6 12 34 56 78")),
	          FriendList::Status::OK);
	const std::string path = core->impl().dataPath("friends_db", "friends.db");
	core.recreate();
	sqlite3 *db = nullptr;
	ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
	// The triggers go along with the tables, since left alone they would refer to tables that no
	// longer exist. The version number is set back in the same batch, so that the file agrees with
	// its older shape.
	ASSERT_EQ(sqlite3_exec(db,
	                       "DROP TRIGGER friend_gram_insert; DROP TRIGGER friend_gram_update; DROP TRIGGER "
	                       "friend_gram_delete; DROP TABLE friend_gram_term; DROP TABLE friend_gram; "
	                       "PRAGMA user_version = 3",
	                       nullptr, nullptr, nullptr),
	          SQLITE_OK);
	sqlite3_close(db);
	ASSERT_EQ(core->start(), 0);
	// The earlier pointer belongs to the stopped core, so the list is looked up again by its name.
	list = core->getFriendListByName("app_friends");
	ASSERT_TRUE(list);
	// The 30 numbered friends and Jean Dupont.
	EXPECT_EQ(list->getFriends().size(), 31u);

	// Returns the names of at most five friends that have the text somewhere in what is searched:
	// name, address or number.
	const auto found = [&](const std::string &text) {
		auto search = core->createMagicSearch();
		search->setLimitedSearch(true);
		search->setSearchLimit(5);
		std::vector<std::string> names;
		for (const auto &result :
		     search->getContactsList(text, "", static_cast<int>(tessaron::MagicSearch::Source::Friends),
		                             tessaron::MagicSearch::Aggregation::Friend))
			names.push_back(result->getFriend()->getName());
		return names;
	};
	const std::vector<std::string> jean = {"Jean Dupont"}, none;
	EXPECT_EQ(found("upon"), jean);
	// Two letters, and one just below, are too short to make a trigram, yet they must find the
	// friend too. No numbered friend has a "t" in its name or address, so Jean Dupont is the only
	// answer.
	EXPECT_EQ(found("po"), jean);
	EXPECT_EQ(found("t"), jean);
	// The stored number reads "12 34 56": these four digits match only when its spaces are
	// ignored.
	EXPECT_EQ(found("2345"), jean);
	// Eleven names match, "Friend 2" and 20 to 29. The limit of five cuts them after "Friend 23".
	EXPECT_EQ(found("iend 2"),
	          (std::vector<std::string>{"Friend 2", "Friend 20", "Friend 21", "Friend 22", "Friend 23"}));

	auto edited = core->findFriend(address("sip:jd@example.org"));
	ASSERT_TRUE(edited);
	edited->setName("Jean Durand");
	// The old name must leave the index as the new one enters it. "Jean Durand" has neither "upon"
	// nor any "t", so a hit here would come from stale entries.
	EXPECT_EQ(found("upon"), none);
	EXPECT_EQ(found("t"), none);
	EXPECT_EQ(found("ura"), std::vector<std::string>{"Jean Durand"});
	list->removeFriend(edited);
	// The removal has to reach the index as well, or the search would still name a friend that is
	// gone.
	EXPECT_EQ(found("ura"), none);
	EXPECT_EQ(list->getFriends().size(), 30u);
}

TEST(Friends, ListRulesAndNotifications) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto recorder = std::make_shared<ListRecorder>();
	core->addListener(recorder);

	// The default list is made when first asked for; asking again gives the same one.
	auto first = core->getDefaultFriendList();
	EXPECT_EQ(core->getDefaultFriendList(), first);
	auto cache = addList(*core.core(), "ldap_friends", FriendList::Type::ApplicationCache);
	addList(*core.core(), "twice");
	// Adding a list that is already there changes nothing: three lists are notified in all, the
	// default one, the cache and "twice".
	core->addFriendList(cache);
	EXPECT_TRUE(recorder->created.empty()) << "notified only from iterate()";
	core->iterate();
	ASSERT_EQ(recorder->created.size(), 3u);
	EXPECT_EQ(recorder->created[0], first);
	EXPECT_EQ(core->getFriendsLists().size(), 3u);

	auto contact = makeFriend(*core.core(), "Alice", "sip:alice@example.org");
	EXPECT_EQ(first->addFriend(nullptr), FriendList::Status::InvalidFriend);
	// A friend without a name or an address cannot be stored in a list, so it is refused just as a
	// null one is.
	EXPECT_EQ(first->addFriend(core->createFriend()), FriendList::Status::InvalidFriend);
	EXPECT_EQ(cache->addFriend(contact), FriendList::Status::ReadOnly);
	EXPECT_EQ(first->addFriend(contact), FriendList::Status::OK);
	EXPECT_EQ(cache->addLocalFriend(contact), FriendList::Status::InvalidFriend) << "already in a list";
	// Alice is in `first`. Another list must not remove her, and the failed attempts leave her
	// list as it was.
	EXPECT_EQ(cache->removeFriend(contact), FriendList::Status::NonExistentFriend);
	EXPECT_EQ(contact->getFriendList(), first);

	core->removeFriendList(first);
	// The second removal finds nothing to remove, so the listener hears of one removal only.
	core->removeFriendList(first);
	core->iterate();
	ASSERT_EQ(recorder->removed.size(), 1u);
	EXPECT_EQ(recorder->removed[0], first);
	// A removed list lets go of its core, and so do its friends, even while the test still holds
	// them. The look-up by address forgets them too.
	EXPECT_FALSE(first->getCore());
	EXPECT_FALSE(contact->getCore());
	EXPECT_FALSE(core->findFriend(address("sip:alice@example.org")));
}

TEST(Friends, FindByAddressAndByPhoneNumberWithTheDialPlan) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	// With the prefix "33", national numbers are compared in international form: "0612345678"
	// becomes "+33612345678".
	core->impl().addressContext = [] { return tessaron::AddressContext{"example.org", "33", false}; };
	auto list = addList(*core.core(), "app_friends");
	auto alice = makeFriend(*core.core(), "Alice", "sip:alice@example.org", "+33 6 12 34 56 78");
	// Stored with 00 in place of the plus, this number counts as +33123456789, so both "+33 1 23
	// 45 67 89" and "01-23-45-67-89" find Bob.
	auto bob = makeFriend(*core.core(), "Bob", "sip:bob@example.org;transport=tcp", "0033 1 23 45 67 89");
	auto carol = makeFriend(*core.core(), "Carol", "", "04.11.22.33.44");
	for (const auto &contact : {alice, bob, carol})
		list->addFriend(contact);

	// The display name and the parameters (gr, transport) do not count in the comparison, but a
	// port does: 5070 does not find Bob. Carol has a number and no address.
	const std::vector<std::pair<std::string, std::shared_ptr<Friend>>> byAddress = {
	    {"sip:alice@example.org", alice},   {"\"Someone\" <sip:alice@example.org;gr=abc>", alice},
	    {"sip:bob@example.org", bob},       {"sip:bob@example.org:5070", nullptr},
	    {"sip:carol@example.org", nullptr},
	};
	for (const auto &entry : byAddress) {
		EXPECT_EQ(core->findFriend(address(entry.first)), entry.second) << entry.first;
		EXPECT_EQ(list->findFriendByAddress(address(entry.first)), entry.second) << entry.first;
	}
	EXPECT_FALSE(core->findFriend(nullptr));

	// One different last digit is enough to miss, and a text that is empty or no number finds
	// nobody.
	const std::vector<std::pair<std::string, std::shared_ptr<Friend>>> byNumber = {
	    {"0612345678", alice},      {"+33612345678", alice}, {"0033 6 12 34 56 78", alice},
	    {"+33 1 23 45 67 89", bob}, {"01-23-45-67-89", bob}, {"+33411223344", carol},
	    {"0612345679", nullptr},    {"", nullptr},           {"alice", nullptr},
	};
	for (const auto &entry : byNumber)
		EXPECT_EQ(core->findFriendByPhoneNumber(entry.first), entry.second) << entry.first;

	// The look-ups follow the changes of the friends and of the list.
	bob->addAddress(address("sip:robert@example.org"));
	// Both friends are already in the list here, so what was indexed when they were added would
	// not be enough.
	carol->addPhoneNumber("+33 1 99 88 77 66");
	EXPECT_EQ(list->findFriendByAddress(address("sip:robert@example.org")), bob);
	EXPECT_EQ(list->findFriendByPhoneNumber("01 99 88 77 66"), carol);
	bob->edit();
	bob->removeAddress(address("sip:robert@example.org"));
	// The look-up below is made once done() has closed the session begun by edit(): the removed
	// address must then find nobody.
	bob->done();
	EXPECT_FALSE(list->findFriendByAddress(address("sip:robert@example.org")));
	list->removeFriend(carol);
	EXPECT_FALSE(list->findFriendByPhoneNumber("01 99 88 77 66"));
	// Put back for the look-ups without a dial plan, which need her number.
	list->addFriend(carol);

	// Without a dial plan only international forms and separators are normalised.
	core->impl().addressContext = nullptr;
	EXPECT_EQ(core->findFriendByPhoneNumber("+33 6 12 34 56 78"), alice);
	// Carol's number was stored with dots. Separators are dropped on both sides, so the two forms
	// meet as 0411223344.
	EXPECT_EQ(core->findFriendByPhoneNumber("04 11 22 33 44"), carol);
	// Alice is stored with +33. Without the prefix nothing turns the leading 0 into it, so the
	// national form no longer matches.
	EXPECT_FALSE(core->findFriendByPhoneNumber("0612345678"));
}

TEST(Friends, FriendEditing) {
	test::TestCore core;
	auto contact = core->createFriend();
	EXPECT_FALSE(contact->getVcard());
	EXPECT_EQ(contact->getName(), "");
	// An empty name makes no card. Once a card exists, a further call is refused and the name
	// stays "Alice".
	EXPECT_FALSE(contact->createVcard(""));
	EXPECT_TRUE(contact->createVcard("Alice"));
	EXPECT_FALSE(contact->createVcard("Again"));
	EXPECT_EQ(contact->getVcard()->getFullName(), "Alice");

	EXPECT_EQ(contact->setAddress(nullptr), -1);
	EXPECT_EQ(contact->setAddress(address("sip:a@example.org")), 0);
	contact->addAddress(address("sip:b@example.org"));
	contact->addAddress(address("<sip:b@example.org;transport=tls>"));
	// The main address a is replaced by b. The b that was already further down must not stay
	// beside it, so one address is left, and removing it leaves none.
	EXPECT_EQ(contact->setAddress(address("sip:b@example.org")), 0);
	ASSERT_EQ(contact->getAddresses().size(), 1u) << "the new first address is kept once";
	contact->removeAddress(address("sip:b@example.org"));
	EXPECT_FALSE(contact->getAddress());

	contact->addPhoneNumber("123");
	// The same number given twice is kept once, as the list checked below shows.
	contact->addPhoneNumber("123");
	contact->addPhoneNumberWithLabel(Factory::get()->createFriendPhoneNumber("456", "work"));
	EXPECT_EQ(contact->getPhoneNumbers(), (std::list<std::string>{"123", "456"}));
	// Removal with a label needs the label to match too: "456" is stored as "work", so "home"
	// leaves it. Removal by number alone, below, takes it whatever its label.
	contact->removePhoneNumberWithLabel(Factory::get()->createFriendPhoneNumber("456", "home"));
	EXPECT_EQ(contact->getPhoneNumbers().size(), 2u);
	contact->removePhoneNumber("456");
	EXPECT_EQ(contact->getPhoneNumbers(), std::list<std::string>{"123"});

	auto vcard = core->createVcardFromString("BEGIN:VCARD\nVERSION:3.0\nFN:Zoe\nIMPP:sip:zoe@example.org\nEND:VCARD\n");
	ASSERT_TRUE(vcard);
	// A line outside BEGIN:VCARD and END:VCARD is not a card, so there is no result.
	EXPECT_FALSE(core->createVcardFromString("FN:Zoe"));
	auto zoe = core->createFriendFromVcard(vcard);
	// The friend has a card of its own: a later change to the one it was made from does not reach
	// it.
	vcard->setFullName("changed after");
	EXPECT_EQ(zoe->getName(), "Zoe");
	EXPECT_EQ(zoe->getAddress()->asStringUriOnly(), "sip:zoe@example.org");
	// The card was read with bare newlines, but is written with CRLF line ends.
	EXPECT_NE(zoe->dumpVcard().find("FN:Zoe\r\n"), std::string::npos);
}

TEST(Friends, VcardFileExportAndImport) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto source = addList(*core.core(), "source");
	source->addFriend(makeFriend(*core.core(), "Alice", "sip:alice@example.org", "+331"));
	source->addFriend(makeFriend(*core.core(), "Bob", "sip:bob@example.org"));
	// The result is the number of cards written, or -1 when the file cannot be made, as in the
	// folder that does not exist.
	EXPECT_EQ(source->exportFriendsAsVcard4File(core.dir().file("contacts.vcf")), 2);
	EXPECT_EQ(source->exportFriendsAsVcard4File(core.dir().file("missing/dir/contacts.vcf")), -1);

	auto target = addList(*core.core(), "target");
	// The import counts the friends it added and keeps the order of the file. A file that is
	// missing gives -1, which tells it from an empty one.
	EXPECT_EQ(target->importFriendsFromVcard4File(core.dir().file("contacts.vcf")), 2);
	EXPECT_EQ(names(target->getFriends()), (std::vector<std::string>{"Alice", "Bob"}));
	EXPECT_EQ(target->getFriends().front()->getPhoneNumbers(), std::list<std::string>{"+331"});
	EXPECT_EQ(target->importFriendsFromVcard4File(core.dir().file("nothing.vcf")), -1);
}

// A large address book is imported whole, in the file's order, and stays after a restart; a card that cannot be
// added (no name, no address) is skipped without losing the others.
TEST(Friends, ALargeVcardFileIsImportedInOrder) {
	constexpr int kCards = 20000;
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	std::string text;
	for (int i = 0; i < kCards; ++i)
		text += i == 7
		            ? "BEGIN:VCARD\r\nVERSION:4.0\r\nEND:VCARD\r\n"
		            : "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Friend " + std::to_string(i) + "\r\nIMPP:sip:friend" +
		                  std::to_string(i) + "@example.org\r\nTEL:+33 1 00 " + std::to_string(i) + "\r\nEND:VCARD\r\n";
	test::writeFile(core.dir().file("book.vcf"), text);
	auto list = addList(*core.core(), "book");
	// 20000 cards less the one refused: 19999.
	EXPECT_EQ(list->importFriendsFromVcard4File(core.dir().file("book.vcf")), kCards - 1);

	core.recreate();
	ASSERT_EQ(core->start(), 0);
	list = core->getFriendListByName("book");
	ASSERT_TRUE(list);
	const auto all = list->getFriends();
	ASSERT_EQ(all.size(), static_cast<size_t>(kCards - 1));
	int expected = 0;
	for (const auto &contact : all) {
		// Follows the gap left by the refused card: after "Friend 6" the next name expected is
		// "Friend 8".
		if (expected == 7) ++expected;
		ASSERT_EQ(contact->getName(), "Friend " + std::to_string(expected++));
	}
	// The last card of the file, found by its address and then by its number, shows that the
	// look-ups cover the whole book after the restart.
	const auto last = list->findFriendByAddress(address("sip:friend19999@example.org"));
	ASSERT_TRUE(last);
	EXPECT_EQ(last->getName(), "Friend 19999");
	EXPECT_EQ(list->findFriendByPhoneNumber("+33 1 00 19999"), last);
}

TEST(Friends, PresenceGivesDevices) {
	test::TestCore core;
	auto contact = makeFriend(*core.core(), "Bob", "sip:bob@example.org");
	EXPECT_FALSE(contact->getPresenceModel());
	EXPECT_TRUE(contact->getDevices().empty());
	auto model = tessaron::PresenceModel::fromPidf(
	    "<presence xmlns='urn:ietf:params:xml:ns:pidf' entity='sip:bob@example.org'>"
	    "<tuple id='a'><status><basic>open</basic></status><contact>sip:bob@192.0.2.1</contact></tuple>"
	    "<tuple id='b'><status><basic>open</basic></status><contact>sip:bob@192.0.2.2</contact></tuple>"
	    "<tuple id='c'><status><basic>open</basic></status><contact>sip:bob@192.0.2.1</contact></tuple></presence>");
	ASSERT_TRUE(model);
	// The address given has brackets and a transport, while the look-up below uses the bare URI:
	// both must name the same presence.
	contact->impl().setPresence("<sip:bob@example.org;transport=tcp>", model);
	EXPECT_EQ(contact->getPresenceModel(), model);
	EXPECT_EQ(contact->getPresenceModelForUriOrTel("sip:bob@example.org"), model);
	EXPECT_FALSE(contact->getPresenceModelForUriOrTel("sip:other@example.org"));
	auto devices = contact->getDevices();
	ASSERT_EQ(devices.size(), 2u);
	EXPECT_EQ(devices.front()->getAddress()->asStringUriOnly(), "sip:bob@192.0.2.1");
	// The tuples carry no name, so the device shows the friend's.
	EXPECT_EQ(devices.front()->getDisplayName(), "Bob");
}

} // namespace friends_test
