// Calls carrying audio: two cores registered at the registrar, each with the file devices (a 1 kHz tone as the
// microphone, a WAV file as the speaker), find the other's tone in what they play, for each codec; muting,
// the levels, the statistics, keys both ways (RFC 4733 events and INFO requests), holds (longer than the
// silence timeout, with or without hold music, crossing each other), a device switched during the call, a
// lossy network, scripted peers that press keys or stop sending, encrypted media (SRTP, DTLS, ZRTP, and their
// exchanges attacked), a stranger spraying a call's port, the recording of a call (WAV and Matroska, played back),
// transfers (blind, and attended), and a codec of a plug-in.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include <fstream>
#include <sstream>

#include "baresip.hh"
#include "call/call-media.hh"
#include "core/core-impl.hh"
#include "friends/friend-impl.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "media/audio-devices.hh"
#include "ports.hh"
#include "sip/header-values.hh"
#include "sipp.hh"
#include "test-paths.hh"
#include "tone.hh"
#include "udp-relay.hh"
#include "udp-stub-server.hh"
#include "zrtp/packet.hh"

namespace call_media_test {

using tessaron::Call;
using tessaron::CallStats;
using tessaron::Core;
using State = tessaron::Call::State;
using Clock = std::chrono::steady_clock;

namespace {
// What a core and its calls notify, for the tests to wait on.
class Events : public tessaron::CoreListener, public tessaron::CallListener, public tessaron::PlayerListener {
public:
	static std::shared_ptr<Events> create() {
		auto events = std::make_shared<Events>();
		events->mSelf = events;
		return events;
	}
	void onCallCreated(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &call) override {
		calls.push_back(call);
		call->addListener(std::static_pointer_cast<tessaron::CallListener>(mSelf.lock()));
	}
	void onCallStateChanged(const std::shared_ptr<Core> &,
	                        const std::shared_ptr<Call> &call,
	                        State state,
	                        const std::string &message) override {
		states[call.get()] = state;
		if (state != State::Released) messages[call.get()] = message;
		if (state == State::IncomingReceived && autoAnswer) call->accept();
	}
	void onDtmfReceived(const std::shared_ptr<Call> &, int dtmf) override {
		keys += static_cast<char>(dtmf);
	}
	void onDtmfReceived(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &, int dtmf) override {
		coreKeys += static_cast<char>(dtmf);
	}
	void onStatsUpdated(const std::shared_ptr<Call> &, const std::shared_ptr<const CallStats> &report) override {
		stats.push_back(report);
	}
	void onEncryptionChanged(const std::shared_ptr<Call> &, bool on, const std::string &token) override {
		encryption.push_back(on);
		sas = token;
	}
	void onAuthenticationTokenVerified(const std::shared_ptr<Call> &, bool verified) override {
		verdicts.push_back(verified);
	}
	void onTransferStateChanged(const std::shared_ptr<Call> &, State state) override {
		transfers.push_back(state);
	}
	void onReferRequested(const std::shared_ptr<Call> &,
	                      const std::shared_ptr<const tessaron::Address> &referTo) override {
		referrals.push_back(referTo ? referTo->asStringUriOnly() : "");
	}
	void onRemoteRecording(const std::shared_ptr<Call> &, bool recording) override {
		remoteRecording.push_back(recording);
	}
	void onEofReached(const std::shared_ptr<tessaron::Player> &) override {
		++ends;
	}
	void onAudioDeviceChanged(const std::shared_ptr<Call> &,
	                          const std::shared_ptr<tessaron::AudioDevice> &device) override {
		devices.push_back(device->getId());
	}

	State state(const std::shared_ptr<Call> &call) const {
		const auto found = states.find(call.get());
		return found == states.end() ? State::Idle : found->second;
	}

	bool autoAnswer = true;
	std::vector<std::shared_ptr<Call>> calls;
	std::map<Call *, State> states;
	std::map<Call *, std::string> messages;
	std::string keys, coreKeys;
	std::vector<std::shared_ptr<const CallStats>> stats;
	std::vector<std::string> devices;
	std::vector<bool> encryption;
	std::string sas; // the last onEncryptionChanged's
	std::vector<bool> verdicts;
	std::vector<State> transfers;
	std::vector<std::string> referrals;
	std::vector<bool> remoteRecording;
	int ends = 0; // players that reached the end of their file

private:
	std::weak_ptr<Events> mSelf;
};

// A core whose microphone plays a 1 kHz tone and whose speaker writes out-<n>.wav (one file per opening).
struct Phone {
	test::TempDir files;
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<Events> events = Events::create();
	std::shared_ptr<tessaron::Account> account;

	// The calls keep their listener, which keeps them: it lets them go with the phone.
	~Phone() {
		events->calls.clear();
	}
	Core *get() const {
		return core->core().get();
	}
	Core *operator->() const {
		return get();
	}
	// The speaker's file of the last opening (the ringback opened it before the call).
	std::string output() const {
		std::string last;
		for (int opening = 1; std::ifstream(files.file("out-" + std::to_string(opening) + ".wav")).good(); ++opening)
			last = files.file("out-" + std::to_string(opening) + ".wav");
		return last;
	}
	std::shared_ptr<Call> call() const {
		return events->calls.empty() ? nullptr : events->calls.back();
	}
	void disable(const std::string &mime) const {
		for (const auto &type : get()->getAudioPayloadTypes())
			if (type->getMimeType() == mime) EXPECT_EQ(type->enable(false), 0);
	}
};

std::unique_ptr<Phone>
makePhone(const std::string &user, const std::string &extraConfig, const test::Kamailio *registrar) {
	auto phone = std::make_unique<Phone>();
	test::writeToneWav(phone->files.file("tone.wav"), 1000, 2.0, 48000);
	phone->core = std::make_unique<test::TestCore>(
	    "[sound]\nfile_capture_path=" + phone->files.file("tone.wav") +
	    "\nfile_playback_path=" + phone->files.file("out-%n.wav") +
	    "\ndisable_ringing=1\ntone_indications=0\n[sip]\ninvite_timeout_ms=3000\n" + extraConfig);
	(*phone)->addListener(phone->events);
	EXPECT_EQ((*phone)->start(), 0);
	phone->account = registrar ? test::addAccount(*phone->get(), user, registrar->uri(), test::Kamailio::password(user))
	                           : test::addAccount(*phone->get(), user);
	if (registrar)
		EXPECT_TRUE(test::waitFor({phone->get()}, [&] {
			return phone->account->getState() == tessaron::RegistrationState::Ok;
		})) << registrar->log();
	return phone;
}

bool run(std::initializer_list<Core *> cores,
         const std::function<bool()> &predicate,
         std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
	return test::waitFor(cores, predicate, timeout);
}

// Alice calls bob (or whoever the second phone is), who answers: both in StreamsRunning.
std::shared_ptr<Call> connect(Phone &alice, Phone &bob, const std::shared_ptr<tessaron::CallParams> &params = nullptr) {
	auto call = alice->inviteAddressWithParams(bob.account->getParams()->getIdentityAddress()->clone(),
	                                           params ? params : alice->createCallParams(nullptr));
	EXPECT_TRUE(call);
	EXPECT_TRUE(run({alice.get(), bob.get()}, [&] {
		return bob.call() && alice.events->state(call) == State::StreamsRunning &&
		       bob.events->state(bob.call()) == State::StreamsRunning;
	}));
	return call;
}

// Hangs up and waits until both calls are released (their speaker files are closed then).
void hangUp(Phone &alice, Phone &bob, const std::shared_ptr<Call> &call) {
	EXPECT_EQ(call->terminate(), 0);
	EXPECT_TRUE(run({alice.get(), bob.get()}, [&] {
		return alice.events->state(call) == State::Released && bob.events->state(bob.call()) == State::Released;
	}));
}

// The audio codec the call agreed on ("opus/48000/2"); empty when none.
std::string usedCodec(const std::shared_ptr<Call> &call) {
	const auto used = call->getCurrentParams()->getUsedAudioPayloadType();
	return used ? used->getDescription() : std::string();
}

// The mean quality of the last five reports, each from its loss, interarrival jitter and round trip.
float qualityOfLastReports(const std::vector<std::shared_ptr<const CallStats>> &reports) {
	const size_t count = std::min<size_t>(5, reports.size());
	double sum = 0;
	for (auto report = reports.end() - count; report != reports.end(); ++report)
		sum += tessaron::CallQuality::of((*report)->getReceiverLossRate(), (*report)->getReceiverInterarrivalJitter(),
		                                 (*report)->getRoundTripDelay());
	return static_cast<float>(sum / count);
}

double seconds(Clock::time_point from, Clock::time_point to) {
	return std::chrono::duration<double>(to - from).count();
}

class CallMedia : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	}
	std::unique_ptr<Phone> phone(const std::string &user, const std::string &extraConfig = "") {
		return makePhone(user, extraConfig, &kamailio);
	}

	test::TempDir services;
	test::Kamailio kamailio{services.path()};
};
} // namespace

TEST_F(CallMedia, TonesCrossBothWaysMutingSilencesAndStatisticsFollow) {
	const struct {
		const char *codec;
		const char *disabledAtCallee; // left out by the callee: neither offered nor accepted
		float bandwidth;              // kbit/s each way, RTP with its IP and UDP headers
	} cases[] = {{"PCMU/8000", "opus", 80}, {"opus/48000/2", nullptr, 46}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.codec);
		auto alice = phone("alice");
		auto bob = phone("bob");
		if (c.disabledAtCallee) bob->disable(c.disabledAtCallee);
		auto call = connect(*alice, *bob);
		ASSERT_TRUE(call && bob->call());
		const auto started = Clock::now();
		for (const auto &side : {call, bob->call()})
			EXPECT_EQ(usedCodec(side), c.codec);

		// Two reports a side: the tone is captured, the traffic flows at the codec's rate, nothing is lost.
		ASSERT_TRUE(run({alice->get(), bob->get()},
		                [&] { return alice->events->stats.size() >= 3 && bob->events->stats.size() >= 3; }));
		EXPECT_GT(call->getRecordVolume(), -30.0f);
		EXPECT_GT(call->getPlayVolume(), -30.0f);
		for (const auto *side : {alice.get(), bob.get()}) {
			const auto &report = side->events->stats.back();
			EXPECT_NEAR(report->getUploadBandwidth(), c.bandwidth, c.bandwidth * 0.2);
			EXPECT_NEAR(report->getDownloadBandwidth(), c.bandwidth, c.bandwidth * 0.2);
			EXPECT_EQ(report->getReceiverLossRate(), 0.0f);
			EXPECT_GT(report->getJitterBufferSizeMs(), 0.0f);
		}
		EXPECT_EQ(call->getAudioStats(), alice->events->stats.back());
		// The quality is that of the reports of the last five seconds: nothing lost, only a loaded machine's
		// jitter may lower it.
		EXPECT_FLOAT_EQ(call->getCurrentQuality(), qualityOfLastReports(alice->events->stats));
		EXPECT_GT(call->getCurrentQuality(), 4.0f);

		// Alice mutes: bob hears silence from then on.
		call->setMicrophoneMuted(true);
		EXPECT_TRUE(call->getMicrophoneMuted());
		const auto muted = Clock::now();
		const size_t reports = bob->events->stats.size();
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 2; }));
		EXPECT_EQ(call->getRecordVolume(), -120.0f);
		const double mutedAt = seconds(started, muted);
		const double endedAt = seconds(started, Clock::now());
		hangUp(*alice, *bob, call);
		EXPECT_EQ(call->getRecordVolume(), -120.0f) << "no media any more";
		EXPECT_GT(call->getCallLog()->getQuality(), 4.5f);

		const auto heardByBob = test::readWav(bob->output());
		const auto heardByAlice = test::readWav(alice->output());
		ASSERT_TRUE(heardByBob.valid && heardByAlice.valid);
		EXPECT_GE(test::toneWindows(test::slice(heardByBob, 0, mutedAt), 48000, 1000, 0.5), 0.8);
		EXPECT_LT(test::levelDb(test::slice(heardByBob, mutedAt + 0.5, endedAt - 0.2)), -50.0) << "alice was muted";
		EXPECT_GE(test::toneWindows(test::slice(heardByAlice, 0, endedAt - 0.2), 48000, 1000, 0.5), 0.8);
	}
}

