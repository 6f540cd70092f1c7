// The meetings tab in the whole program over a started engine with a registered account: two received meetings
// listed by month after the row of today, a meeting's details, its menu and arrow keys, joining a meeting on a
// conference focus (sipp) through the call window's waiting room and its entry in the call history, the creation
// form with its kind row and its checks, an invitee without a conference server of her own joining from a
// conversation's invitation, a meeting without address not joined, and the pictures of the list, the details,
// the waiting room and the form.
#include "ProgramViews.hpp"
#include "TestApplication.hpp"
#include "conference/icalendar.hh"
#include "conference/meetings-service.hh"
#include "core/call-history/CallHistoryCore.hpp"
#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "core/conference/ConferenceInfoGui.hpp"
#include "core/conference/ConferenceInfoList.hpp"
#include "core/core-impl.hh"
#include "core/setting/SettingsCore.hpp"
#include "core/utils/AppUtils.hpp"
#include "kamailio.hh"
#include "sipp.hh"
#include "tool/Utils.hpp"

#include <functional>
#include <tessaron/core.hh>

using accounts::inEngine;
using views::child;

class MeetingPageTest : public QObject {
	Q_OBJECT
public:
	explicit MeetingPageTest(QSharedPointer<App> app) : mApp(app) {}

private:
	QQuickWindow *window() const {
		return mApp->getMainWindow();
	}
	QQuickItem *page() const {
		QQuickItem *loader = child(window(), "meetingPageLoader");
		return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
	}
	QQuickItem *rightTop() const {
		QQuickItem *stack = child(page(), "rightPanelStackView");
		return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
	}
	QQuickItem *leftTop() const {
		QQuickItem *stack = child(page(), "leftPanelStackView");
		return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
	}
	// Every item of that name in the visual tree under `in` (where a list view puts its rows).
	static QList<QQuickItem *> all(QQuickItem *in, const char *name) {
		QList<QQuickItem *> found;
		for (QQuickItem *item : in->childItems()) {
			if (item->objectName() == QLatin1String(name)) found.append(item);
			found.append(all(item, name));
		}
		return found;
	}
	// A meeting invitation as the engine receives it by chat from its organizer; its address is made of its uid
	// unless given.
	static void receive(const std::string &uid,
	                    const std::string &subject,
	                    const QDateTime &start,
	                    const std::string &organizer,
	                    const std::vector<std::string> &participants,
	                    bool cancel,
	                    const std::string &uri = "") {
		tessaron::icalendar::Event event;
		event.uid = uid;
		event.subject = subject;
		event.start = start.toSecsSinceEpoch();
		event.durationMin = 60;
		event.organizer = organizer;
		for (const auto &participant : participants)
			event.attendees.push_back({participant, "", tessaron::Participant::Role::Speaker});
		event.uri = uri.empty() ? "sip:" + uid + "@conf.test.local" : uri;
		event.cancel = cancel;
		const std::string text = tessaron::icalendar::write(event);
		inEngine([&] {
			accounts::engineCore()->impl().meetings->received("sip:alice@test.local",
			                                                  tessaron::Address::parse(organizer), text);
		});
	}

