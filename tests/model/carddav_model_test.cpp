// The engine-side CardDAV address book against the test CardDAV server: a save creates the book and stores its
// own credentials beside an account's, the setting for new contacts follows only its own book, credentials of
// a SIP account are never replaced, and a model let go goes once its synchronisation has ended.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "model/address-books/CarddavModel.hpp"
#include "radicale.hh"
#include "tool/Utils.hpp"

#include <tessaron/auth-info.hh>
#include <tessaron/config.hh>
#include <tessaron/friend-list.hh>

using accounts::engineCore;
using accounts::inEngine;

namespace {
const char *const kNewContactsKey = "friend_list_to_store_newly_created_contacts";

QString newContactsList() {
	return inEngine(
	    []() { return Utils::coreStringToAppString(engineCore()->getConfig()->getString("ui", kNewContactsKey, "")); });
}

// "user realm domain" of every auth info of the engine.
QStringList authInfos() {
	return inEngine([]() {
		QStringList infos;
		for (const auto &info : engineCore()->getAuthInfoList())
			infos << Utils::coreStringToAppString(info->getUsername() + " " + info->getRealm() + " " +
			                                      info->getDomain());
		return infos;
	});
}
} // namespace

class CarddavModelTest : public QObject {
	Q_OBJECT

	QTemporaryDir mFolder;
	std::unique_ptr<test::Radicale> mServer;

	// A model for a new address book; the test holds it through `model`.
	std::shared_ptr<CarddavModel> makeModel() {
		return inEngine([]() { return CarddavModel::create(nullptr); });
	}
	// Saves and waits for the outcome: "success message".
	QString save(const std::shared_ptr<CarddavModel> &model,
	             const QString &name,
	             const QString &user,
	             const QString &password,
	             bool storeNewFriends) {
		QSignalSpy saved(model.get(), &CarddavModel::saved);
		const std::string uri = mServer->addressBook(user.toStdString());
		inEngine([&]() {
			model->save(name.toStdString(), uri, user.toStdString(), password.toStdString(), test::Radicale::kRealm,
			            storeNewFriends);
		});
		if (saved.isEmpty() && !saved.wait(10000)) return QStringLiteral("no outcome");
		return QStringLiteral("%1 %2").arg(saved.first().at(0).toBool()).arg(saved.first().at(1).toString());
	}

private slots:
	void initTestCase() {
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		mServer = std::make_unique<test::Radicale>(mFolder.path().toStdString());
		QVERIFY2(mServer->isRunning(), mServer->log().c_str());
		// A SIP account's credentials, on another realm.
		accounts::addAccount("alice", "", "sip-secret", false);
	}
	void cleanupTestCase() {
		mServer.reset();
	}

	void aSaveMakesTheBookWithItsOwnCredentials() {
		auto work = makeModel();
		QCOMPARE(save(work, "Work", "alice", "alice-secret", true), "1 0 contacts");
		// The book's own, for its host, beside the SIP account's of the same user name; accepted by the server's
		// Basic challenge, the password stays in the clear.
		QCOMPARE(authInfos(), (QStringList{"alice  test.local", "alice Orvane tests 127.0.0.1"}));
		QCOMPARE(inEngine([]() {
			         const auto own =
			             engineCore()->findAuthInfo(tessaron::AuthInfo::Kind::CardDav, "127.0.0.1", "alice");
			         return own ? Utils::coreStringToAppString(own->getPassword()) : QString();
		         }),
		         "alice-secret");
		QCOMPARE(inEngine([]() {
			         auto list = engineCore()->getFriendListByName("Work");
			         return list && list->getType() == tessaron::FriendList::Type::CardDAV &&
			                list->databaseStorageEnabled();
		         }),
		         true);
		QCOMPARE(newContactsList(), "Work");
		QVERIFY(inEngine([&]() { return work->storeNewFriendsInIt(); }));

		// Saved again, the book replaces only its own credentials.
		QCOMPARE(save(work, "Work", "alice", "alice-secret", true), "1 0 contacts");
		QCOMPARE(authInfos(), (QStringList{"alice  test.local", "alice Orvane tests 127.0.0.1"}));

		// Another book that does not take the new contacts leaves the setting to the book it names...
		auto home = makeModel();
		QCOMPARE(save(home, "Home", "bob", "bob-secret", false), "1 0 contacts");
		QCOMPARE(newContactsList(), "Work");
		// ...and a book that took them gives them up.
		QCOMPARE(save(work, "Work", "alice", "alice-secret", false), "1 0 contacts");
		QCOMPARE(newContactsList(), "");

		// A failed synchronisation leaves the setting alone.
		QCOMPARE(save(home, "Home", "bob", "wrong", true),
		         "0 the server refused the credentials of realm Orvane tests");
		QCOMPARE(newContactsList(), "");
		inEngine([&]() {
			work.reset();
			home.reset();
		});
	}

	void aSipAccountsCredentialsAreNeverReplaced() {
		// Credentials of the same user in the same realm, not bound to a server: an account's.
		inEngine([]() {
			engineCore()->addAuthInfo(
			    tessaron::Factory::get()->createAuthInfo("bob", "", "sip-secret", "", test::Radicale::kRealm, ""));
		});
		const QStringList before = authInfos();
		auto book = makeModel();
		QCOMPARE(save(book, "Bob", "bob", "bob-secret", false), "1 0 contacts");
		// The book's own, for its host, stay beside them, and each keeps its password.
		QStringList after = authInfos();
		QCOMPARE(after.size(), before.size());
		QVERIFY(after.contains("bob Orvane tests ") && after.contains("bob Orvane tests 127.0.0.1"));
		QCOMPARE(inEngine([]() {
			         const auto account = engineCore()->findAuthInfo(test::Radicale::kRealm, "bob", "");
			         const auto own = engineCore()->findAuthInfo(tessaron::AuthInfo::Kind::CardDav, "127.0.0.1", "bob");
			         return account && own
			                    ? Utils::coreStringToAppString(account->getPassword() + " " + own->getPassword())
			                    : QString();
		         }),
		         "sip-secret bob-secret");
		inEngine([&]() {
			engineCore()->removeFriendList(engineCore()->getFriendListByName("Bob"));
			book.reset();
		});
	}

	void aModelLetGoGoesOnceItsSynchronisationHasEnded() {
		auto model = makeModel();
		std::weak_ptr<CarddavModel> watched = model;
		QSignalSpy saved(model.get(), &CarddavModel::saved);
		inEngine([&]() {
			model->save("Late", mServer->addressBook("alice"), "", "", "", false);
			model.reset();
		});
		QVERIFY2(!inEngine([&]() { return watched.expired(); }), "kept while the synchronisation runs");
		QVERIFY(!saved.isEmpty() || saved.wait(10000));
		QTRY_VERIFY(inEngine([&]() { return watched.expired(); }));
	}
};

TESSARON_TEST_MAIN(CarddavModelTest)
#include "carddav_model_test.moc"
