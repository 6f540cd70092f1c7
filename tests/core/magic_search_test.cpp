// The contact search behind the pickers over a started engine: contacts, phone numbers, call-log peers and
// conversations found through the proxy, with its categories, its limits, the account's domain and a hide list;
// the rows a list gets from contacts created or removed while it lives; a sub-proxy sharing its parent's list;
// both models checked by Qt's model tester.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "call/call-log-impl.hh"
#include "call/call-log-store.hh"
#include "call/calls-service.hh"
#include "core/friend/FriendCore.hpp"
#include "core/friend/FriendGui.hpp"
#include "core/search/MagicSearchList.hpp"
#include "core/search/MagicSearchProxy.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"

#include <QAbstractItemModelTester>

#include <tessaron/address.hh>
#include <tessaron/chat.hh>
#include <tessaron/conference.hh>
#include <tessaron/factory.hh>
#include <tessaron/friend-list.hh>

using accounts::inEngine;
using Filter = MagicSearchProxy::FilteringTypes;
using Source = TessaronEnums::MagicSearchSource;

using accounts::engineCore;

namespace {
// The result goes into the engine unchecked, so pass text the factory can parse. A display name
// may come with it, as for Grace Hopper in initTestCase.
std::shared_ptr<tessaron::Address> address(const std::string &text) {
	return tessaron::Factory::get()->createAddress(text);
}

// Works on the engine directly, so it is called from inside inEngine. An empty `sip` or `phone`
// leaves that part off: Carol ends up with a number and no address. The contact is filled in
// before it joins the app's friend list, so the list receives it complete.
void addContact(const std::string &name, const std::string &sip, const std::string &phone = "", bool starred = false) {
	auto contact = engineCore()->createFriend();
	contact->setName(name);
	if (!sip.empty()) contact->addAddress(address(sip));
	if (!phone.empty()) contact->addPhoneNumber(phone);
	contact->setStarred(starred);
	ToolModel::getAppFriendList()->addFriend(contact);
}

// Each shown row: its given and family names, then its first address or number.
QStringList rows(const MagicSearchProxy &proxy) {
	QStringList shown;
	// getCount is the number of rows the proxy displays, so a limit set with setMaxDisplayItems
	// shortens this list too.
	for (int row = 0; row < proxy.getCount(); ++row) {
		auto handle = proxy.getAt(row).value<FriendGui *>();
		auto contact = handle ? handle->getCore() : nullptr;
		const auto all = contact ? contact->getAllAddresses() : QVariantList();
		// The last entry is the one shown. Alice has a number and an address, and her expected row
		// carries the address. Trimming removes the space an empty family name leaves ("Carol "
		// becomes "Carol"), and a row without a contact becomes "?" so that it still counts in a
		// comparison.
		shown << (contact ? (contact->getGivenName() + " " + contact->getFamilyName()).trimmed() + " " +
		                        (all.isEmpty() ? QString() : all.last().toMap().value("address").toString())
		                  : QString("?"));
		// The handle from getAt is the caller's to delete. It goes last because `contact` was
		// obtained from it.
		delete handle;
	}
	return shown;
}

int flags(std::initializer_list<Source> sources) {
	int value = 0;
	for (auto source : sources)
		value |= static_cast<int>(source);
	return value;
}

// With no types the result is 0, the value the "no category" row uses to let nothing through.
int filters(std::initializer_list<Filter> types) {
	int value = 0;
	for (auto type : types)
		value |= static_cast<int>(type);
	return value;
}

// Runs one search and waits for its rows.
void search(MagicSearchProxy &proxy, const QString &text, int sources, int maxResults = -1) {
	// The spy exists before the first setter, so results that arrive quickly are not missed.
	QSignalSpy processed(&proxy, &MagicSearchProxy::resultsProcessed);
	proxy.setSourceFlags(sources);
	proxy.setMaxResults(maxResults);
	// When the text is the one already set, the search is requested explicitly, so that changed
	// sources or a changed limit still take effect.
	if (proxy.getSearchText() == text)
		emit proxy.forceUpdate();
	else
		proxy.setSearchText(text);
	// On a timeout this returns from the helper only: the calling test goes on and compares
	// whatever rows are there.
	QTRY_VERIFY(processed.size() >= 1);
}
} // namespace

