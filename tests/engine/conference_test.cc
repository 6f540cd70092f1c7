// Local conferences: three cores registered at the registrar, each with the file devices (a tone or silence as
// the microphone, a WAV file as the speaker). Alice calls bob and carol (which holds bob) and merges the calls:
// the conference reports the security its calls have, not the end-to-end one asked; each member hears the other
// and not itself, alice hears both until she leaves, removing carol turns bob's call back into an
// ordinary call; voice activity names the one who speaks; with video, each member's device shows its call's
// pictures; a conference whose invitation fails ends. A call a focus (sipp) answers joins the focus's conference,
// whose participants and subject come from its conference-info NOTIFY; its microphone is muted as the
// conference's, and its log tells it was one.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>
#include <tessaron/video-frame.hh>

#include <atomic>
#include <fstream>

#include "conference/conference-impl.hh"
#include "core/core-impl.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "sipp.hh"
#include "tone.hh"

namespace conference_test {

using tessaron::Call;
using tessaron::Conference;
using tessaron::Core;
using tessaron::ParticipantDevice;
using Clock = std::chrono::steady_clock;

namespace {
// Who a device is: the user of its participant (the device's own address is the member's Contact, whose user
// nobody can guess).
std::string whose(const ParticipantDevice &device) {
	const auto participant = device.getParticipant();
	return (participant ? participant->getAddress() : device.getAddress())->getUsername();
}
// What a core, its calls and a conference notify, in order, for the tests to wait on.
class Events : public tessaron::CoreListener, public tessaron::ConferenceListener {
public:
	void onCallStateChanged(const std::shared_ptr<Core> &,
	                        const std::shared_ptr<Call> &call,
	                        Call::State state,
	                        const std::string &) override {
		if (state == Call::State::IncomingReceived) {
			calls.push_back(call);
			call->accept();
		}
	}
	void onCallStatsUpdated(const std::shared_ptr<Core> &,
	                        const std::shared_ptr<Call> &,
	                        const std::shared_ptr<const tessaron::CallStats> &) override {
		++reports;
	}
	void onParticipantAdded(const std::shared_ptr<Conference> &,
	                        const std::shared_ptr<tessaron::Participant> &participant) override {
		log.push_back("added " + participant->getAddress()->getUsername());
	}
	void onParticipantDeviceAdded(const std::shared_ptr<Conference> &,
	                              const std::shared_ptr<ParticipantDevice> &device) override {
		log.push_back("device added " + whose(*device));
	}
	void onParticipantDeviceStateChanged(const std::shared_ptr<Conference> &,
	                                     const std::shared_ptr<const ParticipantDevice> &device,
	                                     ParticipantDevice::State state) override {
		log.push_back("device " + whose(*device) + " " + std::to_string(static_cast<int>(state)));
	}
	void onParticipantDeviceMediaAvailabilityChanged(const std::shared_ptr<Conference> &,
	                                                 const std::shared_ptr<const ParticipantDevice> &device) override {
		log.push_back("media " + whose(*device));
	}
	void onParticipantDeviceRemoved(const std::shared_ptr<Conference> &,
	                                const std::shared_ptr<const ParticipantDevice> &device) override {
		log.push_back("device removed " + whose(*device));
	}
	void onParticipantRemoved(const std::shared_ptr<Conference> &,
	                          const std::shared_ptr<const tessaron::Participant> &participant) override {
		log.push_back("removed " + participant->getAddress()->getUsername());
	}
	void onStateChanged(const std::shared_ptr<Conference> &, Conference::State state) override {
		states.push_back(state);
	}
	void onParticipantDeviceIsMuted(const std::shared_ptr<Conference> &,
	                                const std::shared_ptr<const ParticipantDevice> &,
	                                bool muted) override {
		log.push_back(muted ? "muted" : "unmuted");
	}
	void onActiveSpeakerParticipantDevice(const std::shared_ptr<Conference> &,
	                                      const std::shared_ptr<ParticipantDevice> &device) override {
		speakers.push_back(device);
	}