TEST_F(CallMedia, APluginCodecAloneCarriesTheToneBothWays) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	for (const auto *side : {alice.get(), bob.get()}) {
		(*side)->reloadTsPlugins(TEST_CODEC_PLUGINS_DIR);
		for (const auto &type : (*side)->getAudioPayloadTypes())
			if (type->getMimeType() != "telephone-event") EXPECT_EQ(type->enable(type->getMimeType() == "L16"), 0);
	}
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call && bob->call());
	const auto started = Clock::now();
	for (const auto &side : {call, bob->call()})
		EXPECT_EQ(usedCodec(side), "L16/8000");
	ASSERT_TRUE(run({alice->get(), bob->get()},
	                [&] { return alice->events->stats.size() >= 2 && bob->events->stats.size() >= 2; }));
	const double endedAt = seconds(started, Clock::now());
	hangUp(*alice, *bob, call);
	for (const auto *side : {alice.get(), bob.get()}) {
		const auto heard = test::readWav(side->output());
		ASSERT_TRUE(heard.valid);
		EXPECT_GE(test::toneWindows(test::slice(heard, 0, endedAt - 0.2), 48000, 1000, 0.5), 0.8);
	}
}

TEST_F(CallMedia, KeysArriveInOrderAsEventsAndAsInfoRequests) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	// Alice claims another identity; it came by bob's registrar, which is trusted with it.
	auto params = (*alice)->createCallParams(nullptr);
	params->addCustomHeader("P-Asserted-Identity", "\"The Boss\" <sip:boss@test.local>");
	auto call = connect(*alice, *bob, params);
	ASSERT_TRUE(call && bob->call());
	EXPECT_EQ(bob->call()->getRemoteAddress()->asStringUriOnly(), "sip:boss@test.local");

	EXPECT_EQ(call->sendDtmfs("159#"), 0);
	EXPECT_EQ(bob->call()->sendDtmf('*'), 0);
	EXPECT_EQ(bob->call()->sendDtmfs("0d"), 0) << "letters in either case";
	EXPECT_EQ(call->sendDtmf('x'), -1);
	EXPECT_EQ(call->sendDtmfs("12x"), -1) << "none of them is sent";
	ASSERT_TRUE(run({alice->get(), bob->get()},
	                [&] { return bob->events->keys.size() >= 4 && alice->events->keys.size() >= 3; }));
	EXPECT_EQ(bob->events->keys, "159#");
	EXPECT_EQ(bob->events->coreKeys, "159#") << "the core's listeners too";
	EXPECT_EQ(alice->events->keys, "*0D");

	// With "sip"/"use_info" the keys go as INFO requests.
	(*alice)->getConfig()->setInt("sip", "use_info", 1);
	EXPECT_EQ(call->sendDtmfs("73*"), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->keys.size() >= 7; }));
	EXPECT_EQ(bob->events->keys, "159#73*");
	hangUp(*alice, *bob, call);
	EXPECT_EQ(call->sendDtmf('1'), -1) << "no media any more";
}

TEST_F(CallMedia, AHoldStopsTheHeldAudioAndOutlastsTheSilenceTimeout) {
	// Both sides end a call whose peer sends nothing for a second; a hold is no such silence.
	auto alice = phone("alice", "[rtp]\nnortp_timeout=1\n");
	auto bob = phone("bob", "[rtp]\nnortp_timeout=1\n");
	bob->disable("opus");
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call && bob->call());
	const auto incoming = bob->call();

	ASSERT_EQ(call->pause(), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return alice->events->state(call) == State::Paused && bob->events->state(incoming) == State::PausedByRemote;
	}));
	// Three reports on hold: bob sends nothing to alice, alice still sends to bob.
	size_t reports = alice->events->stats.size();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return alice->events->stats.size() >= reports + 3; }));
	EXPECT_LT(alice->events->stats.back()->getDownloadBandwidth(), 10.0f);
	EXPECT_GT(bob->events->stats.back()->getDownloadBandwidth(), 40.0f);

	// Taken up again: audio flows both ways, and the call outlives the timeout after the long silence.
	ASSERT_EQ(call->resume(), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return alice->events->state(call) == State::StreamsRunning &&
		       bob->events->state(incoming) == State::StreamsRunning;
	}));
	reports = alice->events->stats.size();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return alice->events->stats.size() >= reports + 3; }));
	EXPECT_EQ(alice->events->state(call), State::StreamsRunning);
	EXPECT_EQ(bob->events->state(incoming), State::StreamsRunning);
	EXPECT_GT(alice->events->stats.back()->getDownloadBandwidth(), 40.0f);
	hangUp(*alice, *bob, call);
}

TEST_F(CallMedia, TheHeldPeerHearsTheHoldMusicOrSilenceThenTheToneAgain) {
	test::TempDir music;
	test::writeToneWav(music.file("hold.wav"), 1500, 1.0);
	const struct {
		const char *holdMusic;
		double tone; // what bob hears while held; 0 = silence
	} cases[] = {{"", 0}, {"hold.wav", 1500}, {"missing.wav", 0}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.holdMusic);
		auto alice = phone("alice");
		auto bob = phone("bob");
		if (*c.holdMusic) (*alice)->getConfig()->setString("sound", "hold_music", music.file(c.holdMusic));
		auto call = connect(*alice, *bob);
		ASSERT_TRUE(call && bob->call());
		const auto incoming = bob->call();
		const auto started = Clock::now();
		const auto waitForReports = [&](size_t count) {
			const size_t reports = bob->events->stats.size();
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + count; }));
		};
		ASSERT_EQ(call->pause(), 0);
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
			return alice->events->state(call) == State::Paused && bob->events->state(incoming) == State::PausedByRemote;
		}));
		const double heldAt = seconds(started, Clock::now());
		waitForReports(2);
		const double resumingAt = seconds(started, Clock::now());
		ASSERT_EQ(call->resume(), 0);
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
			return alice->events->state(call) == State::StreamsRunning &&
			       bob->events->state(incoming) == State::StreamsRunning;
		}));
		const double resumedAt = seconds(started, Clock::now());
		waitForReports(2);
		const double endedAt = seconds(started, Clock::now());
		hangUp(*alice, *bob, call);

		const auto heard = test::readWav(bob->output());
		ASSERT_TRUE(heard.valid);
		const auto held = test::slice(heard, heldAt + 0.5, resumingAt - 0.1);
		if (c.tone > 0) {
			EXPECT_GE(test::toneWindows(held, 48000, c.tone, 0), 0.8);
			EXPECT_LT(test::toneWindows(held, 48000, 1000, 0), 0.1) << "not alice's microphone";
		} else {
			EXPECT_LT(test::levelDb(held), -50.0);
		}
		EXPECT_GE(test::toneWindows(test::slice(heard, resumedAt + 0.5, endedAt - 0.2), 48000, 1000, 0), 0.8);
	}
}

TEST_F(CallMedia, ASecondCallPlacedOrAnsweredHoldsTheFirstWhichTakenUpHoldsTheSecond) {
	for (const bool alicePlaces : {true, false}) {
		SCOPED_TRACE(alicePlaces ? "alice calls carol" : "carol calls alice");
		auto alice = phone("alice");
		auto bob = phone("bob");
		auto carol = phone("carol");
		auto toBob = connect(*alice, *bob);
		ASSERT_TRUE(toBob && bob->call());
		const auto fromAlice = bob->call();
		const auto started = Clock::now();
		auto second = alicePlaces ? connect(*alice, *carol) : connect(*carol, *alice);
		ASSERT_TRUE(second);
		// About when carol's speaker file began, with the call's media.
		const auto carolStarted = Clock::now();
		ASSERT_TRUE(run({alice->get(), bob->get(), carol->get()}, [&] {
			return alice->events->state(toBob) == State::Paused &&
			       bob->events->state(fromAlice) == State::PausedByRemote;
		}));
		const double heldAt = seconds(started, Clock::now());
		// Two reports of bob's call on hold: on the wire, bob's RTP no longer reaches alice; carol's does.
		const auto reportsOf = [&] { return bob->events->stats.size(); };
		size_t reports = reportsOf();
		ASSERT_TRUE(run({alice->get(), bob->get(), carol->get()}, [&] { return reportsOf() >= reports + 3; }));
		EXPECT_LT(toBob->getAudioStats()->getDownloadBandwidth(), 10.0f);
		const auto toCarol = alicePlaces ? second : alice->call();
		const auto fromAliceToCarol = alicePlaces ? carol->call() : second;
		EXPECT_EQ(alice->events->state(toCarol), State::StreamsRunning);
		EXPECT_GT(toCarol->getAudioStats()->getDownloadBandwidth(), 40.0f);
		const double endedAt = seconds(started, Clock::now());
		const std::string bobsSpeaker = bob->output();

		// Alice takes bob up again: carol's call goes on hold in turn. Carol no longer hears alice's microphone, nor
		// alice carol's; bob's and alice's flow again.
		const double resumingAt = seconds(carolStarted, Clock::now());
		ASSERT_EQ(toBob->resume(), 0);
		ASSERT_TRUE(run({alice->get(), bob->get(), carol->get()}, [&] {
			return alice->events->state(toBob) == State::StreamsRunning &&
			       bob->events->state(fromAlice) == State::StreamsRunning &&
			       alice->events->state(toCarol) == State::Paused &&
			       carol->events->state(fromAliceToCarol) == State::PausedByRemote;
		}));
		const double carolHeldAt = seconds(carolStarted, Clock::now());
		const auto carolsReports = [&] { return carol->events->stats.size(); };
		reports = carolsReports();
		ASSERT_TRUE(run({alice->get(), bob->get(), carol->get()}, [&] { return carolsReports() >= reports + 3; }));
		const double carolEndedAt = seconds(carolStarted, Clock::now());
		EXPECT_LT(toCarol->getAudioStats()->getDownloadBandwidth(), 10.0f);
		EXPECT_GT(toBob->getAudioStats()->getDownloadBandwidth(), 40.0f);
		EXPECT_GT(fromAlice->getAudioStats()->getDownloadBandwidth(), 40.0f);
		hangUp(*alice, *bob, toBob);
		if (alicePlaces)
			hangUp(*alice, *carol, second);
		else
			hangUp(*carol, *alice, second);

		// Bob no longer heard alice's microphone (her tone) once held; carol heard it until bob was taken up again,
		// then no more.
		const auto heard = test::readWav(bobsSpeaker);
		ASSERT_TRUE(heard.valid);
		EXPECT_LT(test::toneWindows(test::slice(heard, heldAt + 0.5, endedAt - 0.2), 48000, 1000, 0), 0.1);
		const auto carolHeard = test::readWav(carol->output());
		ASSERT_TRUE(carolHeard.valid);
		EXPECT_GE(test::toneWindows(test::slice(carolHeard, 0.5, resumingAt - 0.2), 48000, 1000, 0), 0.8);
		const auto carolHeld = test::slice(carolHeard, carolHeldAt + 1.0, carolEndedAt - 0.2);
		ASSERT_GT(carolHeld.size(), 48000u / 2);
		EXPECT_LT(test::toneWindows(carolHeld, 48000, 1000, 0), 0.1);
	}
}

TEST_F(CallMedia, HoldsThatCrossEachOtherAreBothMadeAfterTheRequestPendingAnswer) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call && bob->call());
	const auto incoming = bob->call();
	using tessaron::MediaDirection;

	// When the re-INVITEs meet, each gets 491 Request Pending and the first sent again is answered with the
	// direction the other side asked for: both calls end up held, neither side sending.
	ASSERT_EQ(call->pause(), 0);
	ASSERT_EQ(incoming->pause(), 0);
	ASSERT_TRUE(run(
	    {alice->get(), bob->get()},
	    [&] { return alice->events->state(call) == State::Paused && bob->events->state(incoming) == State::Paused; },
	    std::chrono::seconds(15)));
	EXPECT_EQ(call->getCurrentParams()->getAudioDirection(), MediaDirection::Inactive);
	EXPECT_EQ(incoming->getCurrentParams()->getAudioDirection(), MediaDirection::Inactive);

	// One takes it up again and is still held by the other, until the other does too.
	ASSERT_EQ(call->resume(), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return alice->events->state(call) == State::PausedByRemote && bob->events->state(incoming) == State::Paused;
	}));
	ASSERT_EQ(incoming->resume(), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return alice->events->state(call) == State::StreamsRunning &&
		       bob->events->state(incoming) == State::StreamsRunning;
	}));
	EXPECT_EQ(call->getCurrentParams()->getAudioDirection(), MediaDirection::SendRecv);
	hangUp(*alice, *bob, call);
}

