// The call objects of the interface against real peers: callers (sipp) reaching the user's registered account
// through the registrar, and callees that refuse. An incoming call is listed, answered and ended through its
// CallCore; a refused call shows the text of its reason; with two calls, the current call follows the running
// one and the release of the current call hands over without taking up a ringing call. The list and its proxy
// run under Qt's model tester throughout.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "core/call/CallProxy.hpp"
#include "model/call/CallModel.hpp"

#include <QAbstractItemModelTester>

#include <tessaron/call-params.hh>
#include <tessaron/call.hh>

#include "kamailio.hh"
#include "sipp.hh"

using accounts::inEngine;
using CallState = TessaronEnums::CallState;

class CallListTest : public QObject {
	Q_OBJECT

	QTemporaryDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;
	QSharedPointer<CallList> mList;
	CallProxy *mProxy = nullptr;

	// A caller through the registrar to alice, answered later; in a folder of its own (sipp names its logs
	// after the scenario).
	std::unique_ptr<test::Sipp> caller(QTemporaryDir &folder, const char *scenario = "uac_answered.xml") {
		return std::make_unique<test::Sipp>(folder.path().toStdString(), scenario,
		                                    "127.0.0.1:" + std::to_string(mKamailio->port()),
		                                    std::vector<std::string>{"-s", "alice"});
	}
	QSharedPointer<CallCore> row(int index) const {
		return mList->getAt(index).objectCast<CallCore>();
	}

private slots:
	void initTestCase() {
		letObjectsReadAsText<CallGui>();
		mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		QVERIFY(accounts::startWithRegisteredAccount(*mKamailio, "alice"));
		mList = CallList::create();
		App::getInstance()->setCallList(mList);
		mProxy = new CallProxy(this);
		mProxy->setSourceModel(mList.get());
		new QAbstractItemModelTester(mList.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, this);
		new QAbstractItemModelTester(mProxy, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
	}

	void anIncomingCallIsAnsweredHeldResumedAndEndedThroughItsObject() {
		QTemporaryDir folder;
		auto sipp = caller(folder, "uac_answered_held.xml");
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 1, 10000);
		auto call = row(0);
		QTRY_COMPARE(call->getState(), CallState::IncomingReceived);
		QCOMPARE(call->getDir(), TessaronEnums::CallDir::Incoming);
		QVERIFY2(call->getRemoteAddress().startsWith("sip:tester@127.0.0.1:"), qPrintable(call->getRemoteAddress()));
		QCOMPARE(call->getLocalAddress(), "sip:alice@test.local");
		// The first call of an empty list is the current one, and the one a headset key would answer.
		QCOMPARE(mList->getCurrentCallCore(), call);
		QCOMPARE(mList->getFirstIncommingPendingCall(), call);
		QCOMPARE(mProxy->rowCount(), 1);
		QCOMPARE(mProxy->getCurrentCall()->getCore(), call.get());
		QVERIFY(!call->getIsStarted());

		// A second object of the same engine call (as the call window makes): a headset key acts once.
		const auto engineCall = call->getModel()->getMonitor();
		auto other = inEngine([&]() { return CallCore::create(engineCall); });
		QSignalSpy mutes(call.get(), &CallCore::lSetMicrophoneMuted),
		    otherMutes(other.get(), &CallCore::lSetMicrophoneMuted);
		inEngine([&]() {
			for (const auto &model : {call->getModel(), other->getModel()})
				std::static_pointer_cast<tessaron::CallListener>(model)->onHeadsetMicrophoneMuteToggled(engineCall,
				                                                                                        true);
		});
		accounts::settle();
		QCOMPARE(mutes.count() + otherMutes.count(), 1);
		QTRY_VERIFY(call->getMicrophoneMuted() || other->getMicrophoneMuted());
		other.reset();

		emit call->lAccept(false);
		QTRY_COMPARE_WITH_TIMEOUT(call->getState(), CallState::StreamsRunning, 5000);
		QVERIFY(call->getRecordable());
		QVERIFY(!call->getPaused());
		QVERIFY(!mList->getFirstIncommingPendingCall());
		// The duration is published every second while the media runs.
		QTRY_VERIFY_WITH_TIMEOUT(call->getDuration() >= 1, 3000);
		QVERIFY(call->getIsStarted());

		QSignalSpy states(call.get(), &CallCore::stateChanged);
		emit call->lSetPaused(true);
		// A request: the flag follows the engine's states.
		QVERIFY(!call->getPaused());
		QTRY_COMPARE_WITH_TIMEOUT(call->getState(), CallState::Paused, 5000);
		QVERIFY(call->getPaused());
		QVERIFY(!call->getRecordable());
		emit call->lSetPaused(false);
		QTRY_COMPARE_WITH_TIMEOUT(call->getState(), CallState::StreamsRunning, 5000);
		QVERIFY(!call->getPaused());
		QList<CallState> seen;
		for (const auto &arguments : states)
			seen << arguments.first().value<CallState>();
		QCOMPARE(seen, (QList<CallState>{CallState::Pausing, CallState::Paused, CallState::Resuming,
		                                 CallState::StreamsRunning}));

		emit call->lTerminate();
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 0, 5000);
		QCOMPARE(call->getState(), CallState::Released);
		QCOMPARE(call->getLastErrorMessage(), QString());
		QVERIFY(!mList->getCurrentCallCore());
		QTRY_VERIFY_WITH_TIMEOUT(sipp->finished(), 10000);
		QVERIFY2(sipp->exitCode() == 0, sipp->log().c_str());
	}

	void aRefusedCallShowsTheTextOfItsReason_data() {
		QTest::addColumn<QString>("scenario");
		QTest::addColumn<QString>("text");
		QTest::newRow("busy") << "uas_busy.xml"
		                      << "User is busy";
		QTest::newRow("declined") << "uas_decline.xml"
		                          << "User declined the call";
	}
	void aRefusedCallShowsTheTextOfItsReason() {
		QFETCH(QString, scenario);
		QFETCH(QString, text);
		QTemporaryDir folder;
		test::Sipp callee(folder.path().toStdString(), scenario.toStdString(), "");
		QSignalSpy added(mList.get(), &QAbstractItemModel::rowsInserted);
		inEngine([&]() {
			auto core = accounts::engineCore();
			auto address = tessaron::Factory::get()->createAddress(callee.uri("service"));
			return core->inviteAddressWithParams(address, core->createCallParams(nullptr)) != nullptr;
		});
		QTRY_COMPARE(added.count(), 1);
		auto call = row(0);
		QSignalSpy errors(call.get(), &CallCore::lastErrorMessageChanged);
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 0, 10000);
		QCOMPARE(call->getLastErrorMessage(), text);
		QCOMPARE(errors.count(), 1);
		QTRY_VERIFY_WITH_TIMEOUT(callee.finished(), 10000);
	}

	void theCurrentCallFollowsTheRunningCall() {
		QTemporaryDir firstFolder, secondFolder;
		auto first = caller(firstFolder);
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 1, 10000);
		auto second = caller(secondFolder);
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 2, 10000);
		auto ringing = row(0), answered = row(1);
		QTRY_COMPARE(answered->getState(), CallState::IncomingReceived);
		// A second call joins at the end and does not take over the current call.
		QCOMPARE(mList->getCurrentCallCore(), ringing);
		QCOMPARE(mList->getFirstIncommingPendingCall(), ringing);
		QCOMPARE(mList->getNextCall(), answered);

		emit answered->lAccept(false);
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCurrentCallCore(), answered, 5000);
		// The proxy hands a new handle once the list's current call changed.
		QTRY_COMPARE(mProxy->getCurrentCall()->getCore(), answered.get());
		auto hiding = new CallProxy(this);
		hiding->setShowCurrentCall(false);
		hiding->setSourceModel(mList.get());
		QCOMPARE(hiding->rowCount(), 1);
		QCOMPARE(hiding->getAt(0).value<CallGui *>()->getCore(), ringing.get());
		hiding->setFilterText("TESTER@127");
		QCOMPARE(hiding->rowCount(), 1);
		hiding->setFilterText("tester.127");
		QCOMPARE(hiding->rowCount(), 0);

		// The current call ends: the other one becomes current, but a ringing call is not taken up.
		QSignalSpy resumes(ringing.get(), &CallCore::lSetPaused);
		emit answered->lTerminate();
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 1, 5000);
		QCOMPARE(mList->getCurrentCallCore(), ringing);
		QCOMPARE(resumes.count(), 0);
		QCOMPARE(ringing->getState(), CallState::IncomingReceived);

		emit ringing->lDecline();
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 0, 5000);
		QVERIFY(!mList->getCurrentCallCore());
		QTRY_VERIFY_WITH_TIMEOUT(second->finished(), 10000);
		QCOMPARE(second->exitCode(), 0);
	}
};

TESSARON_TEST_MAIN(CallListTest)
#include "call_list_test.moc"
