// A phone behind a NAT, in a home of network namespaces made by the test, and the registrar in the public
// network outside. Skipped where namespaces cannot be made (not root).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "baresip.hh"
#include "coturn.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "nat-network.hh"
#include "sipp.hh"
#include "tone.hh"

using tessaron::Account;
using tessaron::Call;
using tessaron::ChatMessage;
using tessaron::Core;
using tessaron::Factory;
using tessaron::RegistrationState;
using Place = test::NatNetwork::Place;

namespace {
std::shared_ptr<tessaron::Address> address(const std::string &text) {
	return Factory::get()->createAddress(text);
}

// What a phone's core notifies: messages, and its calls (taken at once) with their states.
class Rooms : public tessaron::CoreListener {
public:
	void onMessageReceived(const std::shared_ptr<Core> &,
	                       const std::shared_ptr<tessaron::ChatRoom> &,
	                       const std::shared_ptr<ChatMessage> &message) override {
		received.push_back(message->getUtf8Text());
	}
	void onCallStateChanged(const std::shared_ptr<Core> &,
	                        const std::shared_ptr<Call> &call,
	                        Call::State state,
	                        const std::string &) override {
		if (calls.empty() || calls.back() != call) calls.push_back(call);
		states[call.get()] = state;
		if (state == Call::State::IncomingReceived) call->accept();
	}
	Call::State state(const std::shared_ptr<Call> &call) const {
		const auto found = states.find(call.get());
		return found == states.end() ? Call::State::Idle : found->second;
	}
	std::vector<std::string> received;
	std::vector<std::shared_ptr<Call>> calls;
	std::map<Call *, Call::State> states;
};

// A core started at home (its threads and sockets stay there), with the README's kind of account: a registrar
// and no outbound proxy; a 1 kHz tone as its microphone and its speaker written to files. With a STUN server,
// its NAT policy enables STUN through it, or its relays (TURN) with the user's credentials there, or ICE with
// STUN.
enum class Traversal { None, Stun, Relay, Ice };
struct Phone {
	Phone(test::NatNetwork &network,
	      Place home,
	      const std::string &user,
	      const test::Kamailio &registrar,
	      const std::string &stunServer = "",
	      Traversal traversal = Traversal::None) {
		test::writeToneWav(files.file("tone.wav"), 1000, 2.0, 48000);
		EXPECT_TRUE(network.enter(home));
		core = std::make_unique<test::TestCore>(
		    "[sound]\nfile_capture_path=" + files.file("tone.wav") +
		    "\nfile_playback_path=" + files.file("out-%n.wav") +
		    "\ndisable_ringing=1\ntone_indications=0\n[sip]\nbind_address=" + test::NatNetwork::homeAddress(home) +
		    "\ntransaction_timeout_ms=3000\n"
		    // The user name of the relays, in the section of the policy below.
		    "[nat_policy_0]\nref=relays\nstun_server_username=" +
		    test::Coturn::user(user) + "\n");
		(*core)->addListener(rooms);
		EXPECT_EQ((*core)->start(), 0);
		network.leave();
		auto params = get()->createAccountParams();
		params->setIdentityAddress(address("sip:" + user + "@test.local"));
		params->setServerAddress(address(registrar.uri()));
		if (traversal != Traversal::None) {
			auto policy = std::make_shared<tessaron::NatPolicy>("relays");
			policy->enableStun(traversal == Traversal::Stun || traversal == Traversal::Ice);
			policy->enableIce(traversal == Traversal::Ice);
			policy->enableTurn(traversal == Traversal::Relay);
			policy->setStunServer(stunServer);
			if (traversal == Traversal::Relay) {
				get()->addAuthInfo(Factory::get()->createAuthInfo(test::Coturn::user(user), "",
				                                                  test::Coturn::password(user), "", "", ""));
			}
			params->setNatPolicy(policy);
		}
		get()->addAuthInfo(
		    Factory::get()->createAuthInfo(user, "", test::Kamailio::password(user), "", "", "test.local"));
		account = get()->createAccount(params);
		EXPECT_EQ(get()->addAccount(account), 0);
	}
	Core *get() const {
		return core->core().get();
	}
	// The speaker's file of the last opening.
	std::string output() const {
		std::string last;
		for (int opening = 1; std::ifstream(files.file("out-" + std::to_string(opening) + ".wav")).good(); ++opening)
			last = files.file("out-" + std::to_string(opening) + ".wav");
		return last;
	}
	test::TempDir files;
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<Rooms> rooms = std::make_shared<Rooms>();
	std::shared_ptr<Account> account;
};
} // namespace