TEST_F(CallMedia, ABlindTransferPutsTheCallerThroughToTheTargetAndEndsBothFirstCalls) {
	// Alice calls bob, who transfers her to someone unknown, then to carol.
	auto alice = phone("alice");
	auto bob = phone("bob");
	auto carol = phone("carol");
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call && bob->call());
	const auto transferred = bob->call();
	EXPECT_EQ(transferred->transferTo(nullptr), -1);
	EXPECT_EQ(transferred->getTransferState(), State::Idle);

	// To nobody: the transfer fails, and alice and bob go on talking.
	ASSERT_EQ(transferred->transferTo(tessaron::Factory::get()->createAddress("sip:nobody@test.local")), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()},
	                [&] { return !bob->events->transfers.empty() && bob->events->transfers.back() == State::Error; }));
	EXPECT_EQ(bob->events->transfers, (std::vector<State>{State::OutgoingInit, State::OutgoingProgress, State::Error}));
	EXPECT_EQ(alice->events->state(call), State::StreamsRunning);
	EXPECT_EQ(bob->events->state(transferred), State::StreamsRunning);
	bob->events->transfers.clear();

	ASSERT_EQ(transferred->transferTo(tessaron::Factory::get()->createAddress("sip:carol@test.local")), 0);
	EXPECT_EQ(transferred->transferTo(tessaron::Factory::get()->createAddress("sip:carol@test.local")), -1)
	    << "one transfer at a time";

	ASSERT_TRUE(run({alice->get(), bob->get(), carol->get()}, [&] {
		return carol->call() && carol->events->state(carol->call()) == State::StreamsRunning &&
		       alice->events->state(call) == State::Released && bob->events->state(transferred) == State::Released;
	}));
	EXPECT_EQ(alice->events->referrals, (std::vector<std::string>{"sip:nobody@test.local", "sip:carol@test.local"}));
	EXPECT_EQ(bob->events->transfers, (std::vector<State>{State::OutgoingInit, State::OutgoingProgress,
	                                                      State::OutgoingRinging, State::Connected}));
	EXPECT_EQ(transferred->getReason(), tessaron::Reason::Transferred);
	EXPECT_EQ(call->getReason(), tessaron::Reason::Transferred);

	// Carol talks with alice now.
	const auto toCarol = alice->call();
	ASSERT_NE(toCarol, call);
	const size_t reports = carol->events->stats.size();
	ASSERT_TRUE(run({alice->get(), carol->get()}, [&] { return carol->events->stats.size() >= reports + 2; }));
	hangUp(*alice, *carol, toCarol);
	const auto heard = test::readWav(carol->output());
	ASSERT_TRUE(heard.valid);
	EXPECT_GE(test::toneWindows(heard.samples, 48000, 1000, 0.5), 0.8);
}

TEST_F(CallMedia, AnAttendedTransferHandsTheCallToTheConsultedPeerWhoseCallItReplaces) {
	// Alice talks with bob, then with carol, and hands bob over to carol.
	auto alice = phone("alice");
	auto bob = phone("bob");
	auto carol = phone("carol");
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call && bob->call());
	const auto transferee = bob->call();
	auto consultation = connect(*alice, *carol);
	ASSERT_TRUE(consultation && carol->call());
	const auto consulted = carol->call();
	EXPECT_EQ(call->transferToAnother(call), -1);
	ASSERT_EQ(call->transferToAnother(consultation), 0);

	ASSERT_TRUE(run({alice->get(), bob->get(), carol->get()}, [&] {
		return carol->call() != consulted && carol->events->state(carol->call()) == State::StreamsRunning &&
		       alice->events->state(call) == State::Released && alice->events->state(consultation) == State::Released &&
		       bob->events->state(transferee) == State::Released && carol->events->state(consulted) == State::Released;
	}));
	EXPECT_EQ(alice->events->transfers, (std::vector<State>{State::OutgoingInit, State::OutgoingProgress,
	                                                        State::OutgoingRinging, State::Connected}));
	for (const auto &ended : {call, consultation, transferee, consulted})
		EXPECT_EQ(ended->getReason(), tessaron::Reason::Transferred);
	EXPECT_EQ(carol->call()->getRemoteAddress()->asStringUriOnly(), "sip:bob@test.local");

	// Bob and carol talk.
	const size_t reports = carol->events->stats.size();
	ASSERT_TRUE(run({bob->get(), carol->get()}, [&] { return carol->events->stats.size() >= reports + 2; }));
	EXPECT_GT(carol->call()->getPlayVolume(), -30.0f);
	EXPECT_GT(bob->call()->getPlayVolume(), -30.0f);
	hangUp(*bob, *carol, bob->call());
}

TEST(ScriptedCallers, KeysOfAForeignPeerAndItsIdentityClaimFromOutside) {
	test::TempDir folder;
	const int port = test::freePort();
	auto alice = makePhone("alice", "sip_udp_port=" + std::to_string(port) + "\n", nullptr);
	alice->events->autoAnswer = false;
	const std::string sent = folder.file("first-key-sent");
	test::Sipp caller(folder.path(), "uac_dtmf.xml", "127.0.0.1:" + std::to_string(port),
	                  {"-s", "alice", "-mp", std::to_string(test::freeMediaPorts()), "-key", "sent", sent});
	ASSERT_TRUE(run({alice->get()}, [&] {
		return alice->call() && alice->events->state(alice->call()) == State::IncomingReceived;
	})) << caller.log();
	// The caller presses its first key as soon as it has the answer, before the call here went on to set up its
	// media: the key is not lost.
	ASSERT_EQ(alice->call()->accept(), 0);
	ASSERT_TRUE(run({}, [&] { return std::ifstream(sent).good() || caller.finished(); })) << caller.log();
	ASSERT_TRUE(run(
	    {alice->get()}, [&] { return caller.finished(); }, std::chrono::seconds(15)))
	    << caller.log();
	EXPECT_EQ(caller.exitCode(), 0) << caller.log();
	EXPECT_EQ(alice->events->keys, "159#");
	// The caller reached us directly: its P-Asserted-Identity is not believed.
	EXPECT_EQ(alice->call()->getRemoteAddress()->getUsername(), "tester");
}

TEST(TransferAndKeyBodies, AStatusLineThatStartsTheSipfragAndAKeyAreRead) {
	const struct {
		const char *body;
		int code; // 0: no status
		const char *reason;
	} fragments[] = {
	    {"SIP/2.0 200 OK\r\n", 200, "OK"},
	    {"\r\n SIP/2.0 180 Ringing\r\nContact: <sip:bob@example.org>\r\n", 180, "Ringing"},
	    {"SIP/2.0 503\r\n", 503, ""},
	    {"SIP/2.0 99999999999 Overflow\r\n", 0, ""},
	    {"SIP/2.0 99 Low\r\n", 0, ""},
	    {"SIP/2.0 700 High\r\n", 0, ""},
	    {"Via: x\r\nSIP/2.0 200 OK\r\n", 0, ""},
	    {"", 0, ""},
	};
	for (const auto &fragment : fragments) {
		SCOPED_TRACE(fragment.body);
		int code = 0;
		std::string reason;
		EXPECT_EQ(tessaron::header::sipfragStatus(fragment.body, code, reason), fragment.code != 0);
		if (fragment.code) EXPECT_EQ(code, fragment.code);
		if (fragment.code) EXPECT_EQ(reason, fragment.reason);
	}
	const struct {
		const char *type, *body;
		char key;
	} infos[] = {
	    {"application/dtmf-relay", "Signal=5\r\nDuration=160\r\n", '5'},
	    {"Application/DTMF-Relay; charset=x", "signal = a\n", 'A'},
	    {"application/dtmf", " #\r\n", '#'},
	    {"application/dtmf-relay", "Signal=55\r\n", 0},
	    {"application/dtmf-relay", "Signal=x\r\n", 0},
	    {"text/plain", "Signal=5", 0},
	};
	for (const auto &info : infos)
		EXPECT_EQ(tessaron::header::dtmfKey(info.type, info.body), info.key) << info.type << " " << info.body;
}

TEST(ScriptedCallers, AnInviteReplacingAnUnknownCallIsRefused) {
	test::TempDir folder;
	const int port = test::freePort();
	auto alice = makePhone("alice", "sip_udp_port=" + std::to_string(port) + "\n", nullptr);
	test::Sipp caller(folder.path(), "uac_replaces_unknown.xml", "127.0.0.1:" + std::to_string(port),
	                  {"-s", "alice", "-mp", std::to_string(test::freeMediaPorts())});
	ASSERT_TRUE(run({alice->get()}, [&] { return caller.finished(); })) << caller.log();
	EXPECT_EQ(caller.exitCode(), 0) << caller.log();
	EXPECT_TRUE(alice->events->calls.empty());
}

TEST(ScriptedCallees, APeerThatSendsNothingEndsTheCallAfterTheTimeout) {
	test::TempDir folder;
	auto alice = makePhone("alice", "[rtp]\nnortp_timeout=1\n", nullptr);
	test::Sipp callee(folder.path(), "uas_answer.xml", "", {"-mp", std::to_string(test::freeMediaPorts())});
	auto call = (*alice)->invite(callee.uri("service"));
	ASSERT_TRUE(call);
	ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::StreamsRunning; }))
	    << callee.log();
	ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::Released; }));
	EXPECT_EQ(call->getReason(), tessaron::Reason::IOError);
	EXPECT_EQ(alice->events->messages[call.get()], "No RTP received");
	EXPECT_EQ(call->getCallLog()->getStatus(), Call::Status::Success);
	ASSERT_TRUE(run({alice->get()}, [&] { return callee.finished(); }));
	EXPECT_EQ(callee.exitCode(), 0) << "the peer got its BYE: " << callee.log();
}

namespace {
// Alice and bob registered at a registrar that sends the media of alice's call through a relay (which may drop
// packets and keeps the first ones); bob takes no Opus, so that the call is in PCMU.
struct Relayed {
	Relayed(int dropEvery,
	        const std::string &aliceConfig,
	        const std::string &bobConfig = "",
	        std::function<void(std::string &)> rewrite = nullptr) :
	    relay(dropEvery, std::move(rewrite)),
	    kamailio(services.path(), "MD5", relay.calleeSidePort(), relay.callerSidePort()) {
		EXPECT_TRUE(kamailio.isRunning()) << kamailio.log();
		alice = makePhone("alice", aliceConfig, &kamailio);
		bob = makePhone("bob", bobConfig, &kamailio);
		bob->disable("opus");
	}
	std::shared_ptr<Call> connect() {
		relay.forgetPeers();
		auto params = alice->get()->createCallParams(nullptr);
		params->addCustomHeader("X-Test-Relay", "yes");
		return call_media_test::connect(*alice, *bob, params);
	}
	// Alice's call through the relay, with another header for the registrar when given, not waited for.
	std::shared_ptr<Call> place(const std::string &header = "") {
		relay.forgetPeers();
		auto params = alice->get()->createCallParams(nullptr);
		params->addCustomHeader("X-Test-Relay", "yes");
		if (!header.empty()) params->addCustomHeader(header, "yes");
		return (*alice)->inviteAddressWithParams(bob->account->getParams()->getIdentityAddress()->clone(), params);
	}
	// Alice's call through the relay, ringing at bob, who does not answer it by himself (bob has no call when he
	// refused it).
	std::shared_ptr<Call> ring() {
		bob->events->autoAnswer = false;
		auto call = place();
		EXPECT_TRUE(call && run({alice->get(), bob->get()}, [&] {
			            return (bob->call() && bob->events->state(bob->call()) == State::IncomingReceived) ||
			                   alice->events->state(call) == State::Released;
		            }));
		return call;
	}
	// Both sides' calls said whether their media is encrypted.
	bool told() const {
		return bob->call() && !alice->events->encryption.empty() && !bob->events->encryption.empty();
	}
	// Both sides' calls ended.
	bool released(const std::shared_ptr<Call> &call) const {
		return alice->events->state(call) == State::Released && bob->call() &&
		       bob->events->state(bob->call()) == State::Released;
	}

	test::UdpRelay relay;
	test::TempDir services;
	test::Kamailio kamailio;
	std::unique_ptr<Phone> alice;
	std::unique_ptr<Phone> bob;
};
} // namespace

TEST(LossyNetwork, TheLossShowsInTheStatisticsAndTheToneStillPasses) {
	// The relay drops one packet in ten.
	Relayed net(10, "");
	auto &alice = net.alice;
	auto &bob = net.bob;
	auto call = net.connect();
	ASSERT_TRUE(call && bob->call());
	const auto &relay = net.relay;
	const auto started = Clock::now();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return alice->events->stats.size() >= 7; }));
	const double endedAt = seconds(started, Clock::now());
	for (const auto *side : {alice.get(), bob.get()}) {
		EXPECT_NEAR(side->events->stats.back()->getReceiverLossRate(), 10.0f, 3.0f);
		EXPECT_LT(side->call()->getCurrentQuality(), 4.0f);
	}
	EXPECT_GT(relay.dropped(), 0);
	hangUp(*alice, *bob, call);
	for (const auto *side : {alice.get(), bob.get()})
		EXPECT_GE(test::toneWindows(test::slice(test::readWav(side->output()), 0, endedAt - 0.2), 48000, 1000, 0.5),
		          0.8);
}

