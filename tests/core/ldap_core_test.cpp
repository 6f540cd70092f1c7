// The LDAP directories of the interface: a handle made by QML holds a new directory, edits wait for save()
// (or go with undo()), the bind password is never shown, and the proxy lists the engine's LDAP directories
// by SIP domain with its removals.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/address-books/ldap/LdapCore.hpp"
#include "core/address-books/ldap/LdapGui.hpp"
#include "core/address-books/ldap/LdapList.hpp"
#include "core/address-books/ldap/LdapProxy.hpp"
#include "tool/Utils.hpp"

#include <QAbstractItemModelTester>

#include <optional>

#include <tessaron/ldap.hh>

using accounts::engineCore;
using accounts::inEngine;

namespace {
// The engine's LDAP directories as "<server> <bind password> <enabled>".
QStringList engineDirectories() {
	return inEngine([]() {
		QStringList directories;
		for (const auto &directory : engineCore()->getRemoteContactDirectories())
			if (auto params = directory->getLdapRemoteContactDirectory())
				directories << Utils::coreStringToAppString(directory->getServerUrl() + " " + params->getPassword() +
				                                            (directory->enabled() ? " on" : " off"));
		return directories;
	});
}

void removeEveryDirectory() {
	inEngine([]() {
		for (const auto &directory : engineCore()->getRemoteContactDirectories())
			engineCore()->removeRemoteContactDirectory(directory);
	});
}

QString sipDomainAt(const LdapProxy &proxy, int row) {
	auto handle = proxy.getAt(row).value<LdapGui *>();
	const QString domain = handle ? handle->getCore()->getSipDomain() : QStringLiteral("?");
	delete handle;
	return domain;
}
} // namespace

class LdapCoreTest : public QObject {
	Q_OBJECT

private slots:
	void initTestCase() {
		letObjectsReadAsText<LdapGui>();
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
	}
	void init() {
		removeEveryDirectory();
	}

	void editsWaitForSaveAndThePasswordIsNeverShown() {
		// Made as QML makes it, inside a handler: no other GUI work runs while its core is built.
		bool ran = false;
		QMetaObject::invokeMethod(
		    this, [&ran] { ran = true; }, Qt::QueuedConnection);
		LdapGui handle;
		QVERIFY(!ran);
		LdapCore *core = handle.getCore();
		QVERIFY(core);
		QVERIFY(core->getTls());
		QCOMPARE(core->getLimit(), 50);
		QCOMPARE(core->getDelay(), 2000);
		QVERIFY(core->isEnabled());
		QVERIFY(!core->isSaved());
		QVERIFY(!core->isValid());

		core->setServerUrl("ldap://directory.test");
		core->setBaseObject("ou=people");
		core->setPassword("s3cret");
		core->setDebug(true);
		QVERIFY(core->isValid());
		accounts::settle();
		QCOMPARE(engineDirectories(), QStringList());
		core->save();
		QTRY_VERIFY(core->isSaved());
		QCOMPARE(engineDirectories(), QStringList{"ldap://directory.test s3cret on"});

		// A core on the registered directory shows everything but the password, which an untouched field keeps.
		LdapProxy proxy;
		QTRY_COMPARE(proxy.getCount(), 1);
		auto row = proxy.getAt(0).value<LdapGui *>();
		LdapCore *listed = row->getCore();
		QCOMPARE(listed->getServerUrl(), "ldap://directory.test");
		QVERIFY(listed->getDebug());
		QCOMPARE(listed->getPassword(), "");
		listed->setEnabled(false);
		QVERIFY(!listed->isSaved());
		listed->save();
		QTRY_VERIFY(listed->isSaved());
		QCOMPARE(engineDirectories(), QStringList{"ldap://directory.test s3cret off"});

		// undo() shows the engine's values again; a password typed and undone is forgotten.
		listed->setServerUrl("ldap://other.test");
		listed->setPassword("typed");
		listed->undo();
		QTRY_COMPARE(listed->getServerUrl(), "ldap://directory.test");
		QCOMPARE(listed->getPassword(), "");
		QVERIFY(!listed->isEnabled());
		// An emptied password field is a change like another.
		listed->setPassword("x");
		listed->setPassword("");
		listed->save();
		QTRY_VERIFY(listed->isSaved());
		QCOMPARE(engineDirectories(), QStringList{"ldap://directory.test  off"});
		delete row;
	}

	void theProxySortsByDomainAndRemoves() {
		inEngine([]() {
			for (const char *domain : {"beta", "Alpha", "alpha", ""}) {
				auto params = engineCore()->createLdapParams();
				params->setSipDomain(domain);
				engineCore()->addRemoteContactDirectory(engineCore()->createLdapRemoteContactDirectory(params));
			}
			engineCore()->addRemoteContactDirectory(engineCore()->createCardDavRemoteContactDirectory("https://dav"));
		});
		LdapProxy proxy;
		std::optional<QAbstractItemModelTester> tester(std::in_place, &proxy);
		QTRY_COMPARE(proxy.getCount(), 4);
		QCOMPARE(
		    (QStringList{sipDomainAt(proxy, 0), sipDomainAt(proxy, 1), sipDomainAt(proxy, 2), sipDomainAt(proxy, 3)}),
		    (QStringList{"", "Alpha", "alpha", "beta"}));
		// Two reads of a row are two handles on one core.
		auto first = proxy.getAt(0).value<LdapGui *>(), again = proxy.getAt(0).value<LdapGui *>();
		QVERIFY(first != again);
		QCOMPARE(first->getCore(), again->getCore());
		delete first;
		delete again;

		// Taking the rows away keeps the directories; removing them does not. Each read of a row is a new handle,
		// which the tester's check of the rows next to a removal would take for a changed row.
		tester.reset();
		proxy.removeEntriesWithFilter();
		QCOMPARE(proxy.getCount(), 0);
		proxy.updateView();
		QTRY_COMPARE(proxy.getCount(), 4);
		proxy.removeAllEntries();
		QCOMPARE(proxy.getCount(), 0);
		QTRY_COMPARE(engineDirectories(), QStringList());
		proxy.updateView();
		accounts::settle();
		QCOMPARE(proxy.getCount(), 0);
	}
};

TESSARON_TEST_MAIN(LdapCoreTest)
#include "ldap_core_test.moc"