	std::vector<std::shared_ptr<Call>> calls;
	int reports = 0;
	std::vector<std::string> log;
	std::vector<Conference::State> states;
	std::vector<std::shared_ptr<ParticipantDevice>> speakers;
};

// A registered core whose microphone plays a tone of the given frequency (0: silence) and whose speaker writes
// out-<n>.wav; with video, its camera is the test pattern.
struct Phone {
	Phone(const std::string &user, double frequency, const test::Kamailio &registrar, bool video = false) {
		test::writeToneWav(files.file("mic.wav"), frequency, 2.0, 48000);
		core = std::make_unique<test::TestCore>(
		    "[sound]\nfile_capture_path=" + files.file("mic.wav") + "\nfile_playback_path=" + files.file("out-%n.wav") +
		    "\ndisable_ringing=1\ntone_indications=0\n" + (video ? "[video]\ncapture=1\ndisplay=1\n" : ""));
		(*core)->addListener(events);
		EXPECT_EQ((*core)->start(), 0);
		account = test::addAccount(*get(), user, registrar.uri(), test::Kamailio::password(user));
		EXPECT_TRUE(test::waitFor({get()}, [&] { return account->getState() == tessaron::RegistrationState::Ok; }))
		    << registrar.log();
	}
	Core *get() const {
		return core->core().get();
	}
	Core *operator->() const {
		return get();
	}
	// The speaker's file of the last opening.
	test::Wav heard() const {
		std::string last;
		for (int opening = 1; std::ifstream(files.file("out-" + std::to_string(opening) + ".wav")).good(); ++opening)
			last = files.file("out-" + std::to_string(opening) + ".wav");
		return test::readWav(last);
	}

	test::TempDir files;
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<Events> events = std::make_shared<Events>();
	std::shared_ptr<tessaron::Account> account;
};

double since(Clock::time_point from, Clock::time_point to = Clock::now()) {
	return std::chrono::duration<double>(to - from).count();
}

// The longest stretch of a mono recording whose 20 ms windows are all silent (below -50 dBFS), in seconds.
struct Stretch {
	double from = 0;
	double to = 0;
};
Stretch longestSilence(const test::Wav &wav) {
	const size_t window = static_cast<size_t>(wav.rate) / 50;
	Stretch longest;
	size_t start = 0;
	for (size_t at = 0; window && at + window <= wav.samples.size(); at += window) {
		const std::vector<int16_t> part(wav.samples.begin() + at, wav.samples.begin() + at + window);
		if (test::levelDb(part) >= -50.0) {
			start = at + window;
			continue;
		}
		const Stretch here{double(start) / wav.rate, double(at + window) / wav.rate};
		if (here.to - here.from > longest.to - longest.from) longest = here;
	}
	return longest;
}

class LocalConference : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	}
	bool run(const std::function<bool()> &predicate) {
		return test::waitFor({alice->get(), bob->get(), carol->get()}, predicate, std::chrono::seconds(30));
	}
	// Alice calls the callee, who answers.
	std::shared_ptr<Call> connect(Phone &callee, const std::string &user, bool video) {
		auto params = (*alice)->createCallParams(nullptr);
		params->enableVideo(video);
		auto call = (*alice)->inviteAddressWithParams(
		    tessaron::Factory::get()->createAddress("sip:" + user + "@test.local"), params);
		EXPECT_TRUE(call);
		EXPECT_TRUE(run([&] {
			return call->getState() == Call::State::StreamsRunning && !callee.events->calls.empty() &&
			       callee.events->calls.back()->getState() == Call::State::StreamsRunning;
		}));
		return call;
	}
	// Waits two seconds in which bob's call reported its statistics twice: two seconds of audio went by. The
	// reports come every second but not in step with the test, so two of them alone may take just over one.
	void twoSeconds() {
		const auto until = Clock::now() + std::chrono::seconds(2);
		const int reports = bob->events->reports;
		ASSERT_TRUE(run([&] { return Clock::now() >= until && bob->events->reports >= reports + 2; }));
	}
	// Alice (silent) merges her calls to bob (1 kHz) and carol, video calls or not; both devices Present.
	std::shared_ptr<Conference> merge(double carolFrequency, bool video = false) {
		alice = std::make_unique<Phone>("alice", 0, kamailio, video);
		bob = std::make_unique<Phone>("bob", 1000, kamailio, video);
		carol = std::make_unique<Phone>("carol", carolFrequency, kamailio, video);
		toBob = connect(*bob, "bob", video);
		bobStart = Clock::now();
		toCarol = connect(*carol, "carol", video);
		carolStart = Clock::now();
		// Asked end to end, as the application's setting may ask.
		auto params = (*alice)->createConferenceParams(nullptr);
		params->setSecurityLevel(Conference::SecurityLevel::EndToEnd);
		auto conference = (*alice)->createConferenceWithParams(params);
		EXPECT_TRUE(conference);
		if (!conference) return nullptr;
		conference->addListener(alice->events);
		EXPECT_EQ(conference->getState(), Conference::State::Created);
		EXPECT_EQ(conference->addParticipants({toBob, toCarol}), 0);
		// Bob's call, held when alice called carol, joins once taken up again: the listeners are told after.
		const auto mediaTold = [&] {
			return std::count_if(alice->events->log.begin(), alice->events->log.end(),
			                     [](const std::string &line) { return line.rfind("media ", 0) == 0; });
		};
		EXPECT_TRUE(run([&] {
			const auto devices = conference->getParticipantDeviceList();
			return devices.size() == 3 && mediaTold() >= 2 &&
			       std::all_of(devices.begin(), devices.end(), [](const auto &device) {
				       return device->getState() == ParticipantDevice::State::Present;
			       });
		}));
		return conference;
	}