TEST_F(CallMedia, DevicesSwitchDuringTheCall) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	auto call = connect(*alice, *bob);
	ASSERT_TRUE(call && bob->call());
	const auto incoming = bob->call();
	const auto file = incoming->getOutputAudioDevice();
	ASSERT_EQ(file->getId(), "file:playback");
	const auto silent = (*bob)->getExtendedAudioDevices().back();
	ASSERT_EQ(silent->getId(), "null:playback");

	// To the null device: the speaker file is closed at once; back: a new one fills with the tone.
	incoming->setOutputAudioDevice(silent);
	EXPECT_EQ(incoming->getOutputAudioDevice(), silent);
	incoming->setOutputAudioDevice(file);
	incoming->setInputAudioDevice(silent);
	EXPECT_NE(incoming->getInputAudioDevice(), silent) << "a device that cannot record is refused";
	const auto back = Clock::now();
	const size_t reports = bob->events->stats.size();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return bob->events->devices == std::vector<std::string>{"null:playback", "file:playback"} &&
		       bob->events->stats.size() >= reports + 2;
	}));
	const double played = seconds(back, Clock::now());
	hangUp(*alice, *bob, call);
	const auto again = test::readWav(bob->output());
	EXPECT_NEAR(static_cast<double>(again.samples.size()) / 48000, played, 0.3);
	EXPECT_GE(test::toneWindows(again.samples, 48000, 1000, 0.2), 0.8);
}

TEST(ScriptedCallees, EarlyMediaPlaysInsteadOfTheRingback) {
	test::TempDir folder;
	auto alice = makePhone("alice", "", nullptr);
	test::Sipp callee(folder.path(), "uas_early_media.xml", "", {"-mp", std::to_string(test::freeMediaPorts())});
	auto call = (*alice)->invite(callee.uri("service"));
	ASSERT_TRUE(call);
	ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::OutgoingRinging; }))
	    << callee.log();
	EXPECT_TRUE((*alice)->impl().audio->sounds().looping()) << "the ringback plays";
	ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::OutgoingEarlyMedia; }));
	EXPECT_FALSE((*alice)->impl().audio->sounds().looping()) << "no ringback over the announcement";
	ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::StreamsRunning; }));
	EXPECT_GT(call->getPlayVolume(), -60.0f);
	EXPECT_EQ(call->terminate(), 0);
	ASSERT_TRUE(
	    run({alice->get()}, [&] { return alice->events->state(call) == State::Released && callee.finished(); }));
	EXPECT_EQ(callee.exitCode(), 0) << callee.log();
	// The announcement came before the answer, on the same speaker file.
	const auto heard = test::readWav(alice->output());
	EXPECT_GT(test::levelDb(test::slice(heard, 0, 1.2)), -50.0);
}

namespace {
// The media end of a scripted peer: its audio and video sockets count what arrive, and its audio socket sends
// loud PCMU packets, one every 20 ms, to the port it is given.
class MediaPeer {
public:
	MediaPeer() :
	    mAudio([this](const std::vector<uint8_t> &, const test::UdpStubServer::Reply &) { ++audioIn; }),
	    mVideo([this](const std::vector<uint8_t> &, const test::UdpStubServer::Reply &) { ++videoIn; }) {}
	~MediaPeer() {
		mStop = true;
		if (mSender.joinable()) mSender.join();
	}
	int audioPort() const {
		return mAudio.port();
	}
	int videoPort() const {
		return mVideo.port();
	}
	void sendTo(int port) {
		mSender = std::thread([this, port] {
			std::vector<uint8_t> packet(12 + 160);
			packet[0] = 0x80;
			for (size_t i = 12; i < packet.size(); ++i)
				packet[i] = i % 2 ? 0x00 : 0x80; // full scale, both signs
			for (uint16_t sequence = 1; !mStop; ++sequence) {
				const uint32_t timestamp = sequence * 160u;
				packet[2] = static_cast<uint8_t>(sequence >> 8);
				packet[3] = static_cast<uint8_t>(sequence);
				for (int i = 0; i < 4; ++i)
					packet[4 + i] = static_cast<uint8_t>(timestamp >> (24 - 8 * i));
				packet[8] = 0x12; // SSRC
				mAudio.sendTo(port, packet);
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			}
		});
	}
	std::atomic<int> audioIn{0};
	std::atomic<int> videoIn{0};

private:
	test::UdpStubServer mAudio;
	test::UdpStubServer mVideo;
	std::atomic<bool> mStop{false};
	std::thread mSender;
};

// The media lines of an SDP: "audio" or "video", its port, and its direction attribute ("" when none).
struct SdpLine {
	std::string media;
	int port = 0;
	std::string direction;
};
std::vector<SdpLine> sdpLines(const std::string &sdp) {
	std::vector<SdpLine> lines;
	std::istringstream in(sdp);
	for (std::string line; std::getline(in, line);) {
		if (!line.empty() && line.back() == '\r') line.pop_back();
		if (line.rfind("m=", 0) == 0) {
			std::istringstream fields(line.substr(2));
			SdpLine media;
			fields >> media.media >> media.port;
			lines.push_back(media);
		}
		for (const char *direction : {"sendrecv", "sendonly", "recvonly", "inactive"})
			if (!lines.empty() && line == std::string("a=") + direction) lines.back().direction = direction;
	}
	return lines;
}

std::string fileText(const std::string &path) {
	std::ifstream in(path);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

// What the parameters of a call ask, on the wire: the direction its SDP states for the audio (and the video), the
// audio line left out, and media before the answer, each way, in either role. The peer is sipp with the test's
// own sockets as its media: they count what the engine sends, and send it audio whatever the SDP said, which the
// engine plays only when its direction takes it in.
TEST(CallParameters, DirectionsAudioAndEarlyMediaActOnTheWireAndOnTheStreams) {
	using Direction = tessaron::MediaDirection;
	enum class Role { Caller, EarlyCaller, EarlyCallee };
	const struct {
		const char *name;
		Role role;
		std::function<void(tessaron::CallParams &)> ask;
		std::vector<std::pair<std::string, std::string>> lines; // media line, direction ("0": the port is 0)
		bool sends, plays, sendsVideo;
	} cases[] = {
	    {"sendrecv", Role::Caller, [](auto &) {}, {{"audio", "sendrecv"}}, true, true, false},
	    {"sendonly",
	     Role::Caller,
	     [](auto &p) { p.setAudioDirection(Direction::SendOnly); },
	     {{"audio", "sendonly"}},
	     true,
	     false,
	     false},
	    {"recvonly",
	     Role::Caller,
	     [](auto &p) { p.setAudioDirection(Direction::RecvOnly); },
	     {{"audio", "recvonly"}},
	     false,
	     true,
	     false},
	    {"inactive",
	     Role::Caller,
	     [](auto &p) { p.setAudioDirection(Direction::Inactive); },
	     {{"audio", "inactive"}},
	     false,
	     false,
	     false},
	    {"no audio, video received only",
	     Role::Caller,
	     [](auto &p) {
		     p.enableAudio(false);
		     p.enableVideo(true);
		     p.setVideoDirection(Direction::RecvOnly);
	     },
	     {{"audio", "0"}, {"video", "recvonly"}},
	     false,
	     false,
	     false},
	    {"video with the camera off",
	     Role::Caller,
	     [](auto &p) {
		     p.enableVideo(true);
		     p.enableCamera(false);
	     },
	     {{"audio", "sendrecv"}, {"video", "recvonly"}},
	     true,
	     true,
	     false},
	    {"early media, not sent", Role::EarlyCaller, [](auto &) {}, {{"audio", "sendrecv"}}, false, true, false},
	    {"early media, sent",
	     Role::EarlyCaller,
	     [](auto &p) { p.enableEarlyMediaSending(true); },
	     {{"audio", "sendrecv"}},
	     true,
	     true,
	     false},
	    {"early media of the callee, sent",
	     Role::EarlyCallee,
	     [](auto &p) { p.enableEarlyMediaSending(true); },
	     {{"audio", "sendrecv"}},
	     true,
	     true,
	     false},
	    {"early media of the callee, listening",
	     Role::EarlyCallee,
	     [](auto &) {},
	     {{"audio", "sendrecv"}},
	     false,
	     true,
	     false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::LogCapture logs;
		test::TempDir folder;
		MediaPeer peer;
		const int sipPort = test::freePort();
		auto alice = makePhone("alice", "sip_udp_port=" + std::to_string(sipPort) + "\n", nullptr);
		alice->events->autoAnswer = false;
		auto params = (*alice)->createCallParams(nullptr);
		c.ask(*params);
		// What the engine's SDP says, as sipp received it.
		const std::string sdpFile = folder.file("sdp.txt");
		const auto sdp = [&] { return fileText(sdpFile); };
		// sipp answers the audio in the direction that mirrors the offer's, or refuses it as it was left out, and sends
		// on the video line asked for.
		std::string answerDirection = "sendrecv";
		bool audioLeftOut = false, videoTaken = false;
		for (const auto &[media, direction] : c.lines) {
			videoTaken = videoTaken || media == "video";
			if (media == "audio") {
				audioLeftOut = direction == "0";
				answerDirection = direction == "sendonly"   ? "recvonly"
				                  : direction == "recvonly" ? "sendonly"
				                  : audioLeftOut            ? "inactive"
				                                            : direction;
			}
		}
		std::unique_ptr<test::Sipp> sipp;
		std::shared_ptr<Call> call;
		if (c.role == Role::EarlyCallee) {
			sipp = std::make_unique<test::Sipp>(
			    folder.path(), "uac_media_early.xml", "127.0.0.1:" + std::to_string(sipPort),
			    std::vector<std::string>{"-s", "alice", "-key", "offer_audio_port", std::to_string(peer.audioPort()),
			                             "-key", "answer_file", sdpFile});
			ASSERT_TRUE(run({alice->get()}, [&] {
				return alice->call() && alice->events->state(alice->call()) == State::IncomingReceived;
			})) << sipp->log();
			call = alice->call();
			auto accepted = (*alice)->createCallParams(call);
			c.ask(*accepted);
			ASSERT_EQ(call->acceptEarlyMediaWithParams(accepted), 0);
			EXPECT_EQ(call->getState(), State::IncomingEarlyMedia);
		} else {
			const bool early = c.role == Role::EarlyCaller;
			sipp = std::make_unique<test::Sipp>(
			    folder.path(),
			    early        ? "uas_media_early.xml"
			    : videoTaken ? "uas_media_answer_video.xml"
			                 : "uas_media_answer.xml",
			    "",
			    std::vector<std::string>{
			        "-key", "offer_file", sdpFile, "-key", "answer_dir", answerDirection, "-key", "answer_audio_port",
			        audioLeftOut ? "0" : std::to_string(peer.audioPort()), "-key", "answer_video_port",
			        videoTaken ? std::to_string(peer.videoPort()) : "0", "-key", "answer_video_dir", "sendonly"});
			call = (*alice)->inviteAddressWithParams(tessaron::Factory::get()->createAddress(sipp->uri("service")),
			                                         params);
			ASSERT_TRUE(call);
		}
		const State running = c.role == Role::Caller        ? State::StreamsRunning
		                      : c.role == Role::EarlyCaller ? State::OutgoingEarlyMedia
		                                                    : State::IncomingEarlyMedia;
		ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == running && !sdp().empty(); }))
		    << sipp->log() << logs.text(tessaron::LogLevel::Warning) << logs.text(tessaron::LogLevel::Message)
		    << alice->events->messages[call.get()] << "\n"
		    << sdp();

		// The SDP on the wire.
		const auto lines = sdpLines(sdp());
		ASSERT_EQ(lines.size(), c.lines.size()) << sdp();
		int enginePort = 0;
		for (size_t i = 0; i < lines.size(); ++i) {
			EXPECT_EQ(lines[i].media, c.lines[i].first) << sdp();
			if (c.lines[i].second == "0")
				EXPECT_EQ(lines[i].port, 0) << sdp();
			else
				EXPECT_EQ(lines[i].direction, c.lines[i].second) << sdp();
			if (lines[i].media == "audio") enginePort = lines[i].port;
		}

		// The media, each way, for as long as two statistics reports.
		if (enginePort) peer.sendTo(enginePort);
		const size_t reports = alice->events->stats.size();
		float heard = -120;
		ASSERT_TRUE(run({alice->get()},
		                [&] {
			                heard = std::max(heard, call->getPlayVolume());
			                return alice->events->stats.size() >= reports + 2 && (!c.sends || peer.audioIn >= 25) &&
			                       (!c.plays || heard > -60);
		                }))
		    << "sent " << peer.audioIn << ", heard " << heard << " dB";
		EXPECT_EQ(peer.audioIn > 0, c.sends) << peer.audioIn << " packets";
		EXPECT_EQ(heard > -60, c.plays) << heard << " dB";
		EXPECT_EQ(peer.videoIn > 0, c.sendsVideo) << peer.videoIn << " video packets";

		if (c.role == Role::EarlyCallee) {
			// Answered, the call goes on with the same media: the 200 repeats the 183's answer.
			ASSERT_EQ(call->accept(), 0);
			const auto finalSdp = [&] { return fileText(sdpFile + ".final"); };
			ASSERT_TRUE(run({alice->get()}, [&] {
				return alice->events->state(call) == State::StreamsRunning && !finalSdp().empty();
			})) << sipp->log();
			EXPECT_EQ(finalSdp(), sdp());
		}
		EXPECT_EQ(call->terminate(), 0);
		ASSERT_TRUE(run({alice->get()}, [&] {
			return alice->events->state(call) == State::Released && sipp->finished();
		})) << sipp->log();
		EXPECT_EQ(sipp->exitCode(), 0) << sipp->log();
	}
}

