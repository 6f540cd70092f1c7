// Calls between engine phones for the tests of a call's media: each phone a core with the file devices (a 1 kHz
// tone as the microphone, a WAV file per opening as the speaker) and a listener that keeps what its core and
// calls notify; phones registered at the tests' registrar, directly or through a relay that may drop, rewrite or
// watch the media; and what the tests measure of the packets on the wire.
#pragma once

#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "harness.hh"
#include "kamailio.hh"
#include "udp-relay.hh"

namespace test::call_media {

using tessaron::Call;
using tessaron::CallStats;
using tessaron::Core;
using State = tessaron::Call::State;
using Clock = std::chrono::steady_clock;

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

// A phone with an account of the user's name, registered at the registrar when one is given.
std::unique_ptr<Phone>
makePhone(const std::string &user, const std::string &extraConfig, const test::Kamailio *registrar);

// Iterates the cores until the predicate holds (true), or the timeout passes (false).
bool run(std::initializer_list<Core *> cores,
         const std::function<bool()> &predicate,
         std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Alice calls bob (or whoever the second phone is), who answers: both in StreamsRunning.
std::shared_ptr<Call> connect(Phone &alice, Phone &bob, const std::shared_ptr<tessaron::CallParams> &params = nullptr);

// Hangs up and waits until both calls are released (their speaker files are closed then).
void hangUp(Phone &alice, Phone &bob, const std::shared_ptr<Call> &call);

// The audio codec the call agreed on ("opus/48000/2"); empty when none.
std::string usedCodec(const std::shared_ptr<Call> &call);

// The seconds from one time to another.
double seconds(Clock::time_point from, Clock::time_point to);

// Calls between phones registered at a registrar of the test's own.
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
		return call_media::connect(*alice, *bob, params);
	}
	// Alice's call through the relay, with another header for the registrar when given, not waited for.
	std::shared_ptr<Call> place(const std::string &header = "") {
		relay.forgetPeers();
		auto params = alice->get()->createCallParams(nullptr);
		params->addCustomHeader("X-Test-Relay", "yes");
		if (!header.empty()) params->addCustomHeader(header, "yes");
		return (*alice)->inviteAddressWithParams(bob->account->getParams()->getIdentityAddress()->clone(), params);
	}
	// Alice's call through the relay (with another header for the registrar when given), ringing at bob, who does
	// not answer it by himself (bob has no call when he refused it).
	std::shared_ptr<Call> ring(const std::string &header = "") {
		bob->events->autoAnswer = false;
		auto call = place(header);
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

// How much of a PCMU packet's payload repeats every 8 bytes, as a 1 kHz tone sampled at 8 kHz does in the clear;
// encrypted bytes repeat by chance only.
double periodicity(const std::string &packet);

// Both calls of the pair keyed by ZRTP, with their SAS ready.
bool zrtpKeyed(const Phone &alice, const Phone &bob);

// The average periodicity of the clear payloads among packets (see above).
double clearAudioShare(const std::vector<std::string> &packets);

} // namespace test::call_media
