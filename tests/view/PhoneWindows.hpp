// What the view tests of two programs calling each other share: each program has its own HOME, session bus and
// sound files, and is driven through its own windows. The test's own process is the first phone; it starts itself
// again with --peer as the second one (PeerProgram) and follows what that one prints. A phone's microphone plays a
// tone from its folder, its speaker writes into the same folder.
#pragma once

#include "ProgramViews.hpp"
#include "TestApplication.hpp"

#include <QFile>
#include <QProcess>
#include <QQmlProperty>
#include <QtQuickTest/quicktest.h>
#include <cstdio>

#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "core/setting/SettingsCore.hpp"
#include "core/utils/AppUtils.hpp"
#include "tool/Utils.hpp"

#include "NotificationWindows.hpp"
#include "harness.hh"
#include "kamailio.hh"
#include "tone.hh"

namespace phones {

using accounts::inEngine;
using views::child;
using CallState = TessaronEnums::CallState;

constexpr double AliceTone = 1000;
constexpr double BobTone = 1500;
const char *const PeerReady = "PEER READY";

// The program's configuration: SIP bound to `address`, the microphone playing the tone of `folder`, the speaker
// writing into it; `more` is added at the end.
inline QByteArray phoneConfig(const QString &folder, const QString &address = "127.0.0.1", const QString &more = "") {
	return QStringLiteral("[ui]\nauto_check_for_update_on_start=0\n"
	                      "[sip]\nbind_address=%2\nsip_udp_port=-1\nsip_tcp_port=-1\nsip_tls_port=0\n"
	                      "[sound]\nbackends=file,null\nfile_capture_path=%1/tone.wav\n"
	                      "file_playback_path=%1/out-%n.wav\ncapture_dev_id=file:capture\n"
	                      "playback_dev_id=file:playback\nringer_dev_id=null:playback\ndisable_ringing=1\n"
	                      "tone_indications=0\n")
	           .arg(folder, address)
	           .toUtf8() +
	       more.toUtf8();
}

// The longest speaker file of a folder: the one the call played into.
inline test::Wav speakerFile(const QString &folder) {
	test::Wav longest;
	for (const QString &name : QDir(folder).entryList({"out-*.wav"}, QDir::Files)) {
		test::Wav wav = test::readWav(QDir(folder).filePath(name).toStdString());
		if (wav.valid && wav.samples.size() > longest.samples.size()) longest = wav;
	}
	return longest;
}

// The share of the speaker file's windows (its first half second skipped) that carry the tone of `frequency`
// above the `references`; 0 without a file.
inline double heardShare(const QString &folder, double frequency, std::initializer_list<double> references) {
	const test::Wav heard = speakerFile(folder);
	return heard.valid ? test::toneWindows(heard.samples, heard.rate, frequency, 0.5, references) : 0.0;
}

// The second phone: this test started again in its program with --peer, and what it printed.
class PeerProgram {
public:
	~PeerProgram() {
		if (mProcess.state() == QProcess::NotRunning) return;
		mProcess.kill();
		mProcess.waitForFinished(5000);
	}
	// Started from the calling thread (and so in its network namespace), with `variables` added to the environment.
	bool start(const QMap<QString, QString> &variables) {
		QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
		for (auto variable = variables.begin(); variable != variables.end(); ++variable)
			environment.insert(variable.key(), variable.value());
		mProcess.setProcessEnvironment(environment);
		mProcess.setProcessChannelMode(QProcess::MergedChannels);
		mProcess.start(QCoreApplication::applicationFilePath(), {test::runningTest(), "--peer"});
		return mProcess.waitForStarted();
	}
	// It has printed that line.
	bool said(const QString &line) {
		mOutput += QString::fromUtf8(mProcess.readAll());
		return mOutput.contains(line);
	}
	QString output() {
		said(QString());
		return mOutput;
	}
	// Its test results so far, for a failure of the first phone that waits on it.
	QString results() {
		QStringList results;
		for (const QString &line : output().split('\n'))
			if (line.startsWith("PASS") || line.startsWith("FAIL!") || line.contains("Loc: [") ||
			    line.contains("Actual") || line.contains("Expected"))
				results << line;
		return results.join('\n');
	}
	// It has ended, passing all its cases.
	bool passed() const {
		return mProcess.state() == QProcess::NotRunning && mProcess.exitStatus() == QProcess::NormalExit &&
		       mProcess.exitCode() == 0;
	}
	bool running() const {
		return mProcess.state() != QProcess::NotRunning;
	}

private:
	QProcess mProcess;
	QString mOutput;
};

// What both phones do with their windows.
class Phone : public QObject {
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
		views::openMainPage(mainWindow());
		if (QTest::currentTestFailed()) return;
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
		mCallsWindow = AppUtils::getOrCreateCallsWindow();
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
	// The clickable area of the shown contact row of that name under `in`, once laid out where the window draws it:
	// a list whose rows just changed places them at its next polish, which also runs before it takes a press.
	static QQuickItem *rowOf(QQuickItem *in, const QString &name) {
		return in->window() && !QQuickTest::qIsPolishScheduled(in->window()) ? anyRowOf(in, name) : nullptr;
	}
	static QQuickItem *anyRowOf(QQuickItem *in, const QString &name) {
		for (QQuickItem *shown : in->childItems()) {
			QQuickItem *area = nullptr;
			for (QQuickItem *part : shown->childItems())
				if (part->objectName() == QLatin1String("contactArea")) area = part;
			QQuickItem *nameText = area ? child(shown, "nameText") : nullptr;
			if (nameText && nameText->property("text").toString().contains(name) && area->isVisible() &&
			    area->width() > 0 && area->isEnabled())
				return area;
			if (QQuickItem *found = anyRowOf(shown, name)) return found;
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
	// Video turned on as a user does it: the call settings' switch, then their Save; back on the calls tab.
	void turnVideoOnInTheSettings() {
		QQuickItem *layout = child(mainWindow(), "mainPage")->property("item").value<QQuickItem *>();
		QVERIFY(layout);
		QMetaObject::invokeMethod(layout, "openSettings", Q_ARG(QVariant, 0));
		QQuickItem *section = nullptr, *toggle = nullptr;
		QTRY_VERIFY((section = child(mainWindow(), "callSettings")) && section->isVisible());
		QQuickItem *row = child(section, "videoSwitch");
		QVERIFY(row);
		for (QQuickItem *part : row->findChildren<QQuickItem *>())
			if (part->inherits("QQuickSwitch")) toggle = part;
		QVERIFY(toggle);
		QVERIFY(QQuickTest::qWaitForPolish(mainWindow()));
		click(mainWindow(), toggle);
		QTRY_VERIFY(mApp->getSettings()->getVideoEnabled());
		click(mainWindow(), child(section, "settingsSaveButton"));
		QTRY_VERIFY(mApp->getSettings()->isSaved());
		click(mainWindow(), child(mainWindow(), "settingsPageBackButton"));
		QTRY_VERIFY(!child(mainWindow(), "settingsPage"));
		openCallsTab();
	}
	// The peer process tells the first phone where it is.
	static void say(const char *line) {
		std::printf("%s\n", line);
		std::fflush(stdout);
	}
	// The incoming-call notification names `caller`; its answer button opens the call window on the answered call.
	void answerFromNotification(const QString &caller) {
		QTRY_COMPARE_WITH_TIMEOUT(notifications::notificationWindows("call").size(), 1, 60000);
		QQuickWindow *notification = notifications::notificationWindows("call").first();
		QVERIFY(notifications::notificationData(notification).value("remoteAddress").toString().contains(caller));
		QVERIFY(QTest::qWaitForWindowExposed(notification));
		views::screenshot(notification, "call-notification");
		views::click(notification, child(notification, "acceptButton"));
		waitForCallsWindow(10000);
		if (QTest::currentTestFailed()) return;
		QTRY_COMPARE(notifications::notificationWindows("call").size(), 0);
	}
	// A new call from the calls tab to a typed address: the program opens the call window on the outgoing call,
	// and the calls tab is back on its history.
	void callFromTheCallsTab(const QString &address) {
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
		child(searchBar, "textField")->setProperty("text", address);
		QTRY_COMPARE(searchBar->property("text").toString(), address);
		// The typed address comes as a suggestion: choosing it calls it.
		QQuickItem *suggestions = nullptr, *suggestion = nullptr;
		QTRY_VERIFY_WITH_TIMEOUT((suggestions = child(form, "suggestionsList")) &&
		                             (suggestion = child(suggestions, "contactArea")) && suggestion->isVisible(),
		                         10000);
		QVERIFY(text(suggestions, "addressText").contains(address));
		views::screenshot(mainWindow(), "calls-tab-new-call");
		// The list may still be making its row again for the search's last result: the row shown once that is done.
		accounts::settle();
		QTRY_VERIFY((suggestion = child(suggestions, "contactArea")) && suggestion->isVisible() &&
		            text(suggestions, "addressText").contains(address));
		click(mainWindow(), suggestion);

		waitForCallsWindow(10000);
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY(!child(mainWindow(), "newCallItem") && child(mainWindow(), "historyListItem"));
		// One history list, none left below it.
		QCOMPARE(child(mainWindow(), "listStackView")->property("depth").toInt(), 1);
	}
	// The peer answers the window's call; a call it declines instead fails the case at once, with its results.
	void waitForAnswer(PeerProgram &peer) {
		const auto running = [&] { return ofCall(&CallCore::getState) == CallState::StreamsRunning; };
		QTRY_VERIFY_WITH_TIMEOUT(running() || !currentCall(), 60000);
		QVERIFY2(running(), qPrintable("the call ended before the peer answered it\n" + peer.results()));
	}
	// Each speaker file holds the other side's tone: alice's bob's, bob's alice's (once his phone has closed it).
	static void checkEachHeardTheOther(const QString &aliceFolder, const QString &bobFolder) {
		QTRY_VERIFY2(heardShare(aliceFolder, BobTone, {1000, 2000}) > 0.4,
		             qPrintable(QString::number(heardShare(aliceFolder, BobTone, {1000, 2000}))));
		QTRY_VERIFY2_WITH_TIMEOUT(heardShare(bobFolder, AliceTone, {700, 1300}) > 0.4,
		                          qPrintable(QString::number(heardShare(bobFolder, AliceTone, {700, 1300}))), 10000);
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

} // namespace phones