	test::TempDir services;
	test::Kamailio kamailio{services.path()};
	std::unique_ptr<Phone> alice, bob, carol;
	std::shared_ptr<Call> toBob, toCarol;
	// About when the members' speakers started writing their files.
	Clock::time_point bobStart, carolStart;
};
} // namespace

TEST_F(LocalConference, EachMemberHearsTheOthersNotItselfUntilOneIsLeft) {
	auto conference = merge(1500);
	ASSERT_TRUE(conference);
	EXPECT_EQ(toBob->getConference(), conference);
	EXPECT_EQ((*alice)->getConference(), conference);
	EXPECT_FALSE(bob->events->calls.back()->getConference()) << "the members see an ordinary call";
	EXPECT_EQ(conference->getCurrentParams()->getSecurityLevel(), Conference::SecurityLevel::None)
	    << "a mix of calls in the clear is in the clear, whatever was asked";

	// Joining order: the local device first; each member's events in the documented order.
	const auto devices = conference->getParticipantDeviceList();
	EXPECT_EQ(devices.front(), conference->getMe()->getDevices().front());
	EXPECT_TRUE(conference->getMe()->isAdmin());
	const auto participants = conference->getParticipantList();
	ASSERT_EQ(participants.size(), 2u);
	EXPECT_EQ(participants.front()->getAddress()->getUsername(), "bob");
	const std::vector<std::string> bobJoins = {"added bob", "device added bob", "device bob 0", "device bob 1",
	                                           "media bob"};
	std::vector<std::string> seen;
	for (const auto &line : alice->events->log)
		if (line.find("bob") != std::string::npos) seen.push_back(line);
	EXPECT_EQ(seen, bobJoins);

	const auto mergedAt = Clock::now();
	ASSERT_EQ(conference->startRecording(alice->files.file("conference.wav")), 0);
	twoSeconds();
	const auto leftAt = Clock::now();
	ASSERT_EQ(conference->leave(), 0);
	EXPECT_FALSE(conference->isIn());
	twoSeconds();
	const auto enteredAt = Clock::now();
	ASSERT_EQ(conference->enter(), 0);
	twoSeconds();

	// Removing carol: bob's call goes on as an ordinary call, the conference ends.
	const auto removedAt = Clock::now();
	ASSERT_EQ(conference->removeParticipant(participants.back()), 0);
	ASSERT_TRUE(run([&] {
		return conference->getState() == Conference::State::Deleted &&
		       carol->events->calls.back()->getState() == Call::State::Released;
	}));
	EXPECT_FALSE(toBob->getConference());
	EXPECT_EQ(toBob->getState(), Call::State::StreamsRunning);
	EXPECT_FALSE((*alice)->getConference());
	const std::vector<Conference::State> ending = {Conference::State::TerminationPending, Conference::State::Terminated,
	                                               Conference::State::Deleted};
	ASSERT_GE(alice->events->states.size(), 3u);
	EXPECT_TRUE(std::equal(ending.begin(), ending.end(), alice->events->states.end() - 3));
	twoSeconds();
	const auto endedAt = Clock::now();
	ASSERT_EQ(toBob->terminate(), 0);
	ASSERT_TRUE(run([&] { return bob->events->calls.back()->getState() == Call::State::Released; }));

	const auto byBob = bob->heard();
	const auto byCarol = carol->heard();
	ASSERT_TRUE(byBob.valid && byCarol.valid);
	struct Span {
		const char *what;
		Clock::time_point from, to;
	};
	for (const Span &span : {Span{"merged", mergedAt, leftAt}, Span{"alice out", leftAt, enteredAt}}) {
		SCOPED_TRACE(span.what);
		const auto bobPart = test::slice(byBob, since(bobStart, span.from) + 0.5, since(bobStart, span.to));
		const auto carolPart = test::slice(byCarol, since(carolStart, span.from) + 0.5, since(carolStart, span.to));
		EXPECT_GE(test::toneWindows(bobPart, 48000, 1500, 0, {1000, 2000}), 0.8) << "bob hears carol";
		EXPECT_LE(test::toneWindows(bobPart, 48000, 1000, 0), 0.1) << "and not himself";
		EXPECT_GE(test::toneWindows(carolPart, 48000, 1000, 0), 0.8) << "carol hears bob";
		EXPECT_LE(test::toneWindows(carolPart, 48000, 1500, 0, {1000, 2000}), 0.1) << "and not herself";
	}
	EXPECT_LT(test::levelDb(test::slice(byBob, since(bobStart, removedAt) + 0.5, since(bobStart, endedAt))), -50.0)
	    << "back with alice only, who is silent";

	// Alice's recording of the conference: both members while in, nothing while out. The recording keeps a time of
	// its own (its first frame may follow the merge, and a starved recorder loses frames), so the time alice was out
	// is found in it: its longest silence, before and after which both members are heard.
	const auto recorded = test::readWav(alice->files.file("conference.wav"));
	ASSERT_TRUE(recorded.valid);
	const Stretch out = longestSilence(recorded);
	const double length = double(recorded.samples.size()) / recorded.rate;
	// A failure says where the recording's silence lay, against the times the test kept.
	SCOPED_TRACE("recorded " + std::to_string(length) + " s, silent from " + std::to_string(out.from) + " to " +
	             std::to_string(out.to) + " s; alice in for " + std::to_string(since(mergedAt, leftAt)) +
	             " s, out for " + std::to_string(since(leftAt, enteredAt)) + " s");
	EXPECT_GT(out.to - out.from, 1.0) << "alice hears nothing while out";
	EXPECT_LT(out.to - out.from, since(leftAt, enteredAt) + 0.5);
	const struct {
		const char *what;
		double from, to;
	} parts[] = {{"in", 0.3, out.from - 0.3}, {"in again", out.to + 0.3, length - 0.3}};
	for (const auto &[what, from, to] : parts) {
		SCOPED_TRACE(what);
		const auto part = test::slice(recorded, from, to);
		EXPECT_GT(to - from, 1.0);
		// Both tones are in this mix, each played up to 1 % fast by its call's catching-up playout: the references
		// lie far enough from both (1300 Hz lies 200 Hz from carol's tone, whose leak reached the 20 dB margin).
		EXPECT_GE(test::toneWindows(part, 16000, 1000, 0, {700, 2000}), 0.8);
		EXPECT_GE(test::toneWindows(part, 16000, 1500, 0, {700, 2000}), 0.8);
	}
}

