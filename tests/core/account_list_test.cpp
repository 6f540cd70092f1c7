// The account list and its proxy over the engine's accounts: first build, rebuilds on the engine's events, the
// default account, sorting and literal filtering, handles, and presences chosen by the user published again.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/account/AccountCore.hpp"
#include "core/account/AccountGui.hpp"
#include "core/account/AccountList.hpp"
#include "core/account/AccountProxy.hpp"

#include <QAbstractItemModelTester>

using accounts::inEngine;

namespace {
QString identityAt(const AccountProxy &proxy, int row) {
	auto handle = proxy.getAt(row).value<AccountGui *>();
	const QString identity = handle && handle->getCore() ? handle->getCore()->getIdentityAddress() : QString();
	delete handle;
	return identity;
}
QString identityOf(AccountGui *handle) {
	const QString identity = handle && handle->getCore() ? handle->getCore()->getIdentityAddress() : QString();
	delete handle;
	return identity;
}
} // namespace

class AccountListTest : public QObject {
	Q_OBJECT

	AccountProxy *mProxy = nullptr;

private slots:
	void initTestCase() {
		letObjectsReadAsText<AccountGui>();
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
	}

	void firstBuildWithoutAccounts() {
		// A proxy made before the application has a list makes the one list for everybody.
		QVERIFY(!App::getInstance()->getAccountList());
		QSignalSpy lists(App::getInstance(), &App::accountsChanged);
		mProxy = new AccountProxy(this);
		auto list = App::getInstance()->getAccountList();
		QVERIFY(list);
		QCOMPARE(lists.size(), 1);
		new QAbstractItemModelTester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, this);
		new QAbstractItemModelTester(mProxy, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
		QSignalSpy initialized(list.get(), &AccountList::initializedChanged);
		QTRY_VERIFY(mProxy->isInitialized());
		QCOMPARE(initialized.size(), 1);
		QVERIFY(!mProxy->getHaveAccount());
		QCOMPARE(mProxy->getCount(), 0);
		QVERIFY(!mProxy->firstAccount());
		QVERIFY(!list->getDefaultAccount());
		QVERIFY(!App::getInstance()->getCurrentAccount());
		auto handle = mProxy->getDefaultAccount();
		QVERIFY(handle);
		QVERIFY(!handle->getCore());
		delete handle;
		// A proxy made later starts initialised.
		AccountProxy later;
		QVERIFY(later.isInitialized());
		QCOMPARE(App::getInstance()->getAccountList(), list);
	}

	void rebuildsSortsAndFilters() {
		auto list = App::getInstance()->getAccountList();
		QSignalSpy haveAccount(mProxy, &AccountProxy::haveAccountChanged);
		QVERIFY(accounts::addAccount("Zoe", "", "", false, true));
		QVERIFY(accounts::addAccount("alice", "", "", false));
		QVERIFY(accounts::addAccount("Bob", "", "", false));
		QTRY_COMPARE(mProxy->getCount(), 3);
		QTRY_VERIFY(mProxy->getHaveAccount());
		QVERIFY(haveAccount.size() >= 1);
		// Upper case first, then by the address; the first account stays the engine's first.
		QCOMPARE(identityAt(*mProxy, 0), "sip:Bob@test.local");
		QCOMPARE(identityAt(*mProxy, 1), "sip:Zoe@test.local");
		QCOMPARE(identityAt(*mProxy, 2), "sip:alice@test.local");
		QCOMPARE(identityOf(mProxy->firstAccount()), "sip:Zoe@test.local");
		QCOMPARE(list->findAccountByAddress("sip:alice@test.local")->getIdentityAddress(), "sip:alice@test.local");
		QVERIFY(!list->findAccountByAddress("sip:ALICE@test.local"));
		QVERIFY(!list->data(list->index(0), Qt::UserRole).isValid());

		// Filtering inserts and removes rows, which the model tester checks by comparing the rows' data before
		// and after: every read hands out a new handle, so this proxy filters without a tester.
		AccountProxy filtered;
		const auto shown = [&filtered](const QString &filter) {
			filtered.setFilterText(filter);
			return filtered.getCount();
		};
		QCOMPARE(shown("*"), 3);
		QCOMPARE(shown("ALICE"), 1);
		QCOMPARE(shown("b.b"), 0);
		QCOMPARE(shown("t.local"), 3);
		QCOMPARE(shown(""), 3);
	}

	void defaultAccountFollowsTheEngine() {
		auto list = App::getInstance()->getAccountList();
		QCOMPARE(identityOf(mProxy->getDefaultAccount()), "sip:Zoe@test.local");
		// Every read is a new handle on the same object.
		auto first = mProxy->getDefaultAccount(), second = mProxy->getDefaultAccount();
		QVERIFY(first != second);
		QCOMPARE(first->getCore(), second->getCore());
		delete first;
		delete second;

		QSignalSpy current(App::getInstance(), &App::currentAccountChanged);
		QSignalSpy proxyDefault(mProxy, &AccountProxy::defaultAccountChanged);
		emit list->findAccountByAddress("sip:alice@test.local")->lSetDefaultAccount();
		QTRY_COMPARE(identityOf(App::getInstance()->getCurrentAccount()), "sip:alice@test.local");
		QVERIFY(!current.isEmpty());
		QTRY_VERIFY(proxyDefault.size() >= 1);
		QCOMPARE(identityOf(mProxy->getDefaultAccount()), "sip:alice@test.local");
		QTRY_VERIFY(list->getDefaultAccountCore()->getIsDefaultAccount());
		QCOMPARE(inEngine([]() {
			         return accounts::engineCore()
			             ->getDefaultAccount()
			             ->getParams()
			             ->getIdentityAddress()
			             ->asStringUriOnly();
		         }),
		         "sip:alice@test.local");
	}

	void chosenPresencesArePublishedAgainByTheNewObjects() {
		auto list = App::getInstance()->getAccountList();
		auto zoe = list->findAccountByAddress("sip:Zoe@test.local");
		zoe->setPresence(TessaronEnums::Presence::Away);
		QTRY_VERIFY(zoe->getExplicitPresence() == TessaronEnums::Presence::Away);
		emit list->lUpdate();
		QTRY_VERIFY(list->findAccountByAddress("sip:Zoe@test.local") != zoe);
		auto rebuilt = list->findAccountByAddress("sip:Zoe@test.local");
		QVERIFY(rebuilt->getExplicitPresence() == TessaronEnums::Presence::Away);
		QTRY_VERIFY(rebuilt->getPresence() == TessaronEnums::Presence::Away);
	}

	void removalRebuildsWithoutTheAccount() {
		auto list = App::getInstance()->getAccountList();
		auto bob = list->findAccountByAddress("sip:Bob@test.local");
		QSignalSpy removed(bob.get(), &AccountCore::removed);
		QSignalSpy unread(list.get(), &AccountList::unreadNotificationsChanged);
		bob->removeAccount();
		QTRY_COMPARE(removed.size(), 1);
		QTRY_COMPARE(mProxy->getCount(), 2);
		QVERIFY(list->isInitialized());
		QVERIFY(!list->findAccountByAddress("sip:Bob@test.local"));
		// The removed object no longer speaks for the list.
		bob->setUnreadNotifications(5);
		QCOMPARE(unread.size(), 0);
	}
};

TESSARON_TEST_MAIN(AccountListTest)
#include "account_list_test.moc"
