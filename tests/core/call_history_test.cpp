// The call history of the default account against real callers (sipp, through the registrar): the entries of
// missed calls, listed again after a restart of the engine, newest first through the proxy, filtered by text or by
// one peer's exact address, a new call's row added in front of the others, a held call that ended after a later
// one (two engine peers) added at its place below it; a long history read a page at a time,
// kept to the pages read as calls end and to one page when the rows shown are fewer again, unless another view
// shows them; the views without filter share the application's list; removing one peer's entries leaves the other
// peer's; an empty filter removes nothing; an entry follows its peer's contact. The list and its proxy run under
// Qt's model tester.
#include "AccountFixture.hpp"
#include "EnginePeer.hpp"
#include "TestApplication.hpp"
#include "call/call-log-impl.hh"
#include "call/call-log-store.hh"
#include "call/calls-service.hh"
#include "core/App.hpp"
#include "core/call-history/CallHistoryCore.hpp"
#include "core/call-history/CallHistoryGui.hpp"
#include "core/call-history/CallHistoryList.hpp"
#include "core/call-history/CallHistoryProxy.hpp"
#include "core/core-impl.hh"
#include "core/friend/FriendCore.hpp"
#include "core/friend/FriendGui.hpp"
#include "model/core/CoreModel.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "kamailio.hh"
#include "sipp.hh"

using accounts::inEngine;

class CallHistoryTest : public QObject {
	Q_OBJECT

	QTemporaryDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;
	CallHistoryProxy *mProxy = nullptr;

	CallHistoryList *list() const {
		return mProxy->getHistoryList();
	}
	QStringList shownAddresses() const {
		QStringList addresses;
		for (int row = 0; row < mProxy->getCount(); ++row)
			addresses << mProxy->getAt(row).value<CallHistoryGui *>()->getCore()->getRemoteAddress();
		return addresses;
	}
	// Every row of the list, the pages read; here each peer has one entry.
	QStringList listAddresses() const {
		QStringList addresses;
		for (const auto &entry : list()->getSharedList<CallHistoryCore>())
			addresses << entry->getRemoteAddress();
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
		new QAbstractItemModelTester(list(), QAbstractItemModelTester::FailureReportingMode::QtTest, this);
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

		// A call that ends adds its row in front: the rows shown stay the same objects.
		const auto shown = list()->getSharedList<CallHistoryCore>();
		const QString third = missedCallFromNewPeer();
		QVERIFY(!third.isEmpty());
		QCOMPARE(shownAddresses(), (QStringList{third, second, first}));
		QCOMPARE(list()->getSharedList<CallHistoryCore>().mid(1), shown);
		// The peer's exact address of another view also takes it.
		CallHistoryProxy peer;
		peer.setFilterType(int(CallHistoryProxy::FilterType::Address));
		peer.setFilterText(third);
		QTRY_COMPARE(peer.getCount(), 1);

		// A new engine core reads the history from its database.
		accounts::startCore();
		emit list()->lUpdate();
		QTRY_COMPARE_WITH_TIMEOUT(shownAddresses(), (QStringList{third, second, first}), 10000);
		mProxy->setFilterText(second.mid(4).toUpper());
		QTRY_COMPARE(shownAddresses(), QStringList{second});
		// One peer's entries: its exact address, not an address that merely starts like it.
		mProxy->setFilterType(int(CallHistoryProxy::FilterType::Address));
		mProxy->setFilterText(second);
		QTRY_COMPARE(shownAddresses(), QStringList{second});
		mProxy->setFilterText(second.chopped(1));
		QTRY_COMPARE(mProxy->getCount(), 0);
		mProxy->setFilterText("*");
		accounts::settle();
		QCOMPARE(mProxy->getCount(), 0);
		mProxy->setFilterType(int(CallHistoryProxy::FilterType::Text));
		QTRY_COMPARE(mProxy->getCount(), 3);
	}

	// An entry follows its peer's contact: named by it while it exists, and telling that it has one, for the views
	// that ask the engine for a contact's picture and trust only then.
	void anEntryFollowsItsPeersContact() {
		auto entry = mProxy->getAt(0).value<CallHistoryGui *>()->getCore();
		QVERIFY(!entry->property("hasContact").toBool());
		const QString unknownName = entry->getDisplayName();
		FriendGui handle;
		auto contact = handle.getSharedCore();
		contact->setGivenName("Zed");
		contact->appendAddress(entry->getRemoteAddress());
		QTRY_COMPARE(contact->getAddresses().size(), 1);
		handle.createContact("ignored");
		QTRY_VERIFY(entry->property("hasContact").toBool());
		QCOMPARE(entry->getDisplayName(), "Zed");
		contact->remove();
		QTRY_VERIFY(!entry->property("hasContact").toBool());
		QCOMPARE(entry->getDisplayName(), unknownName);
	}

