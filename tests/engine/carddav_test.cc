/*
 * Tests the address-book client at two levels: the WebDAV helpers alone, on literal XML and URLs,
 * and a whole core against a radicale server started for the test. The fixture puts a CardDAV
 * friend list in the core with a recorder listening to it. A test changes cards on the server or
 * friends in the list, synchronises, and compares the ordered texts the recorder noted.
 * Credentials have to be in the core before a synchronisation that is meant to succeed. The
 * waiting helpers take the core along, because its requests progress while it is iterated.
 */
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include "carddav/webdav.hh"
#include "harness.hh"
#include "radicale.hh"

namespace carddav_test {

using tessaron::Factory;
using tessaron::Friend;
using tessaron::FriendList;
using SyncStatus = tessaron::FriendList::SyncStatus;
using Source = tessaron::MagicSearch::Source;
namespace webdav = tessaron::webdav;

namespace {
// One answer with four differently shaped responses: a collection with its properties, a card with
// its data, a card that is gone, and a principal with its address-book home. Whatever a response
// does not carry must not leak in from its neighbours.
TEST(WebDav, MultistatusAnswersAreRead) {
	const auto answer = webdav::parseMultistatus(R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:card="urn:ietf:params:xml:ns:carddav" xmlns:cs="http://calendarserver.org/ns/">
  <d:response><d:href>/alice/contacts/</d:href>
    <d:propstat><d:prop><d:resourcetype><d:collection/><card:addressbook/></d:resourcetype>
      <d:displayname>Contacts</d:displayname><cs:getctag>"c1"</cs:getctag><d:sync-token>http://x/sync/7</d:sync-token>
      <d:supported-report-set><d:supported-report><d:report><d:sync-collection/></d:report></d:supported-report>
      </d:supported-report-set></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>
    <d:propstat><d:prop><card:addressbook-home-set/></d:prop><d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>
  </d:response>
  <d:response><d:href>/alice/contacts/a%20b.vcf</d:href>
    <d:propstat><d:prop><d:getetag>"e1"</d:getetag><card:address-data>BEGIN:VCARD&#13;
END:VCARD</card:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
  <d:response><d:href>/alice/contacts/gone.vcf</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>
  <d:response><d:href>/alice/</d:href><d:propstat><d:prop><d:current-user-principal><d:href>/alice/</d:href>
    </d:current-user-principal><card:addressbook-home-set><d:href>/alice/</d:href></card:addressbook-home-set>
    </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
  <d:sync-token>http://x/sync/8</d:sync-token>
</d:multistatus>)");
	ASSERT_TRUE(answer);
	ASSERT_EQ(answer->resources.size(), 4u);
	const auto &book = answer->resources[0];
	EXPECT_TRUE(book.addressBook);
	EXPECT_TRUE(book.syncCollection);
	EXPECT_EQ(book.displayName, "Contacts");
	EXPECT_EQ(book.ctag, "\"c1\"");
	EXPECT_EQ(book.syncToken, "http://x/sync/7");
	// The second propstat of this response is a 404 for one missing property. It must not replace
	// the 200 of the properties that were found.
	EXPECT_EQ(book.status, 200);
	EXPECT_EQ(answer->resources[1].etag, "\"e1\"");
	// XML parsers turn a literal CRLF into a bare line feed, so the carriage return is written as
	// a character reference. Together with the line break after it, it gives the "\r\n" that vCard
	// lines end with.
	EXPECT_EQ(answer->resources[1].addressData, "BEGIN:VCARD\r\nEND:VCARD");
	EXPECT_FALSE(answer->resources[1].addressBook);
	// Here the status stands directly in the response, without a propstat. That is how a
	// sync-collection report names a member that was removed.
	EXPECT_EQ(answer->resources[2].status, 404);
	EXPECT_EQ(answer->resources[3].principal, "/alice/");
	EXPECT_EQ(answer->resources[3].addressBookHome, "/alice/");
	// The token after the last response belongs to the whole answer, and is distinct from the
	// collection's own property: 8 here, 7 above.
	EXPECT_EQ(answer->syncToken, "http://x/sync/8");

	// Well-formed XML with another root element is refused just like text that is not XML.
	EXPECT_FALSE(webdav::parseMultistatus("<html>no</html>"));
	EXPECT_FALSE(webdav::parseMultistatus("not xml"));
	// An href starting with a slash replaces the path of the base but keeps its scheme, host and
	// port.
	EXPECT_EQ(webdav::resolve("http://h:8/alice/contacts/", "/alice/contacts/x.vcf"),
	          "http://h:8/alice/contacts/x.vcf");
	// A relative href is appended to the base's folder, which the trailing slash marks.
	EXPECT_EQ(webdav::resolve("http://h/alice/", "contacts/"), "http://h/alice/contacts/");
	// The query goes and the percent-escapes stay: "%20" is not decoded, so the path can be used
	// in a request as it is.
	EXPECT_EQ(webdav::path("http://h/a%20b/c.vcf?x=1"), "/a%20b/c.vcf");
	// The search text is content, not markup.
	EXPECT_NE(webdav::queryRequest("<a&b>", 5).find("&lt;a&amp;b&gt;"), std::string::npos);
}

// A minimal vCard 3.0. The name serves as FN and as the family name of N, whose other four parts
// stay empty. Values go in unescaped, so they must hold no comma, semicolon, backslash or line
// break.
std::string card(const std::string &uid, const std::string &name, const std::string &sip) {
	return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:" + name + ";;;;\r\nIMPP:" + sip +
	       "\r\nEND:VCARD\r\n";
}

// Turns the list's callbacks into short texts in the order they come, so that a test can compare a
// whole synchronisation with one vector.
class ListRecorder : public tessaron::FriendListListener {
public:
	void onContactCreated(const std::shared_ptr<FriendList> &, const std::shared_ptr<Friend> &contact) override {
		events.push_back("created " + contact->getName());
	}
	void onContactDeleted(const std::shared_ptr<FriendList> &, const std::shared_ptr<Friend> &contact) override {
		events.push_back("deleted " + contact->getName());
	}
	void onContactUpdated(const std::shared_ptr<FriendList> &,
	                      const std::shared_ptr<Friend> &newContact,
	                      const std::shared_ptr<Friend> &oldContact) override {
		// The callback gives the new contact first; the text puts the old name first, as in
		// "updated Marie Dupuis -> Marie Martin".
		events.push_back("updated " + oldContact->getName() + " -> " + newContact->getName());
	}
	void
	onSyncStatusChanged(const std::shared_ptr<FriendList> &, SyncStatus status, const std::string &message) override {
		// Indexed by the status's number: the names must keep the order of the enumerators, and a
		// status added there needs a name here.
		const char *names[] = {"started", "successful", "failure"};
		events.push_back(std::string(names[static_cast<int>(status)]) + (message.empty() ? "" : " " + message));
		// Success and failure both count as an end, so a waiting test also wakes up when the
		// synchronisation fails.
		if (status != SyncStatus::Started) ++ended;
	}
	std::vector<std::string> events;
	int ended = 0;
};

// A server, a started core and an empty CardDAV list pointing at alice's book. No credentials are
// set here, since one test needs them to be missing.
class CardDav : public testing::Test {
protected:
	void SetUp() override {
		// A fatal failure in SetUp() keeps the test body from running, so a server that did not
		// start shows its log and not a row of time-outs.
		ASSERT_TRUE(radicale.isRunning()) << radicale.log();
		ASSERT_EQ(core->start(), 0);
		list = core->createFriendList();
		list->setType(FriendList::Type::CardDAV);
		list->setDisplayName("Work");
		list->setUri(radicale.addressBook("alice"));
		core->addFriendList(list);
		list->addListener(recorder);
	}
	void addCredentials(const std::string &password) {
		core->addAuthInfo(
		    Factory::get()->createAuthInfo("alice", "", password, "", test::Radicale::kRealm, "127.0.0.1"));
	}
	// Alice's credentials known, and two cards in her address book on the server.
	void jeanAndMarieOnTheServer() {
		// The credentials go to the core, for its later requests; the two cards are put on the
		// server by the test's own helper, without the core's part.
		addCredentials(test::Radicale::password("alice"));
		ASSERT_EQ(
		    radicale.put("alice", "/alice/contacts/jean.vcf", card("jean", "Jean Dupont", "sip:jean@orvane.test")),
		    201);
		ASSERT_EQ(
		    radicale.put("alice", "/alice/contacts/marie.vcf", card("marie", "Marie Dupuis", "sip:marie@orvane.test")),
		    201);
	}
	// Synchronises and returns what the listener heard.
	std::vector<std::string> synchronize(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
		// Drops what was heard earlier, so that the result describes this synchronisation alone.
		recorder->events.clear();
		// Taken before the call, so that an end reported from within it counts too. The counter is
		// compared and not reset, which keeps earlier ends from being mistaken for this one.
		const int before = recorder->ended;
		list->synchronizeFriendsFromServer();
		// EXPECT and not ASSERT, since the function returns a value. After a time-out the caller
		// still gets the events so far, and its comparison shows where things stopped.
		EXPECT_TRUE(test::waitFor(
		    {core.core().get()}, [&] { return recorder->ended > before; }, timeout));
		return recorder->events;
	}
	// Asks for the server's listing again and again while the core runs, as the upload it waits
	// for is made by that same core. The text may be any part of the listing.
	bool serverHas(const std::string &text) {
		return test::waitFor({core.core().get()},
		                     [&] { return radicale.listing("alice").find(text) != std::string::npos; });
	}
	// True at the first listing without the text, so it proves a deletion only where the text was
	// known to be there before.
	bool serverLacks(const std::string &text) {
		return test::waitFor({core.core().get()},
		                     [&] { return radicale.listing("alice").find(text) == std::string::npos; });
	}
	// Looks for the exact name and gives the first match, or null, which the tests use to show
	// that a contact has gone.
	std::shared_ptr<Friend> friendNamed(const std::string &name) {
		for (const auto &contact : list->getFriends())
			if (contact->getName() == name) return contact;
		return nullptr;
	}

