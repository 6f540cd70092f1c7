// Two instances of the program call each other through the registrar, each with its own HOME, session bus and
// sound files, and each driven through its own windows: alice (this process) calls bob from the calls tab; bob
// (this test started again with --peer) sees the call window ring and answers from it; both windows show the
// running call while each microphone's tone reaches the other's speaker file; alice holds and resumes from the
// control bar, bob sees the call held by his peer; bob hangs up; both call windows close and both histories list
// the call. Pictures of the call window in its states go to $SCREENSHOT_DIR.
#include "ProgramViews.hpp"
#include "TestApplication.hpp"

#include <QProcess>
#include <QQmlProperty>
#include <cstdio>
#include <cstring>

#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "tool/Utils.hpp"

#include "harness.hh"
#include "kamailio.hh"
#include "tone.hh"

using accounts::inEngine;
using views::child;
using CallState = TessaronEnums::CallState;

namespace {
constexpr double AliceTone = 1000;
constexpr double BobTone = 1500;
const char *const PeerReady = "PEER READY";

// The program's configuration: the microphone plays `tone`, the speaker writes into `folder`.
QByteArray phoneConfig(const QString &folder) {
	return QStringLiteral("[ui]\nauto_check_for_update_on_start=0\n"
	                      "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\nsip_tls_port=0\n"
	                      "[sound]\nbackends=file,null\nfile_capture_path=%1/tone.wav\n"
	                      "file_playback_path=%1/out-%n.wav\ncapture_dev_id=file:capture\n"
	                      "playback_dev_id=file:playback\nringer_dev_id=null:playback\ndisable_ringing=1\n"
	                      "tone_indications=0\n")
	    .arg(folder)
	    .toUtf8();
}

// The longest speaker file of a folder: the one the call played into.
test::Wav speakerFile(const QString &folder) {
	test::Wav longest;
	for (const QString &name : QDir(folder).entryList({"out-*.wav"}, QDir::Files)) {
		test::Wav wav = test::readWav(QDir(folder).filePath(name).toStdString());
		if (wav.valid && wav.samples.size() > longest.samples.size()) longest = wav;
	}
	return longest;
}
} // namespace

// What both phones do with their windows.
class Phone : public QObject {
	Q_OBJECT
public:
	explicit Phone(QSharedPointer<App> app) : mApp(app) {}

protected:
	QSharedPointer<App> mApp;
	QPointer<QQuickWindow> mCallsWindow;

	void startWithAccount(const std::string &user) {
		views::startProgram(mApp, {1400, 900});
		if (QTest::currentTestFailed()) return;
		// Registered at the registrar, which is also the route of the calls.
		const std::string registrar = qEnvironmentVariable("PHONES_REGISTRAR").toStdString();
		auto account = inEngine(
		    [&] { return test::addAccount(*accounts::engineCore(), user, registrar, test::Kamailio::password(user)); });
		QVERIFY(account);
		inEngine([&] { accounts::engineCore()->setDefaultAccount(account); });
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([&] { return account->getState() == tessaron::RegistrationState::Ok; }),
		                         10000);
		// The account is there: the main window leaves its welcome page for the main page, as after a login.
		QQuickItem *stack = child(mainWindow(), "mainWindowStackView");
		const auto top = [stack] {
			auto current = stack->property("currentItem").value<QQuickItem *>();
			return current ? current->objectName() : QString();
		};
		QTRY_VERIFY_WITH_TIMEOUT(top() != "splashScreen", 20000);
		const auto openMainPage = [&] {
			// Until the account list shows the new account, the window refuses.
			if (top() != "mainPage") QMetaObject::invokeMethod(mainWindow(), "openMainPage", Q_ARG(QVariant, false));
			return top() == "mainPage";
		};
		QTRY_VERIFY_WITH_TIMEOUT(openMainPage(), 10000);
		// The calls tab: the first of the tab bar.
		QQuickItem *tabs = child(mainWindow(), "tabbar"), *callsTab = nullptr;
		QVERIFY(tabs);
		QTRY_VERIFY(QMetaObject::invokeMethod(tabs, "itemAt", Q_RETURN_ARG(QQuickItem *, callsTab), Q_ARG(int, 0)) &&
		            callsTab);
		click(mainWindow(), callsTab);
		QTRY_VERIFY(child(mainWindow(), "historyListItem"));
	}
	QQuickWindow *mainWindow() const {
		return mApp->getMainWindow();
	}
	// The call window once the program has shown it for a call.
	void waitForCallsWindow(int timeout) {
		QTRY_VERIFY_WITH_TIMEOUT(mApp->getCallList()->getCount() > 0, timeout);
		mCallsWindow = Utils::getOrCreateCallsWindow();
		QVERIFY(mCallsWindow);
		QTRY_VERIFY(mCallsWindow->isVisible());
		mCallsWindow->resize(1300, 850);
		QVERIFY(QTest::qWaitForWindowExposed(mCallsWindow));
		// The call area comes a few frames later.
		QTRY_VERIFY(item("callLayout") && item("endCallButton")->width() > 0);
	}
	CallCore *currentCall() const {
		auto call = mCallsWindow ? mCallsWindow->property("call").value<CallGui *>() : nullptr;
		return call ? call->getCore() : nullptr;
	}
	QQuickItem *item(const char *name) const {
		return child(mCallsWindow, name);
	}
	QString text(QObject *in, const char *name) const {
		QQuickItem *found = child(in, name);
		return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
	}
	void click(QQuickWindow *window, QQuickItem *target) {
		window->requestActivate();
		views::click(window, target);
	}
	// The bar as a call in progress shows it: media buttons, call buttons, the end button at the right.
	void checkRunningBar() {
		QTRY_VERIFY(item("connectedCallButtons")->isVisible());
		QVERIFY(item("moreOptionsButton")->isVisible());
		QVERIFY(!item("acceptCallButton")->isVisible());
		QCOMPARE(item("bottomButtonsLayout")->property("layoutDirection").toInt(), int(Qt::RightToLeft));
		QTRY_VERIFY(item("callDurationText")->isVisible());
		QTRY_COMPARE(text(mCallsWindow, "encryptionStatusText"), "Unencrypted call");
		QVERIFY(item("securityStateLayout")->isVisible());
	}
	// Once the last call is gone the window closes by itself and the calls tab lists the call.
	void checkClosedAndListed(const QString &kind) {
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindow || !mCallsWindow->isVisible(), 8000);
		QQuickItem *history = nullptr;
		QTRY_VERIFY_WITH_TIMEOUT(
		    (history = child(mainWindow(), "historyListView")) && history->property("count").toInt() == 1, 10000);
		QTRY_VERIFY(child(mainWindow(), "historyDetailLayout") &&
		            child(mainWindow(), "historyDetailLayout")->isVisible());
		QTRY_COMPARE(text(child(mainWindow(), "detailListView"), "detailKind"), kind);
		views::screenshot(mainWindow(), "calls-tab-history-" + kind.section(' ', 0, 0).toLower());
	}
};

