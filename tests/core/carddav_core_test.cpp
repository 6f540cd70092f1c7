// The CardDAV address books of the interface against the test CardDAV server: the URL completed with its
// scheme, a user name required with a password (and a realm taken from the server's challenge when none is
// given), credentials that serve again after a restart, a refused book's reason, a synchronisation's outcome,
// and the proxy that lists the books by name and follows their removal.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/address-books/carddav/CarddavCore.hpp"
#include "core/address-books/carddav/CarddavGui.hpp"
#include "core/address-books/carddav/CarddavList.hpp"
#include "core/address-books/carddav/CarddavProxy.hpp"
#include "radicale.hh"

#include <QAbstractItemModelTester>

#include <tessaron/friend-list.hh>

using accounts::engineCore;
using accounts::inEngine;

namespace {
int carddavLists() {
	return inEngine([]() {
		int count = 0;
		for (const auto &list : engineCore()->getFriendsLists())
			if (list->getType() == tessaron::FriendList::Type::CardDAV) ++count;
		return count;
	});
}

QString nameAt(const CarddavProxy &proxy, int row) {
	auto handle = proxy.getAt(row).value<CarddavGui *>();
	const QString name = handle ? handle->getCore()->getDisplayName() : QStringLiteral("?");
	delete handle;
	return name;
}

// The book of that name as the settings list shows it, made again from the engine.
std::unique_ptr<CarddavGui> listed(const QString &name) {
	CarddavProxy proxy;
	proxy.updateView();
	if (!QTest::qWaitFor([&] { return proxy.getCount() > 0; }, 30000)) return nullptr;
	for (int row = 0; row < proxy.getCount(); ++row)
		if (nameAt(proxy, row) == name) return std::unique_ptr<CarddavGui>(proxy.getAt(row).value<CarddavGui *>());
	return nullptr;
}

// Saves the book with what the form holds: whether its synchronisation worked.
bool synchronised(CarddavCore *core) {
	QSignalSpy saved(core, &CarddavCore::saved);
	core->save();
	return QTest::qWaitFor([&] { return saved.size() == 1; }, 10000) && saved.first().at(0).toBool();
}
} // namespace

class CarddavCoreTest : public QObject {
	Q_OBJECT

	QTemporaryDir mFolder;
	std::unique_ptr<test::Radicale> mServer;

private slots:
	void initTestCase() {
		letObjectsReadAsText<CarddavGui>();
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		mServer = std::make_unique<test::Radicale>(mFolder.path().toStdString());
		QVERIFY2(mServer->isRunning(), mServer->log().c_str());
	}
	void cleanupTestCase() {
		mServer.reset();
	}

	void theUrlGetsAScheme_data() {
		QTest::addColumn<QString>("typed");
		QTest::addColumn<QString>("sent");
		QTest::newRow("none") << "127.0.0.1:1/book/"
		                      << "https://127.0.0.1:1/book/";
		QTest::newRow("http") << "http://127.0.0.1:1/book/"
		                      << "http://127.0.0.1:1/book/";
		QTest::newRow("https") << "https://127.0.0.1:1/book/"
		                       << "https://127.0.0.1:1/book/";
		QTest::newRow("capitals") << "HTTPS://127.0.0.1:1/book/"
		                          << "https://HTTPS://127.0.0.1:1/book/";
		QTest::newRow("empty") << ""
		                       << "https://";
	}
	void theUrlGetsAScheme() {
		QFETCH(QString, typed);
		QFETCH(QString, sent);
		CarddavGui handle;
		CarddavCore *core = handle.getCore();
		core->setDisplayName("Nowhere");
		core->setUri(typed);
		QSignalSpy uris(core, &CarddavCore::uriChanged);
		core->save();
		QCOMPARE(core->getUri(), sent);
		QCOMPARE(uris.size(), typed == sent ? 0 : 1);
		QCOMPARE(inEngine([]() {
			         auto list = engineCore()->getFriendListByName("Nowhere");
			         return list ? QString::fromStdString(list->getUri()) : QString();
		         }),
		         sent);
		core->remove();
		QTRY_COMPARE(carddavLists(), 0);
	}

	// A handle made in a QML handler runs no other GUI work while its core is built (which could delete the
	// handler's object).
	void aNewHandleRunsNoOtherGuiWork() {
		bool ran = false;
		QMetaObject::invokeMethod(
		    this, [&ran] { ran = true; }, Qt::QueuedConnection);
		{
			CarddavGui handle;
			QVERIFY(handle.getCore());
			QVERIFY(!ran);
		}
		QTRY_VERIFY(ran);
	}