	// A large address book comes in whole, in the order of its cards' addresses, and so do the changes of many of
	// its cards at the next synchronisation. Its cards are fetched in several batches; more cards would test the
	// server's speed (radicale reads every card for each listing), which a loaded machine can take past the
	// requests' time-out.
	void synchroniseALargeBook() {
		// Must stay a multiple of 50 for the steps below to divide it evenly: 300 cards give 6
		// deletions (0, 50 ... 250), 6 changes (25, 75 ... 275) and 294 contacts left.
		constexpr int kCards = 300;
		addCredentials(test::Radicale::password("alice"));
		// Padded with zeros so that the order of the texts is that of the numbers: card00002 comes
		// before card00010. The expected events rely on it.
		const auto uid = [](int i) {
			char text[16];
			std::snprintf(text, sizeof text, "card%05d", i);
			return std::string(text);
		};
		// Written into the server's folder: a request each would take most of the test's time.
		const std::string book = services.path() + "/radicale-collections/collection-root/alice/contacts/";
		std::vector<std::string> expected{"started"};
		for (int i = 0; i < kCards; ++i) {
			test::writeFile(book + uid(i) + ".vcf", card(uid(i), "Name " + uid(i), "sip:" + uid(i) + "@orvane.test"));
			expected.push_back("created Name " + uid(i));
		}
		expected.push_back("successful " + std::to_string(kCards) + " contacts");
		// The exact vector checks the order of the cards across the batches as well as their
		// number.
		EXPECT_EQ(synchronize(std::chrono::minutes(5)), expected);

		// The server drops every fiftieth card and changes every fiftieth other one.
		expected = {"started"};
		std::vector<std::string> names;
		// Deletions and changes are made in two loops because the list reports the deletions
		// first, then the updates, both in the order of the addresses.
		for (int i = 0; i < kCards; i += 50) {
			ASSERT_EQ(radicale.remove("alice", "/alice/contacts/" + uid(i) + ".vcf"), 200);
			expected.push_back("deleted Name " + uid(i));
		}
		for (int i = 25; i < kCards; i += 50) {
			ASSERT_EQ(radicale.put("alice", "/alice/contacts/" + uid(i) + ".vcf",
			                       card(uid(i), "New " + uid(i), "sip:" + uid(i) + "@orvane.test")),
			          201);
			expected.push_back("updated Name " + uid(i) + " -> New " + uid(i));
		}
		// The friends expected to remain, in order: multiples of 50 are skipped as deleted, a
		// remainder of 25 has its new name, and the others keep theirs.
		for (int i = 0; i < kCards; ++i)
			if (i % 50) names.push_back((i % 50 == 25 ? "New " : "Name ") + uid(i));
		expected.push_back("successful " + std::to_string(names.size()) + " contacts");
		EXPECT_EQ(synchronize(std::chrono::minutes(5)), expected);
		std::vector<std::string> listed;
		for (const auto &contact : list->getFriends())
			listed.push_back(contact->getName());
		// An updated contact keeps its place in the list and does not move to the end.
		EXPECT_EQ(listed, names);
	}