TEST(AcrossNats, APhoneBehindANatRegistersAtItsOutsideAddressAndIsReachedThere) {
	test::NatNetwork network;
	if (!network.available()) GTEST_SKIP() << network.why();
	test::TempDir services;
	ASSERT_TRUE(network.enter(Place::Public));
	test::Kamailio kamailio(services.path(), "MD5", 0, 0, test::NatNetwork::kPublicAddress);
	network.leave();
	ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();

	test::LogCapture logs;
	Phone alice(network, Place::Home1, "alice", kamailio);
	ASSERT_TRUE(test::waitFor({alice.get()}, [&] { return alice.account->getState() == RegistrationState::Ok; }))
	    << kamailio.log();
	// Registered where its NAT shows it, not at its home address.
	EXPECT_TRUE(
	    logs.contains(tessaron::LogLevel::Message, "at " + test::NatNetwork::outsideAddress(Place::Home1) + ":"));

	// A peer in the public network writes to alice through the registrar: the request comes in through the NAT.
	ASSERT_TRUE(network.enter(Place::Public));
	test::Sipp peer(services.path(), "message_plain_sender.xml",
	                std::string(test::NatNetwork::kPublicAddress) + ":" + std::to_string(kamailio.port()),
	                {"-s", "alice"});
	network.leave();
	ASSERT_TRUE(test::waitFor({alice.get()}, [&] { return !alice.rooms->received.empty() && peer.finished(); }))
	    << peer.log() << kamailio.log();
	EXPECT_EQ(alice.rooms->received.front().rfind("plain words from afar", 0), 0u) << alice.rooms->received.front();
	EXPECT_EQ(peer.exitCode(), 0) << peer.log();
}

namespace {
// The share of a recording's windows that carry the 1 kHz tone, its first half second skipped.
double toneShare(const std::string &path) {
	const auto heard = test::readWav(path);
	return heard.valid ? test::toneWindows(heard.samples, heard.rate, 1000, 0.5) : 0;
}

// Bob's events after the first `before` include one of this type.
bool saysSince(test::Baresip &bob, size_t before, const std::string &type) {
	const auto events = bob.events();
	return std::any_of(events.begin() + static_cast<long>(std::min(before, events.size())), events.end(),
	                   [&](const std::string &event) { return event.find(type) != std::string::npos; });
}

// A call between alice and bob placed by either, 2 s of audio, ended by the callee (bob's BYE reaches alice at the
// Contact her calls give, the one her NAT shows); the share of the tone each heard.
struct Heard {
	double byBob = 0;
	double byAlice = 0;
};
void callAndHangUp(Phone &alice, test::Baresip &bob, bool aliceCalls, const std::string &kamailioLog, Heard &heard) {
	const size_t before = bob.events().size();
	if (aliceCalls)
		ASSERT_TRUE(alice.get()->invite("sip:bob@test.local"));
	else
		ASSERT_TRUE(bob.command("dial", "sip:alice@test.local")) << bob.log();
	ASSERT_TRUE(test::waitFor({alice.get()},
	                          [&] {
		                          return !alice.rooms->calls.empty() &&
		                                 alice.rooms->state(alice.rooms->calls.back()) == Call::State::StreamsRunning &&
		                                 saysSince(bob, before, "CALL_ESTABLISHED");
	                          }))
	    << bob.log() << kamailioLog;
	const auto call = alice.rooms->calls.back();
	test::iterateFor({alice.get()}, std::chrono::seconds(2));
	if (aliceCalls)
		ASSERT_TRUE(bob.command("hangup")) << bob.log();
	else
		EXPECT_EQ(call->terminate(), 0);
	ASSERT_TRUE(test::waitFor({alice.get()}, [&] {
		return alice.rooms->state(call) == Call::State::Released && saysSince(bob, before, "CALL_CLOSED");
	})) << bob.log();
	heard.byBob = toneShare(bob.heardFile());
	heard.byAlice = toneShare(alice.output());
}
} // namespace