TEST_F(LocalConference, TheOneWhoSpeaksIsTheActiveSpeakerAndMutingIsTold) {
	auto conference = merge(0);
	ASSERT_TRUE(conference);
	const auto participants = conference->getParticipantList();
	ASSERT_EQ(participants.size(), 2u);
	const auto bobDevice = participants.front()->getDevices().front();
	const auto carolDevice = participants.back()->getDevices().front();
	ASSERT_TRUE(run([&] {
		return conference->getActiveSpeakerParticipantDevice() == bobDevice && !alice->events->speakers.empty();
	}));
	EXPECT_TRUE(bobDevice->getIsSpeaking());
	EXPECT_FALSE(carolDevice->getIsSpeaking());
	EXPECT_FALSE(conference->getMe()->getDevices().front()->getIsSpeaking());
	EXPECT_EQ(alice->events->speakers, std::vector<std::shared_ptr<ParticipantDevice>>{bobDevice});

	conference->setMicrophoneMuted(true);
	EXPECT_TRUE(conference->getMicrophoneMuted());
	ASSERT_TRUE(run([&] { return alice->events->log.back() == "muted"; }));
	EXPECT_TRUE(conference->getMe()->getDevices().front()->getIsMuted());
	ASSERT_EQ(conference->terminate(), 0);
	ASSERT_TRUE(run([&] {
		return conference->getState() == Conference::State::Deleted && toBob->getState() == Call::State::Released &&
		       toCarol->getState() == Call::State::Released;
	}));
	EXPECT_FALSE((*alice)->getConference());
}

