// The ICE agent of a call's audio with what a peer's SDP may bring: attributes missing, malformed or bogus leave
// the call on the SDP's addresses, bogus candidates beside good ones are left out, a flood of candidates is cut,
// and a peer that never answers the checks ends them without a pair within seconds. Nothing crashes or hangs.
#include <gtest/gtest.h>

#include <re.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <thread>

#include "media/ice-agent.hh"
#include "net/net-loop.hh"
#include "ports.hh"

namespace ice_agent_test {

using tessaron::media::IceAgent;
using tessaron::media::IcePeerAttributes;

namespace {
void ignore(const struct sa *, struct mbuf *, void *) {}
} // namespace

TEST(IcePeers, BogusOrMissingOnesLeaveTheCallOnItsSdpAddresses) {
	test::SilentUdpPort silent;
	const std::string port = std::to_string(silent.port());
	const std::string good = "1 1 UDP 2130706431 127.0.0.1 " + port + " typ host";
	const std::string peer = "127.0.0.1:" + port;
	const std::vector<std::pair<std::string, std::string>> credentials = {{"ice-ufrag", "peer"},
	                                                                      {"ice-pwd", "peerpasswordof22chars!"}};
	IcePeerAttributes flood{credentials, {}};
	for (int i = 0; i < 500; ++i)
		flood.media.emplace_back("candidate", std::to_string(i) + " 1 UDP " + std::to_string(2130706431 - i) +
		                                          " 127.0.0.1 " + std::to_string(silent.port()) + " typ host");
	const struct {
		const char *name;
		IcePeerAttributes attributes;
		std::string peerDefault;
		bool checks;
	} cases[] = {
	    {"no ICE at all", {}, peer, false},
	    {"no password", {{{"ice-ufrag", "peer"}}, {{"candidate", good}}}, peer, false},
	    {"no candidate", {credentials, {}}, peer, false},
	    {"garbage", {credentials, {{"candidate", "garbage"}}}, peer, false},
	    {"empty", {credentials, {{"candidate", ""}}}, peer, false},
	    {"bad address",
	     {credentials, {{"candidate", "1 1 UDP 2130706431 999.1.1.1 " + port + " typ host"}}},
	     peer,
	     false},
	    {"bad port", {credentials, {{"candidate", "1 1 UDP 2130706431 127.0.0.1 99999999 typ host"}}}, peer, false},
	    // libre reads a type it does not know as a host candidate's.
	    {"unknown type",
	     {credentials, {{"candidate", "1 1 UDP 2130706431 127.0.0.1 " + port + " typ bogus"}}},
	     peer,
	     true},
	    {"bad component",
	     {credentials, {{"candidate", "1 999 UDP 2130706431 127.0.0.1 " + port + " typ host"}}},
	     peer,
	     false},
	    {"the SDP's address none of them", {credentials, {{"candidate", good}}}, "127.0.0.2:" + port, false},
	    {"bogus ones beside a good one",
	     {credentials, {{"candidate", "garbage"}, {"candidate", good}, {"candidate", "1 1 TCP x y z"}}},
	     peer,
	     true},
	    {"a long user name",
	     {{{"ice-ufrag", std::string(5000, 'u')}, credentials[1]}, {{"candidate", good}}},
	     peer,
	     true},
	    {"a flood", flood, peer, true},
	    {"one that never answers", {credentials, {{"candidate", good}}}, peer, true},
	};
	auto loop = tessaron::NetLoop::acquire();
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		std::atomic<bool> done{false};
		std::atomic<bool> chosen{false};
		struct udp_sock *socket = nullptr;
		std::unique_ptr<IceAgent> agent;
		bool checks = false;
		loop->call([&] {
			struct sa local;
			sa_set_str(&local, "127.0.0.1", 0);
			ASSERT_EQ(udp_listen(&socket, &local, ignore, nullptr), 0);
			udp_local_get(socket, &local);
			std::string error;
			agent = IceAgent::create(
			    socket, local, true,
			    [&](const IceAgent::Outcome &outcome) {
				    chosen = outcome.chosen;
				    done = true;
			    },
			    error);
			ASSERT_TRUE(agent) << error;
			EXPECT_FALSE(agent->describe().candidates.empty());
			struct sa peerDefault;
			sa_decode(&peerDefault, c.peerDefault.c_str(), c.peerDefault.size());
			checks = agent->start(c.attributes, peerDefault);
		});
		EXPECT_EQ(checks, c.checks);
		if (checks && &c == &cases[std::size(cases) - 1]) {
			// Nobody answers there: the checks end without a pair (the last case only: they take seconds), in
			// about 1.5 s, not the 8 s of a STUN transaction of libre's defaults.
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
			while (!done && std::chrono::steady_clock::now() < deadline)
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			EXPECT_TRUE(done);
			EXPECT_FALSE(chosen);
		}
		loop->call([&] {
			agent.reset();
			mem_deref(socket);
		});
	}
}

} // namespace ice_agent_test
