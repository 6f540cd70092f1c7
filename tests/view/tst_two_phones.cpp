// Two instances of the program call each other through the registrar, each with its own HOME, session bus and sound
// files, and each driven through its own windows: alice (this process) calls bob from the calls tab (a typed address);
// bob (this test started again with --peer) answers from the incoming-call notification; both windows show the running
// call while each microphone's tone reaches the other's speaker file; alice holds and resumes from the control bar, bob
// sees the call held by his peer; bob hangs up; both call windows close and both histories list the call. Alice calls
// bob again with ZRTP: each window asks to compare the codes, each phone's own code is among the other's choices, and
// picking it makes both calls verified; alice's contact page for bob then shows his phone as a verified device. Then
// alice calls bob back from the history and transfers him to carol (an engine core of this process) from the transfer
// panel; bob's window follows his call with carol. Pictures of the call window in its states go to $SCREENSHOT_DIR.
#include "ProgramViews.hpp"
#include "TestApplication.hpp"

#include <QFile>
#include <QProcess>
#include <QQmlProperty>
#include <QScopeGuard>
#include <cstdio>
#include <cstring>

#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "core/setting/SettingsCore.hpp"
#include "tool/Utils.hpp"

#include "EnginePeer.hpp"
#include "NotificationWindows.hpp"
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
// Bob has seen and checked alice's hold: she may take the call up again.
const char *const HoldSeen = "HOLD SEEN";
const char *const PeerVerified = "PEER VERIFIED";
// Bob's window has closed on the ended ZRTP call: alice may call him again (a call of hers before that found his
// window still showing, so his wait for it to close failed and his cleanup declined her call).
const char *const PeerClosed = "PEER CLOSED";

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
		openCallsTab();
	}
	// The calls tab: the first of the tab bar.
	void openCallsTab() {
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
	// What the window's call says of itself. A call the peer declined or ended leaves the window without one: it
	// then reads as the value's default (no name, no duration, the idle state), and a wait on it fails instead of
	// crashing the phone.
	template <typename Value> Value ofCall(Value (CallCore::*get)() const) const {
		CallCore *call = currentCall();
		return call ? (call->*get)() : Value();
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
	// The clickable area of the shown contact row of that name under `in`.
	static QQuickItem *rowOf(QQuickItem *in, const QString &name) {
		for (QQuickItem *shown : in->childItems()) {
			QQuickItem *area = nullptr;
			for (QQuickItem *part : shown->childItems())
				if (part->objectName() == QLatin1String("contactArea")) area = part;
			QQuickItem *nameText = area ? child(shown, "nameText") : nullptr;
			if (nameText && nameText->property("text").toString().contains(name) && area->isVisible() &&
			    area->width() > 0 && area->isEnabled())
				return area;
			if (QQuickItem *found = rowOf(shown, name)) return found;
		}
		return nullptr;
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
	// The ZRTP dialog of the running call: this phone leaves its own code in the folder both phones know, picks
	// the other's among its choices (it must be there), and the call becomes verified, the dialog closed.
	void compareCodes(const QString &folder, const QString &me, const QString &peer) {
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getEncryption) == TessaronEnums::MediaEncryption::Zrtp, 20000);
		QObject *dialog = nullptr;
		QTRY_VERIFY_WITH_TIMEOUT((dialog = mCallsWindow->findChild<QObject *>("zrtpValidation")) &&
		                             dialog->property("opened").toBool(),
		                         10000);
		auto content = dialog->property("contentItem").value<QQuickItem *>();
		QVERIFY(content);
		QTRY_VERIFY(!text(content, "localToken").isEmpty() && child(content, "remoteTokens"));
		const QString mine = text(content, "localToken");
		QCOMPARE(mine, ofCall(&CallCore::getLocalToken));
		views::screenshot(mCallsWindow, "calls-window-zrtp-validation");
		QFile out(folder + "/code-" + me);
		QVERIFY(out.open(QIODevice::WriteOnly) && out.write(mine.toUtf8()) == mine.toUtf8().size());
		out.close();
		QString theirs;
		const auto readTheirs = [&] {
			QFile in(folder + "/code-" + peer);
			theirs = in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
			return !theirs.isEmpty();
		};
		QTRY_VERIFY_WITH_TIMEOUT(readTheirs(), 30000);
		// The choices are the buttons the repeater made beside itself.
		QQuickItem *choices = child(content, "remoteTokens")->parentItem(), *choice = nullptr;
		QStringList shown;
		for (QQuickItem *button : choices->childItems()) {
			const QString code = button->property("text").toString();
			if (code.isEmpty()) continue;
			shown << code;
			if (code == theirs) choice = button;
		}
		QVERIFY2(choice, qPrintable(theirs + " not among " + shown.join(", ")));
		QCOMPARE(shown.size(), 4);
		click(mCallsWindow, choice);
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getTokenVerified), 10000);
		QTRY_VERIFY(!dialog->property("opened").toBool());
		QTRY_COMPARE(text(mCallsWindow, "encryptionStatusText"), "End-to-end encrypted call");
		// The status opens the encryption details: ZRTP and the algorithms the exchange agreed on.
		click(mCallsWindow, item("encryptionStatusText"));
		QQuickItem *details = nullptr;
		QTRY_VERIFY((details = item("encryptionPanel")) && child(details, "zrtpBlock")->isVisible());
		QCOMPARE(text(details, "mediaEncryptionLine"), "Media encryption : ZRTP");
		const auto lines = [&] {
			QStringList shown;
			for (QQuickItem *line : child(details, "zrtpBlock")->childItems())
				shown << line->property("text").toString();
			return shown;
		};
		QTRY_VERIFY2(lines().contains("Key agreement algorithm: X25519"), qPrintable(lines().join(", ")));
	}
	// A case that failed may leave its call up: ended, so that the next case starts without it.
	void endLeftCalls() {
		if (!QTest::currentTestFailed() || mApp->getCallList()->getCount() == 0) return;
		inEngine([] { accounts::engineCore()->terminateAllCalls(); });
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 10000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindow || !mCallsWindow->isVisible(), 8000);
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