// A conference made to invite somebody who never joins (nobody by that name at the registrar): it ends with the
// invitation, and the next conference can be made.
TEST_F(LocalConference, AConferenceWhoseInvitationsAllFailEnds) {
	alice = std::make_unique<Phone>("alice", 0, kamailio);
	auto conference = (*alice)->createConferenceWithParams((*alice)->createConferenceParams(nullptr));
	ASSERT_TRUE(conference);
	ASSERT_EQ(conference->inviteParticipants({tessaron::Factory::get()->createAddress("sip:dave@test.local")}, nullptr),
	          0);
	ASSERT_TRUE(test::waitFor({alice->get()}, [&] { return conference->getState() == Conference::State::Deleted; }));
	EXPECT_FALSE((*alice)->getConference());
	EXPECT_TRUE((*alice)->createConferenceWithParams((*alice)->createConferenceParams(nullptr)));
}

namespace {
// What a remote conference reports, from its creation on.
// A member's device stands for its call's video: available while that member sends some, the device's window
// gets the call's decoded pictures, and the window goes back to nobody when the member leaves.
TEST_F(LocalConference, EachMemberDeviceShowsItsCallsVideo) {
	struct Pictures : tessaron::VideoSink {
		void onVideoFrame(const tessaron::VideoFrame &) override {
			++count;
		}
		std::atomic<int> count{0};
	} pictures;
	auto conference = merge(0, true);
	ASSERT_TRUE(conference);
	const auto participants = conference->getParticipantList();
	ASSERT_EQ(participants.size(), 2u);
	const auto bobDevice = participants.front()->getDevices().front();
	const auto me = conference->getMe()->getDevices().front();
	EXPECT_TRUE(bobDevice->getStreamAvailability(tessaron::StreamType::Video));
	EXPECT_EQ(bobDevice->getStreamCapability(tessaron::StreamType::Video), tessaron::MediaDirection::SendRecv);
	EXPECT_FALSE(me->getStreamAvailability(tessaron::StreamType::Video)) << "the local camera is the preview's";

	void *window = static_cast<tessaron::VideoSink *>(&pictures);
	// However the test ends, the window is taken back before it goes: the calls outlive it, and a check that
	// fails midway must not leave bob's call drawing into it.
	struct TakenBack {
		std::shared_ptr<ParticipantDevice> device;
		~TakenBack() {
			device->setNativeVideoWindowId(nullptr);
		}
	} takenBack{bobDevice};
	bobDevice->setNativeVideoWindowId(window);
	EXPECT_EQ(toBob->getNativeVideoWindowId(), window);
	EXPECT_EQ(toCarol->getNativeVideoWindowId(), nullptr);
	ASSERT_TRUE(run([&] { return pictures.count >= 10; }));

	// Bob takes his video off: his device says so, and the listeners hear it once more.
	const auto mediaLines = [&] {
		return std::count(alice->events->log.begin(), alice->events->log.end(), "media bob");
	};
	const auto before = mediaLines();
	const auto bobsCall = bob->events->calls.back();
	auto params = (*bob)->createCallParams(bobsCall);
	params->enableVideo(false);
	ASSERT_EQ(bobsCall->update(params), 0);
	ASSERT_TRUE(run(
	    [&] { return !bobDevice->getStreamAvailability(tessaron::StreamType::Video) && mediaLines() == before + 1; }));

	// Bob is removed (his call ends, and the conference with carol alone): his call no longer draws in his device's
	// window.
	ASSERT_EQ(conference->removeParticipant(participants.front()), 0);
	ASSERT_TRUE(run([&] { return toBob->getState() == Call::State::Released && !toCarol->getConference(); }));
	EXPECT_EQ(toBob->getNativeVideoWindowId(), nullptr);
	EXPECT_FALSE(bobDevice->getStreamAvailability(tessaron::StreamType::Video));
	ASSERT_EQ(toCarol->terminate(), 0);
	ASSERT_TRUE(run([&] { return toCarol->getState() == Call::State::Released; }));
}

class FocusEvents : public tessaron::CoreListener, public tessaron::ConferenceListener {
public:
	void onConferenceStateChanged(const std::shared_ptr<Core> &,
	                              const std::shared_ptr<Conference> &conference,
	                              Conference::State state) override {
		if (state == Conference::State::Created) conference->addListener(self.lock());
	}
	void onParticipantAdded(const std::shared_ptr<Conference> &,
	                        const std::shared_ptr<tessaron::Participant> &participant) override {
		log.push_back("added " + participant->getAddress()->getUsername() + (participant->isAdmin() ? " (admin)" : ""));
	}
	void onParticipantRemoved(const std::shared_ptr<Conference> &,
	                          const std::shared_ptr<const tessaron::Participant> &participant) override {
		log.push_back("removed " + participant->getAddress()->getUsername());
	}
	void onParticipantDeviceStateChanged(const std::shared_ptr<Conference> &,
	                                     const std::shared_ptr<const ParticipantDevice> &device,
	                                     ParticipantDevice::State state) override {
		log.push_back("device " + device->getAddress()->getUsername() + " " + std::to_string(static_cast<int>(state)));
	}
	void onSubjectChanged(const std::shared_ptr<Conference> &, const std::string &subject) override {
		log.push_back("subject " + subject);
	}
	void onFullStateReceived(const std::shared_ptr<Conference> &) override {
		log.push_back("full state");
	}

