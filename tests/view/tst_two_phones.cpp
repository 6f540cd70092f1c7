// Two instances of the program call each other through the registrar, each with its own HOME, session bus and sound
// files, and each driven through its own windows: alice (this process) calls bob from the calls tab (a typed address);
// bob (this test started again with --peer) answers from the incoming-call notification; both windows show the running
// call while each microphone's tone reaches the other's speaker file; alice holds and resumes from the control bar, bob
// sees the call held by his peer; bob hangs up; both call windows close and both histories list the call. Alice calls
// bob again with ZRTP: each window asks to compare the codes, each phone's own code is among the other's choices, and
// picking it makes both calls verified; alice's contact page for bob then shows his phone as his one device, verified.
// Each turns video on in the call settings (bob's contact page offers no video call before that); alice video-calls
// bob from his contact page and his window shows her picture.
// Then alice calls bob back from the history and transfers him to carol (an engine core of this process) from the
// transfer panel; bob's window follows his call with carol, which he records. Pictures of the call window in its
// states go to $SCREENSHOT_DIR.
#include "PhoneWindows.hpp"

#include <QScopeGuard>
#include <cstring>

#include "core/setting/SettingsCore.hpp"
#include "tool/path/Paths.hpp"

#include "EnginePeer.hpp"
#include "kamailio.hh"

using namespace phones;

namespace {
// Bob has seen and checked the running call: alice may hold it (held before, it never reads as running at bob's, who
// waited for that while alice waited for him to see the hold).
const char *const RunningSeen = "RUNNING SEEN";
// Bob has seen and checked alice's hold: she may take the call up again.
const char *const HoldSeen = "HOLD SEEN";
const char *const PeerVerified = "PEER VERIFIED";
// Bob's window has closed on the ended ZRTP call: alice may call him again (a call of hers before that found his
// window still showing, so his wait for it to close failed and his cleanup declined her call).
const char *const PeerClosed = "PEER CLOSED";
// Bob has turned video on: alice may call him with hers.
const char *const VideoOn = "VIDEO ON";
// Bob's window shows alice's picture: she may hang up.
const char *const VideoSeen = "VIDEO SEEN";
// Bob's window has closed on the ended video call.
const char *const VideoClosed = "VIDEO CLOSED";
} // namespace

// Bob, in the process started with --peer: answers from the incoming-call notification and hangs up after the hold.
class BobPhone : public Phone {
	Q_OBJECT
public:
	using Phone::Phone;

private slots:
	void cleanup() {
		endLeftCalls();
	}

	void initTestCase() {
		startWithAccount("bob");
		if (QTest::currentTestFailed()) return;
		say(PeerReady);
	}

