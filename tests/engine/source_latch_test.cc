// Where a stream takes its packets from, by its order of trust: the named address at once; a host the signalling
// names at once from a lower rank; the source learnt for the call back at once; another host only while the peer is
// unknown, never from what came before the stream started nor from a host heard before our SDP left; another port
// of a known host by its run once the holder fell silent, or at once after an SDP; with ICE never; with keyed media
// only with a packet that authenticated; another pair ICE chose replacing the former at once; a stranger's many
// ports and hosts not keeping the peer from being learnt.
#include <gtest/gtest.h>

#include <re.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/source-latch.hh"

namespace source_latch_test {

using tessaron::media::SourceLatch;

namespace {
// When the packets' times start, long after the SDPs the cases do not tell of.
constexpr uint64_t kStartMs = 10000;

struct sa address(const char *text) {
	struct sa result;
	EXPECT_EQ(sa_decode(&result, text, std::strlen(text)), 0) << text;
	return result;
}

// An SDP that goes before a batch of packets, at its time.
enum class Sdp { None, Ours, Theirs };

// Packets in a row from one source, 20 ms apart, their sequence numbers following first's; the last taken of them
// are taken. Before them, an SDP may go either way, or name another address.
struct Packets {
	const char *source;
	uint32_t ssrc;
	uint16_t first;
	uint64_t atMs;
	int count;
	bool keyed, authenticated, held;
	int taken;
	const char *answered = nullptr; // where the peer is answered after them, when it matters
	Sdp sdpBefore = Sdp::None;
	const char *namedBefore = nullptr; // the address an SDP names from atMs on
};

// How many of the packets the latch took (each heard first, as the socket tells it); false when a packet was taken
// before one that was not.
int admit(SourceLatch &latch, const Packets &packets, bool &inOrder) {
	int taken = 0;
	for (int i = 0; i < packets.count; ++i) {
		const struct sa source = address(packets.source);
		latch.heard(source);
		const bool took = latch.admit(source,
		                              {packets.ssrc, static_cast<uint16_t>(packets.first + i), packets.keyed,
		                               packets.authenticated, packets.held},
		                              kStartMs + packets.atMs + 20 * static_cast<uint64_t>(i));
		if (!took && taken) inOrder = false;
		taken += took;
	}
	return taken;
}

// Each batch of packets in turn: how many were taken, and where the peer is answered then.
void expect(SourceLatch &latch, const std::vector<Packets> &batches) {
	for (const auto &packets : batches) {
		if (packets.sdpBefore == Sdp::Ours) latch.ourSdpLeft(kStartMs + packets.atMs);
		if (packets.sdpBefore == Sdp::Theirs) latch.theirSdpCame(kStartMs + packets.atMs);
		if (packets.namedBefore) latch.expect(address(packets.namedBefore));
		bool inOrder = true;
		EXPECT_EQ(admit(latch, packets, inOrder), packets.taken) << packets.source << " at " << packets.atMs << " ms";
		EXPECT_TRUE(inOrder) << packets.source << " at " << packets.atMs << " ms";
		if (!packets.answered) continue;
		const struct sa answered = address(packets.answered);
		EXPECT_TRUE(sa_cmp(&latch.peer(), &answered, SA_ALL)) << packets.source << " at " << packets.atMs << " ms";
	}
}

constexpr const char *named = "192.0.2.10:4000";
constexpr const char *behindNat = "198.51.100.7:5000";
constexpr const char *rebound = "198.51.100.7:5002"; // the same NAT's next port
constexpr const char *natHost = "198.51.100.7:0";
constexpr const char *stranger = "203.0.113.9:6000";
constexpr uint64_t silence = SourceLatch::kSilenceMs;
constexpr int learn = SourceLatch::kLearnPackets;
} // namespace

TEST(SourceLatch, FollowsOneOrderOfTrust) {
	const struct {
		const char *name;
		std::vector<const char *> hosts; // the signalling names them
		std::vector<Packets> packets;
		bool mayMove = true;
	} cases[] = {
	    {"the named address latches at once, a stranger is dropped",
	     {},
	     {{named, 1, 100, 0, 1, false, false, false, 1},
	      {stranger, 9, 0, 10, 2 * learn, false, false, false, 0},
	      {named, 1, 101, 200, 1, false, false, false, 1}}},
	    {"behind a NAT the source is learnt from packets in a row, the named address takes over, the source learnt "
	     "then waits for its silence",
	     {},
	     {{behindNat, 1, 100, 0, learn + 2, false, false, false, 3},
	      {stranger, 9, 0, 200, 2 * learn, false, false, false, 0},
	      {named, 1, 106, 400, 1, false, false, false, 1},
	      {behindNat, 1, 107, 420, learn, false, false, false, 0}}},
	    {"a gap in the sequence or another SSRC starts the count again",
	     {},
	     {{behindNat, 1, 100, 0, learn - 1, false, false, false, 0},
	      {behindNat, 1, 110, 100, learn - 1, false, false, false, 0},
	      {behindNat, 2, 110 + learn - 1, 200, learn - 1, false, false, false, 0},
	      {behindNat, 2, 110 + 2 * (learn - 1), 300, 1, false, false, false, 1}}},
	    {"a stranger's packets between the peer's do not keep it from being learnt",
	     {},
	     {{behindNat, 1, 100, 0, learn - 1, false, false, false, 0},
	      {stranger, 9, 0, 70, 1, false, false, false, 0},
	      {behindNat, 1, 100 + learn - 1, 80, 2, false, false, false, 2}}},
	    {"what came before the start learns nothing but the named address",
	     {},
	     {{stranger, 9, 0, 0, 3 * learn, false, false, true, 0}, {named, 1, 100, 300, 1, false, false, true, 1}}},
	    {"what came before the start from elsewhere, then the peer behind a NAT",
	     {},
	     {{stranger, 9, 0, 0, 3 * learn, false, false, true, 0},
	      {behindNat, 1, 100, 300, learn, false, false, false, 1},
	      {stranger, 9, 3 * learn, 400, learn, false, false, false, 0}}},
	    {"another host never takes a learnt peer's place, silent or not: the peer speaking again is taken at once",
	     {},
	     {{behindNat, 1, 100, 0, learn, false, false, false, 1},
	      {stranger, 9, 0, 3 * silence, 3 * learn, false, false, false, 0},
	      {behindNat, 1, 200, 3 * silence + 100, 1, false, false, false, 1, behindNat}}},
	    {"without a host the signalling names, the first source learnt keeps the stream against another host",
	     {},
	     {{stranger, 9, 0, 0, learn, false, false, false, 1, stranger},
	      {behindNat, 1, 100, 3 * silence, 3 * learn, false, false, false, 0, stranger}}},
	    {"a host the signalling names takes the stream at once from the source learnt, which never takes it back",
	     {natHost},
	     {{stranger, 9, 0, 0, learn, false, false, false, 1, stranger},
	      {behindNat, 1, 100, 100, 3, false, false, false, 3, behindNat},
	      {stranger, 9, learn, 200, 2 * learn, false, false, false, 0},
	      {stranger, 9, 100, 3 * silence, 2 * learn, false, false, false, 0, behindNat}}},
	    {"another port of a host the signalling names waits for the holder's silence",
	     {natHost},
	     {{behindNat, 1, 100, 0, 1, false, false, false, 1},
	      {rebound, 7, 0, 100, 2 * learn, false, false, false, 0},
	      {rebound, 7, 2 * learn, 20 + silence, learn, false, false, false, learn, rebound}}},
	    {"another port of the learnt host takes the stream by its run once the learnt port fell silent (a NAT "
	     "rebinding); a stranger does not",
	     {},
	     {{behindNat, 1, 100, 0, learn, false, false, false, 1},
	      {rebound, 7, 0, 100, learn, false, false, false, 0},
	      {stranger, 9, 0, 60 + silence, 3 * learn, false, false, false, 0},
	      {rebound, 7, learn, 60 + silence, learn, false, false, false, learn, rebound}}},
	    {"after an SDP a new port of the peer's host takes the stream by its run at once; the old port does not take "
	     "it back",
	     {},
	     {{behindNat, 1, 100, 0, learn, false, false, false, 1},
	      {rebound, 7, 0, 1100, learn, false, false, false, 1, rebound, Sdp::Theirs},
	      {behindNat, 1, 104, 1200, 2 * learn, false, false, false, 0, rebound}}},
	    {"an SDP lets no old port of the peer's host take the stream, and no other host",
	     {},
	     {{rebound, 7, 0, 0, 2, false, false, false, 0},
	      {behindNat, 1, 100, 40, learn, false, false, false, 1},
	      {rebound, 7, 2, 1000, 2 * learn, false, false, false, 0, behindNat, Sdp::Ours},
	      {stranger, 9, 0, 1000, 2 * learn, false, false, false, 0, behindNat}}},
	    {"an address a replaced SDP named is not learnt again; the callee answering from elsewhere is",
	     {},
	     {{named, 1, 100, 0, 5, false, false, false, 5},
	      {behindNat, 2, 100, 100, 2, false, false, false, 0, "192.0.2.99:4000", Sdp::Theirs, "192.0.2.99:4000"},
	      {named, 1, 105, 140, 2 * learn, false, false, false, 0},
	      {behindNat, 2, 102, 300, learn, false, false, false, learn - 1, behindNat}}},
	    {"another address named lets the source learnt take the stream back at once",
	     {},
	     {{behindNat, 1, 100, 0, learn, false, false, false, 1},
	      {behindNat, 1, 104, 100, 1, false, false, false, 1, behindNat, Sdp::Theirs, "192.0.2.11:4000"}}},
	    {"keyed, only a packet that authenticated latches or moves the latch",
	     {},
	     {{behindNat, 1, 100, 0, 1, true, true, false, 1},
	      {stranger, 9, 0, 3 * silence, learn, true, false, false, 0},
	      {stranger, 9, 100, 4 * silence, 1, true, true, false, 1}}},
	    {"with ICE the latch never moves",
	     {natHost},
	     {{named, 1, 100, 0, 1, false, false, false, 1},
	      {behindNat, 1, 100, 5 * silence, 2 * learn, false, false, false, 0},
	      {stranger, 9, 0, 5 * silence, 2 * learn, false, false, false, 0}},
	     false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		SourceLatch latch("media", "RTP");
		std::vector<struct sa> hosts;
		for (const char *host : c.hosts)
			hosts.push_back(address(host));
		latch.nameHosts(hosts);
		latch.ourSdpLeft(0);
		latch.expect(address(named));
		latch.setMayMove(c.mayMove);
		expect(latch, c.packets);
	}
	// A stream taken up again after a hold counts the silence from then: the peer's first packet comes soon.
	SourceLatch latch("media", "RTP");
	latch.ourSdpLeft(0);
	latch.expect(address(named));
	bool inOrder = true;
	ASSERT_EQ(admit(latch, {behindNat, 1, 100, 0, learn, false, false, false, 1}, inOrder), 1);
	latch.resumed(kStartMs + 10 * silence);
	EXPECT_EQ(admit(latch, {rebound, 9, 0, 10 * silence + 1, learn, false, false, false, 0}, inOrder), 0);
	EXPECT_EQ(admit(latch, {behindNat, 1, 200, 10 * silence + 100, 1, false, false, false, 1}, inOrder), 1);
	// RTCP comes from the latched peer's host, on any port.
	latch.expect(address(named));
	EXPECT_TRUE(latch.fromPeerHost(address(stranger))) << "nothing latched yet";
	ASSERT_TRUE(latch.admit(address(named), {1, 100, false, false, false}, kStartMs + 11 * silence));
	EXPECT_TRUE(latch.fromPeerHost(address("192.0.2.10:4001")));
	EXPECT_FALSE(latch.fromPeerHost(address(stranger)));
	// ICE chose another pair (a later nomination, a restart): latched there at once, and the former peer's packets,
	// which the same keys authenticate, are dropped.
	latch.setMayMove(false);
	const uint64_t movedMs = kStartMs + 12 * silence;
	latch.follow(address(behindNat), movedMs);
	EXPECT_TRUE(latch.latched());
	const struct sa moved = address(behindNat);
	EXPECT_TRUE(sa_cmp(&latch.peer(), &moved, SA_ALL));
	EXPECT_FALSE(latch.admit(address(named), {1, 101, true, true, false}, movedMs + 1));
	EXPECT_FALSE(latch.admit(address(named), {1, 102, true, true, false}, movedMs + 10 * silence));
	EXPECT_TRUE(latch.admit(address(behindNat), {1, 103, true, true, false}, movedMs + 10 * silence + 1));
}

TEST(SourceLatch, AHostHeardBeforeOurSdpLeftIsBarredForTheCall) {
	const struct {
		const char *name;
		std::vector<Packets> packets;
	} cases[] = {
	    {"answering, a host heard before our answer left is never learnt, from any of its ports",
	     {{stranger, 9, 0, 100, 3 * learn, false, false, true, 0},
	      {"203.0.113.9:6001", 9, 0, 600, 3 * learn, false, false, false, 0, nullptr, Sdp::Ours},
	      {"203.0.113.9:6002", 9, 0, 650, 3 * learn, false, false, false, 0},
	      {behindNat, 1, 100, 700, learn, false, false, false, 1, behindNat}}},
	    {"an IPv6 /64 is one host",
	     {{"[2001:db8::1]:6000", 9, 0, 100, 2, false, false, true, 0},
	      {"[2001:db8::2:1]:6001", 9, 0, 600, 3 * learn, false, false, false, 0, nullptr, Sdp::Ours},
	      {"[2001:db8:0:1::1]:6000", 9, 0, 700, learn, false, false, false, 1, "[2001:db8:0:1::1]:6000"}}},
	    {"calling, the callee's packets that raced its answer count nothing; its run after the start is answered at "
	     "once",
	     {{behindNat, 1, 100, 400, 2, false, false, true, 0, nullptr, Sdp::Ours},
	      {behindNat, 1, 102, 600, learn, false, false, false, 1, behindNat, Sdp::Theirs},
	      {stranger, 9, 0, 600 + silence, 2 * learn, false, false, false, 0, behindNat}}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		SourceLatch latch("media", "RTP");
		latch.expect(address(named));
		expect(latch, c.packets);
	}
}

TEST(SourceLatch, AStrangersManyPortsAndHostsDoNotKeepThePeerFromBeingLearnt) {
	// Between each two of the peer's packets, packets from eight ports of a stranger's host, or of the peer's own
	// (another phone behind the same NAT) once the peer's run grows.
	for (const bool sameHost : {false, true}) {
		SCOPED_TRACE(sameHost ? "the peer's host" : "another host");
		SourceLatch latch("media", "RTP");
		latch.ourSdpLeft(0);
		latch.expect(address(named));
		int taken = 0;
		for (int i = 0; i < 2 * learn; ++i) {
			const uint64_t at = kStartMs + 20 * static_cast<uint64_t>(i);
			taken += latch.admit(address(behindNat), {1, static_cast<uint16_t>(100 + i), false, false, false}, at);
			if (sameHost && i == 0) continue;
			for (int port = 0; port < 8; ++port) {
				const std::string other =
				    std::string(sameHost ? "198.51.100.7:" : "203.0.113.9:") + std::to_string(7000 + 8 * i + port);
				EXPECT_FALSE(latch.admit(address(other.c_str()), {9, static_cast<uint16_t>(2 * i), false, false, false},
				                         at + 1 + port));
			}
		}
		EXPECT_EQ(taken, learn + 1);
	}
	// Sources that send three packets in order each, from 64 hosts of 4 ports or from one IPv6 /64, fill the
	// records: the peer behind a NAT is learnt when it comes once their runs stopped growing, and while they grow.
	const struct {
		const char *name;
		bool ipv6;
		uint64_t peerAfterMs;
	} floods[] = {
	    {"64 hosts, the peer after 100 ms", false, SourceLatch::kGrowingMs},
	    {"64 hosts, the peer while their runs grow", false, 0},
	    {"one IPv6 /64", true, 0},
	};
	for (const auto &flood : floods) {
		SCOPED_TRACE(flood.name);
		SourceLatch latch("media", "RTP");
		latch.ourSdpLeft(0);
		latch.expect(address(named));
		const uint64_t at = kStartMs;
		for (int host = 0; host < 64; ++host)
			for (int port = 0; port < 4; ++port) {
				const std::string other = flood.ipv6
				                              ? "[2001:db8::" + std::to_string(host * 4 + port + 1) + "]:7000"
				                              : "203.0.113." + std::to_string(host) + ":" + std::to_string(7000 + port);
				for (uint16_t n = 0; n < 3; ++n)
					EXPECT_FALSE(latch.admit(address(other.c_str()), {9, n, false, false, false}, at));
			}
		int taken = 0;
		for (int i = 0; i < 2 * learn; ++i)
			taken += latch.admit(address(behindNat), {1, static_cast<uint16_t>(100 + i), false, false, false},
			                     at + flood.peerAfterMs + 20 * static_cast<uint64_t>(i));
		EXPECT_EQ(taken, learn + 1);
	}
}

} // namespace source_latch_test