	std::weak_ptr<FocusEvents> self;
	std::vector<std::string> log;
};
} // namespace

// The focus (sipp) answers with a Contact marked isfocus and reports the conference to the subscription there.
TEST(RemoteConference, JoiningAFocusReadsItsParticipantsAndSubjectUntilTheCallEnds) {
	test::TempDir folder;
	test::Sipp focus(folder.path(), "focus.xml", "", {"-m", "2"});
	test::TestCore alice("[sip]\ntransaction_timeout_ms=2000\n");
	auto events = std::make_shared<FocusEvents>();
	events->self = events;
	alice->addListener(events);
	ASSERT_EQ(alice->start(), 0);
	ASSERT_TRUE(test::addAccount(*alice.core(), "alice"));
	auto call = alice->invite(focus.uri("conf"));
	ASSERT_TRUE(call);
	// The full state, then a partial one: bob leaves, carol is back from hold.
	std::shared_ptr<Conference> conference;
	ASSERT_TRUE(test::waitFor({alice.core().get()}, [&] {
		conference = call->getConference();
		return conference && events->log.size() >= 6;
	})) << focus.log();
	EXPECT_EQ(events->log, (std::vector<std::string>{"subject Weekly sync", "added bob (admin)", "added carol",
	                                                 "full state", "device carol 1", "removed bob"}));
	EXPECT_FALSE(conference->isLocal());
	EXPECT_EQ(conference->getState(), Conference::State::Created);
	EXPECT_EQ(conference->getCall(), call);
	EXPECT_EQ(conference->getConferenceAddress()->getUsername(), "conf");
	EXPECT_EQ(conference->getSubject(), "Weekly sync");
	EXPECT_FALSE(conference->getMe()->isAdmin());
	ASSERT_EQ(conference->getParticipantList().size(), 1u);
	const auto carol = conference->getParticipantList().front();
	EXPECT_EQ(carol->getAddress()->asStringUriOnly(), "sip:carol@test.local");
	EXPECT_EQ(carol->getAddress()->getDisplayName(), "Carol");
	EXPECT_FALSE(carol->isAdmin());
	ASSERT_EQ(carol->getDevices().size(), 1u);
	EXPECT_EQ(carol->getDevices().front()->getState(), ParticipantDevice::State::Present);
	// Our own device first, then theirs.
	const auto devices = conference->getParticipantDeviceList();
	ASSERT_EQ(devices.size(), 2u);
	EXPECT_EQ(devices.front()->getAddress()->asStringUriOnly(), "sip:alice@test.local");
	// Nothing is mixed here: merging refuses; the local source is the focus call's microphone.
	EXPECT_EQ(conference->addParticipant(call), -1);
	EXPECT_TRUE(conference->isIn());
	conference->setMicrophoneMuted(true);
	EXPECT_TRUE(conference->getMicrophoneMuted());
	EXPECT_TRUE(call->getMicrophoneMuted());
	EXPECT_TRUE(devices.front()->getIsMuted());

	// Hanging up ends the conference and its subscription.
	EXPECT_EQ(call->terminate(), 0);
	ASSERT_TRUE(test::waitFor({alice.core().get()}, [&] {
		return conference->getState() == Conference::State::Deleted && focus.finished();
	})) << focus.log();
	EXPECT_FALSE(call->getConference());
	EXPECT_TRUE(call->getCallLog()->wasConference());
	EXPECT_TRUE(conference->getParticipantList().empty());
	EXPECT_EQ(focus.exitCode(), 0) << focus.log();
}

