// Notifications end to end, in the program started as it starts: the notification windows stacked in the
// screen's corner up to their limit and removed once; an incoming call from a caller (sipp, through the test
// registrar) opens its window, and its desktop notification (to a notification service of the test's own on
// the session bus, which reads bodies as markup) shows the caller's name as text, answers the call, is declined
// only when the user dismisses it, and closes when the call ends; a call missed away from the main window is told
// on the desktop, and a click on that shows the calls history;
// a caller known only to an LDAP directory (slapd) is named after it;
// a message from a second phone opens the message window unless its conversation is on screen (the one notice of
// it: the desktop is not told it again), and a burst of them makes no conversation object per message; messages to
// two of the user's accounts open a window per conversation, each opening its own; a meeting's
// invitation, update and cancellation are each told as what they are;
// do-not-disturb keeps both away; the tray badge counts missed calls and unread messages, which "mark all as read"
// clears.
#include <QAction>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QQuickItem>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <tessaron/call.hh>
#include <tessaron/chat.hh>
#include <tessaron/friend.hh>
#include <tessaron/ldap.hh>

#include "../view/ProgramViews.hpp"
#include "ChatPeers.hpp"
#include "LogCapture.hpp"
#include "NotificationWindows.hpp"
#include "TestApplication.hpp"
#include "core/call/CallGui.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/event-count-notifier/EventCountNotifier.hpp"
#include "core/notifier/NotificationBackend.hpp"
#include "core/notifier/Notifier.hpp"
#include "core/setting/SettingsCore.hpp"
#include "core/tray/SystemTrayIcon.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "sipp.hh"
#include "slapd.hh"

using accounts::inEngine;

namespace {
struct NotifyCall {
	QString application;
	uint replacesId = 0;
	QString icon;
	QString summary;
	QString body;
	QStringList actions;
	QVariantMap hints;
	int timeout = 0;
	// What the service answered.
	uint id = 0;
};
} // namespace

// The freedesktop.org notification service, answering from a thread of its own on a connection of its own;
// it records what it is asked and reports the closing of the notifications it closes.
class NotificationService : public QObject, protected QDBusContext {
	Q_OBJECT
	Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
	QList<NotifyCall> notified() {
		QMutexLocker locker(&mMutex);
		return mNotified;
	}
	QList<uint> closed() {
		QMutexLocker locker(&mMutex);
		return mClosed;
	}

public slots:
	QStringList GetCapabilities() {
		return {"actions", "body", "body-markup"};
	}
	uint Notify(const QString &application,
	            uint replacesId,
	            const QString &icon,
	            const QString &summary,
	            const QString &body,
	            const QStringList &actions,
	            const QVariantMap &hints,
	            int timeout) {
		QMutexLocker locker(&mMutex);
		const uint id = replacesId ? replacesId : ++mLastId;
		mNotified.append({application, replacesId, icon, summary, body, actions, hints, timeout, id});
		return id;
	}
	void CloseNotification(uint id) {
		{
			QMutexLocker locker(&mMutex);
			mClosed.append(id);
		}
		connection().send(closedSignal(id, 3));
	}

public:
	static QDBusMessage closedSignal(uint id, uint reason) {
		return QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications",
		                                  "NotificationClosed")
		       << id << reason;
	}

private:
	QMutex mMutex;
	QList<NotifyCall> mNotified;
	QList<uint> mClosed;
	uint mLastId = 0;
};

using notifications::callOf;
using notifications::notificationData;
using notifications::notificationWindows;

class NotifierTest : public QObject {
	Q_OBJECT
public:
	explicit NotifierTest(QSharedPointer<App> app) : mApp(app) {}

private:
	QSharedPointer<App> mApp;
	QThread mServiceThread;
	NotificationService *mService = nullptr;
	QDBusConnection mBus{QDBusConnection::connectToBus(QDBusConnection::SessionBus, "notification-service")};
	QTemporaryDir mFolder;
	std::unique_ptr<test::Kamailio> mKamailio;
	std::unique_ptr<test::TestCore> mBob;
	QTimer *mBobTimer = nullptr;

