// Meetings in the application, in a time zone other than UTC: a meeting alice plans and saves is allocated by the
// conference factory (sipp, bound as carol at the registrar) and reaches Ready with its address; bob (a second
// engine core) receives the invitation, then its update and its cancellation, which alice's own card of the
// invitation follows; alice's meetings list shows it at its local time after the current-date marker, and again
// after the engine stopped and started; the exported calendar file reads back with libical; the meeting object's
// date relays and participant list; the time zones; a call to the meeting's address asks for ZRTP.
#include "ChatPeers.hpp"
#include "FileOpener.hpp"
#include "TestApplication.hpp"
#include "core/call/CallCore.hpp"
#include "core/chat/message/content/ChatMessageContentCore.hpp"
#include "core/conference/ConferenceInfoCore.hpp"
#include "core/conference/ConferenceInfoGui.hpp"
#include "core/conference/ConferenceInfoList.hpp"
#include "core/conference/ConferenceInfoProxy.hpp"
#include "core/timezone/TimeZoneList.hpp"
#include "core/timezone/TimeZoneModel.hpp"
#include "core/timezone/TimeZoneProxy.hpp"
#include "model/tool/ToolModel.hpp"
#include "sipp.hh"

#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <libical/ical.h>
#include <tessaron/call-params.hh>
#include <tessaron/call.hh>
#include <tessaron/chat.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/core.hh>

using accounts::inEngine;

namespace {
// The zone the test runs in: 5 hours behind UTC in winter, 4 in summer.
constexpr const char *kZone = "America/New_York";

struct BobsMeeting {
	std::string subject;
	time_t start = -1;
	int duration = 0;
	tessaron::ConferenceInfo::State state = tessaron::ConferenceInfo::State::New;
	size_t count = 0;
};

} // namespace

class MeetingTest : public QObject {
	Q_OBJECT

	chat::Peers mPeers;
	std::unique_ptr<test::Sipp> mFactory;
	QQmlEngine mQml;
	std::unique_ptr<QQuickWindow> mWindow;

	BobsMeeting bobsMeeting() {
		return inEngine([&] {
			BobsMeeting meeting;
			const auto infos = tessaron::meetings::getConferenceInformationList(mPeers.bob());
			meeting.count = infos.size();
			if (infos.empty()) return meeting;
			const auto &info = infos.front();
			meeting.subject = info->getSubject();
			meeting.start = info->getDateTime();
			meeting.duration = info->getDuration();
			meeting.state = info->getState();
			return meeting;
		});
	}

	// What bob's conversation shows of its last message.
	QString bobsLastMessage() {
		return inEngine([&] {
			for (const auto &room : mPeers.bob()->getChatRooms())
				if (const auto message = room->getLastMessageInHistory())
					return ToolModel::getMessageFromMessage(message);
			return QString();
		});
	}

	// The proxy's rows: "marker" or the subject.
	static QStringList rows(ConferenceInfoProxy &proxy) {
		QStringList list;
		for (int row = 0; row < proxy.getCount(); ++row) {
			auto gui = proxy.getAt(row).value<ConferenceInfoGui *>();
			list.append(gui && gui->getCore() ? gui->getCore()->getSubject() : QStringLiteral("marker"));
		}
		return list;
	}