	void answersHoldsAndHangsUp() {
		answerFromNotification("alice");
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::StreamsRunning, 10000);
		checkRunningBar();
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), ofCall(&CallCore::getRemoteName));
		say(RunningSeen);

		// Alice holds: the header says so and the pause button cannot take the call up.
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::PausedByRemote, 30000);
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), "Call paused by remote");
		QVERIFY(!item("pauseButton")->isEnabled());
		QVERIFY(item("pauseButton")->property("checked").toBool());
		views::screenshot(mCallsWindow, "calls-window-paused-by-remote");
		say(HoldSeen);
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::StreamsRunning, 30000);
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), ofCall(&CallCore::getRemoteName));

		// Two more seconds of talk after the hold, then bob ends the call from the bar.
		const int resumedAt = ofCall(&CallCore::getDuration);
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getDuration) >= resumedAt + 2, 10000);
		click(mCallsWindow, item("endCallButton"));
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 10000);
		QVERIFY(!mCallsWindow || mCallsWindow->property("callTerminatedByUser").toBool());
		checkClosedAndListed("Incoming call");
	}

	// Alice calls with ZRTP: bob compares the codes, says so, and alice hangs up.
	void comparesTheZrtpCodes() {
		answerFromNotification("alice");
		if (QTest::currentTestFailed()) return;
		compareCodes(qEnvironmentVariable("PHONES_FOLDER"), "bob", "alice");
		if (QTest::currentTestFailed()) return;
		say(PeerVerified);
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 30000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindow || !mCallsWindow->isVisible(), 8000);
		say(PeerClosed);
	}

	// Bob turns video on in his settings and answers alice's video call from the notification: his window shows her
	// picture.
	void receivesAlicesVideo() {
		turnVideoOnInTheSettings();
		if (QTest::currentTestFailed()) return;
		say(VideoOn);
		answerFromNotification("alice");
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::StreamsRunning &&
		                             ofCall(&CallCore::getRemoteVideoEnabled),
		                         20000);
		QQuickItem *tile = nullptr;
		QTRY_VERIFY_WITH_TIMEOUT((tile = item("activeSpeakerSticker")) && tile->property("pictureShown").toBool(),
		                         20000);
		views::screenshot(mCallsWindow, "calls-window-video-received");
		say(VideoSeen);
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 30000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindow || !mCallsWindow->isVisible(), 8000);
		say(VideoClosed);
	}

	// Alice calls again and hands bob over to carol: bob's phone calls carol, and his window follows that call.
	void isTransferredToCarol() {
		answerFromNotification("alice");
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::StreamsRunning, 10000);
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getRemoteAddress).contains("carol") &&
		                             ofCall(&CallCore::getState) == CallState::StreamsRunning,
		                         30000);
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 1, 10000);
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), ofCall(&CallCore::getRemoteName));
		QVERIFY(item("endCallButton")->isEnabled());
		views::screenshot(mCallsWindow, "calls-window-transferred");
		// The call the transfer made is recorded from the menu as any other: a file named after carol is written.
		views::ToastRecorder toasts(mCallsWindow);
		click(mCallsWindow, item("moreOptionsButton"));
		QQuickItem *record = nullptr;
		QTRY_VERIFY((record = item("recordingEntry")) && record->isVisible() && record->isEnabled());
		click(mCallsWindow, record);
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getRecording), 5000);
		click(mCallsWindow, record);
		QTRY_VERIFY_WITH_TIMEOUT(!ofCall(&CallCore::getRecording), 5000);
		QTest::keyClick(mCallsWindow, Qt::Key_Escape);
		QTRY_VERIFY(!record->isVisible());
		const QFileInfoList files =
		    QDir(Paths::getCapturesDirPath()).entryInfoList({QStringLiteral("*carol*.mkv")}, QDir::Files);
		QCOMPARE(files.size(), 1);
		QVERIFY(files.first().size() > 0);
		QTRY_VERIFY2(toasts.seen(files.first().fileName()), qPrintable(toasts.all().join('\n')));
		// The toast goes by itself; the bar is clicked once it has.
		QTRY_COMPARE_WITH_TIMEOUT(mCallsWindow->findChild<QObject *>("popupLayout")->property("popupCount").toInt(), 0,
		                          15000);
		click(mCallsWindow, item("endCallButton"));
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 10000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindow || !mCallsWindow->isVisible(), 8000);
	}
};

// Alice, the test's own process: the registrar, bob's process, the call placed from the calls tab, the hold, and
// the sound each side heard.
class AlicePhone : public Phone {
	Q_OBJECT
public:
	AlicePhone(QSharedPointer<App> app, const QString &folder) : Phone(app), mFolder(folder) {}

private:
	QString mFolder;
	QTemporaryDir mServices;
	QTemporaryDir mBobFolder;
	std::unique_ptr<test::Kamailio> mKamailio;
	PeerProgram mBob;

	// Bob called back from the history's first row: the call window opens on the call, and bob answers it.
	void callBobBack() {
		QQuickItem *callBack = nullptr;
		QTRY_VERIFY((callBack = child(child(mainWindow(), "historyRow0"), "callBackButton")) && callBack->isVisible());
		click(mainWindow(), callBack);
		waitForCallsWindow(10000);
		if (QTest::currentTestFailed()) return;
		waitForAnswer(mBob);
	}

private slots:
	void initTestCase() {
		mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		qputenv("PHONES_REGISTRAR", QByteArray::fromStdString(mKamailio->uri()));
		test::writeToneWav(mBobFolder.filePath("tone.wav").toStdString(), BobTone, 1.0);
		QVERIFY(mBob.start({{"PHONES_FOLDER", mBobFolder.path()}}));
		startWithAccount("alice");
		QTRY_VERIFY2_WITH_TIMEOUT(mBob.said(PeerReady), qPrintable(mBob.output()), 30000);
	}
	void cleanup() {
		endLeftCalls();
	}