// Bob, in the process started with --peer: answers from the ringing call window and hangs up after the hold.
class BobPhone : public Phone {
	Q_OBJECT
public:
	using Phone::Phone;

private slots:
	void initTestCase() {
		startWithAccount("bob");
		if (QTest::currentTestFailed()) return;
		std::printf("%s\n", PeerReady);
		std::fflush(stdout);
	}

	void answersHoldsAndHangsUp() {
		waitForCallsWindow(60000);
		if (QTest::currentTestFailed()) return;
		// Ringing: answer and end at the left, no call buttons, no menu.
		QTRY_VERIFY(currentCall() && currentCall()->getState() == CallState::IncomingReceived);
		QTRY_VERIFY(item("acceptCallButton")->isVisible());
		QCOMPARE(text(mCallsWindow, "callStatusText"), "Incoming call");
		QVERIFY(!item("moreOptionsButton")->isVisible());
		QVERIFY(!item("connectedCallButtons")->isVisible());
		QCOMPARE(item("bottomButtonsLayout")->property("layoutDirection").toInt(), int(Qt::LeftToRight));
		QVERIFY(!item("securityStateLayout")->isVisible());
		views::screenshot(mCallsWindow, "calls-window-incoming");

		click(mCallsWindow, item("acceptCallButton"));
		QTRY_VERIFY_WITH_TIMEOUT(currentCall()->getState() == CallState::StreamsRunning, 10000);
		checkRunningBar();
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), currentCall()->getRemoteName());

		// Alice holds: the header says so and the pause button cannot take the call up.
		QTRY_VERIFY_WITH_TIMEOUT(currentCall()->getState() == CallState::PausedByRemote, 30000);
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), "Call paused by remote");
		QVERIFY(!item("pauseButton")->isEnabled());
		QVERIFY(item("pauseButton")->property("checked").toBool());
		views::screenshot(mCallsWindow, "calls-window-paused-by-remote");
		QTRY_VERIFY_WITH_TIMEOUT(currentCall()->getState() == CallState::StreamsRunning, 30000);
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), currentCall()->getRemoteName());

		// Two more seconds of talk after the hold, then bob ends the call from the bar.
		const int resumedAt = currentCall()->getDuration();
		QTRY_VERIFY_WITH_TIMEOUT(currentCall()->getDuration() >= resumedAt + 2, 10000);
		click(mCallsWindow, item("endCallButton"));
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 10000);
		QVERIFY(!mCallsWindow || mCallsWindow->property("callTerminatedByUser").toBool());
		checkClosedAndListed("Incoming call");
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
	QProcess mBob;
	QString mBobOutput;

	bool bobSaid(const QString &line) {
		mBobOutput += QString::fromUtf8(mBob.readAll());
		return mBobOutput.contains(line);
	}