	// Clicks the card of the listed meeting of that subject and waits for its details.
	void select(const QString &subject) {
		QQuickItem *list = child(page(), "conferenceList");
		QVERIFY(list);
		QQuickItem *card = nullptr;
		const auto subjectOf = [](QQuickItem *row) {
			QObject *gui = row->property("itemGui").value<QObject *>();
			QObject *core = gui ? gui->property("core").value<QObject *>() : nullptr;
			return core ? core->property("subject").toString() : QString();
		};
		// The list is rebuilt once per engine notice: a rebuild clears the selection.
		QTRY_VERIFY(!App::getInstance()->getConferenceInfoList()->isUpdating() && !list->property("loading").toBool());
		for (QQuickItem *row : all(list, "meetingRow"))
			if (subjectOf(row) == subject) card = child(row, "meetingCard");
		QVERIFY2(card, qPrintable(subject));
		views::click(window(), card);
		QTRY_VERIFY(rightTop() && rightTop()->objectName() == "meetingDetail");
		QTRY_COMPARE(child(rightTop(), "detailSubject")->property("text").toString(), subject);
	}
	QObject *deletionDialog() const {
		return page()->findChild<QObject *>("cancelAndDeleteConfDialog");
	}
	// Asks for the deletion through the detail panel's menu, then leaves the dialog with Back: its message and the
	// texts of its shown buttons.
	void askDeletionThenBack(QString &message, QStringList &buttons) {
		views::click(window(), child(rightTop(), "deletePopup"));
		QQuickItem *entry = nullptr;
		QTRY_VERIFY((entry = child(rightTop(), "deleteEntry")) && entry->isVisible());
		views::click(window(), entry);
		QObject *dialog = deletionDialog();
		QTRY_VERIFY(dialog && dialog->property("opened").toBool());
		QQuickItem *content = dialog->property("contentItem").value<QQuickItem *>();
		message = child(content, "message")->property("text").toString();
		for (const char *name : {"cancelAndDeleteButton", "deleteButton", "backButton"})
			if (child(content, name) && child(content, name)->isVisible())
				buttons << child(content, name)->property("text").toString();
		views::click(window(), child(content, "backButton"));
		QTRY_VERIFY(!dialog->property("visible").toBool());
	}
	QString focused() const {
		return window()->activeFocusItem() ? window()->activeFocusItem()->objectName() : QString();
	}
	// The call window opened on the meeting's waiting room, whose Join calls the focus; ending the call ends the
	// focus's dialog and its subscription.
	void joinThroughTheWaitingRoom(test::Sipp &focus, const QString &subject) {
		QPointer<QQuickWindow> callsWindow;
		QTRY_VERIFY((callsWindow = AppUtils::getOrCreateCallsWindow()) && callsWindow->isVisible());
		QVERIFY(QTest::qWaitForWindowExposed(callsWindow));
		QQuickItem *room = nullptr;
		QTRY_VERIFY((room = child(callsWindow, "waitingRoom")) && room->isVisible());
		// The waiting room slides in: it is clicked where it stays.
		QTRY_VERIFY(!child(callsWindow, "middleItemStackView")->property("busy").toBool());
		QTRY_COMPARE(child(room, "waitingRoomSubject")->property("text").toString(), subject);
		QCOMPARE(mApp->getCallList()->getCount(), 0);
		views::screenshot(callsWindow, "meeting_waiting_room");

		views::click(callsWindow, child(room, "waitingRoomJoinButton"));
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 1, 10000);
		// The listed call: it becomes the current call only once its session runs.
		const QSharedPointer<CallCore> call = mApp->getCallList()->getAt(0).objectCast<CallCore>();
		QVERIFY(call);
		QCOMPARE(call->getRemoteAddress(), QString::fromStdString(focus.uri("conf")));
		QTRY_VERIFY2_WITH_TIMEOUT(call->getState() == TessaronEnums::CallState::StreamsRunning, focus.log().c_str(),
		                          10000);
		QTRY_VERIFY(child(callsWindow, "inCallItem") && !child(callsWindow, "waitingRoom"));

		views::click(callsWindow, child(callsWindow, "endCallButton"));
		QTRY_COMPARE_WITH_TIMEOUT(mApp->getCallList()->getCount(), 0, 10000);
		QTRY_VERIFY_WITH_TIMEOUT(focus.finished(), 15000);
		QVERIFY2(focus.exitCode() == 0, focus.log().c_str());
		QTRY_VERIFY_WITH_TIMEOUT(!callsWindow, 10000);
	}

	QSharedPointer<App> mApp;
	QTemporaryDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;