	Notifier *notifier() const {
		return mApp->getNotifier();
	}
	NotificationBackend *backend() const {
		return mApp->getNotificationBackend();
	}
	// A caller through the registrar to alice.
	std::unique_ptr<test::Sipp> caller(const char *scenario) {
		return std::make_unique<test::Sipp>(mFolder.path().toStdString(), scenario,
		                                    "127.0.0.1:" + std::to_string(mKamailio->port()),
		                                    std::vector<std::string>{"-s", "alice"});
	}
	void setDoNotDisturb(bool on) {
		emit mApp->getSettings()->lEnableDnd(on);
		QTRY_COMPARE(mApp->getSettings()->dndEnabled(), on);
		accounts::settle();
	}
	// The service reports an action or the closing of a notification.
	void serviceInvokes(uint id, const QString &key) {
		QVERIFY(mBus.send(QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications",
		                                             "ActionInvoked")
		                  << id << key));
	}
	void serviceCloses(uint id, uint reason) {
		QVERIFY(mBus.send(NotificationService::closedSignal(id, reason)));
	}
	std::shared_ptr<tessaron::ChatRoom> bobRoom(const std::string &to = "sip:alice@test.local") {
		return inEngine([&] {
			auto params = mBob->core()->createConferenceParams(nullptr);
			params->enableChat(true);
			return mBob->core()->createChatRoom(params, {tessaron::Factory::get()->createAddress(to)});
		});
	}
	void bobSends(const std::string &text, const std::string &to = "sip:alice@test.local") {
		auto room = bobRoom(to);
		inEngine([&] { room->createMessageFromUtf8(text)->send(); });
	}
	int unreadOfAlice() {
		return inEngine([] { return accounts::engineCore()->getUnreadChatMessageCountFromActiveLocals(); });
	}