private slots:
	void initTestCase() {
		mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		qputenv("PHONES_REGISTRAR", QByteArray::fromStdString(mKamailio->uri()));
		test::writeToneWav(mBobFolder.filePath("tone.wav").toStdString(), BobTone, 1.0);
		QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
		environment.insert("PHONES_FOLDER", mBobFolder.path());
		mBob.setProcessEnvironment(environment);
		mBob.setProcessChannelMode(QProcess::MergedChannels);
		mBob.start(QCoreApplication::applicationFilePath(), {"--peer"});
		QVERIFY(mBob.waitForStarted());
		startWithAccount("alice");
		QTRY_VERIFY2_WITH_TIMEOUT(bobSaid(PeerReady), qPrintable(mBobOutput), 30000);
	}
	void cleanupTestCase() {
		if (mBob.state() != QProcess::NotRunning) {
			mBob.kill();
			mBob.waitForFinished(5000);
		}
	}

	void callsFromTheCallsTabHoldsAndIsHungUp() {
		// The calls tab: a new call to a typed address.
		const auto shown = [](QObject *in, const char *name) {
			QQuickItem *found = child(in, name);
			return found && found->isVisible() && found->isEnabled() && found->width() > 0 ? found : nullptr;
		};
		QQuickItem *newCall = nullptr;
		QTRY_VERIFY((newCall = shown(child(mainWindow(), "historyListItem"), "newCallButton")));
		click(mainWindow(), newCall);
		QQuickItem *form = nullptr;
		QTRY_VERIFY((form = child(mainWindow(), "newCallForm")) && form->isVisible());
		auto searchBar = form->property("searchBar").value<QQuickItem *>();
		QVERIFY(searchBar);
		child(searchBar, "textField")->setProperty("text", "sip:bob@test.local");
		QTRY_COMPARE(searchBar->property("text").toString(), "sip:bob@test.local");
		// The typed address comes as a suggestion: choosing it calls it.
		QQuickItem *suggestions = nullptr, *suggestion = nullptr;
		QTRY_VERIFY_WITH_TIMEOUT((suggestions = child(form, "suggestionsList")) &&
		                             (suggestion = child(suggestions, "contactArea")) && suggestion->isVisible(),
		                         10000);
		QVERIFY(text(suggestions, "addressText").contains("sip:bob@test.local"));
		views::screenshot(mainWindow(), "calls-tab-new-call");
		click(mainWindow(), suggestion);

		// The program opens the call window on the outgoing call; the calls tab is back on its history.
		waitForCallsWindow(10000);
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY(!child(mainWindow(), "newCallItem") && child(mainWindow(), "historyListItem"));
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), "Outgoing call");
		QVERIFY(!item("acceptCallButton")->isVisible());
		QVERIFY(item("endCallButton")->isVisible());
		views::screenshot(mCallsWindow, "calls-window-outgoing");

		// Bob answers.
		QTRY_VERIFY_WITH_TIMEOUT(currentCall()->getState() == CallState::StreamsRunning, 60000);
		checkRunningBar();
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), currentCall()->getRemoteName());
		QTRY_VERIFY_WITH_TIMEOUT(currentCall()->getDuration() >= 2, 10000);
		// The main window's banner brings the call back.
		QTRY_VERIFY(child(mainWindow(), "currentCallButton") && child(mainWindow(), "currentCallButton")->isVisible());
		QCOMPARE(text(mainWindow(), "currentCallButton"), "Call in progress : " + currentCall()->getRemoteName());
		views::screenshot(mCallsWindow, "calls-window-running");

		// Hold and resume from the bar.
		click(mCallsWindow, item("pauseButton"));
		QTRY_VERIFY_WITH_TIMEOUT(currentCall()->getState() == CallState::Paused, 10000);
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), "Call paused");
		QVERIFY(item("pauseButton")->property("checked").toBool());
		views::screenshot(mCallsWindow, "calls-window-paused");
		click(mCallsWindow, item("pauseButton"));
		QTRY_VERIFY_WITH_TIMEOUT(currentCall()->getState() == CallState::StreamsRunning, 10000);
		QTRY_VERIFY(!item("pauseButton")->property("checked").toBool());

		// Bob hangs up: the window closes by itself, the history lists the call.
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 30000);
		checkClosedAndListed("Outgoing call");
		QTRY_VERIFY_WITH_TIMEOUT(mBob.state() == QProcess::NotRunning, 30000);
		bobSaid(QString());
		QVERIFY2(mBob.exitStatus() == QProcess::NormalExit && mBob.exitCode() == 0, qPrintable(mBobOutput));

		// Each speaker file holds the other side's tone.
		const test::Wav heardByAlice = speakerFile(mFolder), heardByBob = speakerFile(mBobFolder.path());
		QVERIFY(heardByAlice.valid && heardByBob.valid);
		const double aliceShare =
		    test::toneWindows(heardByAlice.samples, heardByAlice.rate, BobTone, 0.5, {1000, 2000});
		const double bobShare = test::toneWindows(heardByBob.samples, heardByBob.rate, AliceTone, 0.5);
		QVERIFY2(aliceShare > 0.4, qPrintable(QString::number(aliceShare)));
		QVERIFY2(bobShare > 0.4, qPrintable(QString::number(bobShare)));
	}
};

int main(int argc, char *argv[]) {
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