	// Declared before the server that uses the folder, and so destroyed after it. In the same way
	// the core, declared later, goes before the server.
	test::TempDir services;
	test::Radicale radicale{services.path()};
	test::TestCore core;
	std::shared_ptr<FriendList> list;
	std::shared_ptr<ListRecorder> recorder = std::make_shared<ListRecorder>();
};
} // namespace

TEST_F(CardDav, ChangesGoBothWays) {
	// An ASSERT in the helper leaves just the helper. This wrapper ends the test too, so that it
	// does not go on without its cards.
	ASSERT_NO_FATAL_FAILURE(jeanAndMarieOnTheServer());

	const auto byAddress = [&](const std::string &uri) {
		return list->findFriendByAddress(Factory::get()->createAddress(uri));
	};
	// Asked once before the cards are there: if the list remembered this miss, the same look-up
	// after the synchronisation would fail.
	EXPECT_FALSE(byAddress("sip:jean@orvane.test"));

	// The server's cards come in, and the list's look-ups find them.
	EXPECT_EQ(synchronize(), (std::vector<std::string>{"started", "created Jean Dupont", "created Marie Dupuis",
	                                                   "successful 2 contacts"}));
	auto jean = friendNamed("Jean Dupont");
	ASSERT_TRUE(jean);
	ASSERT_TRUE(jean->getAddress());
	EXPECT_EQ(jean->getAddress()->asStringUriOnly(), "sip:jean@orvane.test");
	EXPECT_EQ(byAddress("sip:jean@orvane.test"), jean);
	// Nothing changed: nothing reported.
	EXPECT_EQ(synchronize(), (std::vector<std::string>{"started", "successful 2 contacts"}));

	// A friend added here reaches the server, and so does a change of one.
	auto paul = core->createFriend();
	paul->setName("Paul Durand");
	paul->addAddress(Factory::get()->createAddress("sip:paul@orvane.test"));
	ASSERT_EQ(list->addFriend(paul), FriendList::Status::OK);
	// The card has no URL until the list has given it an address on the server.
	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return !paul->getVcard()->getUrl().empty(); }));
	// Having a URL does not yet prove that the upload is done, hence a second wait, on the
	// server's own listing.
	ASSERT_TRUE(serverHas(tessaron::webdav::path(paul->getVcard()->getUrl()))) << radicale.log();
	std::string body;
	ASSERT_EQ(radicale.get("alice", tessaron::webdav::path(paul->getVcard()->getUrl()), body), 200);
	EXPECT_NE(body.find("FN:Paul Durand"), std::string::npos) << body;
	// Renaming a friend who is in the list is enough to start the upload; no separate save is
	// called.
	jean->setName("Jean-Pierre Dupont");
	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] {
		radicale.get("alice", "/alice/contacts/jean.vcf", body);
		return body.find("Jean-Pierre") != std::string::npos;
	}));
	// Jean, Marie and Paul make 3. The changes made here do not come back as "created" or
	// "updated".
	EXPECT_EQ(synchronize(), (std::vector<std::string>{"started", "successful 3 contacts"}));

	// A change and a deletion made on the server arrive at the next synchronisation...
	EXPECT_TRUE(byAddress("sip:marie@orvane.test"));
	// Radicale answers 201 for a replaced card as well as for a new one.
	ASSERT_EQ(radicale.put("alice", "/alice/contacts/marie.vcf",
	                       card("marie", "Marie Martin", "sip:marie.martin@orvane.test")),
	          201);
	ASSERT_EQ(radicale.remove("alice", "/alice/contacts/jean.vcf"), 200);
	// Of three contacts Jean is gone, which leaves Marie and Paul.
	EXPECT_EQ(synchronize(),
	          (std::vector<std::string>{"started", "deleted Jean-Pierre Dupont", "updated Marie Dupuis -> Marie Martin",
	                                    "successful 2 contacts"}));
	// The look-up by address has to follow too: Jean's address and Marie's old one find nothing,
	// her new one finds the updated contact.
	EXPECT_FALSE(friendNamed("Jean-Pierre Dupont"));
	EXPECT_FALSE(byAddress("sip:jean@orvane.test"));
	EXPECT_FALSE(byAddress("sip:marie@orvane.test"));
	EXPECT_EQ(byAddress("sip:marie.martin@orvane.test"), friendNamed("Marie Martin"));
	// ...and one made here goes to the server.
	ASSERT_EQ(list->removeFriend(friendNamed("Marie Martin")), FriendList::Status::OK);
	ASSERT_TRUE(serverLacks("marie.vcf"));
	EXPECT_EQ(synchronize(), (std::vector<std::string>{"started", "successful 1 contacts"}));
}