	// Alice's listed meeting (the list's own object).
	static QSharedPointer<ConferenceInfoCore> listed() {
		for (const auto &item : App::getInstance()->getConferenceInfoList()->getSharedList<ConferenceInfoCore>())
			if (item) return item;
		return nullptr;
	}

private slots:
	void initTestCase() {
		letObjectsReadAsText<ConferenceInfoGui>();
		mWindow = chat::toastWindow(mQml);
		QVERIFY(mWindow);
		App::getInstance()->setMainWindow(mWindow.get());
		QVERIFY(mPeers.start());
		const auto &registrar = mPeers.registrar();
		mFactory = std::make_unique<test::Sipp>(mPeers.servicesFolder().path(), "meeting_factory.xml", "");
		test::Sipp binding(
		    mPeers.servicesFolder().path(), "register_contact.xml", "127.0.0.1:" + std::to_string(registrar.port()),
		    {"-s", "carol", "-ap", test::Kamailio::password("carol"), "-key", "contact", mFactory->uri("carol")});
		QTRY_VERIFY_WITH_TIMEOUT(binding.finished(), 10000);
		QVERIFY2(binding.exitCode() == 0, binding.log().c_str());
		const bool set = inEngine([] {
			auto account = accounts::engineCore()->getDefaultAccount();
			auto params = account->getParams()->clone();
			params->setAudioVideoConferenceFactoryAddress(
			    tessaron::Factory::get()->createAddress("sip:carol@test.local"));
			return account->setParams(params) == 0;
		});
		QVERIFY(set);
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([] {
			                         return accounts::engineCore()->getDefaultAccount()->getState() ==
			                                tessaron::RegistrationState::Ok;
		                         }),
		                         10000);
	}

	void cleanupTestCase() {
		mFactory.reset();
		mPeers.stop();
		App::getInstance()->setMainWindow(nullptr);
	}

	void datesAndParticipantsOfAMeetingBeingPlanned() {
		auto meeting = ConferenceInfoCore::create(nullptr);
		QVERIFY(meeting->isScheduled());
		QVERIFY(!meeting->getHaveModel());
		QCOMPARE(meeting->getDuration(), 60);
		QCOMPARE(meeting->getEndDateTime(), meeting->getDateTimeSystem().addSecs(3600));
		// The organizer is the account's contact address.
		const QString contact = QString::fromStdString(
		    inEngine([] { return accounts::engineCore()->getDefaultAccount()->getContactAddress()->getUsername(); }));
		QTRY_VERIFY(meeting->getOrganizerAddress().startsWith("sip:" + contact + "@"));

		const QDateTime start(QDate(2026, 3, 4), QTime(9, 30));
		meeting->setDateTime(start);
		meeting->setEndDateTime(start.addSecs(90 * 60));
		QCOMPARE(meeting->getDuration(), 90);
		meeting->setEndDateTime(start.addSecs(-90));
		// Truncated toward zero.
		QCOMPARE(meeting->getDuration(), -1);
		meeting->setDuration(75);
		QCOMPARE(meeting->getEndDateTime(), start.addSecs(75 * 60));
		meeting->setDateTime(start.addSecs(30 * 60));
		// The end stays, the duration follows.
		QCOMPARE(meeting->getDuration(), 45);
		QCOMPARE(QLocale().toString(meeting->getDateTimeSystem(), "ddd d MMM - hh") + "h - 10h",
		         meeting->getStartEndDateString());
		QVERIFY(!meeting->isAllDayConf());
		meeting->setDateTime(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
		meeting->setEndDateTime(QDateTime(QDate(2026, 3, 5), QTime(23, 59)));
		QVERIFY(meeting->isAllDayConf());

		QSignalSpy changed(meeting.get(), &ConferenceInfoCore::participantsChanged);
		meeting->addParticipants({"sip:a@test.local", "sip:b@test.local", "sip:a@test.local"});
		QCOMPARE(meeting->getParticipantCount(), 2);
		QCOMPARE(changed.size(), 1);
		meeting->addParticipants({"sip:b@test.local"});
		// Nothing new, nothing told.
		QCOMPARE(changed.size(), 1);
		QCOMPARE(meeting->getParticipantIndex("sip:b@test.local"), 1);
		QCOMPARE(meeting->getParticipantAddressAt(5), QString());
		meeting->resetParticipants(QStringList{"sip:a@test.local", "sip:a@test.local"});
		QCOMPARE(meeting->getParticipantCount(), 2);
		meeting->clearParticipants();
		meeting->clearParticipants();
		QCOMPARE(changed.size(), 4);
	}

	void timeZonesOfTheMeetingForm() {
		TimeZoneProxy zones;
		// Nothing before the list is built.
		QCOMPARE(zones.getIndex(), -1);
		QTRY_VERIFY_WITH_TIMEOUT(zones.getCount() > 100, 10000);
		const int here = zones.getIndex();
		QVERIFY(here >= 0);
		auto zone = zones.data(zones.index(here, 0), 1).value<TimeZoneModel *>();
		QVERIFY(zone);
		QCOMPARE(zone->thread(), QThread::currentThread());
		QCOMPARE(zone->getTimeZone().id(), QByteArray(kZone));
		QVERIFY2(zones.data(zones.index(here, 0), 0).toString().startsWith("(GMT-05:00) United States"),
		         qPrintable(zones.data(zones.index(here, 0), 0).toString()));
		QTimeZone kolkata("Asia/Kolkata"), chatham("Pacific/Chatham");
		QVERIFY(TimeZoneList::displayText(TimeZoneModel(kolkata)).startsWith("(GMT+05:00) India"));
		QVERIFY(TimeZoneList::displayText(TimeZoneModel(chatham)).startsWith("(GMT+12:00)"));
		QVERIFY(TimeZoneList::displayText(TimeZoneModel(QTimeZone("Pacific/Honolulu"))).startsWith("(GMT-10:00)"));
		int previous = INT_MIN;
		for (int row = 0; row < zones.getCount(); ++row) {
			auto model = zones.data(zones.index(row, 0), 1).value<TimeZoneModel *>();
			QVERIFY(model->getStandardTimeOffset() / 3600 >= previous);
			previous = model->getStandardTimeOffset() / 3600;
		}

		// A machine set to UTC: its zone belongs to no territory and the database does not list it by that name;
		// it is offered all the same, by its name, and a new meeting starts in it.
		qputenv("TZ", "Etc/UTC");
		const auto backHome = qScopeGuard([] { qputenv("TZ", kZone); });
		TimeZoneProxy utc;
		QTRY_VERIFY_WITH_TIMEOUT(utc.getCount() > 100, 10000);
		const QModelIndex row = utc.index(utc.getIndex(), 0);
		auto system = utc.data(row, 1).value<TimeZoneModel *>();
		QCOMPARE(system->getTimeZone().id(), QByteArray("Etc/UTC"));
		QCOMPARE(utc.data(row, 0).toString(), QString("(GMT+00:00) %1 ").arg(system->getDisplayName()));
	}

	void aSavedMeetingReachesBobAndAlicesListAtItsLocalTime() {
		ConferenceInfoProxy proxy;
		new QAbstractItemModelTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest, &proxy);
		ConferenceInfoGui gui;
		auto meeting = gui.getCore();
		QTRY_VERIFY(!meeting->getOrganizerAddress().isEmpty());
		const QDateTime start(QDate::currentDate().addDays(2), QTime(9, 30));
		meeting->setSubject("Planning, next; steps");
		meeting->setDateTime(start);
		meeting->setDuration(45);
		meeting->addParticipant("sip:bob@test.local");
		QSignalSpy saved(meeting, &ConferenceInfoCore::dataSaved);
		meeting->save();
		QTRY_VERIFY_WITH_TIMEOUT(
		    meeting->getConferenceSchedulerState() == TessaronEnums::ConferenceSchedulerState::Ready, 10000);
		QCOMPARE(saved.size(), 1);
		QVERIFY(meeting->getHaveModel());
		QVERIFY2(meeting->getUri().startsWith("sip:conf-1@"), qPrintable(meeting->getUri()));

		QTRY_VERIFY_WITH_TIMEOUT(bobsMeeting().count == 1, 10000);
		const auto bobs = bobsMeeting();
		QCOMPARE(bobs.subject, std::string("Planning, next; steps"));
		QCOMPARE(qint64(bobs.start), start.toSecsSinceEpoch());
		QCOMPARE(bobs.duration, 45);
		QTRY_COMPARE(bobsLastMessage(), "Meeting invitation");

		QTRY_COMPARE(rows(proxy), QStringList({"marker", "Planning, next; steps"}));
		const auto item = listed();
		QVERIFY(item);
		// The local time of this zone.
		QCOMPARE(item->getDateTimeSystem().time(), QTime(9, 30));
		QCOMPARE(item->getDateTimeUtc().time().minute(), 30);
		QVERIFY(item->getDateTimeUtc().time().hour() == 13 || item->getDateTimeUtc().time().hour() == 14);
		// The marker stands for today.
		QCOMPARE(proxy.loadUntil(static_cast<ConferenceInfoGui *>(nullptr)), 0);
		QVERIFY(!proxy.haveCurrentDate());
	}

	// A call to the meeting's address is named after the meeting (as its call window and an incoming call's
	// notification show it); a call to a person keeps the person's name.
	void aCallOfTheMeetingIsNamedAfterIt() {
		const auto item = listed();
		QVERIFY(item);
		const QList<QPair<QString, QString>> calls{{item->getUri(), "Planning, next; steps"},
		                                           {"sip:bob@test.local", "bob"}};
		for (const auto &[address, name] : calls) {
			auto call = inEngine([&] {
				auto engineCall = accounts::engineCore()->invite(address.toStdString());
				return engineCall ? CallCore::create(engineCall) : nullptr;
			});
			QVERIFY2(call, qPrintable(address));
			QCOMPARE(call->getRemoteName(), name);
			inEngine([] { accounts::engineCore()->terminateAllCalls(); });
		}
		QTRY_VERIFY(inEngine([] { return accounts::engineCore()->getCallsNb() == 0; }));
	}

	// A call placed to the meeting's address asks for ZRTP whatever encryption the caller chose; a call to a person
	// keeps the choice.
	void aCallOfTheMeetingIsPlacedWithZrtp() {
		const auto item = listed();
		QVERIFY(item);
		const QList<QPair<QString, tessaron::MediaEncryption>> calls{
		    {item->getUri(), tessaron::MediaEncryption::ZRTP}, {"sip:bob@test.local", tessaron::MediaEncryption::SRTP}};
		for (const auto &[address, expected] : calls) {
			const auto encryption = inEngine([&] {
				auto core = accounts::engineCore();
				const int before = core->getCallsNb();
				QString error;
				if (!ToolModel::createCall(address, {}, {}, {}, tessaron::MediaEncryption::SRTP, &error) ||
				    core->getCallsNb() != before + 1)
					return tessaron::MediaEncryption::None;
				return core->getCalls().back()->getParams()->getMediaEncryption();
			});
			QCOMPARE(encryption, expected);
			inEngine([] { accounts::engineCore()->terminateAllCalls(); });
		}
		QTRY_VERIFY(inEngine([] { return accounts::engineCore()->getCallsNb() == 0; }));
	}

	void anUpdateAndACancellationReachBob() {
		auto item = listed();
		QVERIFY(item);
		// Alice's own card of the invitation she sent bob, as her conversation shows it.
		const auto invitation = inEngine([]() -> std::shared_ptr<tessaron::Content> {
			for (const auto &room : accounts::engineCore()->getChatRooms())
				if (const auto message = room->getLastMessageInHistory())
					for (const auto &content : message->getContents())
						if (content->isIcalendar()) return content;
			return nullptr;
		});
		QVERIFY(invitation);
		const auto makeCard = [&] {
			return inEngine([&] { return ChatMessageContentCore::create(invitation, nullptr); });
		};
		const auto card = makeCard();
		QVERIFY(card->getConferenceInfo());
		const auto cardState = [&] { return card->getConferenceInfo()->getCore()->getConferenceInfoState(); };
		QCOMPARE(cardState(), TessaronEnums::ConferenceInfoState::New);
		item->setSubject("Planning (moved)");
		item->save();
		QTRY_VERIFY_WITH_TIMEOUT(bobsMeeting().subject == "Planning (moved)", 10000);
		QCOMPARE(bobsMeeting().state, tessaron::ConferenceInfo::State::Updated);
		QCOMPARE(bobsMeeting().count, size_t(1));
		QTRY_COMPARE(bobsLastMessage(), "Meeting modification");

		QTRY_COMPARE(cardState(), TessaronEnums::ConferenceInfoState::Updated);

		emit item->lCancelConferenceInfo();
		// The card follows the meeting: it offers Join no more.
		QTRY_COMPARE_WITH_TIMEOUT(cardState(), TessaronEnums::ConferenceInfoState::Cancelled, 10000);
		// Made again, as after a restart, it reads the meeting as it is.
		QCOMPARE(makeCard()->getConferenceInfo()->getCore()->getConferenceInfoState(),
		         TessaronEnums::ConferenceInfoState::Cancelled);
		QTRY_VERIFY_WITH_TIMEOUT(bobsMeeting().state == tessaron::ConferenceInfo::State::Cancelled, 10000);
		QTRY_COMPARE(bobsLastMessage(), "Meeting cancellation");
		QTRY_VERIFY(listed() && listed()->getConferenceInfoState() == TessaronEnums::ConferenceInfoState::Cancelled);
	}

	void theListFollowsTheEngineAcrossAStop() {
		ConferenceInfoProxy proxy;
		// This test's engine was started without the application's start sequence.
		App::getInstance()->setCoreStarted(true);
		QTRY_COMPARE(proxy.getCount(), 2);
		App::getInstance()->setCoreStarted(false);
		QTRY_COMPARE(proxy.getCount(), 0);
		App::getInstance()->setCoreStarted(true);
		QTRY_COMPARE(proxy.getCount(), 2);
	}

	void theCalendarFileReadsBack() {
		FileOpener opener;
		const int toasts = mWindow->property("toasts").toStringList().size();
		auto item = listed();
		QVERIFY(item);
		item->setDescription("Line one\r\nATTENDEE:sip:mallory@evil.example\nline three");
		item->exportConferenceToICS();
		QTRY_COMPARE(opener.opened.size(), 1);
		QFile file(opener.opened.first().toLocalFile());
		QVERIFY(file.open(QIODevice::ReadOnly));
		const QByteArray text = file.readAll();
		// A line break in a text never starts a property.
		QVERIFY(!text.contains("\nATTENDEE:sip:mallory"));
		icalcomponent *calendar = icalparser_parse_string(text.constData());
		QVERIFY(calendar);
		icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
		QVERIFY(event);
		QCOMPARE(QString::fromUtf8(icalcomponent_get_summary(event)), item->getSubject());
		QCOMPARE(QString::fromUtf8(icalcomponent_get_description(event)),
		         QStringLiteral("Line one\nATTENDEE:sip:mallory@evil.example\nline three"));
		const icaltimetype start = icalcomponent_get_dtstart(event);
		QCOMPARE(qint64(icaltime_as_timet_with_zone(start, icaltimezone_get_utc_timezone())),
		         item->getDateTimeSystem().toSecsSinceEpoch());
		const icaltimetype end = icalcomponent_get_dtend(event);
		QCOMPARE(qint64(icaltime_as_timet_with_zone(end, icaltimezone_get_utc_timezone())),
		         item->getDateTimeSystem().addSecs(item->getDuration() * 60).toSecsSinceEpoch());
		QStringList attendees;
		for (icalproperty *attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee;
		     attendee = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY))
			attendees.append(QString::fromUtf8(icalproperty_get_attendee(attendee)));
		QCOMPARE(attendees, QStringList{"sip:bob@test.local"});
		QVERIFY(QString::fromUtf8(icalcomponent_get_uid(event)).startsWith("conf-1-at-"));
		icalcomponent_free(calendar);

		// A file that cannot be written is told, and the older one is not opened in its place.
		QVERIFY(file.remove());
		QVERIFY(QDir().mkpath(opener.opened.first().toLocalFile()));
		item->exportConferenceToICS();
		QTRY_VERIFY(mWindow->property("toasts").toStringList().size() > toasts);
		QVERIFY2(mWindow->property("toasts").toStringList().last().startsWith(
		             "Error|The calendar file could not be written: "),
		         qPrintable(mWindow->property("toasts").toStringList().last()));
		QCOMPARE(opener.opened.size(), 1);
		QVERIFY(QDir().rmdir(opener.opened.first().toLocalFile()));
	}
};

TEST_MAIN {
	qputenv("TZ", kZone);
	TemporaryHome home;
	int appArgc = 1;
	App app(appArgc, argv);
	int result;
	{
		MeetingTest test;
		result = runTestObject(test, argc, argv);
	}
	app.clean();
	return result;
}
#include "meeting_test.moc"