// Bob, in the process started with --peer: answers from the incoming-call notification and hangs up after the hold.
class BobPhone : public Phone {
	Q_OBJECT
public:
	using Phone::Phone;

private:
	// The notification names alice; its answer button opens the call window on the answered call.
	void answerFromNotification() {
		QTRY_COMPARE_WITH_TIMEOUT(notifications::notificationWindows("call").size(), 1, 60000);
		QQuickWindow *notification = notifications::notificationWindows("call").first();
		QVERIFY(notifications::notificationData(notification).value("remoteAddress").toString().contains("alice"));
		QVERIFY(QTest::qWaitForWindowExposed(notification));
		views::screenshot(notification, "call-notification");
		views::click(notification, child(notification, "acceptButton"));
		waitForCallsWindow(10000);
		if (QTest::currentTestFailed()) return;
		QTRY_COMPARE(notifications::notificationWindows("call").size(), 0);
	}

private slots:
	void cleanup() {
		endLeftCalls();
	}

	void initTestCase() {
		startWithAccount("bob");
		if (QTest::currentTestFailed()) return;
		std::printf("%s\n", PeerReady);
		std::fflush(stdout);
	}

	void answersHoldsAndHangsUp() {
		answerFromNotification();
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::StreamsRunning, 10000);
		checkRunningBar();
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), ofCall(&CallCore::getRemoteName));

		// Alice holds: the header says so and the pause button cannot take the call up.
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::PausedByRemote, 30000);
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), "Call paused by remote");
		QVERIFY(!item("pauseButton")->isEnabled());
		QVERIFY(item("pauseButton")->property("checked").toBool());
		views::screenshot(mCallsWindow, "calls-window-paused-by-remote");
		std::printf("%s\n", HoldSeen);
		std::fflush(stdout);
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
		answerFromNotification();
		if (QTest::currentTestFailed()) return;
		compareCodes(qEnvironmentVariable("PHONES_FOLDER"), "bob", "alice");
		if (QTest::currentTestFailed()) return;
		std::printf("%s\n", PeerVerified);
		std::fflush(stdout);
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 30000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindow || !mCallsWindow->isVisible(), 8000);
		std::printf("%s\n", PeerClosed);
		std::fflush(stdout);
	}

	// Alice calls again and hands bob over to carol: bob's phone calls carol, and his window follows that call.
	void isTransferredToCarol() {
		answerFromNotification();
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::StreamsRunning, 10000);
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getRemoteAddress).contains("carol") &&
		                             ofCall(&CallCore::getState) == CallState::StreamsRunning,
		                         30000);
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 1, 10000);
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), ofCall(&CallCore::getRemoteName));
		QVERIFY(item("endCallButton")->isEnabled());
		views::screenshot(mCallsWindow, "calls-window-transferred");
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
	QProcess mBob;
	QString mBobOutput;

	bool bobSaid(const QString &line) {
		mBobOutput += QString::fromUtf8(mBob.readAll());
		return mBobOutput.contains(line);
	}
	// Bob's test results so far, for a failure of alice's that waits on him.
	QString bobsResults() {
		bobSaid(QString());
		QStringList results;
		for (const QString &line : mBobOutput.split('\n'))
			if (line.startsWith("PASS") || line.startsWith("FAIL!") || line.contains("Loc: [") ||
			    line.contains("Actual") || line.contains("Expected"))
				results << line;
		return results.join('\n');
	}

	// Bob called back from the history's first row: the call window opens on the call, and bob answers it.
	void callBobBack() {
		QQuickItem *callBack = nullptr;
		QTRY_VERIFY((callBack = child(child(mainWindow(), "historyRow0"), "callBackButton")) && callBack->isVisible());
		click(mainWindow(), callBack);
		waitForCallsWindow(10000);
		if (QTest::currentTestFailed()) return;
		waitForBobToAnswer();
	}
	// Bob answers the window's call; a call he declines instead fails the case at once, with his results.
	void waitForBobToAnswer() {
		const auto running = [&] { return ofCall(&CallCore::getState) == CallState::StreamsRunning; };
		QTRY_VERIFY_WITH_TIMEOUT(running() || !currentCall(), 60000);
		QVERIFY2(running(), qPrintable("the call ended before bob answered it\n" + bobsResults()));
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
	void cleanup() {
		endLeftCalls();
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
		// The list may still be making its row again for the search's last result: the row shown once that is done.
		accounts::settle();
		QTRY_VERIFY((suggestion = child(suggestions, "contactArea")) && suggestion->isVisible() &&
		            text(suggestions, "addressText").contains("sip:bob@test.local"));
		click(mainWindow(), suggestion);

		// The program opens the call window on the outgoing call; the calls tab is back on its history.
		waitForCallsWindow(10000);
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY(!child(mainWindow(), "newCallItem") && child(mainWindow(), "historyListItem"));
		// One history list, none left below it.
		QCOMPARE(child(mainWindow(), "listStackView")->property("depth").toInt(), 1);
		// Ringing at bob's: the direction (unless bob has already answered).
		QTRY_VERIFY(text(mCallsWindow, "callStatusText") == "Outgoing call" ||
		            ofCall(&CallCore::getState) == CallState::StreamsRunning);
		QVERIFY(!item("acceptCallButton")->isVisible());
		QVERIFY(item("endCallButton")->isVisible());
		views::screenshot(mCallsWindow, "calls-window-outgoing");

		// Bob answers.
		waitForBobToAnswer();
		if (QTest::currentTestFailed()) return;
		checkRunningBar();
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), ofCall(&CallCore::getRemoteName));
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getDuration) >= 2, 10000);
		// The main window's banner brings the call back.
		QTRY_VERIFY(child(mainWindow(), "currentCallButton") && child(mainWindow(), "currentCallButton")->isVisible());
		QCOMPARE(text(mainWindow(), "currentCallButton"), "Call in progress : " + ofCall(&CallCore::getRemoteName));
		views::screenshot(mCallsWindow, "calls-window-running");

		// Hold and resume from the bar.
		click(mCallsWindow, item("pauseButton"));
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::Paused, 10000);
		QTRY_COMPARE(text(mCallsWindow, "callStatusText"), "Call paused");
		QVERIFY(item("pauseButton")->property("checked").toBool());
		views::screenshot(mCallsWindow, "calls-window-paused");
		// Taken up again only once bob has seen the hold, however fast the windows draw.
		QTRY_VERIFY2_WITH_TIMEOUT(bobSaid(HoldSeen), qPrintable(bobsResults()), 30000);
		click(mCallsWindow, item("pauseButton"));
		QTRY_VERIFY_WITH_TIMEOUT(ofCall(&CallCore::getState) == CallState::StreamsRunning, 10000);
		QTRY_VERIFY(!item("pauseButton")->property("checked").toBool());

		// Bob hangs up: the window closes by itself, the history lists the call.
		QTRY_VERIFY2_WITH_TIMEOUT(mApp->getCallList()->getCount() == 0, qPrintable(bobsResults()), 30000);
		checkClosedAndListed("Outgoing call");

		// Each speaker file holds the other side's tone (bob's once his phone has closed it).
		const auto share = [](const QString &folder, double frequency, std::initializer_list<double> references) {
			const test::Wav heard = speakerFile(folder);
			return heard.valid ? test::toneWindows(heard.samples, heard.rate, frequency, 0.5, references) : 0.0;
		};
		QTRY_VERIFY2(share(mFolder, BobTone, {1000, 2000}) > 0.4,
		             qPrintable(QString::number(share(mFolder, BobTone, {1000, 2000}))));
		QTRY_VERIFY2_WITH_TIMEOUT(share(mBobFolder.path(), AliceTone, {700, 1300}) > 0.4,
		                          qPrintable(QString::number(share(mBobFolder.path(), AliceTone, {700, 1300}))), 10000);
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
		callBobBack();
		if (QTest::currentTestFailed()) return;
		compareCodes(mBobFolder.path(), "alice", "bob");
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY2_WITH_TIMEOUT(bobSaid(PeerVerified), qPrintable(bobsResults()), 30000);
		click(mCallsWindow, item("endCallButton"));
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 10000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindow || !mCallsWindow->isVisible(), 8000);
	}

	// Alice's contact page for bob lists his phone, met in the ZRTP call, as a verified device (his presence may
	// add another one, which nothing verified).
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
		views::screenshot(mainWindow(), "contacts-tab-verified-device");
	}

	// Bob called back from the history, then handed over to carol (an engine core of this process, which answers)
	// from the transfer panel: a contact chosen, the transfer confirmed; once carol has bob the main window says
	// so and alice's call window closes.
	void transfersTheCallToCarol() {
		openCallsTab();
		EnginePeer carol("carol", 700, *mKamailio);
		QTRY_VERIFY_WITH_TIMEOUT(carol.registered(), 10000);
		views::addContact("Carol", {"sip:carol@test.local"});
		QTRY_VERIFY2_WITH_TIMEOUT(bobSaid(PeerClosed), qPrintable(bobsResults()), 30000);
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
		const bool firstAccepts = confirmation->property("firstButtonAccept").toBool();
		views::ToastRecorder toasts(mainWindow());
		click(mCallsWindow, child(confirmation->property("contentItem").value<QQuickItem *>(),
		                          firstAccepts ? "firstButton" : "secondButton"));

		// Carol answers the call bob's phone places; alice's call ends, the main window says the call is forwarded.
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([&] {
			                         for (const auto &call : carol.core->core()->getCalls()) {
				                         if (call->getState() == tessaron::Call::State::IncomingReceived)
					                         call->accept();
				                         if (call->getState() == tessaron::Call::State::StreamsRunning &&
				                             call->getRemoteAddress()->asStringUriOnly().find("bob") !=
				                                 std::string::npos)
					                         return true;
			                         }
			                         return false;
		                         }),
		                         30000);
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 10000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindow || !mCallsWindow->isVisible(), 8000);
		QTRY_VERIFY2(toasts.seen("Call forwarded"), qPrintable(toasts.all().join('\n')));
		// Bob hangs up on carol and ends.
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([&] { return carol.core->core()->getCalls().empty(); }), 30000);
		QTRY_VERIFY_WITH_TIMEOUT(mBob.state() == QProcess::NotRunning, 30000);
		bobSaid(QString());
		QVERIFY2(mBob.exitStatus() == QProcess::NormalExit && mBob.exitCode() == 0, qPrintable(mBobOutput));
	}

	void theHistoryIsDeletedFromTheMenu() {
		// The history deleted from the calls tab's menu, after its confirmation.
		click(mainWindow(), child(mainWindow(), "historyMenuButton"));
		QQuickItem *deleteAll = nullptr;
		QTRY_VERIFY((deleteAll = child(mainWindow(), "deleteHistoryEntry")) && deleteAll->isVisible());
		click(mainWindow(), deleteAll);
		QObject *dialog = mainWindow()->findChild<QObject *>("deleteHistoryPopup");
		QTRY_VERIFY(dialog && dialog->property("opened").toBool());
		const bool firstAccepts = dialog->property("firstButtonAccept").toBool();
		click(mainWindow(), child(dialog->property("contentItem").value<QQuickItem *>(),
		                          firstAccepts ? "firstButton" : "secondButton"));
		QTRY_COMPARE(child(mainWindow(), "historyListView")->property("count").toInt(), 0);
		QTRY_COMPARE(text(mainWindow(), "historyEmptyText"), "No call in history");
		QTRY_VERIFY(child(mainWindow(), "defaultItem")->isVisible());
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