private slots:
	void initTestCase() {
		mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		views::startProgram(mApp, {1500, 950});
		if (QTest::currentTestFailed()) return;
		QVERIFY(accounts::registerAccount(*mKamailio, "alice", true));
		const QDate tomorrow = QDate::currentDate().addDays(1);
		// Alice organizes this one: a meeting she schedules has her account's contact address as organizer.
		const std::string contact = inEngine(
		    [] { return accounts::engineCore()->getDefaultAccount()->getContactAddress()->asStringUriOnly(); });
		receive("weekly", "Weekly sync", QDateTime(tomorrow, QTime(10, 0)), contact, {"sip:bob@test.local"}, false);
		receive("review", "Budget review", QDateTime(tomorrow.addMonths(1), QTime(15, 30)), "sip:bob@test.local",
		        {"sip:alice@test.local"}, true);
		// The account came after the start: the main window is told to show its main page, as after a sign-in.
		views::openMainPage(window());
		QQuickItem *main = child(window(), "mainPage")->property("item").value<QQuickItem *>();
		QVERIFY(main);
		QMetaObject::invokeMethod(main, "selectTab", Q_ARG(QVariant, 3));
		QTRY_VERIFY(page());
	}

	void theListShowsTodayAndTheMeetingsByMonth() {
		QQuickItem *list = nullptr;
		QTRY_VERIFY((list = child(page(), "conferenceList")) && list->property("count").toInt() == 3);
		QTRY_VERIFY(!list->property("loading").toBool());
		QQuickItem *today = child(list, "noMeetingToday");
		QTRY_VERIFY(today && today->isVisible());
		QCOMPARE(today->property("text").toString(), "No meeting for today");
		QStringList subjects, times;
		for (QQuickItem *item : all(list, "meetingSubject"))
			if (!item->property("text").toString().isEmpty()) subjects.append(item->property("text").toString());
		QTRY_VERIFY(all(list, "meetingTime").size() >= 2);
		for (QQuickItem *item : all(list, "meetingTime"))
			times.append(item->property("text").toString());
		subjects.sort();
		QCOMPARE(subjects, QStringList({"Budget review", "Weekly sync"}));
		QVERIFY2(times.contains("Meeting canceled"), qPrintable(times.join(",")));
		views::screenshot(window(), "meetings_list");
	}

	void aSelectedMeetingShowsItsDetails() {
		select("Weekly sync");
		if (QTest::currentTestFailed()) return;
		QVERIFY(child(rightTop(), "detailDate")->property("text").toString().contains("10:00 - 11:00"));
		QCOMPARE(child(rightTop(), "linkButton")->property("text").toString(), "sip:weekly@conf.test.local");
		// Alice organizes it under her contact address, whose user is unguessable: she is named as her account.
		QCOMPARE(child(rightTop(), "detailOrganizer")->property("text").toString(), "alice");
		QVERIFY(child(rightTop(), "joinButton")->isVisible());
		views::screenshot(window(), "meeting_detail");
	}

	// The user organizes this meeting: it can be edited, and its deletion may cancel it for the participants.
	void theOrganizerMayEditOrCancelAndDelete() {
		QTRY_VERIFY(child(rightTop(), "editButton")->isVisible());
		QString message;
		QStringList buttons;
		askDeletionThenBack(message, buttons);
		if (QTest::currentTestFailed()) return;
		QCOMPARE(message, "Would you like to cancel and delete this meeting?");
		QCOMPARE(buttons, QStringList({"Cancel and delete", "Delete only", "Back"}));
		// Back changed nothing.
		QCOMPARE(child(page(), "conferenceList")->property("count").toInt(), 3);
		QCOMPARE(rightTop()->objectName(), "meetingDetail");
	}

	// The arrows walk the detail panel, leave it for the list and come back.
	void theArrowsWalkTheDetailPanel() {
		QQuickItem *join = child(rightTop(), "joinButton");
		join->forceActiveFocus(Qt::TabFocusReason);
		QTRY_COMPARE(focused(), "joinButton");
		const QList<QPair<Qt::Key, QString>> walk = {
		    {Qt::Key_Up, "shareNetworkButton"}, {Qt::Key_Up, "deletePopup"},          {Qt::Key_Left, "editButton"},
		    {Qt::Key_Right, "deletePopup"},     {Qt::Key_Down, "shareNetworkButton"}, {Qt::Key_Left, "linkButton"},
		    {Qt::Key_Down, "joinButton"},       {Qt::Key_Left, "meetingRow"},         {Qt::Key_Right, "joinButton"}};
		for (const auto &[key, expected] : walk) {
			const QString from = focused();
			QTest::keyClick(window(), key);
			QTRY_VERIFY2(focused() == expected, qPrintable(from + " -> " + focused() + ", not " + expected));
		}
	}

	// A meeting on a conference focus, organized by bob: the details show who organizes it and offer only its
	// deletion; Join opens the call window on the waiting room, whose Join calls the meeting.
	void joiningGoesThroughTheWaitingRoom() {
		QTemporaryDir folder;
		test::Sipp focus(folder.path().toStdString(), "focus.xml", "", {"-m", "2"});
		receive("design", "Design review", QDateTime(QDate::currentDate().addDays(1), QTime(14, 0)),
		        "sip:bob@test.local", {"sip:alice@test.local", "sip:bob@test.local"}, false, focus.uri("conf"));
		QTRY_COMPARE(child(page(), "conferenceList")->property("count").toInt(), 4);
		select("Design review");
		if (QTest::currentTestFailed()) return;
		QTRY_VERIFY(all(rightTop(), "participantRow").size() == 2);
		QMap<QString, bool> labelled;
		for (QQuickItem *row : all(rightTop(), "participantRow"))
			labelled[row->property("address").toString()] = child(row, "organizerLabel")->isVisible();
		QCOMPARE(labelled, (QMap<QString, bool>{{"sip:alice@test.local", false}, {"sip:bob@test.local", true}}));
		QVERIFY(!child(rightTop(), "editButton")->isVisible());
		QString message;
		QStringList buttons;
		askDeletionThenBack(message, buttons);
		if (QTest::currentTestFailed()) return;
		QCOMPARE(message, "Would you like to delete this meeting?");
		QCOMPARE(buttons, QStringList({"Delete", "Back"}));

		views::click(window(), child(rightTop(), "joinButton"));
		joinThroughTheWaitingRoom(focus, "Design review");

		// The call history shows the meeting: its address and subject, with the meeting itself.
		const auto entry = inEngine([] {
			const auto logs = accounts::engineCore()->getCallLogs();
			return logs.empty() ? nullptr : CallHistoryCore::create(logs.front());
		});
		QVERIFY(entry);
		QVERIFY(entry->property("isConference").toBool());
		QCOMPARE(entry->getRemoteAddress(), QString::fromStdString(focus.uri("conf")));
		QCOMPARE(entry->getDisplayName(), "Design review");
		std::unique_ptr<ConferenceInfoGui> meeting(entry->getConferenceInfoGui());
		QVERIFY(meeting && meeting->getCore());
		QCOMPARE(meeting->getCore()->getSubject(), "Design review");
	}

	void theCreationFormRefusesAMeetingWithoutParticipants() {
		// With webinars offered, the kind row shows that a meeting is scheduled; neither kind can be chosen.
		mApp->getSettings()->setDisableBroadcastFeature(false);
		views::click(window(), child(leftTop(), "newConfButton"));
		QTRY_VERIFY(leftTop() && leftTop()->objectName() == "createConf");
		QTRY_VERIFY(!child(page(), "leftPanelStackView")->property("busy").toBool());
		QObject *meeting = leftTop()->property("conferenceInfoGui").value<QObject *>();
		QVERIFY(meeting);
		QObject *core = meeting->property("core").value<QObject *>();
		QTRY_VERIFY(child(leftTop(), "kindRow")->isVisible());
		for (const auto &[name, checked] : {std::pair{"meetingKindButton", true}, {"webinarKindButton", false}}) {
			QCOMPARE(child(leftTop(), name)->property("checked").toBool(), checked);
			QVERIFY(!child(leftTop(), name)->isEnabled());
		}
		QQuickItem *title = child(leftTop(), "confTitle");
		QVERIFY(title);
		title->forceActiveFocus();
		QTRY_VERIFY(title->hasActiveFocus());
		for (const char c : QByteArray("Kick-off"))
			QTest::keyClick(window(), c);
		QTRY_COMPARE(core->property("subject").toString(), "Kick-off");
		// The subject is limited in characters, not by the field's width.
		QCOMPARE(title->property("maximumLength").toInt(), 255);
		QCOMPARE(core->property("duration").toInt(), 60);
		QVERIFY(child(leftTop(), "timeZoneCbox"));
		QTRY_VERIFY(child(leftTop(), "timeZoneCbox")->isVisible());
		views::click(window(), child(leftTop(), "createButton"));
		// Nothing saved without participants.
		QCOMPARE(core->property("haveModel").toBool(), false);
		QCOMPARE(leftTop()->objectName(), "createConf");
		views::screenshot(window(), "meeting_form");
	}

	// A meeting may end on the next day: one starting at 23:30 keeps its hour, an end at a time of day before the
	// start's falls on the next day, and a new day carries the end with the start.
	void aLateMeetingEndsOnTheNextDay() {
		QObject *core =
		    leftTop()->property("conferenceInfoGui").value<QObject *>()->property("core").value<QObject *>();
		QQuickItem *startHour = child(leftTop(), "startHour");
		QQuickItem *endHour = child(leftTop(), "endHour");
		const QDate today = QDate::currentDate(), tomorrow = today.addDays(1);
		auto check = [&](const QDateTime &start, const QDateTime &end, int minutes, const QString &label) {
			QCOMPARE(core->property("dateTime").toDateTime(), start);
			QCOMPARE(core->property("endDateTime").toDateTime(), end);
			QCOMPARE(core->property("duration").toInt(), minutes);
			QCOMPARE(child(leftTop(), "durationLabel")->property("text").toString(), label);
		};
		startHour->setProperty("selectedDateTime", QDateTime(today, QTime(23, 30)));
		check(QDateTime(today, QTime(23, 30)), QDateTime(tomorrow, QTime(0, 30)), 60, "1h");
		if (QTest::currentTestFailed()) return;
		// 00:15 typed on the start's day.
		endHour->setProperty("selectedDateTime", QDateTime(today, QTime(0, 15)));
		check(QDateTime(today, QTime(23, 30)), QDateTime(tomorrow, QTime(0, 15)), 45, "45mn");
		if (QTest::currentTestFailed()) return;
		// 23:45 picked while the end is on the next day.
		endHour->setProperty("selectedDateTime", QDateTime(tomorrow, QTime(23, 45)));
		check(QDateTime(today, QTime(23, 30)), QDateTime(today, QTime(23, 45)), 15, "15mn");
		if (QTest::currentTestFailed()) return;
		endHour->setProperty("selectedDateTime", QDateTime(today, QTime(1, 0)));
		QObject *calendar = child(leftTop(), "startDate")->property("calendar").value<QObject *>();
		calendar->setProperty("selectedDate", QDateTime(tomorrow, QTime(0, 0)));
		check(QDateTime(tomorrow, QTime(23, 30)), QDateTime(tomorrow.addDays(1), QTime(1, 0)), 90, "1h30mn");
	}

	// Bob invites alice, whose account has no conference server of its own (meetings are off for her): the card
	// of the invitation counts bob among the participants and offers Join all the same, which opens the waiting
	// room; its Cancel closes the call window without a call, its Join calls the meeting.
	void anInviteeWithoutConferenceServerJoinsFromTheInvitation() {
		QVERIFY(mApp->getSettings()->getDisableMeetingsFeature());
		QTemporaryDir folder;
		test::Sipp focus(folder.path().toStdString(), "focus.xml", "", {"-m", "2"});
		const QDateTime start(QDate::currentDate().addDays(3), QTime(9, 0));
		receive("retro", "Retro", start, "sip:bob@test.local", {"sip:alice@test.local"}, false, focus.uri("conf"));
		QSharedPointer<ConferenceInfoCore> meeting;
		QTRY_VERIFY([&] {
			for (const auto &item : App::getInstance()->getConferenceInfoList()->getSharedList<ConferenceInfoCore>())
				if (item && item->getSubject() == "Retro") meeting = item;
			return !meeting.isNull();
		}());
		QQuickItem *bubble = views::make(mApp->getEngine(), window(), "ChatMessageInvitationBubble { x: 500; y: 150 }");
		QVERIFY(bubble);
		auto handle = new ConferenceInfoGui(meeting);
		handle->setParent(bubble);
		bubble->setProperty("conferenceInfoGui", QVariant::fromValue(handle));
		QVERIFY2(child(bubble, "invitationTimes")->property("text").toString().startsWith("from 09:00 to 10:00"),
		         qPrintable(child(bubble, "invitationTimes")->property("text").toString()));
		QCOMPARE(child(bubble, "invitationParticipants")->property("text").toString(), "2 participants");
		QVERIFY(child(bubble, "joinButton")->isVisible());

		// Native code opens the same waiting room.
		const std::function<void()> openings[] = {[&] { views::click(window(), child(bubble, "joinButton")); },
		                                          [handle] { AppUtils::setupConference(handle); }};
		for (const auto &open : openings) {
			open();
			QPointer<QQuickWindow> callsWindow;
			QTRY_VERIFY((callsWindow = AppUtils::getOrCreateCallsWindow()) && callsWindow->isVisible());
			QQuickItem *room = nullptr;
			QTRY_VERIFY((room = child(callsWindow, "waitingRoom")) && room->isVisible());
			QTRY_VERIFY(!child(callsWindow, "middleItemStackView")->property("busy").toBool());
			views::click(callsWindow, child(room, "waitingRoomCancelButton"));
			QTRY_VERIFY_WITH_TIMEOUT(!callsWindow, 10000);
		}
		QCOMPARE(mApp->getCallList()->getCount(), 0);

		views::click(window(), child(bubble, "joinButton"));
		joinThroughTheWaitingRoom(focus, "Retro");
		delete bubble;
	}
	// An invitation to a meeting without an address: the waiting room's Join says so and places no call, its
	// joining page offers the speaker toggle, and its Cancel closes the call window.
	void aMeetingWithoutAddressIsNotJoined() {
		QQuickItem *bubble = views::make(mApp->getEngine(), window(),
		                                 "ChatMessageInvitationBubble { x: 500; y: 150; conferenceInfoGui: "
		                                 "ConferenceInfoGui {} }");
		QVERIFY(bubble);
		views::click(window(), child(bubble, "joinButton"));
		QPointer<QQuickWindow> callsWindow;
		QTRY_VERIFY((callsWindow = AppUtils::getOrCreateCallsWindow()) && callsWindow->isVisible());
		QQuickItem *room = nullptr;
		QTRY_VERIFY((room = child(callsWindow, "waitingRoom")) && room->isVisible());
		QTRY_VERIFY(!child(callsWindow, "middleItemStackView")->property("busy").toBool());
		QVERIFY(!child(room, "waitingRoomSpeakerButton")->isVisible());
		views::click(callsWindow, child(room, "waitingRoomJoinButton"));
		QTRY_VERIFY(views::toastShown(callsWindow, "URI error"));
		QVERIFY(child(room, "waitingRoomSpeakerButton")->isVisible());
		QCOMPARE(mApp->getCallList()->getCount(), 0);
		views::click(callsWindow, child(room, "waitingRoomCancelJoinButton"));
		QTRY_VERIFY_WITH_TIMEOUT(!callsWindow, 10000);
		delete bubble;
	}
};

TEST_MAIN {
	return runInProgram<MeetingPageTest>(argc, argv,
	                                     "[ui]\nauto_check_for_update_on_start=0\n"
	                                     "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\n"
	                                     "sip_tls_port=0\ntransaction_timeout_ms=1500\n"
	                                     "[sound]\nbackends=file,null\n");
}

#include "tst_meeting_page.moc"