TEST_F(CardDav, TheBookIsFoundFromTheUserAddressAndSearchedOnTheServer) {
	ASSERT_NO_FATAL_FAILURE(jeanAndMarieOnTheServer());
	// The user's address and not that of the book: the client has to find the book from there by
	// itself.
	list->setUri(radicale.url() + "/alice/");
	EXPECT_EQ(synchronize().back(), "successful 2 contacts");

	// The server searches its own cards: the contacts found are in no list.
	auto search = core->createMagicSearch();
	bool received = false;
	struct Listener : tessaron::MagicSearchListener {
		explicit Listener(bool &flag) : flag(flag) {}
		void onSearchResultsReceived(const std::shared_ptr<tessaron::MagicSearch> &) override {
			flag = true;
		}
		bool &flag;
	};
	search->addListener(std::make_shared<Listener>(received));
	// "dupu" matches Dupuis but not Dupont, so one of the two cards must come back, whatever the
	// case of its letters.
	search->getContactsListAsync("dupu", "", static_cast<int>(Source::RemoteCardDAV),
	                             tessaron::MagicSearch::Aggregation::Friend);
	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] { return received; }));
	const auto results = search->getLastSearch();
	ASSERT_EQ(results.size(), 1u);
	EXPECT_EQ(results.front()->getFriend()->getName(), "Marie Dupuis");
	// Marie is also in the synchronised list, but the search was asked for the remote source
	// alone, and the result says so.
	EXPECT_EQ(results.front()->getSourceFlags(), static_cast<int>(Source::RemoteCardDAV));
}

