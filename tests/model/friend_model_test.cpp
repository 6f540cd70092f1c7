// The engine-thread side of contacts over a started engine: the contact wrapper (vCard made on demand, full name,
// default address, the application's contact events, presence note, picture files, removal), the contact caches'
// reactions to those events, and the contact search (sources the settings allow, limit, results remembered, LDAP
// results kept in "ldap_friends").
#include "AccountFixture.hpp"
#include "SettingsFixture.hpp"
#include "TestApplication.hpp"
#include "ThreadSignalSpy.hpp"
#include "friends/friend-impl.hh"
#include "harness.hh"
#include "model/friend/FriendModel.hpp"
#include "model/friend/FriendsManager.hpp"
#include "model/search/MagicSearchModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "stub-server.hh"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"

#include <QImage>
#include <QSslConfiguration>

#include <tessaron/address.hh>
#include <tessaron/config.hh>
#include <tessaron/factory.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/presence.hh>

using accounts::engineCore;

namespace {
// Exercises contact wrappers, the contact caches and the contact search in blocks handed to
// inEngine(), so the models are made and called where the engine lives. Small builders give an
// address, a bare contact, a wrapper or a search, and the tests then call the wrapper, or emit the
// application's contact events themselves, and watch the signals that come back. One started
// engine and its singletons serve the whole run, so contacts put in a list, cached entries and
// changed settings outlive the test that made them unless it undoes them. Fetches and searches
// finish later, so their results are polled from the test's thread.
std::shared_ptr<tessaron::Address> address(const QString &text) {
	return tessaron::Factory::get()->createAddress(text.toStdString());
}

// An empty name or address is left unset instead of being written as empty text, which lets a test
// wrap a contact that has no name. The contact belongs to no list yet; a test that needs
// membership adds it itself.
std::shared_ptr<tessaron::Friend> newContact(const QString &name, const QString &sip) {
	auto contact = engineCore()->createFriend();
	if (!name.isEmpty()) contact->setName(name.toStdString());
	if (!sip.isEmpty()) contact->addAddress(address(sip));
	return contact;
}

// setSelf() has to follow construction: the wrapper needs a shared pointer to itself to listen to
// its contact, and none exists while the constructor runs.
std::shared_ptr<FriendModel> model(const std::shared_ptr<tessaron::Friend> &contact, const QString &name = QString()) {
	auto friendModel = Utils::makeQObject_ptr<FriendModel>(contact, name);
	friendModel->setSelf(friendModel);
	return friendModel;
}

// A search model over a new engine search, its results counted.
struct Search {
	// The struct is returned by value, so the results and the counter sit behind shared pointers:
	// the connected lambda and each copy of the struct see the same storage.
	std::shared_ptr<MagicSearchModel> model;
	std::shared_ptr<std::list<std::shared_ptr<tessaron::SearchResult>>> results =
	    std::make_shared<std::list<std::shared_ptr<tessaron::SearchResult>>>();
	// Tells "no answer yet" from "an empty answer", which the list alone can't do since it starts
	// empty.
	std::shared_ptr<int> rounds = std::make_shared<int>(0);
};
Search makeSearch() {
	Search search;
	search.model = Utils::makeQObject_ptr<MagicSearchModel>(engineCore()->createMagicSearch());
	search.model->setSelf(search.model);
	// The model is also the context object, so the connection ends with it. The lambda holds its
	// own references to the storage and not to the model, which would otherwise keep itself alive.
	QObject::connect(search.model.get(), &MagicSearchModel::searchResultsReceived, search.model.get(),
	                 [results = search.results, rounds = search.rounds](const auto &list) {
		                 *results = list;
		                 ++*rounds;
	                 });
	return search;
}
} // namespace