// Alice behind a NAT, bob (baresip, an independent phone) in the public network, both registered at the
// registrar there. Behind the easy NAT with STUN, alice's SDP states where her NAT shows her audio socket, so the
// audio crosses both ways whoever calls; without, it states her home address, which bob's audio cannot reach.
// The symmetric NAT shows bob another port than the STUN server, so STUN is not enough there; her SDP then states
// her relay on the TURN server, through which the audio goes both ways.
TEST(AcrossNats, WithStunOrARelayTheAudioCrossesTheNatBothWaysWhoeverCalls) {
	test::NatNetwork network;
	if (!network.available()) GTEST_SKIP() << network.why();
	test::TempDir services, bobFolder;
	ASSERT_TRUE(network.enter(Place::Public));
	test::Kamailio kamailio(services.path(), "MD5", 0, 0, test::NatNetwork::kPublicAddress);
	test::Coturn coturn(services.path(), test::NatNetwork::kPublicAddress);
	test::Baresip::Options options;
	options.host = test::NatNetwork::kPublicAddress;
	options.registrar = std::string(test::NatNetwork::kPublicAddress) + ":" + std::to_string(kamailio.port());
	options.domain = test::Kamailio::kRealm;
	options.password = test::Kamailio::password("bob");
	test::Baresip bob(bobFolder.path(), options);
	network.leave();
	ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	ASSERT_TRUE(coturn.isRunning()) << coturn.log();
	ASSERT_TRUE(bob.isRunning()) << bob.log();

	const struct {
		Place home;
		Traversal traversal;
		bool aliceCalls;
		bool aliceHearsBob;
		const char *name;
	} cases[] = {
	    {Place::Home1, Traversal::None, true, false, "easy NAT, no STUN, alice calls"},
	    {Place::Home1, Traversal::Stun, true, true, "easy NAT, STUN, alice calls"},
	    {Place::Home1, Traversal::Stun, false, true, "easy NAT, STUN, bob calls"},
	    {Place::Home2, Traversal::Stun, true, false, "symmetric NAT, STUN, alice calls"},
	    {Place::Home2, Traversal::Relay, true, true, "symmetric NAT, relay, alice calls"},
	    {Place::Home2, Traversal::Relay, false, true, "symmetric NAT, relay, bob calls"},
	    // A peer without ICE: the call goes on the default candidate (the reflexive one) as with STUN alone.
	    {Place::Home1, Traversal::Ice, true, true, "easy NAT, ICE to a peer without, alice calls"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::LogCapture logs;
		Phone alice(network, c.home, "alice", kamailio, coturn.server(), c.traversal);
		ASSERT_TRUE(test::waitFor(
		    {alice.get()}, [&] { return alice.account->getState() == RegistrationState::Ok && bob.registered(); }))
		    << kamailio.log() << bob.log();
		Heard heard;
		callAndHangUp(alice, bob, c.aliceCalls, kamailio.log(), heard);
		if (HasFatalFailure()) return;
		EXPECT_GE(heard.byBob, 0.6) << "bob hears alice\n" << bob.log();
		if (c.aliceHearsBob)
			EXPECT_GE(heard.byAlice, 0.6) << "alice hears bob";
		else
			EXPECT_LT(heard.byAlice, 0.1) << "bob's audio cannot reach the address alice's SDP states";
		if (c.traversal == Traversal::Relay)
			EXPECT_TRUE(logs.contains(tessaron::LogLevel::Message,
			                          "relays the media at " + std::string(test::NatNetwork::kPublicAddress) + ":"))
			    << logs.text(tessaron::LogLevel::Warning) << coturn.log();
	}
}