// Books whose cards carry photos answer a multiget well over the 1 MiB of a JSON service's answer.
TEST_F(CardDav, CardsWithPhotosComeInEvenOverOneMebibyte) {
	addCredentials(test::Radicale::password("alice"));
	// Three photos of 400,000 characters make 1,200,000, more than the 1,048,576 of one mebibyte.
	// The length is a multiple of four, so the base64 needs no padding.
	const std::string photo(400000, 'Q');
	for (const std::string uid : {"ann", "ben", "cid"})
		ASSERT_EQ(radicale.put("alice", "/alice/contacts/" + uid + ".vcf",
		                       "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + uid + "\r\nN:" + uid +
		                           ";;;;\r\nPHOTO;ENCODING=b;TYPE=JPEG:" + photo + "\r\nEND:VCARD\r\n"),
		          201);
	EXPECT_EQ(synchronize().back(), "successful 3 contacts");
	auto ann = friendNamed("ann");
	ASSERT_TRUE(ann);
	// The vCard's ENCODING and TYPE parameters become a data URI; the base64 text itself comes
	// through unchanged.
	EXPECT_EQ(ann->getVcard()->getPhoto(), "data:image/jpeg;base64," + photo);
}

TEST_F(CardDav, ALargeBookIsSynchronisedWhole) {
	synchroniseALargeBook();
}

// The same into a list that is not stored: its friends are all in memory.
TEST_F(CardDav, ALargeBookIsSynchronisedWholeIntoAListNotStored) {
	// Switched off while the list is still empty, so that no friend has been stored before.
	list->enableDatabaseStorage(false);
	synchroniseALargeBook();
}

// Takes one list through four failures: no credentials, wrong ones, no server, and a URL of
// another scheme. They end with different messages, which tell the user what to correct.
TEST_F(CardDav, MissingOrWrongCredentialsFailWithTheReason) {
	EXPECT_EQ(synchronize(),
	          (std::vector<std::string>{"started", "failure authentication required (realm Orvane tests)"}));
	addCredentials("wrong");
	EXPECT_EQ(synchronize(), (std::vector<std::string>{
	                             "started", "failure the server refused the credentials of realm Orvane tests"}));
	list->setUri("http://127.0.0.1:1/nothing/");
	// Compares just the beginning, as rfind() from position 0 can match nowhere else; what follows
	// the reason is left open.
	EXPECT_EQ(synchronize().back().rfind("failure the server cannot be reached", 0), 0u);
	list->setUri("ftp://127.0.0.1/book/");
	EXPECT_EQ(synchronize().back(), "failure the address book has no http:// or https:// URL");
}

} // namespace carddav_test
