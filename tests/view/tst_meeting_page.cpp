// The meetings tab in the whole program over a started engine with a registered account: two received meetings
// listed by month after the row of today, a meeting's details, the creation form with its checks, and the pictures
// of the list, the details and the form.
#include "ProgramViews.hpp"
#include "TestApplication.hpp"
#include "conference/icalendar.hh"
#include "conference/meetings-service.hh"
#include "core/core-impl.hh"
#include "kamailio.hh"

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
	// A meeting invitation as the engine receives it by chat.
	static void receive(const std::string &uid,
	                    const std::string &subject,
	                    const QDateTime &start,
	                    const std::string &organizer,
	                    const std::string &participant,
	                    bool cancel) {
		tessaron::icalendar::Event event;
		event.uid = uid;
		event.subject = subject;
		event.start = start.toSecsSinceEpoch();
		event.durationMin = 60;
		event.organizer = organizer;
		event.attendees = {{participant, "", tessaron::Participant::Role::Speaker}};
		event.uri = "sip:" + uid + "@conf.test.local";
		event.cancel = cancel;
		const std::string text = tessaron::icalendar::write(event);
		inEngine([&] { accounts::engineCore()->impl().meetings->received("sip:alice@test.local", text); });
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
		receive("weekly", "Weekly sync", QDateTime(tomorrow, QTime(10, 0)), "sip:alice@test.local",
		        "sip:bob@test.local", false);
		receive("review", "Budget review", QDateTime(tomorrow.addMonths(1), QTime(15, 30)), "sip:bob@test.local",
		        "sip:alice@test.local", true);
		// The account came after the start: the main window is told to show its main page, as after a sign-in.
		QMetaObject::invokeMethod(window(), "openMainPage", Q_ARG(QVariant, true));
		QQuickItem *stack = child(window(), "mainWindowStackView");
		QTRY_VERIFY_WITH_TIMEOUT(stack->property("currentItem").value<QQuickItem *>() &&
		                             stack->property("currentItem").value<QQuickItem *>()->objectName() == "mainPage",
		                         20000);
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
		QQuickItem *list = child(page(), "conferenceList");
		QQuickItem *card = nullptr;
		for (QQuickItem *row : all(list, "meetingRow"))
			if (row->property("itemGui").value<QObject *>() &&
			    row->property("itemGui").value<QObject *>()->property("core").value<QObject *>() &&
			    row->property("itemGui").value<QObject *>()->property("core").value<QObject *>()->property("subject") ==
			        "Weekly sync")
				card = child(row, "meetingCard");
		QVERIFY(card);
		views::click(window(), card);
		QTRY_VERIFY(rightTop() && rightTop()->objectName() == "meetingDetail");
		QTRY_COMPARE(child(rightTop(), "detailSubject")->property("text").toString(), "Weekly sync");
		QVERIFY(child(rightTop(), "detailDate")->property("text").toString().contains("10:00 - 11:00"));
		QCOMPARE(child(rightTop(), "linkButton")->property("text").toString(), "sip:weekly@conf.test.local");
		QVERIFY(child(rightTop(), "joinButton")->isVisible());
		views::screenshot(window(), "meeting_detail");
	}

	void theCreationFormRefusesAMeetingWithoutParticipants() {
		views::click(window(), child(leftTop(), "newConfButton"));
		QTRY_VERIFY(leftTop() && leftTop()->objectName() == "createConf");
		QTRY_VERIFY(!child(page(), "leftPanelStackView")->property("busy").toBool());
		QObject *meeting = leftTop()->property("conferenceInfoGui").value<QObject *>();
		QVERIFY(meeting);
		QObject *core = meeting->property("core").value<QObject *>();
		QQuickItem *title = child(leftTop(), "confTitle");
		QVERIFY(title);
		title->forceActiveFocus();
		QTRY_VERIFY(title->hasActiveFocus());
		for (const char c : QByteArray("Kick-off"))
			QTest::keyClick(window(), c);
		QTRY_COMPARE(core->property("subject").toString(), "Kick-off");
		QCOMPARE(core->property("duration").toInt(), 60);
		QVERIFY(child(leftTop(), "timeZoneCbox"));
		QTRY_VERIFY(child(leftTop(), "timeZoneCbox")->isVisible());
		views::click(window(), child(leftTop(), "createButton"));
		// Nothing saved without participants.
		QCOMPARE(core->property("haveModel").toBool(), false);
		QCOMPARE(leftTop()->objectName(), "createConf");
		views::screenshot(window(), "meeting_form");
	}
};

int main(int argc, char *argv[]) {
	return runInProgram<MeetingPageTest>(argc, argv,
	                                     "[ui]\nauto_check_for_update_on_start=0\n"
	                                     "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\n"
	                                     "sip_tls_port=0\ntransaction_timeout_ms=1500\n"
	                                     "[sound]\nbackends=file,null\n");
}

#include "tst_meeting_page.moc"