// A focus's state of many users: each user is matched with the participant of its address (the port told apart),
// new ones come in the order the focus lists them, and those a partial state deletes, or a full state no longer
// lists, leave.
TEST(RemoteConference, AStateOfManyUsersIsMatchedWithItsParticipants) {
	constexpr int kUsers = 1000;
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto made = std::make_unique<Conference::Impl>(core->impl(), std::make_shared<tessaron::ConferenceParams>());
	auto &impl = *made;
	auto conference = std::make_shared<Conference>(std::move(made));
	impl.self = conference;
	impl.remote = true;
	impl.state = Conference::State::Created;
	impl.me =
	    std::make_shared<tessaron::Participant>(tessaron::Factory::get()->createAddress("sip:me@test.local"), false, 0);
	const auto document = [](int version, const std::string &state, const std::string &users) {
		return "<?xml version=\"1.0\"?><conference-info xmlns=\"urn:ietf:params:xml:ns:conference-info\" "
		       "entity=\"sip:conf@test.local\" state=\"" +
		       state + "\" version=\"" + std::to_string(version) + "\"><users>" + users + "</users></conference-info>";
	};
	const auto user = [](const std::string &entity, const std::string &state = "full", bool admin = false) {
		return "<user entity=\"" + entity + "\" state=\"" + state + "\">" +
		       (admin ? "<roles><entry>admin</entry></roles>" : "") + "</user>";
	};
	const auto numbered = [](int i) { return "sip:user" + std::to_string(i) + "@test.local"; };
	const auto participants = [&] {
		std::vector<std::string> uris;
		for (const auto &participant : conference->getParticipantList())
			uris.push_back(participant->getAddress()->asStringUriOnly());
		return uris;
	};

	std::string users = user("sip:me@test.local", "full", true);
	std::vector<std::string> expected;
	for (int i = 0; i < kUsers - 1; ++i) {
		users += user(numbered(i));
		expected.push_back(numbered(i));
	}
	impl.applyInfo(document(1, "full", users));
	EXPECT_EQ(participants(), expected);
	EXPECT_TRUE(impl.me->isAdmin());

	// The even ones leave, one becomes an administrator, one comes.
	users.clear();
	expected.clear();
	for (int i = 0; i < kUsers - 1; ++i) {
		users += user(numbered(i), i % 2 ? "partial" : "deleted", i == 1);
		if (i % 2) expected.push_back(numbered(i));
	}
	users += user(numbered(5000));
	expected.push_back(numbered(5000));
	impl.applyInfo(document(2, "partial", users));
	EXPECT_EQ(participants(), expected);
	ASSERT_EQ(conference->getParticipantList().size(), expected.size());
	EXPECT_TRUE(conference->getParticipantList().front()->isAdmin());
	EXPECT_FALSE(conference->getParticipantList().back()->isAdmin());

	// A full state keeps those it lists, in their order, and adds the others after them: an address on another port
	// is another participant.
	impl.applyInfo(
	    document(3, "full",
	             user("sip:user3@test.local:5070") + user(numbered(5000)) + user(numbered(3)) + user(numbered(7000))));
	EXPECT_EQ(participants(),
	          (std::vector<std::string>{numbered(3), numbered(5000), "sip:user3@test.local:5070", numbered(7000)}));
}

} // namespace conference_test
