// The call objects of the interface against real peers: callers (sipp) reaching the user's registered account
// through the registrar, and callees that refuse. An incoming call is listed, answered, sends a key, is held,
// resumed and ended through its CallCore, with its statistics; a refused call shows the text of its reason; with
// two calls, the current call follows the running one and the release of the current call hands over without
// taking up a ringing call; merging the calls makes a local conference of them; SRTP agreed over signalling in
// the clear is shown as SRTP whose keys went in the clear. The list and its proxy run under Qt's model tester
// throughout.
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
#include <tessaron/conference.hh>
#include <tessaron/config.hh>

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
	// A second caller once the first is listed (and the list reloaded): two rows.
	void callAgain(QTemporaryDir &folder, std::unique_ptr<test::Sipp> &second) {
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 1, 10000);
		waitForTheReload();
		second = caller(folder);
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 2, 10000);
	}
	// The first call of the engine makes the list load the engine's calls again (its rows keep their objects).
	void waitForTheReload() {
		for (int round = 0; round < 2; ++round)
			accounts::settle();
	}

private slots:
	// Each case starts without calls.
	void init() {
		QTRY_COMPARE_WITH_TIMEOUT(mList ? mList->getCount() : 0, 0, 20000);
	}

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
		const auto listed = row(0);
		waitForTheReload();
		auto call = row(0);
		// One object for the engine's call, whoever asks for it: the reload and the engine thread get the listed one.
		QCOMPARE(call, listed);
		QCOMPARE(inEngine([&] { return mList->coreOf(accounts::engineCore()->getCalls().front()); }), call);
		QTRY_VERIFY(call->getState() == CallState::IncomingReceived);
		QVERIFY(call->getDir() == TessaronEnums::CallDir::Incoming);
		QVERIFY2(call->getRemoteAddress().startsWith("sip:tester@127.0.0.1:"), qPrintable(call->getRemoteAddress()));
		QCOMPARE(call->getLocalAddress(), "sip:alice@test.local");
		// No session runs yet: no current call; the ringing call is the one a headset key would answer.
		QVERIFY(!mList->getCurrentCallCore());
		QCOMPARE(mList->getFirstIncommingPendingCall(), call);
		QCOMPARE(mProxy->rowCount(), 1);
		QVERIFY(!call->getIsStarted());

		emit call->lAccept(false);
		QTRY_VERIFY_WITH_TIMEOUT(call->getState() == CallState::StreamsRunning, 5000);
		QVERIFY(call->getRecordable());
		QVERIFY(!call->getPaused());
		QCOMPARE(mList->getCurrentCallCore(), call);
		QTRY_COMPARE(mProxy->getCurrentCall()->getCore(), call.get());
		// One handle too: the list's, which its row and the current call share.
		QCOMPARE(mList->getCurrentCall(), mList->getCurrentCall());
		QCOMPARE(mList->getCurrentCall(), mList->data(mList->index(0)).value<CallGui *>());
		QVERIFY(!mList->getFirstIncommingPendingCall());
		// The duration is published every second while the media runs.
		QTRY_VERIFY_WITH_TIMEOUT(call->getDuration() >= 1, 3000);
		QVERIFY(call->getIsStarted());
		// Also by an object made once the call runs, as the call window's may be.
		const auto late = inEngine([] { return CallCore::create(accounts::engineCore()->getCurrentCall()); });
		const int lateStart = late->getDuration();
		QTRY_VERIFY_WITH_TIMEOUT(late->getDuration() > lateStart, 3000);
		// The microphone level is sampled only while something listens to it.
		const auto model = call->getModel();
		const auto sampling = [&model] { return inEngine([&model] { return model->samplesMicrophoneLevel(); }); };
		QVERIFY(!sampling());
		{
			QSignalSpy level(call.get(), &CallCore::microphoneVolumeChanged);
			QTRY_VERIFY(sampling());
		}
		QTRY_VERIFY(!sampling());
		// So are the statistics: the codec agreed and the traffic.
		QTRY_VERIFY_WITH_TIMEOUT(!call->getAudioStats().mBandwidth.isEmpty(), 3000);
		QVERIFY2(call->getAudioStats().mCodec.contains("PCMU"), qPrintable(call->getAudioStats().mCodec));
		// A key, sent as an INFO request here: the caller checks it.
		inEngine([]() {
			accounts::engineCore()->getConfig()->setInt("sip", "use_info", 1);
			return true;
		});
		emit call->lSendDtmf("5");

		QSignalSpy states(call.get(), &CallCore::stateChanged);
		emit call->lSetPaused(true);
		// A request: the flag follows the engine's states.
		QVERIFY(!call->getPaused());
		QTRY_VERIFY_WITH_TIMEOUT(call->getState() == CallState::Paused, 5000);
		QVERIFY(call->getPaused());
		QVERIFY(!call->getRecordable());
		emit call->lSetPaused(false);
		QTRY_VERIFY_WITH_TIMEOUT(call->getState() == CallState::StreamsRunning, 5000);
		QVERIFY(!call->getPaused());
		QList<int> seen;
		for (const auto &arguments : states)
			seen << int(arguments.first().value<CallState>());
		QCOMPARE(seen, (QList<int>{int(CallState::Pausing), int(CallState::Paused), int(CallState::Resuming),
		                           int(CallState::StreamsRunning)}));

		emit call->lTerminate();
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 0, 5000);
		QVERIFY(call->getState() == CallState::Released);
		QCOMPARE(call->getLastErrorMessage(), QString());
		QVERIFY(!mList->getCurrentCallCore());
		QTRY_VERIFY_WITH_TIMEOUT(sipp->finished(), 10000);
		QVERIFY2(sipp->exitCode() == 0, sipp->log().c_str());
	}

	// SRTP keys travel in the SIP body: while the signalling runs in the clear (UDP here), the interface shows the
	// media encrypted with SRTP, as the engine agreed, and that the keys went over signalling in the clear.
	void mediaKeyedOverPlainSignallingIsShownWithItsKeysInTheClear() {
		QTemporaryDir folder;
		auto sipp = caller(folder, "uac_answered_srtp.xml");
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 1, 10000);
		waitForTheReload();
		auto call = row(0);
		QTRY_VERIFY(call->getState() == CallState::IncomingReceived);
		emit call->lAccept(false);
		// The encryption change is relayed before the state the ACK brings.
		QTRY_VERIFY_WITH_TIMEOUT(call->getState() == CallState::StreamsRunning, 5000);
		QVERIFY(inEngine([]() {
			const auto calls = accounts::engineCore()->getCalls();
			return calls.size() == 1 &&
			       calls.front()->getCurrentParams()->getMediaEncryption() == tessaron::MediaEncryption::SRTP &&
			       calls.front()->getSignalingTransport() == tessaron::TransportType::Udp;
		}));
		accounts::settle();
		QVERIFY(call->getEncryption() == TessaronEnums::MediaEncryption::Srtp);
		QVERIFY(call->getKeysSentInClear());

		emit call->lTerminate();
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 0, 5000);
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
		std::unique_ptr<test::Sipp> second;
		callAgain(secondFolder, second);
		QVERIFY(second && mList->getCount() == 2);
		auto ringing = row(0), answered = row(1);
		QTRY_VERIFY(answered->getState() == CallState::IncomingReceived);
		// A second object of the same engine call (as the call window makes): a headset key acts once, through
		// the list's object, the oldest.
		const auto engineCall = answered->getModel()->getMonitor();
		auto other = inEngine([&]() { return CallCore::create(engineCall); });
		QSignalSpy mutes(answered.get(), &CallCore::lSetMicrophoneMuted),
		    otherMutes(other.get(), &CallCore::lSetMicrophoneMuted);
		inEngine([&]() {
			for (const auto &model : {answered->getModel(), other->getModel()})
				std::static_pointer_cast<tessaron::CallListener>(model)->onHeadsetMicrophoneMuteToggled(engineCall,
				                                                                                        true);
		});
		accounts::settle();
		QCOMPARE(mutes.count(), 1);
		QCOMPARE(otherMutes.count(), 0);
		QTRY_VERIFY(answered->getMicrophoneMuted());
		other.reset();
		// A second call joins at the end; while both ring no session runs and there is no current call.
		QVERIFY(!mList->getCurrentCallCore());
		QCOMPARE(mList->getFirstIncommingPendingCall(), ringing);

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
		QVERIFY(ringing->getState() == CallState::IncomingReceived);

		emit ringing->lDecline();
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 0, 5000);
		QVERIFY(!mList->getCurrentCallCore());
		QTRY_VERIFY_WITH_TIMEOUT(second->finished(), 10000);
		QCOMPARE(second->exitCode(), 0);
	}

	void mergingTheCallsMakesOneLocalConferenceOfThem() {
		QTemporaryDir firstFolder, secondFolder;
		// Held when the second call is answered, taken up again by the merge.
		auto first = caller(firstFolder, "uac_answered_hold_resume.xml");
		std::unique_ptr<test::Sipp> second;
		callAgain(secondFolder, second);
		QVERIFY(second && mList->getCount() == 2);
		for (int index : {0, 1}) {
			emit row(index)->lAccept(false);
			QTRY_VERIFY_WITH_TIMEOUT(row(index)->getState() == CallState::StreamsRunning, 5000);
		}
		const auto members = [] {
			return inEngine([]() {
				const auto conference = accounts::engineCore()->getConference();
				return conference ? int(conference->getParticipantList().size()) : -1;
			});
		};
		emit mProxy->lMergeAll();
		QTRY_COMPARE_WITH_TIMEOUT(members(), 2, 5000);
		QVERIFY(inEngine([]() {
			const auto conference = accounts::engineCore()->getConference();
			return conference->getMe()->isAdmin() && conference->getSubject() == "Local group call";
		}));
		// Merging again finds the conference we run: nothing changes.
		emit mProxy->lMergeAll();
		accounts::settle();
		QCOMPARE(members(), 2);
		QCOMPARE(mList->getCount(), 2);

		inEngine([]() { return accounts::engineCore()->getConference()->terminate() == 0; });
		QTRY_COMPARE_WITH_TIMEOUT(mList->getCount(), 0, 5000);
		QCOMPARE(members(), -1);
		QTRY_VERIFY_WITH_TIMEOUT(first->finished() && second->finished(), 10000);
	}
};

TESSARON_TEST_MAIN(CallListTest)
#include "call_list_test.moc"