	void removalTakesOnlyTheChosenPeersEntries() {
		const QStringList before = shownAddresses();
		QCOMPARE(before.size(), 3);
		// Nothing for an empty text, and nothing for a text that is only part of an address.
		mProxy->removeEntriesWithFilter(QString());
		mProxy->removeEntriesWithFilter("tester");
		accounts::settle();
		emit list()->lUpdate();
		QTRY_COMPARE(shownAddresses(), before);

		mProxy->removeEntriesWithFilter(before.first());
		QTRY_COMPARE_WITH_TIMEOUT(shownAddresses(), before.mid(1), 5000);
		// The engine deleted the log too: a reload does not bring it back.
		emit list()->lUpdate();
		accounts::settle();
		QTRY_COMPARE(shownAddresses(), before.mid(1));

		mProxy->removeAllEntries();
		QCOMPARE(mProxy->getCount(), 0);
		accounts::settle();
		emit list()->lUpdate();
		accounts::settle();
		QTRY_COMPARE(mProxy->getCount(), 0);
	}

	// Bob calls and is answered; carol calls a second later and is answered, which holds bob; carol's call ends,
	// then bob's: his entry comes in at its place, below carol's (the store orders entries by their start).
	void aHeldCallEndedAfterALaterOneIsListedAtItsPlace() {
		EnginePeer bob("bob", 1000, *mKamailio);
		EnginePeer carol("carol", 700, *mKamailio);
		QTRY_VERIFY_WITH_TIMEOUT(bob.registered() && carol.registered(), 10000);
		const auto callFrom = [](const char *user) {
			return inEngine([user]() -> std::shared_ptr<tessaron::Call> {
				for (const auto &call : accounts::engineCore()->getCalls())
					if (call->getRemoteAddress()->getUsername() == user) return call;
				return nullptr;
			});
		};
		const auto stateOf = [](const std::shared_ptr<tessaron::Call> &call) {
			return inEngine([&] { return call->getState(); });
		};
		std::shared_ptr<tessaron::Call> fromBob, fromCarol;
		for (auto [peer, user, call] : {std::tuple{&bob, "bob", &fromBob}, std::tuple{&carol, "carol", &fromCarol}}) {
			QVERIFY(inEngine([&] { return peer->core->core()->invite("sip:alice@test.local"); }));
			QTRY_VERIFY_WITH_TIMEOUT(
			    (*call = callFrom(user)) && stateOf(*call) == tessaron::Call::State::IncomingReceived, 10000);
			const qint64 started = QDateTime::currentSecsSinceEpoch();
			inEngine([&] { (*call)->accept(); });
			QTRY_VERIFY_WITH_TIMEOUT(stateOf(*call) == tessaron::Call::State::StreamsRunning, 10000);
			// Carol's call starts in a later second than bob's.
			QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentSecsSinceEpoch() > started, 2000);
		}
		QTRY_VERIFY_WITH_TIMEOUT(stateOf(fromBob) == tessaron::Call::State::Paused, 10000);