// Qt Test runs initTestCase() first, then the slots in their declared order, and feeds the rows of
// a `_data` slot to the slot of the same name. A check that fails inside an inEngine() block
// returns from that lambda, so the lines after the block still run.
class FriendModelTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		startSettingsEngine(testFile("silence.wav"));
	}

	void namesAndVcard() {
		inEngine([] {
			// A contact without vCard gets one named after it on the first read.
			auto contact = engineCore()->createFriend();
			contact->setAddress(address("sip:ann@example.org"));
			auto ann = model(contact);
			// Wrapping a contact must not give it a vCard by itself. This has to be checked before
			// getGivenName() below, because a read may create one.
			QVERIFY(!contact->getVcard());
			QCOMPARE(ann->getGivenName(), QString());
			ann->setName("Ann");
			QVERIFY(contact->getVcard());
			QCOMPARE(ann->getName(), "Ann");

			// Full name: the cache, else given and family names; refreshed from them.
			QSignalSpy fullName(ann.get(), &FriendModel::fullNameChanged);
			ann->setFullName("Nickname");
			// A null name drops the cached "Nickname", so the value is rebuilt from the given and
			// family names. Both are still empty, as setName() fills neither, and joining them
			// leaves the lone space expected below.
			ann->setFullName(QString());
			QCOMPARE(fullName.size(), 2);
			QCOMPARE(fullName.last().first().toString(), " ");
			// With one part set, the joining space goes: the signal carries "Ann", not "Ann ".
			ann->setGivenName("Ann");
			QCOMPARE(fullName.size(), 3);
			QCOMPARE(fullName.last().first().toString(), "Ann");
			// Equal to the current value, so no fourth signal may follow.
			ann->setFullName("Ann");
			QCOMPARE(fullName.size(), 3);
			ann->setFamilyName("Lee");
			QCOMPARE(ann->getFullName(), "Ann Lee");

			// The name given to the model names a contact that has none, only.
			auto unnamed = engineCore()->createFriend();
			// The naming is done by the time model() returns, so the wrapper is dropped and the
			// contact is read directly.
			model(unnamed, "Bob");
			QCOMPARE(unnamed->getName(), "Bob");
			auto named = newContact("Carl", "");
			model(named, "Bob");
			QCOMPARE(named->getName(), "Carl");
		});
	}

	void defaultAddressIsRepaired() {
		inEngine([] {
			auto contact = newContact("Dan", "");
			auto dan = model(contact);
			// The null entry must be skipped without stopping the loop: the address after it is
			// needed as the next default once the first is removed.
			dan->appendAddresses({address("sip:dan@example.org"), nullptr, address("sip:dan@work.org")});
			QCOMPARE(dan->getDefaultAddress(), "sip:dan@example.org");
			// The address is a new object with the same text, so removal has to match by value.
			// The default pointed at the removed address and must move to the one left.
			dan->removeAddress(address("sip:dan@example.org"));
			QCOMPARE(dan->getDefaultAddress(), "sip:dan@work.org");
			dan->clearAddresses();
			QCOMPARE(dan->getDefaultAddress(), QString());
		});
	}

	void applicationEventsConcerningTheContact() {
		inEngine([] {
			auto contact = newContact("Eve", "sip:eve@example.org");
			// Without this membership the list check after remove() would hold even if remove()
			// did nothing.
			ToolModel::getAppFriendList()->addFriend(contact);
			auto eve = model(contact);
			QSignalSpy updated(eve.get(), &FriendModel::updated);
			QSignalSpy removed(eve.get(), &FriendModel::removed);
			auto coreModel = CoreModel::getInstance();
			// Another object of the same person: one of its addresses is Eve's default address.
			auto same = newContact("Eve bis", "sip:other@example.org");
			same->addAddress(address("sip:eve@example.org"));
			emit coreModel->friendUpdated(same);
			// Frank shares no address with Eve, so of the two updates just the one for "Eve bis"
			// may reach her wrapper.
			emit coreModel->friendUpdated(newContact("Frank", "sip:frank@example.org"));
			QCOMPARE(updated.size(), 1);
			// A removal without a contact must be passed over, neither dereferenced nor taken for
			// Eve's.
			emit coreModel->friendRemoved(nullptr);
			QCOMPARE(removed.size(), 0);
			// One call has to do three things: emit `removed` once, take the contact off the
			// application's list and detach the wrapper.
			eve->remove();
			QCOMPARE(removed.size(), 1);
			QVERIFY(!ToolModel::friendIsInFriendList(ToolModel::getAppFriendList(), contact));
			// Detached, it answers as for no contact.
			QVERIFY(!eve->getFriend());
			QVERIFY(!eve->getStarred());
			QVERIFY(eve->getSecurityLevel() == tessaron::SecurityLevel::None);
		});
	}

	void presenceNoteInTheLanguageOfTheLocale() {
		// The default locale belongs to the whole process, so it is set before the engine block
		// reads it and put back to C after the block.
		QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
		inEngine([] {
			auto contact = newContact("Gus", "sip:gus@example.org");
			QCOMPARE(FriendModel::getPresenceNote(contact), QString());
			auto presence = std::make_shared<tessaron::PresenceModel>();
			presence->setBasicStatus(tessaron::PresenceBasicStatus::Open);
			presence->setActivity(tessaron::PresenceActivity::Type::Away, "");
			presence->addNote("Back soon", "en");
			contact->impl().setPresence("sip:gus@example.org", presence);
			// The basic status is Open, but the activity Away decides the presence shown.
			QVERIFY(FriendModel::getPresence(contact) == TessaronEnums::Presence::Away);
			// The one note is in English and the locale is French: nothing is returned rather than
			// a note in another language.
			QCOMPARE(FriendModel::getPresenceNote(contact), QString());
			presence->addNote("De retour bientôt", "fr");
			contact->impl().setPresence("sip:gus@example.org", presence);
			QCOMPARE(FriendModel::getPresenceNote(contact), "De retour bientôt");
		});
		QLocale::setDefault(QLocale::c());
	}

	// Only files of the avatars folder are the application's to delete, and not the one kept.
	void pictureReplacementDeletesOnlyTheOldAvatar_data() {
		QTest::addColumn<QString>("previous");
		QTest::addColumn<QString>("file");
		QTest::addColumn<bool>("deleted");
		const QString avatars = Paths::getAvatarsDirPath();
		QTest::newRow("avatar") << "image://avatar/x.png" << avatars + "x.png" << true;
		QTest::newRow("plain path in the avatars folder") << avatars + "y.png" << avatars + "y.png" << true;
		QTest::newRow("user's own picture")
		    << QDir::home().filePath("me.png") << QDir::home().filePath("me.png") << false;
		// The path has to be resolved before it is compared with the folder. With avatars in
		// /h/d/avatars/, the text starts inside the folder, but "../../me2.png" climbs two levels
		// and ends at /h/me2.png, which must stay.
		QTest::newRow("escaping the avatars folder")
		    << "image://avatar/../../me2.png" << QDir::cleanPath(avatars + "../../me2.png") << false;
	}
	void pictureReplacementDeletesOnlyTheOldAvatar() {
		QFETCH(QString, previous);
		QFETCH(QString, file);
		QFETCH(bool, deleted);
		QFile picture(file);
		// The content doesn't matter, so an empty file is enough; what is tested is whether it
		// still exists.
		QVERIFY(picture.open(QIODevice::WriteOnly));
		picture.close();
		inEngine([&] {
			auto contact = newContact("Hal", "sip:hal@example.org");
			contact->setPhoto(previous.toStdString());
			auto hal = model(contact);
			// Written back unchanged by a save, the picture stays.
			hal->setPictureUri(previous);
			QVERIFY(QFile::exists(file));
			// The new address differs from the old one, which makes the old file a candidate for
			// deletion. No new.png is needed on disk.
			hal->setPictureUri("image://avatar/new.png");
			QCOMPARE(hal->getPictureUri(), "image://avatar/new.png");
		});
		QCOMPARE(!QFile::exists(file), deleted);
		// Clears what the "not deleted" rows leave behind. For the other rows the file is already
		// gone and the call just returns false.
		QFile::remove(file);
	}

	// A picture a vCard gives as a web address is fetched once, over https only, and kept in the avatars folder: the
	// contact shows the kept copy, and its card keeps the address.
	void webPicturesAreKeptFromHttpsOnly() {
		test::TempDir served;
		QImage picture(8, 8, QImage::Format_RGB32);
		// One plain colour in a lossless format, so a single pixel is enough to recognise the kept
		// copy later.
		picture.fill(Qt::red);
		QVERIFY(picture.save(QString::fromStdString(served.file("photo.png")), "PNG"));
		test::StubServer secure("stub_http.py", {"--root", served.path(), "--tls", served.path()});
		test::StubServer plain("stub_http.py", {"--root", served.path()});
		// A zero port means a server did not start; the addresses built below would then point
		// nowhere.
		QVERIFY(secure.port() != 0 && plain.port() != 0);
		auto tls = QSslConfiguration::defaultConfiguration();
		tls.addCaCertificates(QString::fromStdString(served.file("cert.pem")));
		// Requests without a configuration of their own use the default one, so the stub's
		// certificate has to be added before the first https picture is asked for.
		QSslConfiguration::setDefaultConfiguration(tls);
		const QString https = QString::fromStdString(secure.url("/photo.png", "https"));
		const QString http = QString::fromStdString(plain.url("/photo.png"));
		// The photo is set before the wrapper is made, so the wrapper meets it from the start. The
		// wrapper is handed back to the test's thread, and later calls on it go through inEngine()
		// again.
		auto shown = [](const QString &name, const QString &photo) {
			return inEngine([&] {
				auto contact = newContact(name, "sip:" + name.toLower() + "@example.org");
				contact->setPhoto(photo.toStdString());
				return model(contact);
			});
		};
		auto clearText = shown("Ken", http);
		auto web = shown("Lea", https);
		QCOMPARE(inEngine([&] { return clearText->getPictureUri(); }), QString());
		// The download ends some time after the wrapper is made, hence the polling.
		QTRY_VERIFY(inEngine([&] { return web->getPictureUri(); }).startsWith("image://avatar/photo-"));
		const QString kept =
		    Paths::getAvatarsDirPath() + inEngine([&] { return web->getPictureUri(); }).section('/', 3);
		QCOMPARE(QImage(kept).pixelColor(0, 0), QColor(Qt::red));
		QCOMPARE(inEngine([&] { return web->getFriend()->getPhoto(); }), https.toStdString());
		// Shown again, from the kept copy: the server is not asked.
		QVERIFY(QFile::remove(QString::fromStdString(served.file("photo.png"))));
		auto again = shown("Max", https);
		// Read at once, without polling: a picture already kept needs no download. Both contacts
		// give the same address and so share one file, which the count below confirms.
		QCOMPARE(inEngine([&] { return again->getPictureUri(); }), inEngine([&] { return web->getPictureUri(); }));
		QCOMPARE(QDir(Paths::getAvatarsDirPath()).entryList({"photo-*"}, QDir::Files).size(), 1);
		// Looked at again after the secure download has run its course, so a clear-text picture
		// that merely came late would show up here.
		QCOMPARE(inEngine([&] { return clearText->getPictureUri(); }), QString());
	}

	// Known contacts (found by the look-up), unknown ones (search results) and other addresses leave with the
	// events of their contact.
	void cachesFollowTheContactEvents() {
		inEngine([] {
			auto manager = FriendsManager::getInstance();
			// The manager is a singleton and may hold entries from earlier tests, which would
			// spoil the exact key lists compared below.
			manager->clearMaps();
			auto ida = newContact("Ida", "sip:ida@example.org");
			ida->addAddress(address("sip:ida@work.org"));
			auto jon = newContact("Jon", "sip:jon@example.org");
			manager->appendKnownFriend(address("sip:ida@example.org"), ida);
			// Ida's contact doesn't list this address, so the entry can't be found through her
			// addresses, just by the contact it holds.
			manager->appendKnownFriend(address("sip:ida@old.org"), ida);
			manager->appendKnownFriend(address("sip:jon@example.org"), jon);
			manager->appendUnknownFriend(address("sip:jon@example.org"), jon);
			manager->appendOtherAddress("sip:ida@example.org");
			auto coreModel = CoreModel::getInstance();
			emit coreModel->friendUpdated(ida);
			// Its addresses' keys, then the first remaining key holding it.
			QCOMPARE(manager->getKnownFriends().keys(), QStringList{"sip:jon@example.org"});
			QVERIFY(!manager->isInOtherAddresses("sip:ida@example.org"));
			// Jon is stored in both maps, and one removal has to clear him from both.
			emit coreModel->friendRemoved(jon);
			QVERIFY(manager->getKnownFriends().isEmpty());
			QVERIFY(manager->getUnknownFriends().isEmpty());
		});
	}

	void searchPrunesSourcesAsTheSettingsSay_data() {
		QTest::addColumn<QString>("filter");
		QTest::addColumn<int>("minCharacters");
		QTest::addColumn<int>("sources");
		// The expected numbers are -1, with every bit set, minus the bits pruned. An empty or "*"
		// filter clears 4: -1 - 4 = -5. A filter shorter than the minimum clears 128: "ab" has 2
		// characters of 3, giving -129, while "abc" reaches 3 and keeps -1. "*" with a minimum of
		// 3 loses both: -1 - 4 - 128 = -133.
		QTest::newRow("all contacts") << "*" << 0 << -5;
		QTest::newRow("all contacts, empty filter") << "" << 0 << -5;
		QTest::newRow("all contacts, remote address books need characters") << "*" << 3 << -133;
		QTest::newRow("short filter") << "ab" << 3 << -129;
		QTest::newRow("long enough") << "abc" << 3 << -1;
	}
	void searchPrunesSourcesAsTheSettingsSay() {
		QFETCH(QString, filter);
		QFETCH(int, minCharacters);
		QFETCH(int, sources);
		// The log line is how the test sees the pruned sources. Qt Test fails the test if the
		// announced message doesn't arrive, so it is announced before the search starts.
		QTest::ignoreMessage(
		    QtInfoMsg,
		    qPrintable(
		        QStringLiteral("[MagicSearchModel]: Searching %1 from %2 with limit -1").arg(filter).arg(sources)));
		inEngine([&] {
			engineCore()->getConfig()->setInt("carddav_0", "min_characters", minCharacters);
			auto search = makeSearch();
			search.model->search(filter, -1, TessaronEnums::MagicSearchAggregation::Friend, -1);
			// The pruning touches the sources alone; the filter is remembered as it was typed.
			QCOMPARE(search.model->mLastSearch, filter);
		});
	}

	void limitOfTheSearch() {
		inEngine([] {
			auto search = makeSearch();
			QSignalSpy changed(search.model.get(), &MagicSearchModel::maxResultsChanged);
			search.model->setMaxResults(5);
			// The same limit again changes nothing and must not signal.
			search.model->setMaxResults(5);
			QCOMPARE(search.model->getMaxResults(), 5);
			search.model->setMaxResults(-1);
			// Zero is not taken as a limit: -1 stays and no third signal comes. The two counted
			// changes are 5 and -1.
			search.model->setMaxResults(0);
			QCOMPARE(changed.size(), 2);
			QCOMPARE(search.model->getMaxResults(), -1);
		});
	}

	// The results feed the caches; an LDAP result is kept in "ldap_friends" unless it is an application contact,
	// in place of the contact with its address there.
	void resultsAreRemembered() {
		auto search = inEngine([] {
			auto made = makeSearch();
			auto kim = newContact("Kim", "sip:kim@example.org");
			ToolModel::getAppFriendList()->addFriend(kim);
			// Planted so that the search has something to undo: a contact found for this address
			// must take it out of the other addresses.
			FriendsManager::getInstance()->appendOtherAddress("sip:kim@example.org");
			made.model->search("kim", 1, TessaronEnums::MagicSearchAggregation::Friend, -1);
			return made;
		});
		// The answer comes after the block that started the search has returned, so the search is
		// kept in this scope while the test waits.
		QTRY_COMPARE(inEngine([&] { return *search.rounds; }), 1);
		inEngine([&] {
			QCOMPARE(int(search.results->size()), 1);
			auto manager = FriendsManager::getInstance();
			QVERIFY(manager->isInUnknownFriends("sip:kim@example.org"));
			QVERIFY(!manager->isInOtherAddresses("sip:kim@example.org"));

			auto ldap = ToolModel::getLdapFriendList();
			ThreadSignalSpy created(CoreModel::getInstance().get(), &CoreModel::friendCreated);
			auto cached = newContact("Lou", "sip:lou@example.org");
			MagicSearchModel::updateFriendListWithFriend(cached, ldap);
			QCOMPARE(created.size(), 1);
			auto newer = newContact("Lou L.", "sip:lou@example.org");
			// Same address as Lou's first contact, so the entry is replaced: `friendCreated` stays
			// at 1, the look-up by address gives the newer object and the older one has left the
			// list.
			MagicSearchModel::updateFriendListWithFriend(newer, ldap);
			QCOMPARE(created.size(), 1);
			QCOMPARE(ldap->findFriendByAddress(address("sip:lou@example.org")), newer);
			QVERIFY(!ToolModel::friendIsInFriendList(ldap, cached));
		});
	}
};

// The class is declared in a .cpp file, so the moc output has to be included after it.
TESSARON_TEST_MAIN(FriendModelTest)
#include "friend_model_test.moc"