	void callsFromTheCallsTabHoldsAndIsHungUp() {
		callFromTheCallsTab("sip:bob@test.local");
		if (QTest::currentTestFailed()) return;
		// Ringing at bob's: the direction (unless bob has already answered).
		QTRY_VERIFY(text(mCallsWindow, "callStatusText") == "Outgoing call" ||
		            ofCall(&CallCore::getState) == CallState::StreamsRunning);
		QVERIFY(!item("acceptCallButton")->isVisible());
		QVERIFY(item("endCallButton")->isVisible());
		views::screenshot(mCallsWindow, "calls-window-outgoing");

		// Bob answers.
		waitForAnswer(mBob);
		if (QTest::currentTestFailed()) return;
		checkRunningBar();
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), ofCall(&CallCore::getRemoteName));
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getDuration) >= 2, 10000);
		// The main window's banner brings the call back.
		QTRY_VERIFY(child(mainWindow(), "currentCallButton") && child(mainWindow(), "currentCallButton")->isVisible());
		QCOMPARE(text(mainWindow(), "currentCallButton"), "Call in progress : " + ofCall(&CallCore::getRemoteName));
		views::screenshot(mCallsWindow, "calls-window-running");

		// Hold and resume from the bar, once bob has seen the call running.
		QTRY_VERIFY2_WITH_TIMEOUT(mBob.said(RunningSeen), qPrintable(mBob.results()), 30000);
		click(mCallsWindow, item("pauseButton"));
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::Paused, 10000);
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), "Call paused");
		QVERIFY(item("pauseButton")->property("checked").toBool());
		views::screenshot(mCallsWindow, "calls-window-paused");
		// Taken up again only once bob has seen the hold, however fast the windows draw.
		QTRY_VERIFY2_WITH_TIMEOUT(mBob.said(HoldSeen), qPrintable(mBob.results()), 30000);
		click(mCallsWindow, item("pauseButton"));
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::StreamsRunning, 10000);
		QTRY_VERIFY(!item("pauseButton")->property("checked").toBool());

		// Bob hangs up: the window closes by itself, the history lists the call.
		QTRY_VERIFY2_WITH_TIMEOUT(mApp->getCallList()->getCount() == 0, qPrintable(mBob.results()), 30000);
		checkClosedAndListed("Outgoing call");

		// Each heard the other.
		checkEachHeardTheOther(mFolder, mBobFolder.path());
	}

	// Bob called back from the history with ZRTP (the settings' choice): both compare the codes.
	void comparesTheZrtpCodesWithBob() {
		views::addContact("Bob", {"sip:bob@test.local"});
		// The choice counts for calls once saved.
		SettingsCore *settings = mApp->getSettings().get();
		const auto choose = [settings](TessaronEnums::MediaEncryption encryption) {
			settings->setMediaEncryption(TessaronEnums::toVariant(encryption));
			settings->save();
			return QTest::qWaitFor([settings] { return settings->isSaved(); }, 5000);
		};
		QVERIFY(choose(TessaronEnums::MediaEncryption::Zrtp));
		const auto inTheClear = qScopeGuard([&] { choose(TessaronEnums::MediaEncryption::None); });
		// Bob's entry is selected: his detail lists his calls.
		QPointer<QQuickItem> detail;
		QTRY_VERIFY((detail = child(mainWindow(), "detailListView")) && detail->property("count").toInt() == 1);
		callBobBack();
		if (QTest::currentTestFailed()) return;
		compareCodes(mBobFolder.path(), "alice", "bob");
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY2_WITH_TIMEOUT(mBob.said(PeerVerified), qPrintable(mBob.results()), 30000);
		click(mCallsWindow, item("endCallButton"));
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 10000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindow || !mCallsWindow->isVisible(), 8000);
		// The new call's row is selected, bob's again: the same detail takes it into its list, which is not read
		// anew.
		QTRY_COMPARE(child(mainWindow(), "historyListView")->property("count").toInt(), 2);
		QTRY_COMPARE(detail ? detail->property("count").toInt() : -1, 2);
		QCOMPARE(child(mainWindow(), "detailListView"), detail.data());
	}

	// Alice's contact page for bob lists his phone, met in the ZRTP call, as his one device, verified: his presence
	// names the same phone.
	void showsBobsPhoneVerifiedOnHisContactPage() {
		QMetaObject::invokeMethod(mainWindow(), "displayContactPage", Q_ARG(QVariant, "sip:bob@test.local"));
		const auto verifiedRows = [&] {
			QQuickItem *list = child(mainWindow(), "deviceList");
			if (!list || !list->isVisible()) return -1;
			int verified = 0;
			for (QQuickItem *row : list->property("contentItem").value<QQuickItem *>()->childItems()) {
				QQuickItem *verify = child(row, "verifyDeviceButton");
				if (verify && row->isVisible() && !verify->isVisible()) ++verified;
			}
			return verified;
		};
		QTRY_COMPARE_WITH_TIMEOUT(verifiedRows(), 1, 10000);
		QCOMPARE(child(mainWindow(), "deviceList")->property("count").toInt(), 1);
		QCOMPARE(child(mainWindow(), "trustBar")->property("value").toDouble(), 1.0);
		views::screenshot(mainWindow(), "contacts-tab-verified-device");
	}

	// Video, off until each user turns it on in the call settings: bob's contact page offers no video call before;
	// then alice calls bob with her camera from it, and his window shows her picture.
	void callsBobWithVideo() {
		QTRY_VERIFY2_WITH_TIMEOUT(mBob.said(PeerClosed), qPrintable(mBob.results()), 30000);
		// The video call button beside the shown call button of bob's page.
		QQuickItem *videoCall = nullptr;
		const auto actionsShown = [&] {
			videoCall = nullptr;
			QQuickItem *page = child(mainWindow(), "contactDetail");
			for (QQuickItem *call : page ? page->findChildren<QQuickItem *>("callAction") : QList<QQuickItem *>())
				if (call->isVisible()) videoCall = child(call->parentItem(), "videoCallAction");
			return videoCall != nullptr;
		};
		QMetaObject::invokeMethod(mainWindow(), "displayContactPage", Q_ARG(QVariant, "sip:bob@test.local"));
		QTRY_VERIFY(actionsShown());
		QVERIFY(!videoCall->isVisible());
		turnVideoOnInTheSettings();
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY2_WITH_TIMEOUT(mBob.said(VideoOn), qPrintable(mBob.results()), 30000);
		QMetaObject::invokeMethod(mainWindow(), "displayContactPage", Q_ARG(QVariant, "sip:bob@test.local"));
		QTRY_VERIFY(actionsShown() && videoCall->isVisible());
		QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
		click(mainWindow(), videoCall->property("button").value<QQuickItem *>());
		waitForCallsWindow(10000);
		if (QTest::currentTestFailed()) return;
		waitForAnswer(mBob);
		if (QTest::currentTestFailed()) return;
		QVERIFY(ofCall(&CallCore::getCameraEnabled));
		QTRY_VERIFY2_WITH_TIMEOUT(mBob.said(VideoSeen), qPrintable(mBob.results()), 30000);
		click(mCallsWindow, item("endCallButton"));
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 10000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindow || !mCallsWindow->isVisible(), 8000);
		QTRY_VERIFY2_WITH_TIMEOUT(mBob.said(VideoClosed), qPrintable(mBob.results()), 30000);
	}

	// Bob called back from the history, then handed over to carol (an engine core of this process, which answers)
	// from the transfer panel: a contact chosen, the transfer confirmed; once carol has bob the main window says
	// so and alice's call window closes.
	void transfersTheCallToCarol() {
		openCallsTab();
		EnginePeer carol("carol", 700, *mKamailio);
		QTRY_VERIFY_WITH_TIMEOUT(carol.registered(), 10000);
		views::addContact("Carol", {"sip:carol@test.local"});
		QTRY_VERIFY2_WITH_TIMEOUT(mBob.said(PeerClosed), qPrintable(mBob.results()), 30000);
		callBobBack();
		if (QTest::currentTestFailed()) return;

		click(mCallsWindow, item("transferCallButton"));
		QQuickItem *form = nullptr, *contact = nullptr;
		QTRY_VERIFY((form = item("transferForm")) && form->isVisible());
		QTRY_COMPARE(text(mCallsWindow, "panelTitle"), "Transfer " + ofCall(&CallCore::getRemoteName) + " to…");
		views::screenshot(mCallsWindow, "calls-window-transfer-panel");
		QTRY_VERIFY_WITH_TIMEOUT((contact = rowOf(form, "Carol")), 10000);
		click(mCallsWindow, contact);
		QObject *confirmation = nullptr;
		QTRY_VERIFY((confirmation = mCallsWindow->findChild<QObject *>("confirmationPopup")) &&
		            confirmation->property("opened").toBool());
		QCOMPARE(confirmation->property("text").toString(),
		         "You are going to transfer " + ofCall(&CallCore::getRemoteName) + " to Carol.");
		views::ToastRecorder toasts(mainWindow());
		click(mCallsWindow, views::answerButton(confirmation, true));

		// Carol answers the call bob's phone places; alice's call ends, the main window says the call is forwarded.
		// Bob hangs up soon after his call with carol runs: the wait reads the states carol's calls went through.
		const auto carolAnswers = [&] {
			inEngine([&] {
				for (const auto &call : carol.core->core()->getCalls())
					if (call->getState() == tessaron::Call::State::IncomingReceived) call->accept();
			});
		};
		QTRY_VERIFY2_WITH_TIMEOUT((carolAnswers(), carol.reached("bob", tessaron::Call::State::StreamsRunning)),
		                          qPrintable(QString::fromStdString(carol.callHistory()) + '\n' + mBob.results()),
		                          30000);
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 10000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindow || !mCallsWindow->isVisible(), 8000);
		QTRY_VERIFY2(toasts.seen("Call forwarded"), qPrintable(toasts.all().join('\n')));
		// Bob hangs up on carol and ends.
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([&] { return carol.core->core()->getCalls().empty(); }), 30000);
		QTRY_VERIFY_WITH_TIMEOUT(!mBob.running(), 30000);
		QVERIFY2(mBob.passed(), qPrintable(mBob.results()));
	}

	// One peer's entries deleted from the menu of their detail, after its confirmation.
	void aPeersHistoryIsDeletedFromItsDetail() {
		openCallsTab();
		QQuickItem *options = nullptr;
		QTRY_VERIFY((options = child(mainWindow(), "historyDetailOptions")) && options->isVisible());
		QTRY_VERIFY(child(mainWindow(), "detailListView")->property("count").toInt() > 0);
		click(mainWindow(), options);
		QQuickItem *entry = nullptr;
		QTRY_VERIFY((entry = child(mainWindow(), "deleteForUserEntry")) && entry->isVisible());
		click(mainWindow(), entry);
		QObject *dialog = nullptr;
		QTRY_VERIFY((dialog = mainWindow()->findChild<QObject *>("deleteForUserPopup")) &&
		            dialog->property("opened").toBool());
		click(mainWindow(), views::answerButton(dialog, true));
		QTRY_COMPARE(child(mainWindow(), "detailListView")->property("count").toInt(), 0);
	}

	void theHistoryIsDeletedFromTheMenu() {
		// The history deleted from the calls tab's menu, after its confirmation.
		click(mainWindow(), child(mainWindow(), "historyMenuButton"));
		QQuickItem *deleteAll = nullptr;
		QTRY_VERIFY((deleteAll = child(mainWindow(), "deleteHistoryEntry")) && deleteAll->isVisible());
		click(mainWindow(), deleteAll);
		QObject *dialog = mainWindow()->findChild<QObject *>("deleteHistoryPopup");
		QTRY_VERIFY(dialog && dialog->property("opened").toBool());
		click(mainWindow(), views::answerButton(dialog, true));
		QTRY_COMPARE(child(mainWindow(), "historyListView")->property("count").toInt(), 0);
		QTRY_COMPARE(text(mainWindow(), "historyEmptyText"), "No call in history");
		QTRY_VERIFY(child(mainWindow(), "defaultItem")->isVisible());
	}
};

TEST_MAIN {
	if (argc > 1 && std::strcmp(argv[1], "--peer") == 0) {
		// Bob: the folder of his sound files comes from alice.
		argv[1] = argv[0];
		return runInProgram<BobPhone>(argc - 1, argv + 1,
		                              phoneConfig(qEnvironmentVariable("PHONES_FOLDER")).constData());
	}
	QTemporaryDir media;
	test::writeToneWav(media.filePath("tone.wav").toStdString(), AliceTone, 1.0);
	return runInProgram<AlicePhone>(argc, argv, phoneConfig(media.path()).constData(), media.path());
}

#include "tst_two_phones.moc"
