// Keys pressed during a call both ways, as RFC 4733 events and as INFO requests, and those of a scripted caller
// whose identity claim comes from outside.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include <fstream>

#include "call-media-fixture.hh"
#include "ports.hh"
#include "sipp.hh"

namespace call_keys_test {

using namespace test::call_media;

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

} // namespace call_keys_test
