// Where a stream takes its packets from: the named address at once; a source elsewhere (behind a NAT) only once it
// sent packets in a row of one SSRC, in order, and never from what came before the stream started, nor when it was
// first heard before our SDP left; one first heard before the answer came giving way to a later one, unanswered
// until it settled; the named address taking over such a source; another source, the one that held the stream
// before too, only after a silence and once learnt too, never with ICE, and with keyed media only with a packet that
// authenticated; another pair ICE chose replacing the former at once; a stranger's many ports not keeping the peer
// from being learnt.
#include <gtest/gtest.h>

#include <re.h>

#include <cstring>

#include "media/source-latch.hh"

namespace source_latch_test {

using tessaron::media::SourceLatch;

namespace {
struct sa address(const char *text) {
	struct sa result;
	EXPECT_EQ(sa_decode(&result, text, std::strlen(text)), 0) << text;
	return result;
}

// Packets in a row from one source, 20 ms apart, their sequence numbers following first's; the last taken of them
// are taken.
struct Packets {
	const char *source;
	uint32_t ssrc;
	uint16_t first;
	uint64_t atMs;
	int count;
	bool keyed, authenticated, held;
	int taken;
	const char *answered = nullptr; // where the peer is answered after them, when it matters
};

// How many of the packets the latch took; false when a packet was taken before one that was not.
int admit(SourceLatch &latch, const Packets &packets, bool &inOrder) {
	int taken = 0;
	for (int i = 0; i < packets.count; ++i) {
		const bool took = latch.admit(address(packets.source),
		                              {packets.ssrc, static_cast<uint16_t>(packets.first + i), packets.keyed,
		                               packets.authenticated, packets.held},
		                              1000 + packets.atMs + 20 * static_cast<uint64_t>(i));
		if (!took && taken) inOrder = false;
		taken += took;
	}
	return taken;
}

// Each batch of packets in turn: how many were taken, and where the peer is answered then.
void expect(SourceLatch &latch, const std::vector<Packets> &batches) {
	for (const auto &packets : batches) {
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
constexpr const char *stranger = "203.0.113.9:6000";
constexpr uint64_t silence = SourceLatch::kSilenceMs;
constexpr int learn = SourceLatch::kLearnPackets;
} // namespace

TEST(SourceLatch, TakesThePeersPacketsAndAnotherSourceOnlyOnceLearntAfterASilenceAndWhenItMayAndAuthenticates) {
	const struct {
		const char *name;
		bool mayMove;
		std::vector<Packets> packets;
	} cases[] = {
	    {"the named address latches at once, a stranger is dropped",
	     true,
	     {{named, 1, 100, 0, 1, false, false, false, 1},
	      {stranger, 9, 0, 10, 2 * learn, false, false, false, 0},
	      {named, 1, 101, 200, 1, false, false, false, 1}}},
	    {"behind a NAT the source is learnt from packets in a row, the named address takes over for good",
	     true,
	     {{behindNat, 1, 100, 0, learn + 2, false, false, false, 3},
	      {stranger, 9, 0, 200, 2 * learn, false, false, false, 0},
	      {named, 1, 106, 400, 1, false, false, false, 1},
	      {behindNat, 1, 107, 420, learn, false, false, false, 0}}},
	    {"a gap in the sequence or another SSRC starts the count again",
	     true,
	     {{behindNat, 1, 100, 0, learn - 1, false, false, false, 0},
	      {behindNat, 1, 110, 100, learn - 1, false, false, false, 0},
	      {behindNat, 2, 110 + learn - 1, 200, learn - 1, false, false, false, 0},
	      {behindNat, 2, 110 + 2 * (learn - 1), 300, 1, false, false, false, 1}}},
	    {"a stranger's packets between the peer's do not keep it from being learnt",
	     true,
	     {{behindNat, 1, 100, 0, learn - 1, false, false, false, 0},
	      {stranger, 9, 0, 70, 1, false, false, false, 0},
	      {behindNat, 1, 100 + learn - 1, 80, 2, false, false, false, 2}}},
	    {"what came before the start learns nothing but the named address",
	     true,
	     {{stranger, 9, 0, 0, 3 * learn, false, false, true, 0}, {named, 1, 100, 300, 1, false, false, true, 1}}},
	    {"what came before the start from elsewhere, then the peer behind a NAT",
	     true,
	     {{stranger, 9, 0, 0, 3 * learn, false, false, true, 0},
	      {behindNat, 1, 100, 300, learn, false, false, false, 1},
	      {stranger, 9, 3 * learn, 400, learn, false, false, false, 0}}},
	    {"in the clear another source takes a silent peer's place once learnt, and the peer is learnt anew once that "
	     "one fell silent",
	     true,
	     {{behindNat, 1, 100, 0, learn, false, false, false, 1},
	      {stranger, 9, 0, 20 * (learn - 1) + silence - 200, learn, false, false, false, 0},
	      {stranger, 9, 100, 20 * (learn - 1) + silence, learn, false, false, false, 1, stranger},
	      {behindNat, 1, 200, 20 * (learn - 1) + silence + 100, 2 * learn, false, false, false, 0},
	      {behindNat, 1, 300, 3 * silence, learn, false, false, false, 1, behindNat},
	      {stranger, 9, 200, 3 * silence + 10, 2 * learn, false, false, false, 0}}},
	    {"a source that held the stream keeps no claim: one packet a second does not take it back",
	     true,
	     {{stranger, 9, 0, 0, learn, false, false, false, 1},
	      {behindNat, 1, 100, silence + 100, 20, false, false, false, 20 - learn + 1},
	      {stranger, 9, learn, silence + 500, 1, false, false, false, 0},
	      {behindNat, 1, 120, silence + 520, 50, false, false, false, 50},
	      {stranger, 9, learn + 1, silence + 1500, 1, false, false, false, 0},
	      {behindNat, 1, 170, silence + 1520, 50, false, false, false, 50, behindNat}}},
	    {"keyed, only a packet that authenticated latches or moves the latch",
	     true,
	     {{behindNat, 1, 100, 0, 1, true, true, false, 1},
	      {stranger, 9, 0, 3 * silence, learn, true, false, false, 0},
	      {stranger, 9, 100, 4 * silence, 1, true, true, false, 1}}},
	    {"with ICE the latch never moves",
	     false,
	     {{named, 1, 100, 0, 1, false, false, false, 1},
	      {stranger, 9, 0, 5 * silence, 2 * learn, false, false, false, 0}}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		SourceLatch latch("media", "RTP");
		latch.expect(address(named));
		latch.setMayMove(c.mayMove);
		expect(latch, c.packets);
	}
	// A stream taken up again after a hold counts the silence from then: the peer's first packet comes soon.
	SourceLatch latch("media", "RTP");
	latch.expect(address(named));
	bool inOrder = true;
	ASSERT_EQ(admit(latch, {behindNat, 1, 100, 0, learn, false, false, false, 1}, inOrder), 1);
	latch.resumed(1000 + 10 * silence);
	EXPECT_EQ(admit(latch, {stranger, 9, 0, 10 * silence + 1, learn, false, false, false, 0}, inOrder), 0);
	EXPECT_EQ(admit(latch, {behindNat, 1, 200, 10 * silence + 100, 1, false, false, false, 1}, inOrder), 1);
	// RTCP comes from the latched peer's host, on any port.
	latch.expect(address(named));
	EXPECT_TRUE(latch.fromPeerHost(address(stranger))) << "nothing latched yet";
	ASSERT_TRUE(latch.admit(address(named), {1, 100, false, false, false}, 1000));
	EXPECT_TRUE(latch.fromPeerHost(address("192.0.2.10:4001")));
	EXPECT_FALSE(latch.fromPeerHost(address(stranger)));
	// ICE chose another pair (a later nomination, a restart): latched there at once, and the former peer's packets,
	// which the same keys authenticate, are dropped.
	latch.setMayMove(false);
	latch.follow(address(behindNat), 2000);
	EXPECT_TRUE(latch.latched());
	const struct sa moved = address(behindNat);
	EXPECT_TRUE(sa_cmp(&latch.peer(), &moved, SA_ALL));
	EXPECT_FALSE(latch.admit(address(named), {1, 101, true, true, false}, 2001));
	EXPECT_FALSE(latch.admit(address(named), {1, 102, true, true, false}, 2000 + 10 * silence));
	EXPECT_TRUE(latch.admit(address(behindNat), {1, 103, true, true, false}, 2000 + 10 * silence + 1));
}

TEST(SourceLatch, ASourceHeardBeforeThePeerCouldKnowWhereToSendIsAStrangers) {
	const struct {
		const char *name;
		uint64_t oursLeftMs, theirsCameMs; // the marks told, from the same start as the packets' times
		std::vector<Packets> packets;
	} cases[] = {
	    {"answering, a source heard before our answer left is never learnt, whatever it sends later",
	     500,
	     50,
	     {{stranger, 9, 0, 100, 3 * learn, false, false, true, 0},
	      {stranger, 9, 3 * learn, 600, 3 * learn, false, false, false, 0},
	      {behindNat, 1, 100, 700, learn, false, false, false, 1, behindNat},
	      {stranger, 9, 100, 5 * silence, 3 * learn, false, false, false, 0}}},
	    {"calling, a source heard before our offer left is never learnt",
	     500,
	     1000,
	     {{stranger, 9, 0, 0, 3 * learn, false, false, false, 0},
	      {stranger, 9, 3 * learn, 1100, 3 * learn, false, false, false, 0, named},
	      {behindNat, 1, 100, 1200, learn, false, false, false, 1, behindNat}}},
	    {"calling, a source first heard before the answer came gives way to one first heard after it, unanswered",
	     100,
	     500,
	     {{stranger, 9, 0, 200, 5, false, false, true, 0},
	      {stranger, 9, 5, 600, learn, false, false, false, 1, named},
	      {behindNat, 1, 100, 700, learn, false, false, false, 1, behindNat},
	      {stranger, 9, 5 + learn, 800, 2 * learn, false, false, false, 0},
	      {stranger, 9, 100, 5 * silence, 2 * learn, false, false, false, 0, behindNat}}},
	    {"calling, the callee's packets that raced its answer are learnt, answered once they held the stream a while",
	     100,
	     500,
	     {{behindNat, 1, 100, 400, 2, false, false, true, 0},
	      {behindNat, 1, 102, 600, learn, false, false, false, 1, named},
	      {behindNat, 1, 102 + learn, 700, silence / 20, false, false, false, silence / 20, behindNat},
	      {stranger, 9, 0, 700 + silence, 2 * learn, false, false, false, 0, behindNat}}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		SourceLatch latch("media", "RTP");
		latch.ourSdpLeft(1000 + c.oursLeftMs);
		latch.theirSdpCame(1000 + c.theirsCameMs);
		latch.expect(address(named));
		expect(latch, c.packets);
	}
}

TEST(SourceLatch, AStrangersManyPortsDoNotKeepThePeerFromBeingLearnt) {
	// Between each two of the peer's packets, packets from eight ports of a stranger's host, or of the peer's own
	// (another phone behind the same NAT) once the peer's run grows.
	for (const bool sameHost : {false, true}) {
		SCOPED_TRACE(sameHost ? "the peer's host" : "another host");
		SourceLatch latch("media", "RTP");
		latch.expect(address(named));
		int taken = 0;
		for (int i = 0; i < 2 * learn; ++i) {
			const uint64_t at = 1000 + 20 * static_cast<uint64_t>(i);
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
}

} // namespace source_latch_test