	// A password or a realm needs a user name; a user name and a password need no realm: the server's challenge
	// tells it.
	void credentialsGoTogether() {
		CarddavGui handle;
		CarddavCore *core = handle.getCore();
		QCOMPARE(core->getDisplayName(), "");
		QVERIFY(!core->getStoreNewFriendsInIt());
		core->setDisplayName("Half");
		core->setUri(QString::fromStdString(mServer->addressBook("alice")));
		QVERIFY(core->isValid());
		core->setPassword("alice-secret");
		const int before = carddavLists();
		core->save();
		QCOMPARE(core->getUsernameError(), "A user name is required with a password or a realm");
		accounts::settle();
		QCOMPARE(carddavLists(), before);
		core->setPassword("");
		QCOMPARE(core->getUsernameError(), "");

		core->setUsername("alice");
		core->setPassword("alice-secret");
		QSignalSpy saved(core, &CarddavCore::saved);
		core->save();
		QCOMPARE(core->getUsernameError(), "");
		QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
		QCOMPARE(saved.first().at(0).toBool(), true);
		core->remove();
		QTRY_COMPARE(carddavLists(), before);
	}

	// Credentials given without a realm serve again after a restart (the server's Basic challenge needs the
	// password itself); a book the server refuses says why in the list.
	void credentialsSurviveARestartAndARefusedBookSaysWhy() {
		const struct {
			const char *name, *user, *password;
			bool works;
		} books[] = {{"Kept", "alice", "alice-secret", true}, {"Refused", "bob", "not-bobs-secret", false}};
		for (const auto &book : books) {
			CarddavGui handle;
			CarddavCore *core = handle.getCore();
			core->setDisplayName(book.name);
			core->setUri(QString::fromStdString(mServer->addressBook(book.user)));
			core->setUsername(book.user);
			core->setPassword(book.password);
			QCOMPARE(synchronised(core), book.works);
			QCOMPARE(core->getServerProblem().isEmpty(), book.works);
		}

		accounts::startCore();
		for (const auto &book : books) {
			auto handle = listed(book.name);
			QVERIFY2(handle, book.name);
			// The form shows no stored credential: the engine's serve.
			QVERIFY(handle->getCore()->getUsername().isEmpty());
			QCOMPARE(synchronised(handle->getCore()), book.works);
			auto again = listed(book.name);
			QVERIFY(again);
			QCOMPARE(again->getCore()->getServerProblem().isEmpty(), book.works);
			again->getCore()->remove();
		}
		QTRY_COMPARE(carddavLists(), 0);
	}

	void aSynchronisedBookIsListedUntilRemoved() {
		CarddavProxy proxy;
		QAbstractItemModelTester tester(&proxy);
		accounts::settle();
		const int existing = proxy.getCount();

		for (const char *name : {"zeta", "Zulu", "alpha"}) {
			CarddavGui handle;
			CarddavCore *core = handle.getCore();
			core->setDisplayName(name);
			core->setUri(QString::fromStdString(mServer->addressBook("alice")));
			core->setUsername("alice");
			core->setPassword("alice-secret");
			core->setRealm(test::Radicale::kRealm);
			QSignalSpy saved(core, &CarddavCore::saved);
			core->save();
			QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
			QCOMPARE(saved.first().at(0).toBool(), true);
			QCOMPARE(saved.first().at(1).toString(), "0 contacts");
		}
		// The view asks for the saved books (a removal reported by an earlier test may have listed them already).
		proxy.updateView();
		QTRY_COMPARE(proxy.getCount(), existing + 3);
		QStringList names;
		for (int row = 0; row < proxy.getCount(); ++row)
			names << nameAt(proxy, row);
		QVERIFY2(names.indexOf("Zulu") < names.indexOf("alpha") && names.indexOf("alpha") < names.indexOf("zeta"),
		         qPrintable(names.join(", ")));

		// The engine reports the removal: the list follows by itself.
		auto zulu = proxy.getAt(names.indexOf("Zulu")).value<CarddavGui *>();
		zulu->getCore()->remove();
		delete zulu;
		QTRY_COMPARE(proxy.getCount(), existing + 2);
		proxy.removeAllEntries();
		QCOMPARE(proxy.getCount(), 0);
		QTRY_COMPARE(carddavLists(), 0);
	}
};

TESSARON_TEST_MAIN(CarddavCoreTest)
#include "carddav_core_test.moc"