// Qt Test runs the slots in the order they are declared, and they share mProxy and the address
// book. createdAndRemovedContacts adds Aaron and removes Bob for good, so tests that expect Bob or
// count the stored contacts have to stand before it. The large address book comes last because its
// 251 contacts would swamp a "*" search.
class MagicSearchTest : public QObject {
	Q_OBJECT
	MagicSearchProxy *mProxy = nullptr;

private slots:
	void initTestCase() {
		letObjectsReadAsText<FriendGui>();
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig) + "[app]\ndefault_domain=example.org\n");
		QVERIFY(accounts::addAccount("me", "", "", false));
		inEngine([] {
			engineCore()->setDefaultAccount(engineCore()->getAccountList().front());
			addContact("Alice Martin", "sip:alice@example.org", "+33 6 12 34 56 78", true);
			addContact("Bob Stone", "sip:bob@other.org");
			addContact("Carol", "", "+33 4 11 22 33 44");
			// This contact has the account's own address. It stays out of the expected rows of
			// searches(), and showMeAndSharedList makes it appear.
			addContact("Me Myself", "sip:me@test.local");
			// The log entry is written straight into the store, with no call made. The account is
			// the local side and Grace the remote one, so Grace is the peer the search suggests,
			// under the display name in her address.
			auto log = tessaron::CallLog::Impl::create();
			log->impl().local = log->impl().from = address("sip:me@test.local");
			log->impl().remote = log->impl().to = address("\"Grace Hopper\" <sip:grace@example.org>");
			engineCore()->impl().calls->logs()->insert(log);
			auto params = engineCore()->createConferenceParams(nullptr);
			params->enableChat(true);
			// Frank's address has no display name, so his row is expected to show the user part,
			// "frank".
			engineCore()->createChatRoom(params, {address("sip:frank@example.org")});
		});
		mProxy = new MagicSearchProxy(this);
		// The list is used only once this signal has come: the model tester below needs it. The
		// signal arrives through the event loop, so connecting the spy after the constructor is
		// early enough.
		QSignalSpy initialized(mProxy, &MagicSearchProxy::initialized);
		QTRY_COMPARE(initialized.size(), 1);
		// Both testers live as long as the test object and check the models at each change the
		// later tests cause, reporting a broken model as a test failure.
		new QAbstractItemModelTester(mProxy->getList().get(), QAbstractItemModelTester::FailureReportingMode::QtTest,
		                             this);
		new QAbstractItemModelTester(mProxy, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
	}

	void searches_data() {
		QTest::addColumn<QString>("text");
		QTest::addColumn<int>("sources");
		QTest::addColumn<int>("filter");
		QTest::addColumn<int>("maxResults");
		QTest::addColumn<QStringList>("expected");
		const int everything = flags({Source::Friends, Source::CallLogs, Source::ChatRooms});
		// Stored contacts come first by name, then the suggestions by name. "frank" before "Grace"
		// shows that letter case does not count: by character code, "G" would come first.
		QTest::newRow("every stored contact, then the suggestions")
		    << "*" << everything << filters({Filter::App, Filter::Other}) << -1
		    << QStringList{"Alice Martin sip:alice@example.org", "Bob Stone sip:bob@other.org",
		                   "Carol +33 4 11 22 33 44", "frank sip:frank@example.org",
		                   "Grace Hopper sip:grace@example.org"};
		QTest::newRow("favourites") << "*" << everything << filters({Filter::Favorites}) << -1
		                            << QStringList{"Alice Martin sip:alice@example.org"};
		QTest::newRow("suggestions only")
		    << "*" << everything << filters({Filter::Other}) << -1
		    << QStringList{"frank sip:frank@example.org", "Grace Hopper sip:grace@example.org"};
		QTest::newRow("no category") << "*" << everything << 0 << -1 << QStringList{};
		QTest::newRow("by name") << "stone" << everything << filters({Filter::App}) << -1
		                         << QStringList{"Bob Stone sip:bob@other.org"};
		QTest::newRow("by user") << "alice" << everything << filters({Filter::App}) << -1
		                         << QStringList{"Alice Martin sip:alice@example.org"};
		// The digits are found in the middle of "+33 4 11 22 33 44"; Alice's number does not
		// contain them.
		QTest::newRow("by phone digits") << "4 11 22" << everything << filters({Filter::App}) << -1
		                                 << QStringList{"Carol +33 4 11 22 33 44"};
		QTest::newRow("call-log peer") << "grace" << flags({Source::CallLogs}) << filters({Filter::Other}) << -1
		                               << QStringList{"Grace Hopper sip:grace@example.org"};
		QTest::newRow("conversation") << "frank" << flags({Source::ChatRooms}) << filters({Filter::Other}) << -1
		                              << QStringList{"frank sip:frank@example.org"};
		// Nobody has this address: the row is made from the typed text itself, with the user part
		// as its name.
		QTest::newRow("typed address") << "sip:new@example.org" << flags({Source::Request}) << filters({Filter::Other})
		                               << -1 << QStringList{"new sip:new@example.org"};
		// Without the limit Carol would be the third row.
		QTest::newRow("limited") << "*" << flags({Source::Friends}) << filters({Filter::App}) << 2
		                         << QStringList{"Alice Martin sip:alice@example.org", "Bob Stone sip:bob@other.org"};
	}
	void searches() {
		QFETCH(QString, text);
		QFETCH(int, sources);
		QFETCH(int, filter);
		QFETCH(int, maxResults);
		QFETCH(QStringList, expected);
		// Each data row sets the filter, text, sources and limit again, so the rows do not depend
		// on one another although they share mProxy.
		mProxy->setFilterType(filter);
		search(*mProxy, text, sources, maxResults);
		QCOMPARE(rows(*mProxy), expected);
	}

	// The own address is left out unless asked for; a sub-proxy filters its parent's rows its own way.
	void showMeAndSharedList() {
		mProxy->setFilterType(filters({Filter::App}));
		mProxy->setShowMe(true);
		search(*mProxy, "myself", flags({Source::Friends}));
		QCOMPARE(rows(*mProxy), QStringList{"Me Myself sip:me@test.local"});
		mProxy->setShowMe(false);
		// The text has not changed since the last search, so this one goes through forceUpdate.
		search(*mProxy, "myself", flags({Source::Friends}));
		QCOMPARE(rows(*mProxy), QStringList{});

		search(*mProxy, "*", flags({Source::Friends, Source::CallLogs}));
		MagicSearchProxy favourites;
		favourites.setParentProxy(mProxy);
		favourites.setFilterType(filters({Filter::Favorites}));
		QCOMPARE(favourites.getList(), mProxy->getList());
		QCOMPARE(rows(favourites), QStringList{"Alice Martin sip:alice@example.org"});
		// Alice, Bob and Carol: the favourites filter of the sub-proxy has not touched the
		// parent's rows, and Grace from the call log is not a stored contact.
		QCOMPARE(rows(*mProxy).size(), 3);
		// What another proxy shows is hidden.
		MagicSearchProxy others;
		others.setParentProxy(mProxy);
		others.setFilterType(filters({Filter::App}));
		others.setHideListProxy(&favourites);
		// Alice is the one row `favourites` shows, so she is the one missing here.
		QCOMPARE(rows(others), (QStringList{"Bob Stone sip:bob@other.org", "Carol +33 4 11 22 33 44"}));
		// Only the contacts of the account's domain, whatever its letter case.
		others.setFilterAccountAddress("sip:me@OTHER.org");
		// Carol drops out as well, since a bare phone number has no domain to match.
		QCOMPARE(rows(others), QStringList{"Bob Stone sip:bob@other.org"});
		// A text without "@" gives an empty domain, which turns the domain filter off: Bob and
		// Carol are back, and Alice stays hidden.
		others.setFilterAccountAddress("no domain");
		QCOMPARE(rows(others).size(), 2);
	}

	void lookUpsAndLoading() {
		mProxy->setFilterType(filters({Filter::App, Filter::Other}));
		search(*mProxy, "*", flags({Source::Friends, Source::CallLogs, Source::ChatRooms}));
		// The rows are Alice 0, Bob 1, Carol 2, frank 3 and Grace 4; the indexes below refer to
		// this order.
		QCOMPARE(mProxy->findFriendIndexByAddress("sip:bob@other.org"), 1);
		// The user part is compared with its letter case, unlike the domain of the account filter
		// above.
		QCOMPARE(mProxy->findFriendIndexByAddress("sip:BOB@other.org"), -1);
		QCOMPARE(mProxy->findFriendIndexByAddress("+33 4 11 22 33 44"), 2);
		// The returned handle belongs to the caller, hence the unique_ptr.
		std::unique_ptr<FriendGui> found(mProxy->findFriendByAddress("sip:alice@example.org"));
		QVERIFY(found && found->getCore()->getStarred());
		mProxy->setMaxDisplayItems(2);
		mProxy->setDisplayItemsStep(10);
		QCOMPARE(mProxy->getCount(), 2);
		QCOMPARE(mProxy->loadUntil("sip:grace@example.org"), 4);
		// The new limit is the found row plus one step, 4 + 10 = 14, and not the old limit plus a
		// step, which would be 12.
		QCOMPARE(mProxy->getMaxDisplayItems(), 14);
		QCOMPARE(mProxy->loadUntil("sip:nobody@example.org"), -1);
		// Takes the limit off again, because the tests that follow use the same proxy.
		mProxy->setMaxDisplayItems(-1);
	}

	// A new search replaces the rows in place: a view keeps its items, and a contact both searches found keeps its
	// handle.
	void aNewSearchReplacesTheRowsInPlace() {
		mProxy->setFilterType(filters({Filter::App}));
		search(*mProxy, "*", flags({Source::Friends}));
		const auto list = mProxy->getList();
		const auto first = [&] { return list->data(list->index(0), Qt::DisplayRole).value<FriendGui *>(); };
		// A QPointer turns null when its object is deleted, so the comparison after the next
		// search also notices a handle that was destroyed and made anew.
		QPointer<FriendGui> alice = first();
		QVERIFY(alice && alice->getCore()->getGivenName() == "Alice");
		// Both the list and the proxy are watched, since a reset of either would make a view drop
		// its items.
		QSignalSpy listReset(list.get(), &QAbstractItemModel::modelReset);
		QSignalSpy reset(mProxy, &QAbstractItemModel::modelReset);
		search(*mProxy, "martin", flags({Source::Friends}));
		QCOMPARE(list->rowCount(), 1);
		QCOMPARE(first(), alice.data());
		QCOMPARE(listReset.count() + reset.count(), 0);
		search(*mProxy, "stone", flags({Source::Friends}));
		QCOMPARE(rows(*mProxy), QStringList{"Bob Stone sip:bob@other.org"});
	}

	// A contact created elsewhere is added to the open list (and selected where it shows); a removed one goes.
	void createdAndRemovedContacts() {
		mProxy->setFilterType(filters({Filter::App}));
		search(*mProxy, "*", flags({Source::Friends}));
		QSignalSpy local(mProxy, &MagicSearchProxy::localFriendCreated);
		FriendGui handle;
		handle.getCore()->setGivenName("Aaron");
		handle.getCore()->appendAddress("sip:aaron@example.org");
		// The appended address shows up only after a while. Saving before that could store the
		// contact without it.
		QTRY_COMPARE(handle.getCore()->getAddresses().size(), 1);
		handle.getCore()->save();
		QTRY_COMPARE(local.size(), 1);
		// The signal carries the row of the new contact: "Aaron" sorts before "Alice", so it is 0.
		QCOMPARE(local.first().first().toInt(), 0);
		QCOMPARE(rows(*mProxy).first(), "Aaron sip:aaron@example.org");

		std::unique_ptr<FriendGui> bob(mProxy->findFriendByAddress("sip:bob@other.org"));
		bob->getCore()->remove();
		QTRY_COMPARE(mProxy->findFriendIndexByAddress("sip:bob@other.org"), -1);
	}

	// The order of the rows is a strict weak order, also among contacts named as the search text.
	void sortOrder_data() {
		QTest::addColumn<QString>("text");
		QTest::addColumn<QStringList>("names");
		QTest::addColumn<QStringList>("expected");
		// Both spellings of "dup" equal the text when case is ignored, so they lead and keep their
		// input order. The others follow by name; "Alice" and "Zoe" stay although they do not
		// match, as nothing is searched here.
		QTest::newRow("two names equal to the text") << "dup" << QStringList{"Zoe", "dup", "Alice", "DUP", "dupont"}
		                                             << QStringList{"dup", "DUP", "Alice", "dupont", "Zoe"};
		// Being stored outranks being equal to the text: the suggestion "bo" comes after the
		// stored "Bob", but before the other suggestion, "Al".
		QTest::newRow("suggestions after the stored contacts")
		    << "bo" << QStringList{"~bo", "Bob", "~Al", "bo"} << QStringList{"bo", "Bob", "bo", "Al"};
		QTest::newRow("no text") << "" << QStringList{"b", "c", "a"} << QStringList{"a", "b", "c"};
	}
	// The contacts are handed to the list directly and never join a friend list, so the result
	// depends on the sorting alone, not on a search or on what earlier tests left.
	void sortOrder() {
		QFETCH(QString, text);
		QFETCH(QStringList, names);
		QFETCH(QStringList, expected);
		// A name starting with "~" is a suggestion (not stored).
		const auto contacts = inEngine([&] {
			QList<QSharedPointer<FriendCore>> made;
			for (const QString &name : names) {
				auto contact = engineCore()->createFriend();
				const bool stored = !name.startsWith('~');
				contact->setName(Utils::appStringToCoreString(stored ? name : name.mid(1)));
				made.append(FriendCore::create(contact, stored));
			}
			return made;
		});
		MagicSearchList list;
		list.setSearch(text);
		list.setResults(contacts);
		MagicSearchProxy::SortFilterList sorted(&list, Qt::AscendingOrder);
		sorted.setFilterType(filters({Filter::App, Filter::Other}));
		// The pairs include i == j, so a comparison that puts a row before itself fails too. Such
		// an order breaks the rules sorting relies on.
		for (int i = 0; i < list.rowCount(); ++i)
			for (int j = 0; j < list.rowCount(); ++j)
				QVERIFY2(
				    !(sorted.lessThan(list.index(i), list.index(j)) && sorted.lessThan(list.index(j), list.index(i))),
				    qPrintable(QString("%1 / %2").arg(names[i], names[j])));
		QStringList order;
		for (int row = 0; row < sorted.rowCount(); ++row)
			order << list.contactAt(sorted.mapToSource(sorted.index(row, 0)).row())->getFullName();
		QCOMPARE(order, expected);
	}

	void sipDomains_data() {
		QTest::addColumn<QString>("address");
		QTest::addColumn<QString>("domain");
		QTest::newRow("plain") << "sip:a@example.org"
		                       << "example.org";
		QTest::newRow("parameters") << "sip:a@example.org;transport=tcp"
		                            << "example.org";
		QTest::newRow("port") << "sip:a@example.org:5070"
		                      << "example.org";
		// The closing ">" must not end up in the domain.
		QTest::newRow("bracketed") << "\"A\" <sip:a@example.org>"
		                           << "example.org";
		// The empty result is what leaves the domain filter off in showMeAndSharedList.
		QTest::newRow("no @") << "example.org"
		                      << "";
		QTest::newRow("empty") << ""
		                       << "";
	}
	void sipDomains() {
		QFETCH(QString, address);
		QFETCH(QString, domain);
		QCOMPARE(MagicSearchProxy::extractSipDomain(address), domain);
	}

	// A large address book comes in windows: the list makes a few pages of rows, the first ones of the whole
	// book by name; a view that shows more widens the window, and a favourite beyond it shows among the favourites
	// only until the window reaches it.
	void aLargeAddressBookComesInWindows() {
		inEngine([] {
			// Added from 249 down to 0, so rows in ascending order cannot simply be the order of
			// insertion.
			for (int i = 249; i >= 0; --i)
				addContact(QString("Paged %1").arg(i, 3, 10, QChar('0')).toStdString(),
				           "sip:paged" + std::to_string(i) + "@example.org");
			// Last by name and starred: the favourite that lies beyond the first window, and the
			// 251st contact.
			addContact("Paged Zz", "sip:zz@example.org", "", true);
		});
		MagicSearchProxy contacts;
		QSignalSpy initialized(&contacts, &MagicSearchProxy::initialized);
		QTRY_COMPARE(initialized.size(), 1);
		contacts.setFilterType(filters({Filter::App}));
		contacts.setMaxDisplayItems(20);
		contacts.setDisplayItemsStep(20);
		MagicSearchProxy favourites;
		favourites.setParentProxy(&contacts);
		favourites.setFilterType(filters({Filter::Favorites}));
		search(contacts, "paged", flags({Source::Friends}));
		// The one row above 100 leaves room for the favourite, which the list holds before its
		// window gets that far.
		QVERIFY(contacts.getList()->rowCount() <= 101);
		// The first rows of the whole book, in order.
		const auto first = rows(contacts);
		QVERIFY(first.size() >= 20 && first.size() < 100);
		for (int i = 0; i < first.size(); ++i)
			QCOMPARE(first.at(i), QString("Paged %1 sip:paged%2@example.org").arg(i, 3, 10, QChar('0')).arg(i));
		QVERIFY(contacts.getHaveMore());
		QCOMPARE(rows(favourites), QStringList{"Paged Zz sip:zz@example.org"});

		// Runs from 40 to 240 in steps of 20, stopping short of the full 251, so "Paged Zz" at row
		// 250 must not show among the contacts yet.
		for (int shown = 40; shown < 251; shown += 20) {
			contacts.displayMore();
			// Waits because widening the window may need another page from the engine.
			QTRY_VERIFY(contacts.getCount() >= shown);
			QVERIFY(!rows(contacts).contains("Paged Zz sip:zz@example.org"));
		}
		contacts.displayMore();
		QTRY_COMPARE(contacts.getCount(), 251);
		QVERIFY(!contacts.getHaveMore());
		const auto all = rows(contacts);
		QCOMPARE(all.at(100), "Paged 100 sip:paged100@example.org");
		QCOMPARE(all.last(), "Paged Zz sip:zz@example.org");
		// The set drops duplicates, so 251 proves that no contact came twice, neither where
		// windows meet nor for the favourite that was fetched early.
		QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 251);
		// Still a single row, now that the window itself has reached the favourite.
		QCOMPARE(rows(favourites), QStringList{"Paged Zz sip:zz@example.org"});
	}
};

TESSARON_TEST_MAIN(MagicSearchTest)
#include "magic_search_test.moc"