namespace {
// How much of a PCMU packet's payload repeats every 8 bytes, as a 1 kHz tone sampled at 8 kHz does in the clear;
// encrypted bytes repeat by chance only.
double periodicity(const std::string &packet) {
	const size_t header = 12;
	if (packet.size() < header + 160 || (packet[0] & 0xC0) != 0x80) return 0;
	int same = 0;
	for (size_t i = header; i < header + 152; ++i)
		same += packet[i] == packet[i + 8];
	return same / 152.0;
}
} // namespace

TEST(EncryptedMedia, KeysFromTheSdpOrADtlsHandshakeHideTheAudioOnTheWireAndTheTonePasses) {
	const struct {
		const char *encryption;
		tessaron::MediaEncryption expected;
	} cases[] = {{"none", tessaron::MediaEncryption::None},
	             {"srtp", tessaron::MediaEncryption::SRTP},
	             {"dtls", tessaron::MediaEncryption::DTLS}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.encryption);
		const bool encrypted = c.expected != tessaron::MediaEncryption::None;
		// Only alice asks for encryption: bob answers keys, or a fingerprint, when they are offered.
		Relayed net(0, std::string("media_encryption=") + c.encryption + "\n");
		auto &alice = net.alice;
		auto &bob = net.bob;
		auto call = net.connect();
		ASSERT_TRUE(call && bob->call());
		const auto &relay = net.relay;
		// From the moment both are keyed (a DTLS client's first hello reaches no one: the relay learns the server's
		// address from its keep-alive).
		const auto connected = Clock::now();
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return !encrypted || net.told(); }));
		const double keyedAt = seconds(connected, Clock::now());
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
			return alice->events->stats.size() >= 3 && bob->events->stats.size() >= 3 &&
			       relay.firstPackets().size() >= 100;
		}));
		const double endedAt = seconds(connected, Clock::now());
		for (const auto *side : {alice.get(), bob.get()}) {
			EXPECT_EQ(side->call()->getCurrentParams()->getMediaEncryption(), c.expected);
			EXPECT_EQ(side->events->encryption, encrypted ? std::vector<bool>{true} : std::vector<bool>{});
			EXPECT_EQ(side->events->stats.back()->getSrtpSuite(), encrypted ? "AES_CM_128_HMAC_SHA1_80" : "");
			EXPECT_EQ(side->events->stats.back()->getReceiverLossRate(), 0.0f) << "every packet authenticated";
		}
		double repeating = 0;
		const auto packets = relay.firstPackets();
		for (const auto &packet : packets)
			repeating += periodicity(packet);
		repeating /= packets.size();
		if (encrypted)
			EXPECT_LT(repeating, 0.05) << "the payloads on the wire are not the audio";
		else
			EXPECT_GT(repeating, 0.5) << "the tone shows in clear payloads";
		hangUp(*alice, *bob, call);
		for (const auto *side : {alice.get(), bob.get()})
			EXPECT_GE(
			    test::toneWindows(test::slice(test::readWav(side->output()), keyedAt, endedAt - 0.2), 48000, 1000, 0.5),
			    0.8);
	}
}

namespace {
// Both calls of the pair keyed by ZRTP, with their SAS ready.
bool zrtpKeyed(const Phone &alice, const Phone &bob) {
	for (const auto *side : {&alice, &bob})
		if (!side->call() || side->call()->getLocalAuthenticationToken().empty()) return false;
	return true;
}

// The average periodicity of the clear payloads among packets (see above).
double clearAudioShare(const std::vector<std::string> &packets) {
	double repeating = 0;
	for (const auto &packet : packets)
		repeating += periodicity(packet);
	return packets.empty() ? 0 : repeating / packets.size();
}
} // namespace

TEST(ZrtpCalls, TheSasMatchesTheAudioPassesEncryptedAndTheCacheVerifiesTheNextCall) {
	// Only alice asks for ZRTP: bob answers the a=zrtp-hash of her offer.
	Relayed net(0, "media_encryption=zrtp\n");
	auto &alice = net.alice;
	auto &bob = net.bob;
	auto call = net.connect();
	ASSERT_TRUE(call && bob->call());
	const auto started = Clock::now();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return zrtpKeyed(*alice, *bob) && alice->events->stats.size() >= 3 && bob->events->stats.size() >= 3 &&
		       net.relay.firstPackets().size() >= 100;
	}));
	const double endedAt = seconds(started, Clock::now());
	for (const auto *side : {alice.get(), bob.get()}) {
		const auto other = side == alice.get() ? bob.get() : alice.get();
		const auto mine = side->call();
		EXPECT_EQ(mine->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::ZRTP);
		EXPECT_EQ(side->events->encryption, std::vector<bool>{true});
		EXPECT_EQ(side->events->sas, other->events->sas) << "the same SAS at both ends";
		const auto choice = mine->getRemoteAuthenticationTokens();
		EXPECT_EQ(choice.size(), 4u);
		EXPECT_EQ(std::count(choice.begin(), choice.end(), other->call()->getLocalAuthenticationToken()), 1);
		EXPECT_FALSE(mine->getAuthenticationTokenVerified());
		EXPECT_FALSE(mine->getZrtpCacheMismatchFlag());
		const auto stats = side->events->stats.back();
		EXPECT_EQ(stats->getZrtpKeyAgreementAlgo(), "X25519");
		EXPECT_EQ(stats->getZrtpCipherAlgo(), "AES-128");
		EXPECT_EQ(stats->getZrtpSasAlgo(), "Base32");
		EXPECT_EQ(stats->getSrtpSuite(), "AES_CM_128_HMAC_SHA1_80");
		EXPECT_FALSE(stats->isZrtpKeyAgreementAlgoPostQuantum());
		EXPECT_EQ(stats->getReceiverLossRate(), 0.0f) << "every packet authenticated";
	}
	EXPECT_LT(clearAudioShare(net.relay.firstPackets()), 0.05) << "no clear audio on the wire";
	// Alice's contact for bob: the device met in the call, not verified yet. (No presence subscription, whose
	// devices would come whenever bob's presence does.)
	auto contacts = (*alice)->createFriendList();
	contacts->enableSubscriptions(false);
	(*alice)->addFriendList(contacts);
	auto bobContact = (*alice)->createFriend();
	bobContact->setName("Bob");
	bobContact->addAddress(bob->account->getParams()->getIdentityAddress()->clone());
	ASSERT_EQ(contacts->addFriend(bobContact), tessaron::FriendList::Status::OK);
	const auto deviceLevels = [&] {
		std::vector<tessaron::SecurityLevel> levels;
		for (const auto &device : bobContact->getDevices())
			levels.push_back(device->getSecurityLevel());
		return levels;
	};
	EXPECT_EQ(deviceLevels(), std::vector<tessaron::SecurityLevel>{tessaron::SecurityLevel::EndToEndEncrypted});
	EXPECT_EQ(bobContact->getSecurityLevel(), tessaron::SecurityLevel::EndToEndEncrypted);
	// Each user picks the half the other reads; a wrong pick fails.
	bob->call()->checkAuthenticationTokenSelected(" ");
	call->checkAuthenticationTokenSelected(bob->call()->getLocalAuthenticationToken());
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return !alice->events->verdicts.empty(); }));
	bob->call()->checkAuthenticationTokenSelected(call->getLocalAuthenticationToken());
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->verdicts.size() == 2; }));
	EXPECT_EQ(alice->events->verdicts, std::vector<bool>{true});
	EXPECT_EQ(bob->events->verdicts, (std::vector<bool>{false, true}));
	EXPECT_EQ(bobContact->getSecurityLevel(), tessaron::SecurityLevel::EndToEndEncryptedAndVerified);
	EXPECT_EQ(bobContact->getSecurityLevelForAddress(bobContact->getAddress()),
	          tessaron::SecurityLevel::EndToEndEncryptedAndVerified);
	// Bob's presence names his address as its contact, as a phone publishes it: the same phone, still one verified
	// device.
	const std::string identity = bob->account->getParams()->getIdentityAddress()->asStringUriOnly();
	bobContact->impl().setPresence(identity, tessaron::PresenceModel::fromPidf(
	                                             "<presence xmlns='urn:ietf:params:xml:ns:pidf' entity='" + identity +
	                                             "'><tuple id='online'><status><basic>open</basic></status><contact>" +
	                                             identity + "</contact></tuple></presence>"));
	ASSERT_TRUE(bobContact->getPresenceModel());
	EXPECT_EQ(deviceLevels(),
	          std::vector<tessaron::SecurityLevel>{tessaron::SecurityLevel::EndToEndEncryptedAndVerified});
	hangUp(*alice, *bob, call);
	for (const auto *side : {alice.get(), bob.get()})
		EXPECT_GE(test::toneWindows(test::slice(test::readWav(side->output()), 0, endedAt - 0.2), 48000, 1000, 0.5),
		          0.8);

	// The next call between them is verified by the cache, without a new check.
	call = net.connect();
	ASSERT_TRUE(call && run({alice->get(), bob->get()}, [&] { return zrtpKeyed(*alice, *bob); }));
	EXPECT_TRUE(call->getAuthenticationTokenVerified());
	EXPECT_TRUE(bob->call()->getAuthenticationTokenVerified());
	hangUp(*alice, *bob, call);

	// Bob comes back with a new cache, and so a new ZID: alice sees the mismatch.
	test::TempDir elsewhere;
	(*bob)->setZrtpSecretsFile(elsewhere.file("zidcache"));
	call = net.connect();
	ASSERT_TRUE(call && run({alice->get(), bob->get()}, [&] { return zrtpKeyed(*alice, *bob); }));
	EXPECT_TRUE(call->getZrtpCacheMismatchFlag());
	EXPECT_FALSE(call->getAuthenticationTokenVerified());
	EXPECT_FALSE(bob->call()->getZrtpCacheMismatchFlag());
	// Bob's contact now has the verified device and the new one, which is not.
	EXPECT_EQ(deviceLevels(),
	          (std::vector<tessaron::SecurityLevel>{tessaron::SecurityLevel::EndToEndEncryptedAndVerified,
	                                                tessaron::SecurityLevel::EndToEndEncrypted}));
	EXPECT_EQ(bobContact->getSecurityLevel(), tessaron::SecurityLevel::EndToEndEncrypted);
	hangUp(*alice, *bob, call);
}

TEST(ZrtpCalls, AManInTheMiddleEndsTheCallWhateverTheSetting) {
	// The relay puts its own public value into both DHPart messages (and a CRC that fits).
	auto mallory = std::shared_ptr<tessaron::zrtp::KeyAgreement>(tessaron::zrtp::KeyAgreement::create("X255"));
	auto rewrite = [mallory](std::string &wire) {
		namespace zrtp = tessaron::zrtp;
		const auto *data = reinterpret_cast<const uint8_t *>(wire.data());
		auto packet = zrtp::readPacket(data, wire.size());
		if (!packet || (packet->type != zrtp::kDhPart1 && packet->type != zrtp::kDhPart2)) return;
		std::copy(mallory->publicValue().begin(), mallory->publicValue().end(), packet->message.begin() + 76);
		const auto forged = zrtp::writePacket(packet->sequence, packet->ssrc, packet->message);
		wire.assign(forged.begin(), forged.end());
	};
	// An exchange that began and failed never goes on in the clear, even where encryption is only wished for.
	for (const bool mandatory : {true, false}) {
		SCOPED_TRACE(mandatory ? "mandatory" : "optional");
		const std::string config =
		    std::string("media_encryption=zrtp\nmedia_encryption_mandatory=") + (mandatory ? "1" : "0") + "\n";
		Relayed net(0, config, config, rewrite);
		auto &alice = net.alice;
		auto &bob = net.bob;
		auto call = net.place();
		ASSERT_TRUE(call);
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return net.released(call); }));
		for (const auto *side : {alice.get(), bob.get()}) {
			EXPECT_EQ(side->call()->getReason(), tessaron::Reason::NotAcceptable);
			EXPECT_TRUE(side->events->encryption.empty());
		}
		const std::string ended = bob->events->messages[bob->call().get()];
		EXPECT_NE(ended.find("ZRTP failed after it began"), std::string::npos) << ended;
		EXPECT_NE(ended.find("hvi"), std::string::npos) << "bob saw the broken commitment: " << ended;
		EXPECT_LT(clearAudioShare(net.relay.firstPackets()), 0.05) << "no clear audio on the wire";
	}
}

