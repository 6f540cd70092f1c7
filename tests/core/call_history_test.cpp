// The call history of the default account against real callers (sipp, through the registrar): the entries of
// missed calls, listed again after a restart of the engine, newest first through the proxy, filtered by text or by
// one peer's exact address; removing one peer's entries leaves the other peer's; an empty filter removes nothing.
// The list and its proxy run under Qt's model tester.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/call-history/CallHistoryCore.hpp"
#include "core/call-history/CallHistoryGui.hpp"
#include "core/call-history/CallHistoryList.hpp"
#include "core/call-history/CallHistoryProxy.hpp"

#include <QAbstractItemModelTester>

#include "kamailio.hh"
#include "sipp.hh"

using accounts::inEngine;

class CallHistoryTest : public QObject {
	Q_OBJECT

	QTemporaryDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;
	CallHistoryProxy *mProxy = nullptr;

	QSharedPointer<CallHistoryList> list() const {
		return App::getInstance()->getCallHistoryList();
	}
	QStringList shownAddresses() const {
		QStringList addresses;
		for (int row = 0; row < mProxy->getCount(); ++row)
			addresses << mProxy->getAt(row).value<CallHistoryGui *>()->getCore()->getRemoteAddress();
		return addresses;
	}
	// A caller who gives up while alice's phone rings: a missed call in alice's history. The caller's address
	// carries its port: each caller is another peer.
	QString missedCallFromNewPeer() {
		QTemporaryDir folder;
		test::Sipp sipp(folder.path().toStdString(), "uac_cancel_from_port.xml",
		                "127.0.0.1:" + std::to_string(mKamailio->port()), {"-s", "alice"});
		const int before = list()->getCount();
		if (!QTest::qWaitFor([&]() { return sipp.finished(); }, 10000)) return QString();
		if (!QTest::qWaitFor([&]() { return list()->getCount() == before + 1; }, 5000)) return QString();
		return QString::fromStdString(sipp.uri("tester"));
	}

private slots:
	void initTestCase() {
		letObjectsReadAsText<CallHistoryGui>();
		mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		QVERIFY(accounts::startWithRegisteredAccount(*mKamailio, "alice"));
		mProxy = new CallHistoryProxy(this);
		QVERIFY(list());
		new QAbstractItemModelTester(list().get(), QAbstractItemModelTester::FailureReportingMode::QtTest, this);
		new QAbstractItemModelTester(mProxy, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
	}

	void missedCallsAreListedNewestFirstAndAfterARestart() {
		const QString first = missedCallFromNewPeer();
		QVERIFY(!first.isEmpty());
		const QString second = missedCallFromNewPeer();
		QVERIFY(!second.isEmpty());
		QCOMPARE(shownAddresses(), (QStringList{second, first}));
		auto entry = mProxy->getAt(0).value<CallHistoryGui *>()->getCore();
		QVERIFY(entry->property("status").value<TessaronEnums::CallStatus>() == TessaronEnums::CallStatus::Missed);
		QVERIFY(!entry->property("isOutgoing").toBool());
		QCOMPARE(entry->getDisplayName().toLower(), "tester");

		// A new engine core reads the history from its database.
		accounts::startCore();
		emit list()->lUpdate();
		QTRY_COMPARE_WITH_TIMEOUT(shownAddresses(), (QStringList{second, first}), 10000);
		mProxy->setFilterText(second.mid(4).toUpper());
		QCOMPARE(shownAddresses(), QStringList{second});
		// One peer's entries: its exact address, not an address that merely starts like it.
		mProxy->setFilterType(int(CallHistoryProxy::FilterType::Address));
		mProxy->setFilterText(second);
		QCOMPARE(shownAddresses(), QStringList{second});
		mProxy->setFilterText(second.chopped(1));
		QCOMPARE(mProxy->getCount(), 0);
		mProxy->setFilterText("*");
		QCOMPARE(mProxy->getCount(), 0);
		mProxy->setFilterType(int(CallHistoryProxy::FilterType::Text));
		QCOMPARE(mProxy->getCount(), 2);
	}

	void removalTakesOnlyTheChosenPeersEntries() {
		const QStringList before = shownAddresses();
		QCOMPARE(before.size(), 2);
		// Nothing for an empty text, and nothing for a text that is only part of an address.
		mProxy->removeEntriesWithFilter(QString());
		mProxy->removeEntriesWithFilter("tester");
		accounts::settle();
		emit list()->lUpdate();
		QTRY_COMPARE(shownAddresses(), before);

		mProxy->removeEntriesWithFilter(before.first());
		QTRY_COMPARE_WITH_TIMEOUT(shownAddresses(), QStringList{before.last()}, 5000);
		// The engine deleted the log too: a reload does not bring it back.
		emit list()->lUpdate();
		accounts::settle();
		QTRY_COMPARE(shownAddresses(), QStringList{before.last()});

		mProxy->removeAllEntries();
		QCOMPARE(mProxy->getCount(), 0);
		accounts::settle();
		emit list()->lUpdate();
		accounts::settle();
		QTRY_COMPARE(mProxy->getCount(), 0);
	}
};

TESSARON_TEST_MAIN(CallHistoryTest)
#include "call_history_test.moc"