		inEngine([&] { fromCarol->terminate(); });
		QTRY_VERIFY_WITH_TIMEOUT(listAddresses().value(0) == "sip:carol@test.local", 10000);
		inEngine([&] { fromBob->terminate(); });
		QTRY_COMPARE_WITH_TIMEOUT(listAddresses().mid(0, 2),
		                          (QStringList{"sip:carol@test.local", "sip:bob@test.local"}), 10000);
		// The store has them so too.
		emit list()->lUpdate();
		accounts::settle();
		QTRY_COMPARE(listAddresses().mid(0, 2), (QStringList{"sip:carol@test.local", "sip:bob@test.local"}));
	}

	// A long history is read a page at a time as the view scrolls.
	void aLongHistoryIsReadAPageAtATime() {
		const int stored = list()->getCount();
		const int more = 2 * CallHistoryList::PageSize + 10;
		inEngine([more] {
			auto core = accounts::engineCore();
			const auto identity = core->getDefaultAccount()->getParams()->getIdentityAddress();
			for (int i = 0; i < more; ++i) {
				auto log = tessaron::CallLog::Impl::create();
				log->impl().local = log->impl().to = identity;
				log->impl().remote = log->impl().from =
				    tessaron::Address::parse("sip:caller" + std::to_string(i) + "@example.org");
				log->impl().startTime = 1000 + i;
				core->impl().calls->logs()->insert(log);
			}
		});
		emit list()->lUpdate();
		QTRY_COMPARE(list()->getCount(), int(CallHistoryList::PageSize));
		CallHistoryProxy proxy;
		proxy.setInitialDisplayItems(20);
		proxy.setDisplayItemsStep(60);
		QTRY_COMPARE(proxy.getCount(), 20);
		// The rows read stay for the view as far as it shows them and a step more, not the whole page.
		const int shownAndStep = 20 + 60;
		QTRY_COMPARE(proxy.getHistoryList()->getCount(), shownAndStep);
		// Each step reads the next page before the rows run out, and the last page ends the reads.
		while (proxy.getCount() < stored + more) {
			const int before = proxy.getCount();
			proxy.displayMore();
			QTRY_VERIFY(proxy.getCount() > before);
		}
		QCOMPARE(proxy.getHistoryList()->getCount(), stored + more);
		QVERIFY(!proxy.getHistoryList()->haveMore());

		// Another view shows the same list: while it shows every row, they stay for it.
		{
			CallHistoryProxy all;
			QCOMPARE(all.getHistoryList(), proxy.getHistoryList());
			all.setMaxDisplayItems(stored + more);
			proxy.setMaxDisplayItems(20);
			QCOMPARE(proxy.getHistoryList()->getCount(), stored + more);
			proxy.setMaxDisplayItems(stored + more);
		}
		// Back at the top, the list keeps the rows the view needs; scrolling down again reads the rest again.
		proxy.setMaxDisplayItems(20);
		QCOMPARE(proxy.getCount(), 20);
		QTRY_COMPARE(proxy.getHistoryList()->getCount(), shownAndStep);
		QVERIFY(proxy.getHistoryList()->haveMore());
		while (proxy.getCount() < stored + more) {
			const int before = proxy.getCount();
			proxy.displayMore();
			QTRY_VERIFY(proxy.getCount() > before);
		}
		QCOMPARE(proxy.getHistoryList()->getCount(), stored + more);
	}

	// A program left open all day: the calls that end come in front, and the rows stay as many as were read; the
	// oldest come back as the next page, none lost and none twice.
	void endedCallsKeepTheRowsToThePagesRead() {
		emit list()->lUpdate();
		QTRY_COMPARE(list()->getCount(), int(CallHistoryList::PageSize));
		QVERIFY(list()->haveMore());
		const int stored = inEngine([] { return int(accounts::engineCore()->getCallLogs().size()); });
		for (int i = 0; i < 3; ++i) {
			const std::string peer = "sip:ended" + std::to_string(i) + "@example.org";
			inEngine([&] {
				auto core = accounts::engineCore();
				auto log = tessaron::CallLog::Impl::create();
				log->impl().local = log->impl().to = core->getDefaultAccount()->getParams()->getIdentityAddress();
				log->impl().remote = log->impl().from = tessaron::Address::parse(peer);
				log->impl().startTime = QDateTime::currentSecsSinceEpoch() + i;
				core->impl().calls->logs()->insert(log);
				emit CoreModel::getInstance()->callLogUpdated(core, log);
			});
			QTRY_COMPARE(listAddresses().value(0), QString::fromStdString(peer));
			QCOMPARE(list()->getCount(), int(CallHistoryList::PageSize));
			QVERIFY(list()->haveMore());
		}
		while (list()->haveMore()) {
			const int before = list()->getCount();
			list()->loadMore();
			QTRY_VERIFY(list()->getCount() > before);
		}
		const QStringList rows = listAddresses();
		QCOMPARE(rows.size(), stored + 3);
		QCOMPARE(QSet<QString>(rows.begin(), rows.end()).size(), rows.size());
	}

	// The views without filter show the application's one list, a view with a filter a list of its own; the
	// application announces another list, not the same one again.
	void viewsWithoutFilterShareTheApplicationsList() {
		auto app = App::getInstance();
		const auto shared = app->getCallHistoryList();
		QCOMPARE(shared.get(), list());
		CallHistoryProxy other;
		QCOMPARE(other.getHistoryList(), list());
		other.setFilterText("caller1");
		QVERIFY(other.getHistoryList() != list());
		QTRY_VERIFY(other.getCount() > 0);
		other.setFilterText(QString());
		QCOMPARE(other.getHistoryList(), list());

		QSignalSpy changed(app, &App::callHistoryChanged);
		app->setCallHistoryList(shared);
		QCOMPARE(changed.count(), 0);
		app->setCallHistoryList(CallHistoryList::create());
		QCOMPARE(changed.count(), 1);
		app->setCallHistoryList(shared);
		QCOMPARE(changed.count(), 2);
	}
};

TESSARON_TEST_MAIN(CallHistoryTest)
#include "call_history_test.moc"
