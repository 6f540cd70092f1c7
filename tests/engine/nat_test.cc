// A phone behind a NAT, in a home of network namespaces made by the test, and the registrar in the public
// network outside. Skipped where namespaces cannot be made (not root).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "baresip.hh"
#include "coturn.hh"
#include "engine-peer.hh"
#include "harness.hh"
#include "home-phone.hh"
#include "kamailio.hh"
#include "media/ice-agent.hh"
#include "nat-network.hh"
#include "pattern-sink.hh"
#include "sipp.hh"
#include "tone.hh"

namespace nat_test {

using tessaron::Account;
using tessaron::Call;
using tessaron::ChatMessage;
using tessaron::Core;
using tessaron::Factory;
using tessaron::RegistrationState;
using Place = test::NatNetwork::Place;

namespace {
// The registrar and the STUN/TURN server, started in the public network (its allocations granted no longer than
// the lifetime given, when one is).
struct PublicServers {
	PublicServers(test::NatNetwork &network,
	              const std::string &folder,
	              bool relaysToHomes = false,
	              int allocationLifetime = 0) :
	    entered(network.enter(Place::Public)),
	    kamailio(folder, "MD5", 0, 0, test::NatNetwork::kPublicAddress),
	    coturn(folder, test::NatNetwork::kPublicAddress, false, relaysToHomes, 0, allocationLifetime) {
		network.leave();
	}
	::testing::AssertionResult running() const {
		if (!entered) return ::testing::AssertionFailure() << "the public network could not be entered";
		if (!kamailio.isRunning()) return ::testing::AssertionFailure() << kamailio.log();
		if (!coturn.isRunning()) return ::testing::AssertionFailure() << coturn.log();
		return ::testing::AssertionSuccess();
	}
	const bool entered;
	test::Kamailio kamailio;
	test::Coturn coturn;
};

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

// A core started at home (its threads and sockets stay there), a phone at home as home-phone.hh makes it.
using test::Traversal;
struct Phone {
	Phone(test::NatNetwork &network,
	      Place home,
	      const std::string &user,
	      const test::Kamailio &registrar,
	      const std::string &stunServer = "",
	      Traversal traversal = Traversal::None,
	      const std::string &rootCa = "",
	      bool video = false,
	      const std::string &sipLines = "") {
		EXPECT_TRUE(network.enter(home));
		core = std::make_unique<test::TestCore>(
		    test::homePhoneConfig(files.path(), test::NatNetwork::homeAddress(home), user, traversal,
		                          (rootCa.empty() ? "" : "sip_tls_port=-1\n") + sipLines, video));
		(*core)->addListener(rooms);
		if (!rootCa.empty()) (*core)->setRootCa(rootCa);
		EXPECT_EQ((*core)->start(), 0);
		network.leave();
		account = test::addHomeAccount(*get(), user, registrar.uri(), stunServer, traversal);
		EXPECT_TRUE(account);
	}
	Core *get() const {
		return core->core().get();
	}
	// The speaker's file of the last opening.
	std::string output() const {
		return test::lastSpeakerFile(files.path());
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
// The far end of alice's calls: how it calls her and hangs up, whether its call runs (with its media) and whether
// it ended since the last mark(), the share of the tone it heard in its last call, and its log.
struct FarEnd {
	std::function<void()> mark;
	std::function<bool()> call, hangUp, established, closed;
	std::function<double()> heard;
	std::function<std::string()> log;
};

// Bob as baresip: its events after the mark include one of that type.
FarEnd farEnd(test::Baresip &bob) {
	auto before = std::make_shared<size_t>(0);
	auto says = [&bob, before](const std::string &type) { return bob.hasEvent(type, *before); };
	return {[&bob, before] { *before = bob.events().size(); },
	        [&bob] { return bob.command("dial", "sip:alice@test.local"); },
	        [&bob] { return bob.command("hangup"); },
	        [says] { return says("CALL_ESTABLISHED"); },
	        [says] { return says("CALL_CLOSED"); },
	        [&bob] { return test::toneShare(bob.heardFile()); },
	        [&bob] { return bob.log(); }};
}

// Bob as the peer program: its call runs once ICE chose its pair too.
FarEnd farEnd(test::EnginePeer &bob) {
	auto before = std::make_shared<size_t>(0);
	return {[&bob, before] { *before = bob.said().size(); },
	        [&bob] { return bob.send("call sip:alice@test.local"), true; },
	        [&bob] { return bob.send("hangup"), true; },
	        [&bob, before] {
		        return bob.find("call 8", *before) >= 0 && bob.find("log [media] ICE chose the pair", *before) >= 0;
	        },
	        [&bob, before] { return bob.find("heard", *before) >= 0; },
	        [&bob, before] {
		        const int line = bob.find("heard", *before);
		        return line < 0 ? 0.0 : std::atof(bob.said()[size_t(line)].what.c_str() + 6);
	        },
	        [&bob] { return bob.log(); }};
}

// A call between alice and bob placed by either, 2 s of audio, ended by the callee (bob's BYE reaches alice at the
// Contact her calls give, the one her NAT shows); the share of the tone each heard (alice: in her last seconds only,
// when given).
struct Heard {
	double byBob = 0;
	double byAlice = 0;
};
void callAndHangUp(Phone &alice,
                   const FarEnd &bob,
                   bool aliceCalls,
                   const std::string &kamailioLog,
                   Heard &heard,
                   double aliceHeardLast = 0) {
	bob.mark();
	if (aliceCalls)
		ASSERT_TRUE(alice.get()->invite("sip:bob@test.local"));
	else
		ASSERT_TRUE(bob.call()) << bob.log();
	ASSERT_TRUE(test::waitFor(
	    {alice.get()},
	    [&] {
		    return !alice.rooms->calls.empty() &&
		           alice.rooms->state(alice.rooms->calls.back()) == Call::State::StreamsRunning && bob.established();
	    },
	    std::chrono::seconds(15)))
	    << bob.log() << kamailioLog;
	const auto call = alice.rooms->calls.back();
	test::iterateFor({alice.get()}, std::chrono::seconds(2));
	if (aliceCalls)
		ASSERT_TRUE(bob.hangUp()) << bob.log();
	else
		EXPECT_EQ(call->terminate(), 0);
	ASSERT_TRUE(test::waitFor({alice.get()}, [&] {
		return alice.rooms->state(call) == Call::State::Released && bob.closed();
	})) << bob.log();
	heard.byBob = bob.heard();
	heard.byAlice = test::toneShare(alice.output(), aliceHeardLast);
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
	test::Coturn coturn(services.path(), test::NatNetwork::kPublicAddress, true);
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
		bool udpToTheRelayBlocked = false; // from here on: the last cases
		bool overTls = false;              // the policy names the server's TLS port
	} cases[] = {
	    {Place::Home1, Traversal::None, true, false, "easy NAT, no STUN, alice calls"},
	    {Place::Home1, Traversal::Stun, true, true, "easy NAT, STUN, alice calls"},
	    {Place::Home1, Traversal::Stun, false, true, "easy NAT, STUN, bob calls"},
	    {Place::Home2, Traversal::Stun, true, false, "symmetric NAT, STUN, alice calls"},
	    {Place::Home2, Traversal::Relay, true, true, "symmetric NAT, relay, alice calls"},
	    {Place::Home2, Traversal::Relay, false, true, "symmetric NAT, relay, bob calls"},
	    {Place::Home2, Traversal::StoredKey, true, true, "symmetric NAT, relay with the stored key only, alice calls"},
	    // A peer without ICE: the call goes on the default candidate (the reflexive one) as with STUN alone.
	    {Place::Home1, Traversal::Ice, true, true, "easy NAT, ICE to a peer without, alice calls"},
	    // The relay is reached over TCP when UDP to it gets no answer; the audio still crosses both ways.
	    {Place::Home2, Traversal::StoredKey, true, true, "symmetric NAT, relay over TCP, alice calls", true},
	    {Place::Home2, Traversal::StoredKey, false, true, "symmetric NAT, relay over TCP, bob calls", true},
	    {Place::Home2, Traversal::StoredKey, true, true, "symmetric NAT, relay over TLS, alice calls", true, true},
	    {Place::Home2, Traversal::StoredKey, false, true, "symmetric NAT, relay over TLS, bob calls", true, true},
	};
	bool udpBlocked = false;
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		if (c.udpToTheRelayBlocked && !udpBlocked) ASSERT_TRUE(udpBlocked = network.blockUdp(c.home, coturn.port()));
		test::LogCapture logs;
		Phone alice(network, c.home, "alice", kamailio, c.overTls ? coturn.tlsServer() : coturn.server(), c.traversal,
		            c.overTls ? coturn.caFile() : "");
		ASSERT_TRUE(test::waitFor(
		    {alice.get()}, [&] { return alice.account->getState() == RegistrationState::Ok && bob.registered(); }))
		    << kamailio.log() << bob.log();
		Heard heard;
		callAndHangUp(alice, farEnd(bob), c.aliceCalls, kamailio.log(), heard);
		if (HasFatalFailure()) return;
		EXPECT_GE(heard.byBob, 0.6) << "bob hears alice\n" << bob.log();
		if (c.aliceHearsBob)
			EXPECT_GE(heard.byAlice, 0.6) << "alice hears bob";
		else
			EXPECT_LT(heard.byAlice, 0.1) << "bob's audio cannot reach the address alice's SDP states";
		if (test::relays(c.traversal))
			EXPECT_TRUE(logs.contains(tessaron::LogLevel::Message,
			                          "relays the media at " + std::string(test::NatNetwork::kPublicAddress) + ":"))
			    << logs.text(tessaron::LogLevel::Warning) << coturn.log();
		if (c.overTls)
			EXPECT_TRUE(logs.contains(tessaron::LogLevel::Message, "is asked over TLS"));
		else if (c.udpToTheRelayBlocked)
			EXPECT_TRUE(logs.contains(tessaron::LogLevel::Message, "does not answer over UDP: trying TCP"));
	}
}

namespace {
// Alice and the peer program both registered, within 10 s.
bool bothRegistered(Phone &alice, test::EnginePeer &bob) {
	return test::waitFor(
	    {alice.get()},
	    [&] { return alice.account->getState() == RegistrationState::Ok && bob.find("registered") >= 0; },
	    std::chrono::seconds(10));
}

// Alice calls bob, with video or without.
std::shared_ptr<Call> callBob(Phone &alice, bool video) {
	auto params = alice.get()->createCallParams(nullptr);
	params->enableVideo(video);
	return alice.get()->inviteAddressWithParams(address("sip:bob@test.local"), params);
}

// The last pair ICE chose in these records for the audio ("media"), or the video ("video"); "" when none.
std::string pairChosen(const std::string &records, const std::string &area = "media") {
	const std::string chose = "[" + area + "] ICE chose the pair ";
	const size_t at = records.rfind(chose);
	return at == std::string::npos ? "" : records.substr(at + chose.size(), records.find('\n', at) - at - chose.size());
}
std::string pairChosen(const test::LogCapture &logs, const std::string &area = "media") {
	return pairChosen(logs.text(tessaron::LogLevel::Message), area);
}

// Bob as the peer program behind the symmetric NAT, with the traversal given, its calls requiring the encryption
// given ("" for none), with video or without.
std::unique_ptr<test::EnginePeer> bobBehindTheSymmetricNat(test::NatNetwork &network,
                                                           const PublicServers &servers,
                                                           Traversal traversal,
                                                           const std::string &encryption = "",
                                                           bool video = false) {
	EXPECT_TRUE(network.enter(Place::Home2));
	auto bob =
	    std::make_unique<test::EnginePeer>("bob", servers.kamailio.uri(), test::NatNetwork::homeAddress(Place::Home2),
	                                       traversal, servers.coturn.server(), video, encryption);
	network.leave();
	return bob;
}
} // namespace

// Two engine phones with ICE through the STUN and TURN server: alice in this process behind the easy NAT, with her
// relay too; bob (the peer program, a process of its own) in the public network or behind the symmetric NAT. Calls
// each way carry the tone both ways, on the pair the NATs allow, and a MESSAGE crosses each way:
// - bob in the public network: alice's NAT keeps her port for every peer and lets in the answers of those she wrote
//   to, so her checks and his answers find a direct pair (her reflexive address, his host one), which wins over any
//   pair through a relay;
// - bob behind the symmetric NAT: it shows alice another port than the one the STUN server saw, and her NAT lets in
//   nothing from a port she did not write to, so no direct pair passes; the audio goes through a relay.
TEST(AcrossNats, WithIceTwoEnginePhonesCallAndWriteEachOtherOnThePairTheNatsAllow) {
	test::NatNetwork network;
	if (!network.available()) GTEST_SKIP() << network.why();
	test::TempDir services;
	PublicServers servers(network, services.path());
	ASSERT_TRUE(servers.running());
	test::Kamailio &kamailio = servers.kamailio;
	test::Coturn &coturn = servers.coturn;

	const std::string relay = std::string("relay ") + test::NatNetwork::kPublicAddress + ":";
	const struct {
		Place bobAt;
		Traversal bobTraversal;
		bool relayed;
		const char *name;
	} cases[] = {
	    {Place::Public, Traversal::Ice, false, "bob in the public network: a direct pair"},
	    {Place::Home2, Traversal::IceRelay, true, "bob behind the symmetric NAT: a pair through a relay"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::LogCapture logs;
		Phone alice(network, Place::Home1, "alice", kamailio, coturn.server(), Traversal::IceRelay);
		ASSERT_TRUE(network.enter(c.bobAt));
		test::EnginePeer bob("bob", kamailio.uri(),
		                     c.bobAt == Place::Public ? test::NatNetwork::kPublicAddress
		                                              : test::NatNetwork::homeAddress(c.bobAt),
		                     c.bobTraversal, coturn.server());
		network.leave();
		ASSERT_TRUE(bothRegistered(alice, bob)) << kamailio.log() << bob.log();

		for (const bool aliceCalls : {true, false}) {
			SCOPED_TRACE(aliceCalls ? "alice calls" : "bob calls");
			Heard heard;
			callAndHangUp(alice, farEnd(bob), aliceCalls, kamailio.log(), heard);
			if (HasFatalFailure()) return;
			EXPECT_GE(heard.byBob, 0.6) << "bob hears alice\n" << bob.log();
			EXPECT_GE(heard.byAlice, 0.6) << "alice hears bob\n" << logs.text(tessaron::LogLevel::Message);
			const std::string pair = pairChosen(logs);
			// The server relays to no home address: a check of alice's relay towards one is refused, and costs
			// that pair alone.
			EXPECT_FALSE(logs.contains(tessaron::LogLevel::Warning, "the relay is lost"))
			    << logs.text(tessaron::LogLevel::Warning);
			if (c.relayed) {
				EXPECT_TRUE(logs.contains(tessaron::LogLevel::Warning,
				                          "for a peer is refused on the relay, which is kept: 403"))
				    << logs.text(tessaron::LogLevel::Warning);
				EXPECT_NE(pair.find(relay), std::string::npos) << pair;
			} else {
				EXPECT_EQ(pair.find("relay"), std::string::npos) << pair;
				EXPECT_NE(pair.find(std::string("-> host ") + test::NatNetwork::kPublicAddress + ":"),
				          std::string::npos)
				    << pair;
			}
		}

		auto params = alice.get()->createConferenceParams(nullptr);
		params->enableChat(true);
		auto room = alice.get()->createChatRoom(params, {address("sip:bob@test.local")});
		ASSERT_TRUE(room);
		room->createMessageFromUtf8("words across the NATs")->send();
		bob.send("message sip:alice@test.local words back across the NATs");
		EXPECT_TRUE(test::waitFor({alice.get()}, [&] {
			return bob.find("message words across the NATs") >= 0 &&
			       std::count(alice.rooms->received.begin(), alice.rooms->received.end(),
			                  "words back across the NATs") == 1;
		})) << bob.log();
	}
}

// Alice (the engine) with ICE behind the easy NAT, bob (baresip, an independent phone) with ICE behind the
// symmetric one, his relay on the TURN server. Only alice's reflexive address and bob's relay reach each other: the
// checks of both find that pair, whoever calls, and the tone crosses both ways on it. baresip, on libre's ICE as
// we are, sends its audio only once all its own checks are done, some seconds after the answer.
TEST(AcrossNats, WithIceTheEngineAndAnIndependentPhoneCallEachOtherThroughTheRelay) {
	test::NatNetwork network;
	if (!network.available()) GTEST_SKIP() << network.why();
	test::TempDir services, bobFolder;
	PublicServers servers(network, services.path(), true);
	ASSERT_TRUE(servers.running());
	test::Kamailio &kamailio = servers.kamailio;
	test::Coturn &coturn = servers.coturn;
	test::Baresip::Options options;
	options.host = test::NatNetwork::homeAddress(Place::Home2);
	options.registrar = std::string(test::NatNetwork::kPublicAddress) + ":" + std::to_string(kamailio.port());
	options.domain = test::Kamailio::kRealm;
	options.password = test::Kamailio::password("bob");
	options.modules = {"stun", "turn", "ice"};
	options.rtcpMux = true;
	options.accountParams = ";medianat=ice;stunserver=turn:" + coturn.server() +
	                        ";stunuser=" + test::Coturn::user("bob") + ";stunpass=" + test::Coturn::password("bob");
	ASSERT_TRUE(network.enter(Place::Home2));
	test::Baresip bob(bobFolder.path(), options);
	network.leave();
	ASSERT_TRUE(bob.isRunning()) << bob.log();

	test::LogCapture logs;
	Phone alice(network, Place::Home1, "alice", kamailio, coturn.server(), Traversal::Ice);
	ASSERT_TRUE(test::waitFor({alice.get()},
	                          [&] { return alice.account->getState() == RegistrationState::Ok && bob.registered(); }))
	    << kamailio.log() << bob.log();
	const std::string outside = test::NatNetwork::outsideAddress(Place::Home1) + ":";
	const std::string bobsChoice = "mnat 'ice' connected: raddr " + outside;
	int calls = 0;
	for (const bool aliceCalls : {true, false}) {
		SCOPED_TRACE(aliceCalls ? "alice calls" : "bob calls");
		++calls;
		// Bob's call runs once both chose their pair.
		FarEnd far = farEnd(bob);
		far.established = [&, callRuns = far.established] {
			const std::string bobsLog = bob.log();
			int bobChose = 0;
			for (size_t at = bobsLog.find(bobsChoice); at != std::string::npos; at = bobsLog.find(bobsChoice, at + 1))
				++bobChose;
			return callRuns() && bobChose >= calls && logs.count(tessaron::LogLevel::Message, "ICE chose") >= calls;
		};
		Heard heard;
		// Alice's speaker ran before bob's audio came: what she heard in the 2 s once both could talk counts.
		callAndHangUp(alice, far, aliceCalls, kamailio.log(), heard, 1.5);
		if (HasFatalFailure()) return;
		EXPECT_GE(heard.byBob, 0.6) << "bob hears alice\n" << bob.log();
		EXPECT_GE(heard.byAlice, 0.6) << "alice hears bob\n" << logs.text(tessaron::LogLevel::Message);
		const std::string pair = pairChosen(logs);
		EXPECT_EQ(pair.rfind("srflx " + outside, 0), 0u) << pair;
		EXPECT_NE(pair.find(std::string(" -> relay ") + test::NatNetwork::kPublicAddress + ":"), std::string::npos)
		    << pair;
	}
}

// A video call between the two engine phones with ICE and their relays, alice behind the easy NAT and bob behind the
// symmetric one. The video stream has its own candidates and checks, which find the pair these NATs allow (alice's
// reflexive address to bob's relay, as the audio's do), and the pictures cross both ways on it beside the tone.
TEST(AcrossNats, WithIceAVideoCallBetweenTwoEnginePhonesCarriesPicturesBothWaysOnItsOwnPair) {
	test::NatNetwork network;
	if (!network.available()) GTEST_SKIP() << network.why();
	test::PatternSink aliceWindow; // before the phone: its calls hand it frames until the phone goes
	test::TempDir services;
	PublicServers servers(network, services.path());
	ASSERT_TRUE(servers.running());
	test::Kamailio &kamailio = servers.kamailio;
	test::Coturn &coturn = servers.coturn;

	test::LogCapture logs;
	Phone alice(network, Place::Home1, "alice", kamailio, coturn.server(), Traversal::IceRelay, "", true);
	const auto peer = bobBehindTheSymmetricNat(network, servers, Traversal::IceRelay, "", true);
	test::EnginePeer &bob = *peer;
	ASSERT_TRUE(bothRegistered(alice, bob)) << kamailio.log() << bob.log();

	const auto call = callBob(alice, true);
	ASSERT_TRUE(call);
	call->setNativeVideoWindowId(static_cast<tessaron::VideoSink *>(&aliceWindow));
	// A second of pictures on alice's side once both chose the video's pair.
	ASSERT_TRUE(test::waitFor(
	    {alice.get()},
	    [&] {
		    return alice.rooms->state(call) == Call::State::StreamsRunning && !pairChosen(logs, "video").empty() &&
		           bob.find("log [video] ICE chose the pair") >= 0 && aliceWindow.count() >= 25;
	    },
	    std::chrono::seconds(15)))
	    << aliceWindow.count() << " frames\n"
	    << logs.text(tessaron::LogLevel::Message) << bob.log();
	// Pictures keep coming: as many again (a loaded machine sends fewer a second).
	EXPECT_TRUE(test::waitFor({alice.get()}, [&] { return aliceWindow.count() >= 50; })) << "alice sees bob";
	EXPECT_EQ(call->terminate(), 0);
	ASSERT_TRUE(test::waitFor({alice.get()}, [&] {
		return alice.rooms->state(call) == Call::State::Released && bob.find("video ") >= 0 && bob.find("heard") >= 0;
	})) << bob.log();

	const auto said = bob.said();
	const int bobsFrames = std::atoi(said[size_t(bob.find("video "))].what.c_str() + 6);
	EXPECT_GE(bobsFrames, 25) << "bob sees alice\n" << bob.log();
	EXPECT_EQ(aliceWindow.unreadable(), 0);
	EXPECT_GE(std::atof(said[size_t(bob.find("heard"))].what.c_str() + 6), 0.6) << "bob hears alice";
	EXPECT_GE(test::toneShare(alice.output()), 0.6) << "alice hears bob";

	// The video's own pair, to bob's relay as the audio's (alice's end is her reflexive address or her relay,
	// whichever check passed first), on both sides; its own ports.
	const std::string outside = test::NatNetwork::outsideAddress(Place::Home1) + ":";
	const std::string relay = std::string(" -> relay ") + test::NatNetwork::kPublicAddress + ":";
	for (const auto &area : {"media", "video"}) {
		SCOPED_TRACE(area);
		const std::string pair = pairChosen(logs, area);
		EXPECT_TRUE(pair.rfind("srflx " + outside, 0) == 0 ||
		            pair.rfind(std::string("relay ") + test::NatNetwork::kPublicAddress + ":", 0) == 0)
		    << pair;
		EXPECT_NE(pair.find(relay), std::string::npos) << pair;
		std::string bobsPair;
		for (const auto &line : said)
			if (line.what.rfind(std::string("log [") + area + "] ICE chose the pair ", 0) == 0) bobsPair = line.what;
		EXPECT_NE(bobsPair.find("pair relay "), std::string::npos) << bobsPair;
	}
	EXPECT_NE(pairChosen(logs, "media"), pairChosen(logs, "video"));
}

// Alice behind the symmetric NAT with a relay and no ICE, bob in the public network: the server lets her hold one
// allocation. Her call starts with audio alone, whose relay is given; the video she adds then is refused one. The
// video says why and goes on with its local address; the call goes on and the audio crosses the relay both ways.
TEST(AcrossNats, AVideoCallWhoseVideoGetsNoRelayKeepsItsAudioThroughTheRelay) {
	test::NatNetwork network;
	if (!network.available()) GTEST_SKIP() << network.why();
	test::TempDir services;
	ASSERT_TRUE(network.enter(Place::Public));
	test::Kamailio kamailio(services.path(), "MD5", 0, 0, test::NatNetwork::kPublicAddress);
	test::Coturn coturn(services.path(), test::NatNetwork::kPublicAddress, false, false, 1);
	test::EnginePeer bob("bob", kamailio.uri(), test::NatNetwork::kPublicAddress, Traversal::None, "", true);
	network.leave();
	ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
	ASSERT_TRUE(coturn.isRunning()) << coturn.log();

	test::LogCapture logs;
	Phone alice(network, Place::Home2, "alice", kamailio, coturn.server(), Traversal::Relay, "", true);
	ASSERT_TRUE(bothRegistered(alice, bob)) << kamailio.log() << bob.log();
	const auto call = callBob(alice, false);
	ASSERT_TRUE(call);
	ASSERT_TRUE(test::waitFor(
	    {alice.get()}, [&] { return alice.rooms->state(call) == Call::State::StreamsRunning; },
	    std::chrono::seconds(15)))
	    << bob.log();
	auto withVideo = call->getCurrentParams()->copy();
	withVideo->enableVideo(true);
	ASSERT_EQ(call->update(withVideo), 0);
	ASSERT_TRUE(test::waitFor(
	    {alice.get()},
	    [&] {
		    return alice.rooms->state(call) == Call::State::StreamsRunning && call->getCurrentParams()->videoEnabled();
	    },
	    std::chrono::seconds(15)))
	    << bob.log();
	test::iterateFor({alice.get()}, std::chrono::seconds(2));
	EXPECT_EQ(alice.rooms->state(call), Call::State::StreamsRunning);
	EXPECT_EQ(call->terminate(), 0);
	ASSERT_TRUE(test::waitFor({alice.get()}, [&] {
		return alice.rooms->state(call) == Call::State::Released && bob.find("heard") >= 0;
	})) << bob.log();

	const std::string relay = "relays the media at " + std::string(test::NatNetwork::kPublicAddress) + ":";
	EXPECT_EQ(logs.count(tessaron::LogLevel::Message, "[media] the TURN server " + coturn.server() + " " + relay), 1)
	    << logs.text(tessaron::LogLevel::Message);
	EXPECT_TRUE(logs.contains(tessaron::LogLevel::Warning,
	                          "[video] no address from the STUN server " + coturn.server() + ": it gives no relay"))
	    << logs.text(tessaron::LogLevel::Warning);
	const auto said = bob.said();
	EXPECT_GE(std::atof(said[size_t(bob.find("heard"))].what.c_str() + 6), 0.6) << "bob hears alice\n" << bob.log();
	// What alice heard once the video was added.
	EXPECT_GE(test::toneShare(alice.output(), 2), 0.6) << "alice hears bob";
}

// Alice and bob (the peer program) at the same home, both with ICE and their relays, where the network drops UDP to
// the STUN/TURN server. libre's TURN client, which never gets its allocation, leaves each audio socket: the checks
// find the pair of their host candidates, and the tone crosses both ways on it within the 10 s from the INVITE
// that the README states, not wrapped for a relay that never came.
TEST(AcrossNats, WithIceAndTheRelayUnreachableOverUdpTheAudioTakesTheDirectPair) {
	test::NatNetwork network;
	if (!network.available()) GTEST_SKIP() << network.why();
	test::TempDir services;
	PublicServers servers(network, services.path());
	ASSERT_TRUE(servers.running());
	test::Kamailio &kamailio = servers.kamailio;
	test::Coturn &coturn = servers.coturn;
	ASSERT_TRUE(network.blockUdp(Place::Home1, coturn.port()));

	test::LogCapture logs;
	Phone alice(network, Place::Home1, "alice", kamailio, coturn.server(), Traversal::IceRelay);
	ASSERT_TRUE(network.enter(Place::Home1));
	test::EnginePeer bob("bob", kamailio.uri(), test::NatNetwork::homeAddress(Place::Home1), Traversal::IceRelay,
	                     coturn.server());
	network.leave();
	ASSERT_TRUE(bothRegistered(alice, bob)) << kamailio.log() << bob.log();

	const auto dialled = std::chrono::steady_clock::now();
	Heard heard;
	callAndHangUp(alice, farEnd(bob), true, kamailio.log(), heard);
	if (HasFatalFailure()) return;
	EXPECT_GE(heard.byBob, 0.6) << "bob hears alice\n" << bob.log() << logs.text(tessaron::LogLevel::Message);
	EXPECT_GE(heard.byAlice, 0.6) << "alice hears bob\n" << logs.text(tessaron::LogLevel::Message);
	const std::string home = test::NatNetwork::homeAddress(Place::Home1) + ":";
	const std::string pair = pairChosen(logs);
	EXPECT_EQ(pair.rfind("host " + home, 0), 0u) << pair;
	// Bob's address at home, as his SDP gave it, or as his check gave it first when it came before his SDP (a
	// peer-reflexive candidate of the same address, RFC 8445 7.3.1.3): the direct pair either way.
	EXPECT_TRUE(pair.find("-> host " + home) != std::string::npos || pair.find("-> prflx " + home) != std::string::npos)
	    << pair;
	const auto said = bob.said();
	const int line = bob.find("heard");
	ASSERT_GE(line, 0) << bob.log();
	const long long firstSound = std::atoll(said[size_t(line)].what.substr(said[size_t(line)].what.rfind(' ')).c_str());
	ASSERT_GT(firstSound, 0) << bob.log();
	EXPECT_LT(std::chrono::nanoseconds(firstSound) - dialled.time_since_epoch(), std::chrono::seconds(10))
	    << "bob heard alice only so long after her INVITE";
}

namespace {
// Both phones requiring ZRTP, or both requiring DTLS-SRTP, and what alice's call then measures.
struct Keying {
	const char *encryption;
	tessaron::MediaEncryption measured;
};
constexpr Keying kKeyings[] = {{"zrtp", tessaron::MediaEncryption::ZRTP}, {"dtls", tessaron::MediaEncryption::DTLS}};

// Alice behind the easy NAT (ICE with the traversal given) calls bob (the peer program) behind the symmetric one
// (ICE with his relay), both requiring the keying: once the call runs keyed on both sides on a pair through bob's
// relay, midCall runs (the test's own steps), then 2 s of audio, and the call ends; each hears the tone in its last
// 1.5 s, once keyed (the media is held until then: nothing leaves in the clear).
using MidCall = std::function<void(Phone &alice, test::EnginePeer &bob, const test::LogCapture &logs)>;
void keyedCallThroughBobsRelay(test::NatNetwork &network,
                               const PublicServers &servers,
                               Traversal aliceTraversal,
                               const Keying &keying,
                               const MidCall &midCall) {
	test::LogCapture logs;
	Phone alice(network, Place::Home1, "alice", servers.kamailio, servers.coturn.server(), aliceTraversal, "", false,
	            std::string("media_encryption=") + keying.encryption + "\nmedia_encryption_mandatory=1\n");
	const auto peer = bobBehindTheSymmetricNat(network, servers, Traversal::IceRelay, keying.encryption);
	test::EnginePeer &bob = *peer;
	ASSERT_TRUE(bothRegistered(alice, bob)) << servers.kamailio.log() << bob.log();

	const auto call = callBob(alice, false);
	ASSERT_TRUE(call);
	ASSERT_TRUE(test::waitFor(
	    {alice.get()},
	    [&] {
		    return alice.rooms->state(call) == Call::State::StreamsRunning &&
		           call->getCurrentParams()->getMediaEncryption() == keying.measured &&
		           bob.find("log [call] the media is encrypted") >= 0;
	    },
	    std::chrono::seconds(20)))
	    << logs.text(tessaron::LogLevel::Message) << bob.log();
	EXPECT_NE(pairChosen(logs).find("relay"), std::string::npos) << pairChosen(logs);
	midCall(alice, bob, logs);
	if (::testing::Test::HasFatalFailure()) return;
	test::iterateFor({alice.get()}, std::chrono::seconds(2));
	EXPECT_EQ(alice.rooms->state(call), Call::State::StreamsRunning);
	EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), keying.measured);
	EXPECT_EQ(call->terminate(), 0);
	ASSERT_TRUE(test::waitFor({alice.get()}, [&] {
		return alice.rooms->state(call) == Call::State::Released && bob.find("heard") >= 0;
	})) << bob.log();
	EXPECT_GE(test::toneShare(test::lastSpeakerFile(bob.folder()), 1.5), 0.6) << "bob hears alice\n" << bob.log();
	EXPECT_GE(test::toneShare(alice.output(), 1.5), 0.6) << "alice hears bob\n"
	                                                     << logs.text(tessaron::LogLevel::Message);
}
} // namespace

// Alice behind the easy NAT and bob (the peer program) behind the symmetric one, both with ICE and their relays,
// both requiring ZRTP, then both requiring DTLS-SRTP: the key exchange runs on the pair ICE chose (through a relay),
// not towards the SDP's address, so each call is keyed and the tone crosses both ways.
TEST(AcrossNats, WithIceTheKeysAreAgreedOnThePairThroughTheRelay) {
	test::NatNetwork network;
	if (!network.available()) GTEST_SKIP() << network.why();
	test::TempDir services;
	PublicServers servers(network, services.path());
	ASSERT_TRUE(servers.running());
	for (const auto &keying : kKeyings) {
		SCOPED_TRACE(keying.encryption);
		keyedCallThroughBobsRelay(network, servers, Traversal::IceRelay, keying,
		                          [](Phone &, test::EnginePeer &, const test::LogCapture &) {});
		if (HasFatalFailure()) return;
	}
}

// Alice behind the easy NAT and bob (the peer program) behind the symmetric one, both with ICE and STUN but no
// relay: no pair passes (his NAT shows her another port than the server saw, and hers lets in nothing from a port
// she did not write to). The call says so and ends, rather than sending to the SDP's address; a call of video
// alone as an audio call.
TEST(AcrossNats, WithIceACallWhoseChecksAllFailEndsSayingSo) {
	test::NatNetwork network;
	if (!network.available()) GTEST_SKIP() << network.why();
	test::TempDir services;
	PublicServers servers(network, services.path());
	ASSERT_TRUE(servers.running());
	test::Kamailio &kamailio = servers.kamailio;
	test::Coturn &coturn = servers.coturn;

	for (const bool videoOnly : {false, true}) {
		SCOPED_TRACE(videoOnly ? "video alone" : "audio");
		test::LogCapture logs;
		Phone alice(network, Place::Home1, "alice", kamailio, coturn.server(), Traversal::Ice, "", videoOnly);
		const auto peer = bobBehindTheSymmetricNat(network, servers, Traversal::Ice, "", videoOnly);
		test::EnginePeer &bob = *peer;
		ASSERT_TRUE(bothRegistered(alice, bob)) << kamailio.log() << bob.log();
		auto params = alice.get()->createCallParams(nullptr);
		params->enableVideo(videoOnly);
		params->enableAudio(!videoOnly);
		const auto call = alice.get()->inviteAddressWithParams(address("sip:bob@test.local"), params);
		ASSERT_TRUE(call);
		const std::string area = videoOnly ? "video" : "media";
		ASSERT_TRUE(test::waitFor(
		    {alice.get()}, [&] { return alice.rooms->state(call) == Call::State::Released; }, std::chrono::seconds(30)))
		    << logs.text(tessaron::LogLevel::Message) << bob.log();
		EXPECT_EQ(call->getCallLog()->getStatus(), Call::Status::Success);
		EXPECT_TRUE(pairChosen(logs, area).empty());
		// Both sides end; whichever side's checks failed first says so and ends the call (the other hears its BYE).
		EXPECT_TRUE(test::waitFor({alice.get()}, [&] { return bob.find("call 19") >= 0; })) << bob.log();
		const bool aliceEnded = logs.contains(tessaron::LogLevel::Error, "every ICE check failed");
		if (aliceEnded)
			EXPECT_NE(call->getErrorInfo()->getPhrase().find("ICE failed"), std::string::npos)
			    << call->getErrorInfo()->getPhrase();
		else
			EXPECT_GE(bob.find("log [call] every ICE check failed"), 0)
			    << bob.log() << logs.text(tessaron::LogLevel::Warning);
	}
}

// Alice behind the easy NAT and bob (the peer program) behind the symmetric one, with ICE and their relays: the
// call, on a pair through a relay, keeps the peer's consent past the 30 s it lasts (RFC 7675), then bob stops
// answering anything (his process is stopped): within 30 s of his last answer alice's media stops and her call
// ends, saying why.
TEST(AcrossNats, WithIceAPeerThatStopsAnsweringConsentEndsTheCall) {
	test::NatNetwork network;
	if (!network.available()) GTEST_SKIP() << network.why();
	test::TempDir services;
	PublicServers servers(network, services.path());
	ASSERT_TRUE(servers.running());
	test::Kamailio &kamailio = servers.kamailio;
	test::Coturn &coturn = servers.coturn;

	test::LogCapture logs;
	Phone alice(network, Place::Home1, "alice", kamailio, coturn.server(), Traversal::IceRelay);
	const auto peer = bobBehindTheSymmetricNat(network, servers, Traversal::IceRelay);
	test::EnginePeer &bob = *peer;
	ASSERT_TRUE(bothRegistered(alice, bob)) << kamailio.log() << bob.log();
	const auto call = callBob(alice, false);
	ASSERT_TRUE(call);
	ASSERT_TRUE(test::waitFor(
	    {alice.get()},
	    [&] {
		    return alice.rooms->state(call) == Call::State::StreamsRunning && !pairChosen(logs).empty() &&
		           bob.find("log [media] ICE chose the pair") >= 0;
	    },
	    std::chrono::seconds(15)))
	    << logs.text(tessaron::LogLevel::Message) << bob.log();
	EXPECT_NE(pairChosen(logs).find("relay"), std::string::npos) << pairChosen(logs);
	// Consent is refreshed: the call outlives the lapse.
	test::iterateFor({alice.get()}, std::chrono::milliseconds(tessaron::media::IceAgent::kConsentLapseMs + 5000));
	ASSERT_EQ(alice.rooms->state(call), Call::State::StreamsRunning) << logs.text(tessaron::LogLevel::Warning);
	EXPECT_EQ(bob.find("log [media] the peer at"), -1) << bob.log();

	bob.suspend(true);
	const auto stopped = std::chrono::steady_clock::now();
	const bool ended = test::waitFor(
	    {alice.get()}, [&] { return alice.rooms->state(call) == Call::State::Released; }, std::chrono::seconds(50));
	const auto after = std::chrono::steady_clock::now() - stopped;
	bob.suspend(false);
	ASSERT_TRUE(ended) << logs.text(tessaron::LogLevel::Warning);
	EXPECT_LE(after, std::chrono::milliseconds(tessaron::media::IceAgent::kConsentLapseMs + 2000));
	EXPECT_TRUE(logs.contains(tessaron::LogLevel::Warning, "answered no consent check for 30 s: the media stops"))
	    << logs.text(tessaron::LogLevel::Warning);
	EXPECT_NE(call->getErrorInfo()->getPhrase().find("ICE failed"), std::string::npos);
}

// Alice behind the easy NAT with ICE and STUN, bob (the peer program) behind the symmetric one with ICE and his relay,
// both requiring ZRTP, then both requiring DTLS-SRTP: the call is keyed on the one pair that passes, from alice's
// reflexive address to bob's relay. The TURN server restarts mid-call and every allocation is gone; the next refresh
// of bob's relay is refused (the server grants short lifetimes here). ICE restarts through his re-INVITE with a new
// relay, the checks choose a new pair, and the keys follow it: the call stays keyed (the SRTP session keeps its keys,
// the DTLS association stays) and the tone crosses both ways again, which keyed peers hear only from SRTP packets.
TEST(AcrossNats, WithIceALostRelayRestartsIceAndTheKeyedCallGoesOnOverANewRelay) {
	test::NatNetwork network;
	if (!network.available()) GTEST_SKIP() << network.why();
	test::TempDir services;
	PublicServers servers(network, services.path(), false, 20);
	ASSERT_TRUE(servers.running());
	test::Coturn &coturn = servers.coturn;
	for (const auto &keying : kKeyings) {
		SCOPED_TRACE(keying.encryption);
		keyedCallThroughBobsRelay(
		    network, servers, Traversal::Ice, keying,
		    [&](Phone &alice, test::EnginePeer &bob, const test::LogCapture &logs) {
			    ASSERT_TRUE(network.enter(Place::Public));
			    const bool restarted = coturn.restart();
			    network.leave();
			    ASSERT_TRUE(restarted) << coturn.log();
			    // Bob's refresh is refused within the lifetime; both sides choose again.
			    const auto chosenAgain = [&] {
				    int bobChose = 0;
				    for (const auto &line : bob.said())
					    bobChose += line.what.rfind("log [media] ICE chose the pair ", 0) == 0;
				    return logs.count(tessaron::LogLevel::Message, "[media] ICE chose the pair ") >= 2 && bobChose >= 2;
			    };
			    ASSERT_TRUE(test::waitFor({alice.get()}, chosenAgain, std::chrono::seconds(60)))
			        << logs.text(tessaron::LogLevel::Message) << bob.log() << coturn.log();
			    EXPECT_GE(bob.find("log [call] ICE restarts"), 0) << bob.log();
			    EXPECT_TRUE(logs.contains(tessaron::LogLevel::Message, "[call] the peer restarts ICE"));
			    EXPECT_NE(pairChosen(logs).find(" -> relay "), std::string::npos) << pairChosen(logs);
		    });
		if (HasFatalFailure()) return;
	}
}

} // namespace nat_test