TEST(DtlsCalls, AForgedFingerprintEndsTheCallWhateverTheSetting) {
	for (const bool mandatory : {true, false}) {
		SCOPED_TRACE(mandatory ? "mandatory" : "optional");
		const std::string config =
		    std::string("media_encryption=dtls\nmedia_encryption_mandatory=") + (mandatory ? "1" : "0") + "\n";
		Relayed net(0, config, config);
		auto &alice = net.alice;
		auto &bob = net.bob;
		// The registrar names in alice's offer a certificate she does not have: bob's handshake with her fails.
		auto call = net.place("X-Test-Forged-Fingerprint");
		ASSERT_TRUE(call);
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return net.released(call); }));
		EXPECT_EQ(bob->call()->getReason(), tessaron::Reason::NotAcceptable);
		EXPECT_TRUE(bob->events->encryption.empty());
		const std::string ended = bob->events->messages[bob->call().get()];
		EXPECT_NE(ended.find("DTLS failed after it began"), std::string::npos) << ended;
		EXPECT_NE(ended.find("fingerprint"), std::string::npos) << ended;
		EXPECT_EQ(bob->call()->getCallLog()->getErrorInfo()->getPhrase(), ended) << "the reason reaches the window";
		EXPECT_LT(clearAudioShare(net.relay.firstPackets()), 0.05) << "no clear audio on the wire";
	}
}

TEST(DtlsCalls, DamagedHandshakeRecordsAreDroppedAndTheRetransmissionsKeyTheCall) {
	// The first DTLS datagram forwarded is cut short (shorter than its records say), and the first one carrying an
	// encrypted record has its bodies replaced (their MAC fails): both are dropped, and the records sent again make
	// the handshake.
	auto cut = std::make_shared<std::atomic<bool>>(false);
	auto garbled = std::make_shared<std::atomic<bool>>(false);
	auto rewrite = [cut, garbled](std::string &wire) {
		const auto first = static_cast<unsigned char>(wire.empty() ? 0 : wire[0]);
		if (first < 20 || first > 63 || wire.size() < 14) return;
		// The records of the datagram in epoch 1 or later (encrypted), by their place and length.
		std::vector<std::pair<size_t, size_t>> encrypted;
		for (size_t at = 0; at + 13 <= wire.size();) {
			const size_t length =
			    static_cast<unsigned char>(wire[at + 11]) << 8 | static_cast<unsigned char>(wire[at + 12]);
			if (wire[at + 3] != 0 || wire[at + 4] != 0)
				encrypted.emplace_back(at + 13, std::min(length, wire.size() - at - 13));
			at += 13 + length;
		}
		if (encrypted.empty() && !cut->exchange(true))
			wire.resize(13 + (wire.size() - 13) / 2);
		else if (!encrypted.empty() && !garbled->exchange(true))
			for (const auto &[at, length] : encrypted)
				std::fill(wire.begin() + static_cast<long>(at), wire.begin() + static_cast<long>(at + length),
				          static_cast<char>(0xA5));
	};
	Relayed net(0, "media_encryption=dtls\nmedia_encryption_mandatory=1\n", "", rewrite);
	auto &alice = net.alice;
	auto &bob = net.bob;
	auto call = net.connect();
	ASSERT_TRUE(call && bob->call());
	const auto connected = Clock::now();
	ASSERT_TRUE(run(
	    {alice->get(), bob->get()}, [&] { return net.told(); }, std::chrono::seconds(15)));
	const double keyedAt = seconds(connected, Clock::now());
	EXPECT_TRUE(*cut);
	EXPECT_TRUE(*garbled);
	for (const auto *side : {alice.get(), bob.get()}) {
		EXPECT_EQ(side->events->encryption, std::vector<bool>{true});
		EXPECT_EQ(side->call()->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::DTLS);
	}
	const size_t reports = bob->events->stats.size();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 2; }));
	const double endedAt = seconds(connected, Clock::now());
	hangUp(*alice, *bob, call);
	EXPECT_GE(test::toneWindows(test::slice(test::readWav(bob->output()), keyedAt, endedAt - 0.2), 48000, 1000, 0.2),
	          0.8);
}

TEST(DtlsCalls, ThreeHellosLostInARowStillKeyTheCallWithinSeconds) {
	// The client's hellos are lost on the way, as one that reaches a peer not yet expecting it is, three times in a
	// row: the next one keys the call, and leaves within a few seconds of the first. OpenSSL's own waits between
	// them (1 s, then twice as long each time) add up to 7 s at least.
	struct Hellos {
		std::mutex mutex;
		std::vector<Clock::time_point> seen;
	};
	auto hellos = std::make_shared<Hellos>();
	auto rewrite = [hellos](std::string &wire) {
		// A handshake record (22) holding a ClientHello (1).
		if (wire.size() < 14 || wire[0] != 22 || wire[13] != 1) return;
		std::lock_guard<std::mutex> lock(hellos->mutex);
		hellos->seen.push_back(Clock::now());
		// A keep-alive instead, which every receiver drops.
		if (hellos->seen.size() <= 3) wire.assign(1, '\0');
	};
	Relayed net(0, "media_encryption=dtls\nmedia_encryption_mandatory=1\n", "", rewrite);
	auto call = net.connect();
	ASSERT_TRUE(call && net.bob->call());
	ASSERT_TRUE(run({net.alice->get(), net.bob->get()}, [&] { return net.told(); }));
	for (const auto *side : {net.alice.get(), net.bob.get()})
		EXPECT_EQ(side->events->encryption, std::vector<bool>{true});
	std::vector<Clock::time_point> seen;
	{
		std::lock_guard<std::mutex> lock(hellos->mutex);
		seen = hellos->seen;
	}
	ASSERT_GE(seen.size(), 4u);
	EXPECT_LT(seconds(seen[0], seen[3]), 5.0);
	hangUp(*net.alice, *net.bob, call);
}

namespace {
// A DTLS 1.2 record with a ClientHello asking for an SRTP profile (RFC 6347 4.2, RFC 5764 4.1.1), as the first
// datagram of any client: ECDHE with AES-GCM over P-256, no cookie yet.
std::string clientHello() {
	const auto u16 = [](size_t value) { return std::string{char(value >> 8), char(value & 0xff)}; };
	const auto u24 = [&](size_t value) { return std::string(1, char(value >> 16)) + u16(value & 0xffff); };
	std::string extensions;
	for (const auto &[type, body] : std::vector<std::pair<int, std::string>>{
	         {0x000e, u16(2) + u16(0x0001) + std::string(1, '\0')}, // use_srtp: SRTP_AES128_CM_HMAC_SHA1_80
	         {0x000a, u16(2) + u16(0x0017)},                        // supported groups: P-256
	         {0x000b, std::string("\x01\x00", 2)},                  // point formats: uncompressed
	         {0x000d, u16(4) + u16(0x0403) + u16(0x0401)}})         // signatures: ECDSA and RSA with SHA-256
		extensions += u16(type) + u16(body.size()) + body;
	const std::string hello = std::string("\xfe\xfd", 2) + std::string(32, '\x5a') + std::string(2, '\0') + u16(4) +
	                          u16(0xc02b) + u16(0xc02f) + std::string("\x01\x00", 2) + u16(extensions.size()) +
	                          extensions;
	const std::string message =
	    std::string(1, '\x01') + u24(hello.size()) + u16(0) + u24(0) + u24(hello.size()) + hello;
	return std::string("\x16\xfe\xfd", 3) + std::string(8, '\0') + u16(message.size()) + message;
}
} // namespace

TEST(DtlsCalls, HellosFromElsewhereLeaveThePeersHandshakeToKeyTheCall) {
	// Alice, the DTLS server of her call, gets a damaged record and a forged hello from two strangers before
	// bob's own hello: she answers the forged one, yet bob's handshake keys the call.
	const std::string config = "media_encryption=dtls\nmedia_encryption_mandatory=1\n";
	test::onFreeRtpPorts([&](int port) {
		Relayed net(0, config + "[rtp]\naudio_rtp_port=" + std::to_string(port) + "\n", config);
		auto &alice = net.alice;
		auto &bob = net.bob;
		auto call = net.ring();
		ASSERT_TRUE(call && bob->call());
		test::LoopbackUdpSocket damaged, forged;
		ASSERT_TRUE(damaged.send(port, std::string("\x16\xfe\xfd", 3) + std::string(40, '\xa5')));
		ASSERT_TRUE(forged.send(port, clientHello()));
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return forged.received(); }))
		    << "alice's DTLS took the forged hello";
		ASSERT_EQ(bob->call()->accept(), 0);
		ASSERT_TRUE(run(
		    {alice->get(), bob->get()}, [&] { return net.told(); }, std::chrono::seconds(15)));
		for (const auto *side : {alice.get(), bob.get()}) {
			EXPECT_EQ(side->events->encryption, std::vector<bool>{true});
			EXPECT_EQ(side->call()->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::DTLS);
		}
		hangUp(*alice, *bob, call);
	});
}

TEST(DtlsCalls, AHoldAndResumeKeepTheHandshakesKeys) {
	Relayed net(0, "media_encryption=dtls\nmedia_encryption_mandatory=1\n");
	auto &alice = net.alice;
	auto &bob = net.bob;
	auto call = net.connect();
	ASSERT_TRUE(call && bob->call());
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return net.told(); }));
	// Held and taken up again by re-INVITEs that keep the roles: no new handshake, the same keys, the tone again.
	ASSERT_EQ(call->pause(), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return alice->events->state(call) == State::Paused; }));
	ASSERT_EQ(call->resume(), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return alice->events->state(call) == State::StreamsRunning; }));
	const auto resumed = Clock::now();
	const size_t reports = bob->events->stats.size();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 2; }));
	const double sinceResumed = seconds(resumed, Clock::now());
	for (const auto *side : {alice.get(), bob.get()}) {
		EXPECT_EQ(side->events->encryption, std::vector<bool>{true});
		EXPECT_EQ(side->call()->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::DTLS);
		EXPECT_EQ(side->events->stats.back()->getReceiverLossRate(), 0.0f) << "every packet authenticated";
	}
	hangUp(*alice, *bob, call);
	const auto heard = test::readWav(bob->output());
	const double length = heard.samples.size() / 48000.0;
	EXPECT_GE(test::toneWindows(test::slice(heard, length - sinceResumed + 0.3, length - 0.2), 48000, 1000, 0), 0.8);
}