private slots:
	void initTestCase() {
		mService = new NotificationService;
		mService->moveToThread(&mServiceThread);
		connect(&mServiceThread, &QThread::finished, mService, &QObject::deleteLater);
		mServiceThread.start();
		QVERIFY(mBus.registerObject("/org/freedesktop/Notifications", mService, QDBusConnection::ExportAllSlots));
		QVERIFY(mBus.registerService("org.freedesktop.Notifications"));

		mKamailio = std::make_unique<test::Kamailio>(mFolder.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		startProgramCore(mApp);
		if (QTest::currentTestFailed()) return;
		QVERIFY(notifier());
		QVERIFY(backend());
		auto alice = inEngine([&] {
			auto account = chat::registeredAccount(*accounts::engineCore(), "alice", mKamailio->uri());
			accounts::engineCore()->setDefaultAccount(account);
			return account;
		});
		accounts::ringUntilEnded();
		std::shared_ptr<tessaron::Account> bob;
		inEngine([&] {
			mBob = std::make_unique<test::TestCore>("[sip]\ntransaction_timeout_ms=2000\n");
			(*mBob)->start();
			bob = chat::registeredAccount(*mBob->core(), "bob", mKamailio->uri());
			mBobTimer = new QTimer();
			connect(mBobTimer, &QTimer::timeout, mBobTimer, [core = mBob->core()] { core->iterate(); });
			mBobTimer->start(10);
		});
		for (const auto &account : {alice, bob})
			QTRY_VERIFY_WITH_TIMEOUT(inEngine([&] { return account->getState() == tessaron::RegistrationState::Ok; }),
			                         10000);
	}

	void cleanupTestCase() {
		inEngine([&] {
			delete mBobTimer;
			mBob.reset();
		});
		mServiceThread.quit();
		mServiceThread.wait();
	}

	void windowsStackInTheCornerUpToTheLimitAndGoOnce() {
		const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
		const QVariantMap data{{"message", "Hello"}, {"chatRoomName", "Bob"}};
		for (int i = 0; i < 5; ++i)
			QVERIFY(notifier()->createNotification(AbstractNotificationBackend::ReceivedMessage, data));
		QTest::ignoreMessage(QtWarningMsg, "Unable to create another notification.");
		QVERIFY(!notifier()->createNotification(AbstractNotificationBackend::ReceivedMessage, data));
		QTRY_COMPARE(notificationWindows().size(), 5);
		auto windows = notificationWindows();
		QCOMPARE(windows.first()->geometry().bottomRight(), area.bottomRight());
		for (int i = 1; i < windows.size(); ++i) {
			QCOMPARE(windows[i]->geometry().bottom() + 1, windows[i - 1]->geometry().top());
			QCOMPARE(windows[i]->geometry().right(), area.right());
		}
		QVERIFY(windows.first()->flags().testFlag(Qt::WindowStaysOnTopHint));
		QVERIFY(windows.first()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));

		// Its closing, its own request and a second call of the slot remove the lowest window once.
		QPointer<QQuickWindow> lowest = windows.first();
		const QVariant handle = QVariant::fromValue<QObject *>(lowest.data());
		lowest->close();
		QMetaObject::invokeMethod(lowest, "deleteNotification", Q_ARG(QVariant, handle));
		notifier()->deleteNotification(handle);
		QCOMPARE(notifier()->getInstancesNumber(), 4);
		QTRY_VERIFY(!lowest);

		// Room again: the new window goes on top of the stack; its place stays empty below.
		QVERIFY(notifier()->createNotification(AbstractNotificationBackend::ReceivedMessage, data));
		windows = notificationWindows();
		QCOMPARE(windows.size(), 5);
		QCOMPARE(windows.last()->geometry().bottom() + 1, windows[3]->geometry().top());

		// A window left alone goes at its time-out (ten seconds for a message, shortened here).
		auto timer = windows.last()->property("__timer").value<QTimer *>();
		QVERIFY(timer && timer->isActive());
		QCOMPARE(timer->interval(), 10000);
		for (QQuickWindow *window : windows) {
			timer = window->property("__timer").value<QTimer *>();
			timer->start(1);
		}
		QTRY_COMPARE(notifier()->getInstancesNumber(), 0);
		QTRY_COMPARE(notificationWindows().size(), 0);

		// All gone: the next one starts again in the corner.
		QVERIFY(notifier()->createNotification(AbstractNotificationBackend::ReceivedMessage, data));
		QTRY_COMPARE(notificationWindows().size(), 1);
		QCOMPARE(notificationWindows().first()->geometry().bottomRight(), area.bottomRight());
		notificationWindows().first()->close();
		QTRY_COMPARE(notifier()->getInstancesNumber(), 0);
	}

	void anAnsweredCallRingsInAWindowAndOnTheDesktop() {
		auto sipp = caller("uac_answered.xml");
		QTRY_COMPARE_WITH_TIMEOUT(notificationWindows("call").size(), 1, 10000);
		QQuickWindow *window = notificationWindows("call").first();
		const QVariantMap data = notificationData(window);
		QCOMPARE(data.value("displayName").toString(), "Tester");
		QVERIFY2(data.value("remoteAddress").toString().startsWith("sip:tester@127.0.0.1:"),
		         qPrintable(data.value("remoteAddress").toString()));
		QCOMPARE(window->property("__timer").value<QTimer *>()->interval(), 30000);
		QPointer<CallGui> call = callOf(window);
		QVERIFY(call);

		backend()->sendNotification(AbstractNotificationBackend::ReceivedCall, data);
		QCOMPARE(mService->notified().size(), 1);
		const NotifyCall sent = mService->notified().first();
		QCOMPARE(sent.application, "Orvane");
		QCOMPARE(sent.replacesId, 0u);
		QCOMPARE(sent.summary, "Incoming call");
		QCOMPARE(sent.body, "Tester");
		QCOMPARE(sent.actions, (QStringList{"accept", "Accept", "decline", "Decline"}));
		QCOMPARE(sent.hints.value("urgency").toInt(), 2);
		QCOMPARE(sent.hints.value("category").toString(), "call.incoming");
		QCOMPARE(sent.hints.value("resident").toBool(), true);
		QCOMPARE(sent.timeout, -1);
		// The logo is the user's own file, in the user's cache folder.
		QVERIFY2(sent.icon.startsWith(qEnvironmentVariable("XDG_CACHE_HOME")) && QFileInfo(sent.icon).isFile(),
		         qPrintable(sent.icon));
		// The caller's name is text in a body the service reads as markup.
		QVariantMap marked = data;
		marked["displayName"] = "<a href=\"https://x.test\">Eve</a> & co";
		backend()->sendCallNotification(marked);
		QCOMPARE(mService->notified().last().body, "&lt;a href=&quot;https://x.test&quot;&gt;Eve&lt;/a&gt; &amp; co");
		// A second notification of a call replaces the one shown.
		const uint id = backend()->sendCallNotification(data);
		QCOMPARE(mService->notified().last().replacesId, id);

		// Accepted from the desktop: the call is answered, and the notification and the window close.
		serviceInvokes(id, "accept");
		QTRY_VERIFY_WITH_TIMEOUT(call && call->getCore()->getState() == TessaronEnums::CallState::StreamsRunning,
		                         10000);
		QTRY_COMPARE(mService->closed(), QList<uint>{id});
		QTRY_COMPARE(notificationWindows("call").size(), 0);
		QVERIFY(mApp->getOrCreateCallsWindow()->isVisible());
		inEngine([] { accounts::engineCore()->terminateAllCalls(); });
		QTRY_VERIFY_WITH_TIMEOUT(sipp->finished(), 10000);
		QVERIFY2(sipp->exitCode() == 0, sipp->log().c_str());
	}

	void onlyTheUserDeclinesACallFromTheDesktop() {
		auto sipp = caller("uac_declined.xml");
		QTRY_COMPARE_WITH_TIMEOUT(notificationWindows("call").size(), 1, 10000);
		QQuickWindow *window = notificationWindows("call").first();
		QPointer<CallGui> call = callOf(window);
		const uint expiring = backend()->sendCallNotification(notificationData(window));
		QVERIFY(expiring);
		serviceCloses(expiring, 1);
		QSignalSpy closed(backend(), &NotificationBackend::notificationClosed);
		QTRY_COMPARE(closed.size(), 1);
		accounts::settle();
		QVERIFY2(call, "the call ended before the user declined it");
		QCOMPARE(call->getCore()->getState(), TessaronEnums::CallState::IncomingReceived);

		const uint dismissed = backend()->sendCallNotification(notificationData(window));
		QCOMPARE(mService->notified().last().replacesId, 0u);
		serviceCloses(dismissed, 2);
		QTRY_VERIFY_WITH_TIMEOUT(sipp->finished(), 10000);
		QVERIFY2(sipp->exitCode() == 0, sipp->log().c_str());
		QTRY_COMPARE(notificationWindows("call").size(), 0);
	}

	// Away from the main window (another window active), the missed call is told on the desktop; clicked, it shows the
	// calls history.
	void theCallsEndClosesItsNotificationAndDoNotDisturbKeepsTheWindowAway() {
		QWindow elsewhere;
		elsewhere.resize(50, 50);
		elsewhere.show();
		elsewhere.requestActivate();
		QTRY_VERIFY(elsewhere.isActive());
		auto sipp = caller("uac_cancel_later.xml");
		QTRY_COMPARE_WITH_TIMEOUT(notificationWindows("call").size(), 1, 10000);
		const uint id = backend()->sendCallNotification(notificationData(notificationWindows("call").first()));
		QTRY_VERIFY_WITH_TIMEOUT(sipp->finished(), 10000);
		QVERIFY2(sipp->exitCode() == 0, sipp->log().c_str());
		QTRY_VERIFY(mService->notified().last().summary == "Missed call");
		// Named as the call history names it: the log keeps the address without its display name.
		QCOMPARE(mService->notified().last().body, "tester");
		QCOMPARE(mService->notified().last().hints.value("category").toString(), "call.unanswered");
		const NotifyCall missed = mService->notified().last();
		QVERIFY2(missed.actions.contains("default"), qPrintable(missed.actions.join(", ")));
		QTRY_VERIFY(mService->closed().contains(id));
		QTRY_COMPARE(notificationWindows("call").size(), 0);
		const int told = mService->notified().size();

		setDoNotDisturb(true);
		LogCapture logs;
		sipp = caller("uac_cancel.xml");
		QTRY_VERIFY_WITH_TIMEOUT(sipp->finished(), 10000);
		QVERIFY2(sipp->exitCode() == 0, sipp->log().c_str());
		accounts::settle();
		QCOMPARE(logs.count("Create notification:"), 0);
		QCOMPARE(mService->notified().size(), told);
		setDoNotDisturb(false);

		// A click on the missed call's notification shows the main window on the calls history, and closes it.
		QQuickWindow *main = mApp->getMainWindow();
		views::openMainPage(main);
		QQuickItem *tabs = views::child(main, "tabbar");
		QVERIFY(tabs);
		tabs->setProperty("currentIndex", 1);
		QTRY_VERIFY(!views::child(main, "historyListItem") || !views::child(main, "historyListItem")->isVisible());
		serviceInvokes(missed.id, "default");
		QTRY_COMPARE(tabs->property("currentIndex").toInt(), 0);
		QTRY_VERIFY(main->isVisible() && views::child(main, "historyListItem") &&
		            views::child(main, "historyListItem")->isVisible());
		QTRY_VERIFY(mService->closed().contains(missed.id));
	}

	// A caller that no contact knows and an LDAP directory does: the call and its window show the directory's
	// name, and the address is named so from then on.
	void aDirectoryContactCallsUnderTheDirectorysName() {
		test::Slapd slapd(mFolder.path().toStdString() + "/slapd");
		QVERIFY2(slapd.isRunning(), slapd.log().c_str());
		auto directory = views::addDirectory(slapd.url(), test::Slapd::kBase, [](tessaron::LdapParams &params) {
			params.setFilter("(labeledURI=%s)");
			params.setNameAttribute("cn");
			params.setSipAttribute("labeledURI");
		});
		const std::string jean = "sip:jean.dupont@orvane.test";
		test::Sipp sipp(mFolder.path().toStdString(), "uac_declined_from.xml",
		                "127.0.0.1:" + std::to_string(mKamailio->port()),
		                std::vector<std::string>{"-s", "alice", "-key", "from", jean});
		QTRY_COMPARE_WITH_TIMEOUT(notificationWindows("call").size(), 1, 10000);
		QQuickWindow *window = notificationWindows("call").first();
		QPointer<CallGui> call = callOf(window);
		QVERIFY(call);
		QTRY_VERIFY_WITH_TIMEOUT(call && call->getCore()->getRemoteName() == "Jean Dupont", 10000);
		QTRY_COMPARE(views::child(window, "displayName")->property("text").toString(), "Jean Dupont");
		QTRY_COMPARE(inEngine([&] { return ToolModel::getDisplayName(QString::fromStdString(jean)); }), "Jean Dupont");
		QVERIFY(call);
		emit call->getCore()->lDecline();
		QTRY_VERIFY_WITH_TIMEOUT(sipp.finished(), 10000);
		QVERIFY2(sipp.exitCode() == 0, sipp.log().c_str());
		QTRY_COMPARE(notificationWindows("call").size(), 0);
		inEngine([&] { accounts::engineCore()->removeRemoteContactDirectory(directory); });
	}

	void aMessageOpensItsWindowUnlessItsConversationIsOnScreen() {
		// Bob is a contact of alice: the window shows his name and finds the contact by his address.
		inEngine([] {
			auto contact = accounts::engineCore()->createFriend();
			contact->setName("Bobby Tables");
			contact->setAddress(tessaron::Factory::get()->createAddress("sip:bob@test.local"));
			ToolModel::getAppFriendList()->addFriend(contact);
		});
		QWindow elsewhere;
		elsewhere.resize(50, 50);
		elsewhere.show();
		elsewhere.requestActivate();
		QTRY_VERIFY(elsewhere.isActive());
		const int told = mService->notified().size();
		bobSends("Hello Alice");
		QTRY_COMPARE_WITH_TIMEOUT(notificationWindows("chat").size(), 1, 10000);
		QQuickWindow *window = notificationWindows("chat").first();
		const QVariantMap data = notificationData(window);
		// One message, one notice, away from the main window too: the desktop is not told it a second time.
		accounts::settle();
		QCOMPARE(mService->notified().size(), told);
		QCOMPARE(data.value("message").toString(), "Hello Alice");
		QCOMPARE(data.value("remoteAddress").toString(), "Bobby Tables");
		QCOMPARE(data.value("senderAddress").toString(), "sip:bob@test.local");
		QVERIFY(qobject_cast<ChatGui *>(data.value("chat").value<QObject *>()));
		QObject *avatar = views::child(window, "avatarLoader");
		QVERIFY(avatar);
		auto contactFound = [avatar] {
			auto lookup = avatar->property("friendLookup").value<QObject *>();
			return lookup && lookup->property("value").value<QObject *>();
		};
		QTRY_VERIFY(contactFound());
		window->close();

		// The conversation on screen in the active main window: no window.
		auto chat = qobject_cast<ChatGui *>(data.value("chat").value<QObject *>());
		auto shown = new ChatGui(chat->getSharedCore());
		mApp->setCurrentChat(shown);
		mApp->getMainWindow()->requestActivate();
		QTRY_VERIFY(mApp->getMainWindow()->isActive());
		LogCapture logs;
		bobSends("Are you there?");
		QTRY_COMPARE_WITH_TIMEOUT(logs.count("Chat is currently displayed in the view, do not show notification"), 1,
		                          10000);
		QCOMPARE(logs.count("Create notification:"), 0);
		mApp->setCurrentChat(nullptr);
		delete shown;

		// Do-not-disturb: no window either.
		setDoNotDisturb(true);
		const int unread = unreadOfAlice();
		bobSends("Still there?");
		QTRY_COMPARE_WITH_TIMEOUT(unreadOfAlice(), unread + 1, 10000);
		accounts::settle();
		QCOMPARE(logs.count("Create notification:"), 0);
		setDoNotDisturb(false);
		QTRY_COMPARE(notifier()->getInstancesNumber(), 0);
	}

	// Bob's meeting: its invitation, its update and its cancellation, each told as what it is.
	void aMeetingsNewsAreToldAsWhatTheyAre() {
		const QList<QPair<chat::MeetingNews, QString>> news{
		    {chat::MeetingNews::Invitation, "Conference invitation received !"},
		    {chat::MeetingNews::Update, "Meeting modification"},
		    {chat::MeetingNews::Cancellation, "Meeting cancellation"}};
		auto room = bobRoom();
		for (const auto &[kind, text] : news) {
			inEngine([&] { chat::sendCalendar(room, chat::bobsMeeting(kind)); });
			QTRY_COMPARE_WITH_TIMEOUT(notificationWindows("chat").size(), 1, 10000);
			QQuickWindow *window = notificationWindows("chat").first();
			QCOMPARE(notificationData(window).value("message").toString(), text);
			window->close();
			QTRY_COMPARE(notifier()->getInstancesNumber(), 0);
		}
	}

	void aBurstOfMessagesMakesNoConversationObjectNorWindowPerMessage() {
		LogCapture logs;
		const int unread = unreadOfAlice();
		auto room = bobRoom();
		inEngine([&] {
			for (int i = 0; i < 50; ++i)
				room->createMessageFromUtf8("burst " + std::to_string(i))->send();
		});
		QTRY_COMPARE_WITH_TIMEOUT(unreadOfAlice(), unread + 50, 20000);
		accounts::settle();
		// The list's conversation with bob is the one the notifications show; at most it was made now.
		QVERIFY2(logs.count("[ChatCore] new") <= 1, qPrintable(QString::number(logs.count("[ChatCore] new"))));
		// One window for the conversation, showing the latest message: each window is a scene and a renderer.
		QCOMPARE(notificationWindows("chat").size(), 1);
		QCOMPARE(notifier()->getInstancesNumber(), 1);
		for (QQuickWindow *window : notificationWindows())
			window->close();
		QTRY_COMPARE(notifier()->getInstancesNumber(), 0);
	}

	// Bob writes to two of the user's accounts: each conversation has its window, which opens it; a second message
	// to one of them shows in that one's window.
	void aPeerWritingToTwoAccountsGetsAWindowPerConversation() {
		const auto alice = inEngine([] { return accounts::engineCore()->getDefaultAccount(); });
		const auto carol =
		    inEngine([&] { return chat::registeredAccount(*accounts::engineCore(), "carol", mKamailio->uri()); });
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([&] { return carol->getState() == tessaron::RegistrationState::Ok; }), 10000);
		QWindow elsewhere;
		elsewhere.resize(50, 50);
		elsewhere.show();
		elsewhere.requestActivate();
		QTRY_VERIFY(elsewhere.isActive());
		const auto windowShowing = [](const QString &message) -> QQuickWindow * {
			for (QQuickWindow *window : notificationWindows("chat"))
				if (notificationData(window).value("message").toString() == message) return window;
			return nullptr;
		};
		const auto localAddressOf = [](QQuickWindow *window) {
			auto chat = qobject_cast<ChatGui *>(notificationData(window).value("chat").value<QObject *>());
			return chat ? chat->getCore()->getLocalAddress() : QString();
		};
		bobSends("For Alice");
		QTRY_VERIFY_WITH_TIMEOUT(windowShowing("For Alice"), 10000);
		bobSends("For Carol", "sip:carol@test.local");
		QTRY_VERIFY_WITH_TIMEOUT(windowShowing("For Carol"), 10000);
		QCOMPARE(notificationWindows("chat").size(), 2);
		QCOMPARE(localAddressOf(windowShowing("For Carol")), "sip:carol@test.local");
		bobSends("Alice again");
		QTRY_VERIFY_WITH_TIMEOUT(windowShowing("Alice again"), 10000);
		QCOMPARE(notificationWindows("chat").size(), 2);
		QCOMPARE(localAddressOf(windowShowing("Alice again")), "sip:alice@test.local");
		QCOMPARE(localAddressOf(windowShowing("For Carol")), "sip:carol@test.local");

		// A click on carol's window opens her conversation with bob in the main window.
		QQuickWindow *carols = windowShowing("For Carol");
		const QString identifier = qobject_cast<ChatGui *>(notificationData(carols).value("chat").value<QObject *>())
		                               ->getCore()
		                               ->getIdentifier();
		views::openMainPage(mApp->getMainWindow());
		views::click(carols, views::child(carols, "clickArea"));
		QTRY_VERIFY_WITH_TIMEOUT(
		    mApp->getCurrentChat() && mApp->getCurrentChat()->getCore()->getIdentifier() == identifier, 10000);
		for (QQuickWindow *window : notificationWindows())
			window->close();
		QTRY_COMPARE(notifier()->getInstancesNumber(), 0);
		inEngine([&] {
			accounts::engineCore()->setDefaultAccount(alice);
			accounts::engineCore()->removeAccount(carol);
		});
	}

	void theTrayBadgeCountsMissedCallsAndUnreadMessages() {
		inEngine([] {
			auto core = accounts::engineCore();
			core->resetMissedCallsCount();
			for (const auto &room : core->getChatRooms())
				room->markAsRead();
		});
		setDoNotDisturb(true);
		auto sipp = caller("uac_cancel.xml");
		QTRY_VERIFY_WITH_TIMEOUT(sipp->finished(), 10000);
		bobSends("One");
		bobSends("Two");
		auto eventCount = [] { return inEngine([] { return App::getInstance()->getEventCount(); }); };
		QTRY_COMPARE_WITH_TIMEOUT(eventCount(), 3, 10000);
		inEngine([] { SettingsModel::getInstance()->setDisableChatFeature(true); });
		QCOMPARE(eventCount(), 1);
		inEngine([] { SettingsModel::getInstance()->setDisableChatFeature(false); });

		// The badge on a tray icon (made here: the virtual screen has no tray), fed as the count changes.
		mApp->setSysTrayIcon();
		SystemTrayIcon *tray = mApp->getSystemTrayIcon();
		QVERIFY(tray);
		const qint64 plain = tray->icon().cacheKey();
		bobSends("Three");
		QTRY_VERIFY_WITH_TIMEOUT(tray->icon().cacheKey() != plain, 10000);
		setDoNotDisturb(false);

		// Mark all as read: the missed call and the three messages.
		std::unique_ptr<QAction> markAllRead(mApp->createMarkAsReadAction(nullptr));
		markAllRead->trigger();
		QTRY_COMPARE_WITH_TIMEOUT(eventCount(), 0, 10000);
		QCOMPARE(unreadOfAlice(), 0);

		// 99 at most; a count of 0 stops the blinking on the plain logo.
		auto badge = mApp->getEventCountNotifier();
		auto picture = [tray] { return tray->icon().pixmap(256).toImage(); };
		badge->setBlinkWanted(false);
		badge->notifyEventCount(150);
		const QImage capped = picture();
		QVERIFY(!badge->isBlinking());
		badge->notifyEventCount(99);
		QCOMPARE(picture(), capped);
		badge->notifyEventCount(98);
		QVERIFY(picture() != capped);
		badge->setBlinkWanted(true);
		badge->notifyEventCount(5);
		QVERIFY(badge->isBlinking());
		const QImage five = picture();
		badge->update();
		QVERIFY(picture() != five);
		badge->update();
		QCOMPARE(picture(), five);
		badge->notifyEventCount(0);
		QVERIFY(!badge->isBlinking());
		QVERIFY(picture() != five);

		// A window still open at the end of the run goes before the QML engine whose bindings it uses.
		QVERIFY(notifier()->createNotification(AbstractNotificationBackend::ReceivedMessage, {{"message", "Bye"}}));
	}
};

TEST_MAIN {
	return runInProgram<NotifierTest>(
	    argc, argv,
	    "[ui]\nauto_check_for_update_on_start=0\n"
	    "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\nsip_tls_port=0\n"
	    "transaction_timeout_ms=1500\nregister_retry_seconds=1\n[sound]\nbackends=file,null\n");
}

#include "notifier_test.moc"
