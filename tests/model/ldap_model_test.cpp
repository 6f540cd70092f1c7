// The engine-side LDAP directory: the settings of a new directory, writes that change something, and the
// replacement of the registered directory by save().
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "model/address-books/LdapModel.hpp"
#include "tool/Utils.hpp"

#include <tessaron/friend-list.hh>
#include <tessaron/ldap.hh>

using accounts::engineCore;
using accounts::inEngine;

// Follows one directory model through creation, edits, save, removal and a second save. Edits stay
// in the model; save() is what puts a directory into the engine, and registered() counts the ones
// there. Both tests share the model: the second expects the server address and the debug setting
// left by the first, so their order matters. Calls on the model, and its release, go through
// inEngine().
class LdapModelTest : public QObject {
	Q_OBJECT

	std::shared_ptr<LdapModel> mModel;

	size_t registered() {
		return inEngine([]() { return engineCore()->getRemoteContactDirectories().size(); });
	}

private slots:
	void initTestCase() {
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		// No directory is passed, so the model starts on a new one with the default settings
		// checked first.
		mModel = inEngine([]() { return Utils::makeQObject_ptr<LdapModel>(nullptr); });
	}
	void cleanupTestCase() {
		inEngine([this]() { mModel.reset(); });
	}

	void aNewDirectoryAndItsChanges() {
		QCOMPARE(inEngine([this]() {
			         return QStringLiteral("tls %1 delay %2 timeout %3 limit %4 min %5 enabled %6 debug %7")
			             .arg(mModel->getTls())
			             .arg(mModel->getDelay())
			             .arg(mModel->getTimeout())
			             .arg(mModel->getLimit())
			             .arg(mModel->getMinCharacters())
			             .arg(mModel->getEnabled())
			             .arg(mModel->getDebug());
		         }),
		         "tls 1 delay 2000 timeout 5 limit 50 min 0 enabled 1 debug 0");
		// Making the model registers nothing yet.
		QCOMPARE(registered(), 0u);

		QSignalSpy urls(mModel.get(), &LdapModel::serverUrlChanged);
		QSignalSpy debugs(mModel.get(), &LdapModel::debugChanged);
		QSignalSpy saves(mModel.get(), &LdapModel::saved);
		inEngine([this]() {
			mModel->setServerUrl("ldap://directory.test");
			// The same address again is no change. The next write differs in letter case alone and
			// does count, which makes two signals for three writes.
			mModel->setServerUrl("ldap://directory.test");
			mModel->setServerUrl("LDAP://directory.test");
			mModel->setDebug(true);
		});
		QCOMPARE(urls.size(), 2);
		QCOMPARE(urls.last().first().toString(), "LDAP://directory.test");
		// Debugging is a setting like the others: it waits for the form's save.
		QCOMPARE(debugs.size(), 1);
		QCOMPARE(saves.size(), 0);
		QCOMPARE(registered(), 0u);
	}

	void saveReplacesTheRegisteredDirectory() {
		QSignalSpy saves(mModel.get(), &LdapModel::saved);
		QSignalSpy removals(mModel.get(), &LdapModel::removed);
		inEngine([this]() {
			// Gives save() a list of that name to drop; without it the check below would prove
			// nothing.
			auto cache = engineCore()->createFriendList();
			cache->setDisplayName("ldap_friends");
			engineCore()->addFriendList(cache);
			mModel->setLimit(7);
			mModel->setTimeout(3);
			mModel->setMinCharacters(2);
			mModel->setDelay(100);
			mModel->setSipDomain("orvane.test");
			mModel->save();
			// The second save has to replace the directory of the first: two `saved` signals, but
			// still one directory registered.
			mModel->save();
		});
		QCOMPARE(saves.size(), 2);
		QCOMPARE(registered(), 1u);
		// The cache of directory contacts is dropped; the new directory keeps every setting.
		QVERIFY(!inEngine([]() { return engineCore()->getFriendListByName("ldap_friends"); }));
		// Read from the engine's directory, not from the model, to show that the values really
		// crossed over. The address and debug 1 come from the previous test.
		QCOMPARE(inEngine([]() {
			         const auto directory = engineCore()->getRemoteContactDirectories().front();
			         const auto params = directory->getLdapRemoteContactDirectory();
			         return QStringLiteral("%1 limit %2 timeout %3 min %4 delay %5 domain %6 debug %7")
			             .arg(Utils::coreStringToAppString(directory->getServerUrl()))
			             .arg(directory->getLimit())
			             .arg(directory->getTimeout())
			             .arg(directory->getMinCharacters())
			             .arg(directory->getDelay())
			             .arg(Utils::coreStringToAppString(params->getSipDomain()))
			             .arg(static_cast<int>(params->getDebugLevel()));
		         }),
		         "LDAP://directory.test limit 7 timeout 3 min 2 delay 100 domain orvane.test debug 1");

		inEngine([this]() { mModel->remove(); });
		QCOMPARE(removals.size(), 1);
		QCOMPARE(registered(), 0u);
		// remove() takes the directory out of the engine but leaves the model its settings, so a
		// later save registers it again with limit 7.
		inEngine([this]() { mModel->save(); });
		QCOMPARE(registered(), 1u);
		// A model on the registered directory shows its settings.
		QCOMPARE(inEngine([]() {
			         const auto other =
			             Utils::makeQObject_ptr<LdapModel>(engineCore()->getRemoteContactDirectories().front());
			         // The debug setting is stored as a level in the directory and has to come
			         // back as an on/off value.
			         return QStringLiteral("limit %1 domain %2 debug %3")
			             .arg(other->getLimit())
			             .arg(other->getSipDomain())
			             .arg(other->getDebug());
		         }),
		         "limit 7 domain orvane.test debug 1");
	}
};

TESSARON_TEST_MAIN(LdapModelTest)
#include "ldap_model_test.moc"