namespace {
// A stranger on the network: a socket of its own that sends a packet to a port every 10 ms while it lives and
// sends, and counts what comes back.
class Spray {
public:
	Spray(int port, std::function<std::string(uint16_t)> packet) :
	    mThread([this, port, packet] {
		    for (uint16_t n = 0; !mStop;) {
			    if (mSending) {
				    mSocket.send(port, packet(n++));
				    ++mSent;
			    }
			    while (mSocket.received())
				    ++mAnswers;
			    std::this_thread::sleep_for(std::chrono::milliseconds(10));
		    }
	    }) {}
	~Spray() {
		mStop = true;
		mThread.join();
	}
	void setSending(bool sending) {
		mSending = sending;
	}
	int sent() const {
		return mSent;
	}
	// What came back to it.
	int answers() const {
		return mAnswers;
	}
	bool answered() const {
		return mAnswers > 0;
	}

private:
	test::LoopbackUdpSocket mSocket;
	std::atomic<bool> mStop{false};
	std::atomic<bool> mSending{true};
	std::atomic<int> mSent{0};
	std::atomic<int> mAnswers{0};
	std::thread mThread;
};

// A packet of silence of the payload type given, the n-th of its stream.
std::string strangeRtpOfType(uint16_t n, char type) {
	std::string packet = {'\x80', type, char(n >> 8), char(n & 0xff)};
	const uint32_t timestamp = 160u * n;
	for (int shift = 24; shift >= 0; shift -= 8)
		packet += char(timestamp >> shift & 0xff);
	return packet + "\x5e\xa1\x5e\xa1" + std::string(160, '\xff');
}

// Of PCMU, the call's codec.
std::string strangeRtp(uint16_t n) {
	return strangeRtpOfType(n, '\x00');
}

// A ZRTP Hello of a ZID of its own, the n-th of its stream.
std::string strangeZrtpHello(uint16_t n) {
	namespace zrtp = tessaron::zrtp;
	zrtp::Hello hello;
	hello.version = zrtp::kVersion;
	hello.clientId = "stranger";
	hello.zid.fill(0x5e);
	const auto packet = zrtp::writePacket(n, 0x5ea15ea1, zrtp::writeHello(hello));
	return std::string(packet.begin(), packet.end());
}

// A ZRTP Error (a software error), the n-th of its stream.
std::string strangeZrtpError(uint16_t n) {
	namespace zrtp = tessaron::zrtp;
	const auto packet = zrtp::writePacket(n, 0x5ea15ea1, zrtp::writeError(0x20));
	return std::string(packet.begin(), packet.end());
}
} // namespace

TEST(Strangers, NoPacketFromElsewhereReachesTheCallOrStripsItsKeys) {
	// A stranger who knows bob's RTP port sprays it, during the call or from its very start (while bob's phone rings):
	// bob neither plays nor answers what it sends, and a ZRTP Error or Hello from it neither ends the exchange (whose
	// failure would leave the call in the clear, or end it) nor takes alice's place in it, where alice's packets come
	// from another port than her SDP names (her NAT's) too.
	const struct {
		const char *name, *config;
		std::string (*packet)(uint16_t n);
		bool zrtp, behindNat;
	} cases[] = {
	    {"RTP in a clear call", "", strangeRtp, false, false},
	    {"RTP in an SRTP call", "media_encryption=srtp\n", strangeRtp, false, false},
	    {"ZRTP Errors, ZRTP optional", "media_encryption=zrtp\n", strangeZrtpError, true, false},
	    {"ZRTP Errors, ZRTP required", "media_encryption=zrtp\nmedia_encryption_mandatory=1\n", strangeZrtpError, true,
	     false},
	    {"ZRTP Hellos, ZRTP optional", "media_encryption=zrtp\n", strangeZrtpHello, true, false},
	    {"ZRTP Hellos, ZRTP required, alice behind a NAT", "media_encryption=zrtp\nmedia_encryption_mandatory=1\n",
	     strangeZrtpHello, true, true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::onFreeRtpPorts([&](int port) {
			Relayed net(0, c.config, c.config + std::string("[rtp]\naudio_rtp_port=") + std::to_string(port) + "\n");
			if (c.behindNat) net.relay.putCallerBehindNat();
			auto &alice = net.alice;
			auto &bob = net.bob;
			auto call = net.ring();
			ASSERT_TRUE(call && bob->call());
			std::unique_ptr<Spray> stranger;
			if (c.zrtp) stranger = std::make_unique<Spray>(port, c.packet);
			ASSERT_EQ(bob->call()->accept(), 0);
			// Bob hears alice (in the clear and with SRTP the stranger starts then: the first packet of a stream may
			// come from anywhere behind a NAT).
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
				return (!c.zrtp || net.told()) && bob->events->state(bob->call()) == State::StreamsRunning &&
				       bob->call()->getPlayVolume() > -60.0f;
			}));
			if (!c.zrtp) stranger = std::make_unique<Spray>(port, c.packet);
			const auto spraying = Clock::now();
			const size_t reports = bob->events->stats.size();
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 2; }));
			const double sprayed = seconds(spraying, Clock::now());
			const bool answered = stranger->answered();
			stranger.reset();
			EXPECT_FALSE(answered) << "bob sent the stranger something";
			for (const auto *side : {alice.get(), bob.get()}) {
				EXPECT_EQ(side->events->state(side->call()), State::StreamsRunning);
				EXPECT_EQ(side->events->encryption, *c.config ? std::vector<bool>{true} : std::vector<bool>{});
			}
			if (c.zrtp) {
				EXPECT_TRUE(zrtpKeyed(*alice, *bob));
				EXPECT_EQ(bob->call()->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::ZRTP);
			}
			hangUp(*alice, *bob, call);
			const auto heard = test::readWav(bob->output());
			const double length = heard.samples.size() / 48000.0;
			EXPECT_GE(test::toneWindows(test::slice(heard, length - sprayed + 0.3, length - 0.2), 48000, 1000, 0.5),
			          0.8)
			    << "the stranger's packets did not go into bob's jitter buffer";
		});
	}
}

TEST(Strangers, APeerBehindANatKeepsItsAudioAndTakesItBackAfterASilence) {
	// Alice's packets reach bob from another port than her SDP names (her NAT's). A stranger sprays bob's port with
	// packets of another codec from while his phone rings on, and another one with the call's codec from when alice
	// falls silent on: bob learns alice from her own packets, not from the first stranger's; the second may have the
	// stream once alice has been silent for a while, and she takes it back at once when she speaks again. Bob sends
	// neither stranger anything while alice speaks.
	test::onFreeRtpPorts([&](int port) {
		Relayed net(0, "", "[rtp]\naudio_rtp_port=" + std::to_string(port) + "\n");
		net.relay.putCallerBehindNat();
		auto &alice = net.alice;
		auto &bob = net.bob;
		auto call = net.ring();
		ASSERT_TRUE(call && bob->call());
		Spray junk(port, [](uint16_t n) { return strangeRtpOfType(n, '\x08'); });
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return junk.sent() >= 20; }));
		ASSERT_EQ(bob->call()->accept(), 0);
		size_t reports = bob->events->stats.size();
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
			return bob->events->state(bob->call()) == State::StreamsRunning && bob->call()->getPlayVolume() > -60.0f &&
			       bob->events->stats.size() >= reports + 2;
		}));
		EXPECT_EQ(junk.answers(), 0) << "bob answered the stranger whose packets came from before his answer on";

		// Alice falls silent while a stranger sprays the call's codec: once she has been silent long enough, bob
		// answers it.
		net.relay.silenceCaller(true);
		Spray stranger(port, strangeRtp);
		ASSERT_TRUE(run(
		    {alice->get(), bob->get()}, [&] { return stranger.answered(); }, std::chrono::seconds(15)));
		net.relay.silenceCaller(false);
		reports = bob->events->stats.size();
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 1; }));
		const int answers = stranger.answers();
		const auto back = Clock::now();
		reports = bob->events->stats.size();
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 2; }));
		const double since = seconds(back, Clock::now());
		EXPECT_EQ(stranger.answers(), answers) << "bob answered the stranger while alice spoke";
		EXPECT_EQ(junk.answers(), 0);
		hangUp(*alice, *bob, call);
		const auto heard = test::readWav(bob->output());
		const double length = heard.samples.size() / 48000.0;
		EXPECT_GE(test::toneWindows(test::slice(heard, length - since + 0.3, length - 0.2), 48000, 1000, 0.5), 0.8)
		    << "bob plays alice once she speaks again";
	});
}

TEST(ScriptedCallees, APeerRefusingTheEncryptionEndsTheCallOrLeavesItInTheClearAsTheSettingSays) {
	// The callee answers with no keys and no fingerprint, in the clear profile or in the one offered.
	const struct {
		const char *name, *config, *profile;
		bool ends;
	} cases[] = {
	    {"SRTP required, answered in the clear", "media_encryption=srtp\nmedia_encryption_mandatory=1\n", "RTP/AVP",
	     true},
	    {"DTLS required, answered in the clear", "media_encryption=dtls\nmedia_encryption_mandatory=1\n", "RTP/AVP",
	     true},
	    {"DTLS required, answered without a fingerprint", "media_encryption=dtls\nmedia_encryption_mandatory=1\n",
	     "UDP/TLS/RTP/SAVP", true},
	    {"DTLS wished, answered in the clear", "media_encryption=dtls\nmedia_encryption_mandatory=0\n", "RTP/AVP",
	     false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::TempDir folder;
		auto alice = makePhone("alice", c.config, nullptr);
		test::Sipp callee(folder.path(), "uas_plain_answer.xml", "",
		                  {"-mp", std::to_string(test::freeMediaPorts()), "-key", "profile", c.profile});
		auto call = (*alice)->invite(callee.uri("service"));
		ASSERT_TRUE(call);
		if (c.ends) {
			ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::Released; }))
			    << callee.log();
			EXPECT_EQ(call->getReason(), tessaron::Reason::NotAcceptable);
			EXPECT_TRUE(alice->events->encryption.empty());
			// The reason names the refusal, for the call window and the history.
			const std::string why = alice->events->messages[call.get()];
			EXPECT_NE(why.find("encryption"), std::string::npos) << why;
			EXPECT_EQ(call->getCallLog()->getErrorInfo()->getPhrase(), why);
		} else {
			ASSERT_TRUE(run({alice->get()}, [&] {
				return alice->events->state(call) == State::StreamsRunning && !alice->events->encryption.empty();
			})) << callee.log();
			EXPECT_EQ(alice->events->encryption, std::vector<bool>{false}) << "the call says it is in the clear";
			EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::None);
			EXPECT_EQ(call->terminate(), 0);
		}
		ASSERT_TRUE(run({alice->get()}, [&] { return callee.finished(); }));
		EXPECT_EQ(callee.exitCode(), 0) << "the peer got its BYE: " << callee.log();
	}
}

TEST(ScriptedCallees, APeerHangingUpAsItsKeyExchangeFailedEndsTheCallAsThatFailure) {
	// The callee hangs up before any key exchange keyed the call; its BYE says why (RFC 3326).
	const std::string zrtp = "a=zrtp-hash:1.10 " + std::string(64, 'a');
	const struct {
		const char *name, *keying, *cause;
		bool failed;
	} cases[] = {
	    {"ZRTP agreed, the peer's exchange failed", zrtp.c_str(), "488", true},
	    {"ZRTP agreed, the peer hung up", zrtp.c_str(), "200", false},
	    {"in the clear, a 488 cause", "a=sendrecv", "488", false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::TempDir folder;
		auto alice = makePhone("alice", "media_encryption=zrtp\n", nullptr);
		test::Sipp callee(
		    folder.path(), "uas_answer_then_bye.xml", "",
		    {"-mp", std::to_string(test::freeMediaPorts()), "-key", "keying", c.keying, "-key", "cause", c.cause});
		auto call = (*alice)->invite(callee.uri("service"));
		ASSERT_TRUE(call);
		ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::Released; })) << callee.log();
		EXPECT_TRUE(alice->events->encryption.empty() || alice->events->encryption == std::vector<bool>{false});
		const std::string why = alice->events->messages[call.get()];
		if (c.failed) {
			EXPECT_EQ(call->getReason(), tessaron::Reason::NotAcceptable);
			EXPECT_EQ(why.rfind("ZRTP failed", 0), 0u) << why;
		} else {
			EXPECT_EQ(call->getReason(), tessaron::Reason::None);
			EXPECT_EQ(why, "Call ended by the remote party");
		}
		ASSERT_TRUE(run({alice->get()}, [&] { return callee.finished(); }));
		EXPECT_EQ(callee.exitCode(), 0) << callee.log();
	}
}

TEST_F(CallMedia, ARecordingHoldsBothSidesForAsLongAsItRanAndPlaysBack) {
	auto alice = phone("alice");
	auto bob = phone("bob");
	test::TempDir files;
	for (const char *name : {"call.wav", "call.mkv"}) {
		SCOPED_TRACE(name);
		auto params = (*alice)->createCallParams(nullptr);
		params->setRecordFile(files.file(name));
		auto call = connect(*alice, *bob, params);
		ASSERT_TRUE(call && bob->call());
		bob->call()->startRecording();
		EXPECT_FALSE(bob->call()->getCurrentParams()->isRecording()) << "bob has no file to record into";

		// Bob silent for a second, then alice: only a recording of both sides carries the tone all along.
		const auto waitASecond = [&] {
			const size_t reports = alice->events->stats.size();
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return alice->events->stats.size() >= reports + 1; }));
		};
		bob->events->remoteRecording.clear();
		bob->call()->setMicrophoneMuted(true);
		call->startRecording();
		const auto started = Clock::now();
		EXPECT_TRUE(call->getCurrentParams()->isRecording());
		waitASecond();
		bob->call()->setMicrophoneMuted(false);
		call->setMicrophoneMuted(true);
		waitASecond();
		call->stopRecording();
		const double ran = seconds(started, Clock::now());
		EXPECT_FALSE(call->getCurrentParams()->isRecording());
		// Bob was told (a=record) when it started and when it stopped.
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->remoteRecording.size() >= 2; }));
		EXPECT_EQ(bob->events->remoteRecording, (std::vector<bool>{true, false}));
		EXPECT_TRUE(alice->events->remoteRecording.empty());
		hangUp(*alice, *bob, call);

		// Played back on alice's speaker: as long as it ran, with the tone throughout.
		const auto player = (*alice)->createLocalPlayer("file:playback", "", nullptr);
		ASSERT_EQ(player->open(files.file(name)), 0);
		EXPECT_NEAR(player->getDuration() / 1000.0, ran, 0.1);
		player->addListener(alice->events);
		ASSERT_EQ(player->start(), 0);
		ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->ends > 0; }));
		alice->events->ends = 0;
		test::Wav played;
		ASSERT_TRUE(run({alice->get()}, [&] {
			played = test::readWav(alice->output());
			return played.valid && played.samples.size() >= (ran - 0.1) * played.rate;
		}));
		EXPECT_GE(test::toneWindows(played.samples, played.rate, 1000, 0.1), 0.8);
	}
}

