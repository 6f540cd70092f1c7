// Where a stream takes its packets from: the source latched on first (the named address, or the first packet behind a
// NAT), the named address taking over a guess, and another source only after a silence, never with ICE, and with
// keyed media only with a packet that authenticated; another pair ICE chose replaces the former at once.
#include <gtest/gtest.h>

#include <re.h>

#include <cstring>

#include "media/source-latch.hh"

namespace source_latch_test {

namespace {
struct sa address(const char *text) {
	struct sa result;
	EXPECT_EQ(sa_decode(&result, text, std::strlen(text)), 0) << text;
	return result;
}

struct Packet {
	const char *source;
	uint64_t atMs;
	bool keyed, authenticated;
	bool taken;
};
} // namespace

TEST(SourceLatch, TakesThePeersPacketsAndAnotherSourceOnlyAfterASilenceAndWhenItMayAndAuthenticates) {
	constexpr const char *named = "192.0.2.10:4000";
	constexpr const char *behindNat = "198.51.100.7:5000";
	constexpr const char *stranger = "203.0.113.9:6000";
	const uint64_t silence = tessaron::media::SourceLatch::kSilenceMs;
	const struct {
		const char *name;
		bool mayMove;
		std::vector<Packet> packets;
	} cases[] = {
	    {"the named address latches, a stranger is dropped",
	     true,
	     {{named, 0, false, false, true}, {stranger, 10, false, false, false}, {named, 20, false, false, true}}},
	    {"behind a NAT the first packet latches, the named address takes over",
	     true,
	     {{behindNat, 0, false, false, true},
	      {stranger, 10, false, false, false},
	      {named, 20, false, false, true},
	      {behindNat, 30, false, false, false}}},
	    {"in the clear another source takes a silent peer's place",
	     true,
	     {{named, 0, false, false, true},
	      {stranger, silence - 1, false, false, false},
	      {stranger, silence, false, false, true},
	      {behindNat, silence + 1, false, false, false}}},
	    {"keyed, only a packet that authenticated moves the latch",
	     true,
	     {{named, 0, true, true, true},
	      {stranger, 3 * silence, true, false, false},
	      {stranger, 3 * silence, true, true, true}}},
	    {"with ICE the latch never moves",
	     false,
	     {{named, 0, false, false, true}, {stranger, 5 * silence, false, false, false}}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		tessaron::media::SourceLatch latch("media", "RTP");
		latch.expect(address(named));
		latch.setMayMove(c.mayMove);
		for (const auto &packet : c.packets)
			EXPECT_EQ(latch.admit(address(packet.source), packet.keyed, packet.authenticated, 1000 + packet.atMs),
			          packet.taken)
			    << packet.source << " at " << packet.atMs << " ms";
	}
	// A stream taken up again after a hold counts the silence from then: the peer's first packet comes soon.
	tessaron::media::SourceLatch latch("media", "RTP");
	latch.expect(address(named));
	ASSERT_TRUE(latch.admit(address(behindNat), false, false, 1000));
	latch.resumed(1000 + 10 * silence);
	EXPECT_FALSE(latch.admit(address(stranger), false, false, 1000 + 10 * silence + 1));
	EXPECT_TRUE(latch.admit(address(behindNat), false, false, 1000 + 10 * silence + 20));
	// RTCP comes from the latched peer's host, on any port.
	latch.expect(address(named));
	EXPECT_TRUE(latch.fromPeerHost(address(stranger))) << "nothing latched yet";
	ASSERT_TRUE(latch.admit(address(named), false, false, 1000));
	EXPECT_TRUE(latch.fromPeerHost(address("192.0.2.10:4001")));
	EXPECT_FALSE(latch.fromPeerHost(address(stranger)));
	// ICE chose another pair (a later nomination, a restart): latched there at once, and the former peer's packets,
	// which the same keys authenticate, are dropped.
	latch.setMayMove(false);
	latch.follow(address(behindNat), 2000);
	EXPECT_TRUE(latch.latched());
	const struct sa moved = address(behindNat);
	EXPECT_TRUE(sa_cmp(&latch.peer(), &moved, SA_ALL));
	EXPECT_FALSE(latch.admit(address(named), true, true, 2001));
	EXPECT_FALSE(latch.admit(address(named), true, true, 2000 + 10 * silence));
	EXPECT_TRUE(latch.admit(address(behindNat), true, true, 2000 + 10 * silence + 1));
}

} // namespace source_latch_test
