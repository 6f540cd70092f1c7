// Transfers, blind and attended, an INVITE replacing a call there is not, and the bodies that tell a transfer's
// progress (sipfrag) and a key (INFO).
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include "call-media-fixture.hh"
#include "ports.hh"
#include "sip/header-values.hh"
#include "sipp.hh"
#include "tone.hh"

namespace call_transfer_test {

using namespace test::call_media;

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

} // namespace call_transfer_test
