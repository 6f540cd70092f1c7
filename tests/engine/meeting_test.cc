// Meetings: the iCalendar form of a record, and the scheduler over two phones registered at the registrar,
// with a conference factory played by sipp (bound as carol at the registrar): allocation, update and cancellation,
// invitations that create, update and cancel the invitee's record, storage over a restart, and no factory;
// changes of a received meeting taken from its organizer alone, and a new one only when its organizer sent it.
#include <gtest/gtest.h>

#include <tessaron/conference-info.hh>
#include <tessaron/content.hh>

#include "conference/icalendar.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "sipp.hh"

namespace meeting_test {

using tessaron::Account;
using tessaron::ConferenceInfo;
using tessaron::ConferenceScheduler;
using tessaron::Core;
using tessaron::Factory;
using tessaron::Participant;
namespace icalendar = tessaron::icalendar;
namespace meetings = tessaron::meetings;

namespace {
std::shared_ptr<tessaron::Address> address(const std::string &text) {
	return Factory::get()->createAddress(text);
}

// Cuts at each CRLF and leaves the terminators out. Text after the last CRLF is not returned:
// "A\r\nB\r\nC" gives "A" and "B". The lines are the physical ones, before unfolding, so the
// length check on them sees what is really sent.
std::vector<std::string> linesOf(const std::string &text) {
	std::vector<std::string> lines;
	size_t start = 0;
	for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
		lines.push_back(text.substr(start, end - start));
	return lines;
}
} // namespace

// ---- iCalendar

TEST(Icalendar, WrittenEventsReadBackWithTheirTextsEscapedFoldedAndNoInjectedProperty) {
	icalendar::Event event;
	event.uid = "meeting-1";
	event.sequence = 2;
	event.start = 1773304200; // 2026-03-12 08:30:00 UTC
	event.durationMin = 45;
	// Holds the characters iCalendar text has to escape (comma, semicolon, backslash and line
	// break). What follows the break would read as an ATTENDEE property of its own if the break
	// were written as it is.
	event.subject = "Plan, review; and \\ more\r\nATTENDEE:sip:mallory@evil.example";
	// 200 characters cannot fit on one 75 octet line, so the writer has to fold here and the
	// parser has to join the pieces again without adding or losing a character.
	event.description = std::string(200, 'x') + "\nsecond line";
	event.organizer = "sip:alice@test.local";
	// A quoted parameter value cannot contain double quotes. They are dropped on writing, so the
	// name reads back as "Alice A Smith" below.
	event.organizerName = "Alice \"A\" Smith";
	event.attendees = {{"sip:bob@test.local", "Bob", Participant::Role::Speaker},
	                   {"sip:carol@test.local", "", Participant::Role::Listener}};
	event.uri = "sip:conf-1@test.local";
	const std::string text = icalendar::write(event);

	for (const auto &line : linesOf(text)) {
		// The size excludes the CRLF, as the 75 octet limit does.
		EXPECT_LE(line.size(), 75u) << "folded: " << line;
		// rfind with position 0 can match only at the start of the line, so this is a prefix test.
		// The same words inside the SUMMARY line, or after the space that opens a continuation
		// line, do not count.
		EXPECT_NE(line.rfind("ATTENDEE:sip:mallory", 0), 0u) << "a peer's line break started a property";
	}
	EXPECT_EQ(text.find('\r', 0), text.find("\r\n")) << "carriage returns only end lines";
	EXPECT_NE(text.find("DTSTART:20260312T083000Z"), std::string::npos);
	EXPECT_NE(text.find("METHOD:REQUEST"), std::string::npos);
	// The CRLF in the subject has become a single escaped \n. The searched text ends 45 characters
	// into the line, well before a fold at 75 could split it.
	EXPECT_NE(text.find("SUMMARY:Plan\\, review\\; and \\\\ more\\nATTENDEE"), std::string::npos) << text;

	icalendar::Event read;
	ASSERT_TRUE(icalendar::parse(text, read));
	EXPECT_EQ(read.uid, "meeting-1");
	EXPECT_EQ(read.sequence, 2u);
	EXPECT_EQ(read.start, event.start);
	EXPECT_EQ(read.durationMin, 45);
	// The escaped break comes back as a plain newline: the subject went in with CRLF and returns
	// with LF, so it is compared with a literal and not with event.subject.
	EXPECT_EQ(read.subject, "Plan, review; and \\ more\nATTENDEE:sip:mallory@evil.example");
	EXPECT_EQ(read.description, event.description);
	EXPECT_EQ(read.organizer, "sip:alice@test.local");
	EXPECT_EQ(read.organizerName, "Alice A Smith");
	ASSERT_EQ(read.attendees.size(), 2u) << "no attendee came out of the subject";
	EXPECT_EQ(read.attendees[0].name, "Bob");
	EXPECT_EQ(read.attendees[0].role, Participant::Role::Speaker);
	EXPECT_EQ(read.attendees[1].address, "sip:carol@test.local");
	EXPECT_EQ(read.attendees[1].role, Participant::Role::Listener);
	EXPECT_EQ(read.uri, "sip:conf-1@test.local");
	EXPECT_FALSE(read.cancel);

	event.cancel = true;
	// The same object is parsed into again. Its cancel flag was false just above, so the true
	// value has to come from this text.
	ASSERT_TRUE(icalendar::parse(icalendar::write(event), read));
	EXPECT_TRUE(read.cancel);
}

TEST(Icalendar, StartsAndLengthsAsOtherCalendarsWriteThem) {
	struct Case {
		const char *name;
		std::string lines; // inside the VEVENT, after the UID
		// Seconds since 1970 in UTC, or -1 when the event gives no start.
		time_t start;
		int duration;
	};
	// The cases with a start all name the same instant. 08:30 UTC is 09:30 in Paris, which is one
	// hour ahead until summer time begins on the last Sunday of March. With DTEND the length is
	// the difference, 09:30 less 08:30 giving 60 minutes. In the folded case the CRLF and the one
	// space after it vanish, so "DURA" and "TION" join into one property name. An event without a
	// start is still accepted and keeps its 10 minutes.
	const std::vector<Case> cases = {
	    {"utc with dtend", "DTSTART:20260312T083000Z\r\nDTEND:20260312T093000Z\r\n", 1773304200, 60},
	    {"zone by name", "DTSTART;TZID=Europe/Paris:20260312T093000\r\nDURATION:PT30M\r\n", 1773304200, 30},
	    {"unknown zone taken as utc", "DTSTART;TZID=Nowhere/Else:20260312T083000\r\nDURATION:PT1H\r\n", 1773304200, 60},
	    {"folded duration line", "DTSTART:20260312T083000Z\r\nDURA\r\n TION:PT15M\r\n", 1773304200, 15},
	    {"no start", "DURATION:PT10M\r\n", -1, 10},
	};
	for (const auto &c : cases) {
		const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\nUID:x\r\n" +
		                         c.lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
		icalendar::Event event;
		ASSERT_TRUE(icalendar::parse(text, event)) << c.name;
		EXPECT_EQ(event.start, c.start) << c.name;
		EXPECT_EQ(event.durationMin, c.duration) << c.name;
	}
	// Floating times are this machine's local time.
	icalendar::Event floating;
	ASSERT_TRUE(icalendar::parse("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:f\r\nDTSTART:20260312T083000\r\n"
	                             "END:VEVENT\r\nEND:VCALENDAR\r\n",
	                             floating));
	// tm_year counts from 1900 and tm_mon from 0, so 126 and 2 mean March 2026. With tm_isdst at
	// -1, mktime finds out itself whether summer time applies, which on that day depends on the
	// machine's zone.
	struct tm local = {};
	local.tm_year = 126, local.tm_mon = 2, local.tm_mday = 12, local.tm_hour = 8, local.tm_min = 30,
	local.tm_isdst = -1;
	EXPECT_EQ(floating.start, mktime(&local));

	icalendar::Event none;
	// Two refusals: text that is no calendar at all, and a well-formed event without a UID, which
	// leaves nothing to match later updates or cancellations against.
	EXPECT_FALSE(icalendar::parse("not a calendar", none));
	EXPECT_FALSE(
	    icalendar::parse("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:no uid\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", none));
}

TEST(Icalendar, ContentOfAReceivedInvitationMakesARecord) {
	auto content = std::make_shared<tessaron::Content>();
	content->setType("text");
	content->setSubtype("calendar");
	// METHOD:CANCEL is what makes the record Cancelled. The event has no start, and the
	// organizer's name comes from the unquoted CN parameter.
	content->setUtf8Text("BEGIN:VCALENDAR\r\nMETHOD:CANCEL\r\nBEGIN:VEVENT\r\nUID:u\r\nSEQUENCE:3\r\n"
	                     "SUMMARY:Gone\r\nORGANIZER;CN=Al:sip:al@test.local\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
	const auto info = ConferenceInfo::createFromIcalendarContent(content);
	ASSERT_TRUE(info);
	EXPECT_EQ(info->getSubject(), "Gone");
	EXPECT_EQ(info->getState(), ConferenceInfo::State::Cancelled);
	EXPECT_EQ(info->getIcsSequence(), 3u);
	EXPECT_EQ(info->getOrganizer()->getDisplayName(), "Al");
	// The body stays the same and only the subtype changes, so the content type alone decides
	// whether a record is made.
	content->setSubtype("plain");
	EXPECT_FALSE(ConferenceInfo::createFromIcalendarContent(content));
}

// ---- scheduler

namespace {
// One object listens to the scheduler, the core and the account at once. It only records what it
// is told, and the tests wait on these records. phone() adds it to the core and the account, while
// each test that creates a scheduler adds it there itself.
class Events : public tessaron::ConferenceSchedulerListener,
               public tessaron::CoreListener,
               public tessaron::AccountListener {
public:
	void onStateChanged(const std::shared_ptr<ConferenceScheduler> &, ConferenceScheduler::State state) override {
		states.push_back(state);
	}
	// Counts rounds of invitations, not invitees. The number of failures is that of the latest
	// round alone.
	void onInvitationsSent(const std::shared_ptr<ConferenceScheduler> &,
	                       const std::list<std::shared_ptr<tessaron::Address>> &failed) override {
		++invitationsSent;
		failures = failed.size();
	}
	void onConferenceInfoReceived(const std::shared_ptr<Core> &,
	                              const std::shared_ptr<const ConferenceInfo> &info) override {
		received.push_back(info);
	}
	// Counts each message told to this listener, whether or not its calendar content was then
	// accepted.
	void onMessageReceived(const std::shared_ptr<Core> &,
	                       const std::shared_ptr<tessaron::ChatRoom> &,
	                       const std::shared_ptr<tessaron::ChatMessage> &) override {
		++messages;
	}
	void onConferenceInformationUpdated(const std::shared_ptr<Account> &,
	                                    const std::list<std::shared_ptr<ConferenceInfo>> &infos) override {
		++listsUpdated;
		lastList = infos;
	}
	// The check for an empty list comes first because back() on an empty vector is undefined, and
	// the tests ask before any state has arrived.
	bool lastStateIs(ConferenceScheduler::State state) const {
		return !states.empty() && states.back() == state;
	}

	std::vector<ConferenceScheduler::State> states;
	int invitationsSent = 0;
	size_t failures = 0;
	std::vector<std::shared_ptr<const ConferenceInfo>> received;
	int messages = 0;
	int listsUpdated = 0;
	std::list<std::shared_ptr<ConferenceInfo>> lastList;
};

class Meetings : public ::testing::Test {
protected:
	void SetUp() override {
		// A fatal failure in SetUp keeps the test body from running, so no test waits for a
		// registrar that did not start.
		ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	}
	std::shared_ptr<Account>
	phone(test::TestCore &core, const std::string &user, const std::shared_ptr<Events> &events) {
		core->addListener(events);
		// EXPECT and not ASSERT, because the fatal form works only in functions returning void. On
		// failure the account is still returned and the test goes on, with the failure recorded.
		EXPECT_EQ(core->start(), 0);
		auto account = test::addAccount(*core.core(), user, kamailio.uri(), test::Kamailio::password(user));
		account->addListener(events);
		EXPECT_TRUE(test::waitFor({core.core().get()}, [&] {
			return account->getState() == tessaron::RegistrationState::Ok;
		})) << kamailio.log();
		return account;
	}
	// Both phones are handed to the wait, since most exchanges need an answer from the other side.
	// The cores are looked up at each call, so after bob.recreate() it is the new one that is
	// used.
	bool run(const std::function<bool()> &predicate) {
		return test::waitFor({alice.core().get(), bob.core().get()}, predicate, std::chrono::seconds(30));
	}

	// The order matters: members are built from top to bottom and destroyed in reverse. The
	// directory has to exist before the registrar is given its path, and the phones go away before
	// the registrar they are registered at.
	test::TempDir services;
	test::Kamailio kamailio{services.path()};
	test::TestCore alice{"[sip]\ntransaction_timeout_ms=2000\n"};
	test::TestCore bob{"[sip]\ntransaction_timeout_ms=2000\n"};
};
} // namespace

TEST_F(Meetings, AScheduledMeetingReachesItsInviteeAndSoDoItsUpdateAndCancellation) {
	test::Sipp factory(services.path(), "meeting_factory.xml", "");
	auto aliceEvents = std::make_shared<Events>(), bobEvents = std::make_shared<Events>();
	auto aliceAccount = phone(alice, "alice", aliceEvents);
	auto bobAccount = phone(bob, "bob", bobEvents);
	// The factory is reached through the registrar as carol's binding.
	test::Sipp binding(
	    services.path(), "register_contact.xml", "127.0.0.1:" + std::to_string(kamailio.port()),
	    {"-s", "carol", "-ap", test::Kamailio::password("carol"), "-key", "contact", factory.uri("carol")});
	// Carol's binding has to be in place before alice asks for a conference, or the registrar
	// would have no contact to pass the request to.
	ASSERT_TRUE(run([&] { return binding.finished(); }));
	ASSERT_EQ(binding.exitCode(), 0) << binding.log();
	auto params = aliceAccount->getParams()->clone();
	params->setAudioVideoConferenceFactoryAddress(address("sip:carol@test.local"));
	ASSERT_EQ(aliceAccount->setParams(params), 0);
	ASSERT_TRUE(run([&] { return aliceAccount->getState() == tessaron::RegistrationState::Ok; }));

	auto info = std::make_shared<ConferenceInfo>();
	info->setSubject("Quarterly review");
	info->setDescription("Numbers, then plans");
	info->setDateTime(1773304200);
	info->setDuration(90);
	auto bobInfo = std::make_shared<tessaron::ParticipantInfo>(address("sip:bob@test.local"));
	// This role is checked again at the very end, on the record bob reads back after his restart,
	// so it has to survive both the calendar text and the storage.
	bobInfo->setRole(Participant::Role::Speaker);
	info->addParticipant(bobInfo);
	auto scheduler = meetings::createConferenceScheduler(alice.core(), aliceAccount);
	scheduler->addListener(aliceEvents);
	scheduler->setInfo(info);
	EXPECT_TRUE(aliceEvents->states.empty()) << "no state is told from inside setInfo";
	alice->iterate();
	ASSERT_TRUE(run([&] { return aliceEvents->lastStateIs(ConferenceScheduler::State::Ready); })) << factory.log();
	// The whole list is compared, so a repeated or additional state fails as well.
	EXPECT_EQ(aliceEvents->states,
	          (std::vector<ConferenceScheduler::State>{ConferenceScheduler::State::AllocationPending,
	                                                   ConferenceScheduler::State::Ready}));
	const auto stored = scheduler->getInfo();
	// The info given to setInfo had no URI; the allocation supplied it.
	ASSERT_TRUE(stored && stored->getUri());
	EXPECT_EQ(stored->getUri()->getUsername(), "conf-1");
	EXPECT_EQ(stored->getState(), ConferenceInfo::State::New);
	EXPECT_TRUE(stored->getOrganizer()->weakEqual(aliceAccount->getContactAddress()))
	    << stored->getOrganizer()->asStringUriOnly();
	// Shared pointers compare by address: the lookup has to return the very object the scheduler
	// holds, not an equal copy.
	EXPECT_EQ(meetings::findConferenceInformationFromUri(alice.core(), stored->getUri()), stored);
	ASSERT_TRUE(run([&] { return factory.finished(); })) << factory.log();
	EXPECT_EQ(factory.exitCode(), 0) << factory.log();

	scheduler->sendInvitations(alice->createConferenceParams(nullptr));
	// Alice's report and bob's reception are separate events that may come in either order, so
	// both are waited for.
	ASSERT_TRUE(run([&] { return aliceEvents->invitationsSent == 1 && bobEvents->received.size() == 1; }));
	EXPECT_EQ(aliceEvents->failures, 0u);
	auto bobs = meetings::getConferenceInformationList(bobAccount);
	ASSERT_EQ(bobs.size(), 1u);
	auto received = bobs.front();
	EXPECT_EQ(received, bobEvents->received.front());
	EXPECT_EQ(received->getSubject(), "Quarterly review");
	EXPECT_EQ(received->getDescription(), "Numbers, then plans");
	EXPECT_EQ(received->getDateTime(), 1773304200);
	EXPECT_EQ(received->getDuration(), 90);
	EXPECT_EQ(received->getState(), ConferenceInfo::State::New);
	EXPECT_TRUE(received->getUri()->weakEqual(stored->getUri()));
	// Alice organizes from this device's contact address; Bob knows her by the identity she invites from.
	EXPECT_TRUE(received->getOrganizer()->weakEqual(aliceAccount->getParams()->getIdentityAddress()));
	// The account's listener hears of the list separately from the core's listener, so this is
	// waited for and not checked at once.
	ASSERT_TRUE(run([&] { return bobEvents->lastList.size() == 1; }));

	// An update: a new subject and a later start, then its invitation.
	auto changed = stored->clone();
	changed->setSubject("Quarterly review (moved)");
	// 3600 seconds, one hour, later than before.
	changed->setDateTime(1773307800);
	// Without this the Ready left from the allocation would end the wait below at once, before the
	// update had begun.
	aliceEvents->states.clear();
	scheduler->setInfo(changed);
	ASSERT_TRUE(run([&] { return aliceEvents->lastStateIs(ConferenceScheduler::State::Ready); }));
	EXPECT_EQ(aliceEvents->states.front(), ConferenceScheduler::State::Updating);
	EXPECT_EQ(scheduler->getInfo()->getState(), ConferenceInfo::State::Updated);
	// The first invitation went out with sequence 0. Each change has to raise it, because the
	// invitee ignores a change that is not newer than what it has.
	EXPECT_EQ(scheduler->getInfo()->getIcsSequence(), 1u);
	scheduler->sendInvitations(alice->createConferenceParams(nullptr));
	ASSERT_TRUE(run([&] { return bobEvents->received.size() == 2; }));
	// "received" was fetched after the first invitation and is not looked up again, so the new
	// values show that the record was changed in place.
	EXPECT_EQ(received->getSubject(), "Quarterly review (moved)") << "the same record, updated";
	EXPECT_EQ(received->getDateTime(), 1773307800);
	EXPECT_EQ(received->getState(), ConferenceInfo::State::Updated);

	// The cancellation.
	aliceEvents->states.clear();
	// getInfo() hands out a pointer to const. The cast only satisfies the parameter type.
	scheduler->cancelConference(std::const_pointer_cast<ConferenceInfo>(scheduler->getInfo()));
	ASSERT_TRUE(run([&] { return aliceEvents->lastStateIs(ConferenceScheduler::State::Ready); }));
	EXPECT_EQ(scheduler->getInfo()->getState(), ConferenceInfo::State::Cancelled);
	scheduler->sendInvitations(alice->createConferenceParams(nullptr));
	ASSERT_TRUE(run([&] { return bobEvents->received.size() == 3; }));
	EXPECT_EQ(received->getState(), ConferenceInfo::State::Cancelled);
	EXPECT_EQ(meetings::getConferenceInformationList(bobAccount).size(), 1u) << "a cancelled meeting is kept";

	// Both records outlive a restart; a deleted one is gone and the account hears it.
	bob.recreate();
	// phone() added the listener to the core bob had before, so the new one needs it again. For
	// the same reason the list is now read from the core and not through bobAccount.
	bob->addListener(bobEvents);
	ASSERT_EQ(bob->start(), 0);
	const auto kept = meetings::getConferenceInformationList(bob.core());
	ASSERT_EQ(kept.size(), 1u);
	EXPECT_EQ(kept.front()->getSubject(), "Quarterly review (moved)");
	EXPECT_EQ(kept.front()->getState(), ConferenceInfo::State::Cancelled);
	ASSERT_EQ(kept.front()->getParticipantInfos().size(), 1u);
	EXPECT_EQ(kept.front()->getParticipantInfos().front()->getRole(), Participant::Role::Speaker);
	// How many list updates came before is not fixed, so the wait is for one more than the count
	// taken just before the deletion.
	const int listsBefore = aliceEvents->listsUpdated;
	meetings::deleteConferenceInformation(alice.core(), std::const_pointer_cast<ConferenceInfo>(scheduler->getInfo()));
	ASSERT_TRUE(run([&] { return aliceEvents->listsUpdated > listsBefore; }));
	EXPECT_TRUE(aliceEvents->lastList.empty());
	EXPECT_TRUE(meetings::getConferenceInformationList(alice.core()).empty());
}

TEST_F(Meetings, WithoutConferenceFactoryTheSchedulerFails) {
	auto events = std::make_shared<Events>();
	auto account = phone(alice, "alice", events);
	// No account is named, and the one registered here has no factory address set, unlike in the
	// test above. There is nowhere to ask for a conference: a single Error is expected, with no
	// AllocationPending before it, and no record is left behind.
	auto scheduler = meetings::createConferenceScheduler(alice.core(), nullptr);
	scheduler->addListener(events);
	auto info = std::make_shared<ConferenceInfo>();
	info->setSubject("Nowhere");
	scheduler->setInfo(info);
	ASSERT_TRUE(run([&] { return !events->states.empty(); }));
	EXPECT_EQ(events->states, std::vector<ConferenceScheduler::State>{ConferenceScheduler::State::Error});
	EXPECT_TRUE(meetings::getConferenceInformationList(account).empty());
}

TEST_F(Meetings, OnlyTheOrganizerChangesOrCancelsAReceivedMeetingAndEachTimeWithAHigherSequence) {
	test::LogCapture logs;
	// Carol is not part of the fixture and run() does not drive her, hence the separate wait on
	// three cores in the helper below.
	test::TestCore carol{"[sip]\ntransaction_timeout_ms=2000\n"};
	auto aliceEvents = std::make_shared<Events>(), bobEvents = std::make_shared<Events>();
	phone(alice, "alice", aliceEvents);
	auto bobAccount = phone(bob, "bob", bobEvents);
	phone(carol, "carol", std::make_shared<Events>());
	// One calendar message from a phone to bob; true once bob took it.
	auto invite = [&](test::TestCore &from, unsigned sequence, const std::string &subject, bool cancel,
	                  const std::string &uid = "review-1") {
		icalendar::Event event;
		event.uid = uid;
		event.sequence = sequence;
		// Alice is named whoever sends the message, so what carol sends claims alice as its
		// organizer. Writing the messages by hand also lets the test pick sequences a scheduler
		// would not.
		event.organizer = "sip:alice@test.local";
		event.subject = subject;
		event.start = 1773304200;
		event.durationMin = 30;
		event.cancel = cancel;
		auto params = from->createConferenceParams(nullptr);
		params->enableChat(true);
		auto room = from->createChatRoom(params, {address("sip:bob@test.local")});
		auto content = std::make_shared<tessaron::Content>();
		content->setType("text");
		content->setSubtype("calendar");
		content->setUtf8Text(icalendar::write(event));
		auto message = room->createEmptyMessage();
		message->addContent(content);
		message->send();
		// True means the message arrived, not that it was accepted. The checks that nothing
		// changed rely on this: made before the arrival, they would pass without proving anything.
		const int taken = bobEvents->messages + 1;
		return test::waitFor(
		    {alice.core().get(), bob.core().get(), carol.core().get()}, [&] { return bobEvents->messages == taken; },
		    std::chrono::seconds(8));
	};
	auto meeting = [&] {
		const auto list = meetings::getConferenceInformationList(bobAccount);
		// Null unless there is exactly one record, so a duplicate made by an update is noticed
		// too.
		return list.size() == 1 ? list.front() : nullptr;
	};

	ASSERT_TRUE(invite(alice, 0, "Review", false)) << kamailio.log();
	ASSERT_TRUE(meeting());
	EXPECT_EQ(meeting()->getSubject(), "Review");

	// Carol knows the meeting's UID: her change and her cancellation are ignored, whatever their sequence.
	ASSERT_TRUE(invite(carol, 5, "Hijacked", false));
	// 5 and 6 are both higher than the stored 0, so the sequence alone would let them through. It
	// is the comparison of sender and organizer that stops them.
	ASSERT_TRUE(invite(carol, 6, "Hijacked", true));
	EXPECT_EQ(meeting()->getSubject(), "Review");
	EXPECT_EQ(meeting()->getState(), ConferenceInfo::State::New);
	EXPECT_EQ(logs.count(tessaron::LogLevel::Warning, "who is not its organizer"), 2);
	// Nor is a new meeting she says alice organizes.
	ASSERT_TRUE(invite(carol, 0, "Forged", false, "review-2"));
	// With a new UID there is no stored organizer to compare with, so the sender is held against
	// the organizer the event itself names.
	EXPECT_EQ(meetings::getConferenceInformationList(bobAccount).size(), 1u);
	EXPECT_EQ(logs.count(tessaron::LogLevel::Warning, "whose organizer is sip:alice@test.local"), 1);

	// Alice's change is taken; her cancellation too, once it is newer than the change.
	ASSERT_TRUE(invite(alice, 1, "Review (moved)", false));
	// Sequence 1 is enough, which shows that carol's refused 5 and 6 left no trace in the stored
	// sequence.
	EXPECT_EQ(meeting()->getSubject(), "Review (moved)");
	EXPECT_EQ(meeting()->getState(), ConferenceInfo::State::Updated);
	ASSERT_TRUE(invite(alice, 1, "Review (moved)", true));
	EXPECT_EQ(meeting()->getState(), ConferenceInfo::State::Updated) << "a cancellation with the same sequence";
	ASSERT_TRUE(invite(alice, 2, "Review (moved)", true));
	EXPECT_EQ(meeting()->getState(), ConferenceInfo::State::Cancelled);
	// Seven messages arrived, but only alice's with sequences 0, 1 and 2 were reported as
	// meetings. Carol's three and the cancellation repeating sequence 1 were not.
	EXPECT_EQ(bobEvents->received.size(), 3u);
}

} // namespace meeting_test