namespace {
// Alice and a baresip phone (an independent implementation) in a call placed by either side, directly (no
// registrar), until both have had the audio a while; bob takes PCMU or PCMA only.
struct WithBaresip {
	WithBaresip(test::Baresip::Options options, const std::string &aliceConfig) :
	    alicePort(test::freePort()), bob(folder.path(), std::move(options)) {
		EXPECT_TRUE(bob.isRunning()) << bob.log();
		alice = makePhone("alice", "sip_udp_port=" + std::to_string(alicePort) + "\n" + aliceConfig, nullptr);
	}
	// The call, once both sides say it is established; null when it did not come to that.
	std::shared_ptr<Call> connect(bool aliceCalls) {
		if (aliceCalls)
			(*alice)->invite(bob.uri());
		else
			EXPECT_TRUE(bob.command("dial", "sip:alice@127.0.0.1:" + std::to_string(alicePort))) << bob.log();
		const bool up = run({alice->get()}, [&] {
			return alice->call() && alice->events->state(alice->call()) == State::StreamsRunning &&
			       bob.hasEvent("CALL_ESTABLISHED");
		});
		EXPECT_TRUE(up) << bob.log();
		return up ? alice->call() : nullptr;
	}
	// Alice hangs up; both sides see the call end (bob's end of a call he refused before does not count).
	void hangUp(const std::shared_ptr<Call> &call) {
		const size_t before = bob.events().size();
		EXPECT_EQ(call->terminate(), 0);
		EXPECT_TRUE(run({alice->get()}, [&] {
			return alice->events->state(call) == State::Released && bob.hasEvent("CALL_CLOSED", before);
		})) << bob.log();
	}
	// The share of the windows of bob's recording that carry alice's tone (its first half second skipped).
	double toneBobHeard() const {
		const auto heard = heardByBob();
		return heard.valid ? test::toneWindows(heard.samples, heard.rate, 1000, 0.5) : 0;
	}
	// For a failure's message: where bob's recording and alice's output lack the tone, and what alice's last
	// statistics say of the audio she received.
	std::string whereTheToneLacked(const std::vector<int16_t> &heardByAlice) const {
		const auto heard = heardByBob();
		std::ostringstream out;
		out << "the tone lacked in alice's output at " << test::tonelessSpans(heardByAlice, 48000, 1000, 0.5)
		    << "; in bob's recording at "
		    << (heard.valid ? test::tonelessSpans(heard.samples, heard.rate, 1000, 0.5) : "(no recording)");
		if (const auto stats = alice->events->stats.empty() ? nullptr : alice->events->stats.back())
			out << "; alice's statistics: loss " << stats->getReceiverLossRate() << " %, late packets "
			    << stats->getLatePacketsCumulativeNumber() << ", jitter buffer " << stats->getJitterBufferSizeMs()
			    << " ms, jitter " << stats->getReceiverInterarrivalJitter() << " ms";
		return out.str();
	}

	test::TempDir folder;
	int alicePort;
	test::Baresip bob;
	std::unique_ptr<Phone> alice;

private:
	test::Wav heardByBob() const {
		auto heard = test::readWav(bob.heardFile());
		if (heard.channels != 1) heard.valid = false;
		return heard;
	}
};
} // namespace

TEST(BaresipCalls, CallsBothWaysCarryTheToneBothWaysInTheClearOrKeyedByDtls) {
	const struct {
		const char *encryption; // baresip's
		const char *aliceConfig;
		tessaron::MediaEncryption expected;
	} cases[] = {
	    {"", "", tessaron::MediaEncryption::None},
	    {"dtls_srtp", "media_encryption=dtls\nmedia_encryption_mandatory=1\n", tessaron::MediaEncryption::DTLS},
	};
	for (const auto &c : cases)
		for (const bool aliceCalls : {true, false}) {
			SCOPED_TRACE(std::string(aliceCalls ? "alice calls" : "baresip calls") + " " + c.encryption);
			test::Baresip::Options options;
			options.mediaEncryption = c.encryption;
			WithBaresip net(options, c.aliceConfig);
			auto call = net.connect(aliceCalls);
			ASSERT_TRUE(call);
			const auto started = Clock::now();
			ASSERT_TRUE(run({net.alice->get()}, [&] { return net.alice->events->stats.size() >= 3; }));
			const double endedAt = seconds(started, Clock::now());
			EXPECT_EQ(usedCodec(call), "PCMU/8000");
			EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), c.expected);
			const bool encrypted = c.expected != tessaron::MediaEncryption::None;
			EXPECT_EQ(net.alice->events->encryption, encrypted ? std::vector<bool>{true} : std::vector<bool>{});
			EXPECT_EQ(net.alice->events->stats.back()->getSrtpSuite(), encrypted ? "AES_CM_128_HMAC_SHA1_80" : "");
			EXPECT_EQ(net.bob.hasEvent("CALL_MENC"), encrypted) << "baresip says its media is encrypted";
			net.hangUp(call);
			const auto heardByAlice = test::slice(test::readWav(net.alice->output()), 0, endedAt - 0.2);
			EXPECT_GE(test::toneWindows(heardByAlice, 48000, 1000, 0.5), 0.8) << net.whereTheToneLacked(heardByAlice);
			EXPECT_GE(net.toneBobHeard(), 0.8) << net.whereTheToneLacked(heardByAlice) << "\n" << net.bob.log();
		}
}

// Encryption only wished for keys a call to a peer that has it, and lets one that has none still get the call, in
// the clear (offered at once, or after its 488 to the encrypted offer, as the log says); required, it never lets the
// call go on in the clear.
TEST(BaresipCalls, WishedForEncryptionReachesAPlainPeerInTheClearAndRequiredNeverDoes) {
	using tessaron::MediaEncryption;
	const struct {
		const char *encryption; // baresip's
		const char *aliceConfig;
		bool connects;
		MediaEncryption expected;
		bool calledAgain; // in the clear, after a 488
	} cases[] = {
	    {"dtls_srtp", "media_encryption=dtls\n", true, MediaEncryption::DTLS, false},
	    {"", "media_encryption=dtls\n", true, MediaEncryption::None, true},
	    {"srtp", "media_encryption=srtp\n", true, MediaEncryption::SRTP, false},
	    {"", "media_encryption=srtp\n", true, MediaEncryption::None, false},
	    {"", "media_encryption=dtls\nmedia_encryption_mandatory=1\n", false, MediaEncryption::None, false},
	    {"", "media_encryption=srtp\nmedia_encryption_mandatory=1\n", false, MediaEncryption::None, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string("baresip with \"") + c.encryption + "\", alice with " + c.aliceConfig);
		test::LogCapture logs;
		test::Baresip::Options options;
		options.mediaEncryption = c.encryption;
		WithBaresip net(options, c.aliceConfig);
		if (c.connects) {
			auto call = net.connect(true);
			ASSERT_TRUE(call);
			ASSERT_TRUE(run({net.alice->get()}, [&] { return net.alice->events->stats.size() >= 2; }));
			const bool encrypted = c.expected != MediaEncryption::None;
			EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), c.expected);
			EXPECT_EQ(net.alice->events->encryption, std::vector<bool>{encrypted}) << "told once, either way";
			EXPECT_EQ(net.bob.hasEvent("CALL_MENC"), encrypted) << net.bob.log();
			net.hangUp(call);
			EXPECT_GE(net.toneBobHeard(), 0.8) << net.bob.log();
		} else {
			(*net.alice)->invite(net.bob.uri());
			ASSERT_TRUE(run({net.alice->get()}, [&] {
				const auto call = net.alice->call();
				return call && (net.alice->events->state(call) == State::Error ||
				                net.alice->events->state(call) == State::Released);
			})) << net.bob.log();
			EXPECT_TRUE(net.alice->events->stats.empty()) << "no media ran";
			EXPECT_LT(net.toneBobHeard(), 0.1) << net.bob.log();
		}
		EXPECT_EQ(logs.contains(tessaron::LogLevel::Message, "calling again in the clear"), c.calledAgain)
		    << logs.text(tessaron::LogLevel::Message);
	}
}

TEST(BaresipCalls, DtlsCallsThroughTheRelayCarryNoClearAudioOnTheWire) {
	for (const bool aliceCalls : {true, false}) {
		SCOPED_TRACE(aliceCalls ? "alice calls" : "baresip calls");
		// Calling, bob is the DTLS server and sends nothing first: the relay knows his port beforehand.
		int bobPort = 0;
		for (int attempt = 0; attempt < 50 && !bobPort; ++attempt) {
			const int port = test::freePort() & ~1; // the kernel hands out odd ones
			if (port > 1024 && !test::udpPortTaken(port) && !test::udpPortTaken(port + 1)) bobPort = port;
		}
		ASSERT_NE(bobPort, 0);
		test::UdpRelay relay(0, nullptr, aliceCalls ? 0 : bobPort);
		test::TempDir services;
		test::Kamailio kamailio(services.path(), "MD5", relay.calleeSidePort(), relay.callerSidePort());
		ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
		test::TempDir folder;
		test::Baresip::Options options;
		options.mediaEncryption = "dtls_srtp";
		options.registrar = "127.0.0.1:" + std::to_string(kamailio.port());
		options.domain = test::Kamailio::kRealm;
		options.password = test::Kamailio::password("bob");
		options.rtpPort = bobPort;
		test::Baresip bob(folder.path(), options);
		ASSERT_TRUE(bob.isRunning()) << bob.log();
		auto alice = makePhone("alice", "media_encryption=dtls\nmedia_encryption_mandatory=1\n", &kamailio);
		ASSERT_TRUE(run({alice->get()}, [&] { return bob.registered(); })) << bob.log();
		if (aliceCalls) {
			auto params = (*alice)->createCallParams(nullptr);
			params->addCustomHeader("X-Test-Relay", "yes");
			(*alice)->inviteAddressWithParams(tessaron::Factory::get()->createAddress(bob.uri()), params);
		} else {
			// Its offer goes through the relay by its request URI.
			ASSERT_TRUE(bob.command("dial", "sip:alice@test.local;x-test-relay=yes")) << bob.log();
		}
		ASSERT_TRUE(run({alice->get()}, [&] {
			return alice->call() && !alice->events->encryption.empty() && bob.hasEvent("CALL_MENC");
		})) << bob.log();
		const auto connected = Clock::now();
		ASSERT_TRUE(run({alice->get()},
		                [&] { return alice->events->stats.size() >= 3 && relay.firstPackets().size() >= 100; }));
		const double endedAt = seconds(connected, Clock::now());
		const auto call = alice->call();
		EXPECT_EQ(alice->events->encryption, std::vector<bool>{true});
		EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::DTLS);
		EXPECT_LT(clearAudioShare(relay.firstPackets()), 0.05) << "no clear audio on the wire";
		EXPECT_EQ(call->terminate(), 0);
		ASSERT_TRUE(run({alice->get()},
		                [&] { return alice->events->state(call) == State::Released && bob.hasEvent("CALL_CLOSED"); }));
		const auto heard = test::readWav(alice->output());
		EXPECT_GE(
		    test::toneWindows(test::slice(heard, heard.samples.size() / 48000.0 - endedAt, endedAt), 48000, 1000, 0),
		    0.8);
		const auto bobHeard = test::readWav(bob.heardFile());
		EXPECT_GE(test::toneWindows(bobHeard.samples, bobHeard.rate, 1000, 0.5), 0.8) << bob.log();
	}
}

} // namespace call_media_test
