// Where a stream's packets are taken from (network thread). The address the SDP or ICE names is the peer's at once.
// A peer whose packets come from elsewhere (behind a NAT, comedia) is learnt from several packets in a row of one
// SSRC with their sequence numbers in order, not from one packet, and never from packets that came before the
// stream started (before the SDP said where the peer is); a packet from the named address later takes the latch
// from a source so learnt. Another source is taken only once the latched one has been silent for kSilence, where
// the stream may move (symmetric RTP, not a pair ICE chose), and only when it too was learnt so; the source the
// stream first settled on takes it back at once when it speaks again. Where the media is keyed, only a packet that
// authenticated latches, at once. Packets from elsewhere are dropped, with a warning per source at most once a
// minute: a stranger costs its own packets.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "logging/warning-throttle.hh"

struct sa;

namespace tessaron {
namespace media {

class SourceLatch {
public:
	static constexpr uint64_t kSilenceMs = 2000;
	// The packets in a row that make a source learnt.
	static constexpr int kLearnPackets = 4;
	// The sources learnt at once; past them the one heard longest ago is forgotten.
	static constexpr size_t kCandidates = 8;

	// What the latch reads of a packet.
	struct Packet {
		uint32_t ssrc = 0;
		uint16_t sequence = 0;
		bool keyed = false;         // the stream's media is keyed
		bool authenticated = false; // the packet passed that check
		bool held = false;          // it came before the stream started
	};

	// area: where the warnings go ("media", "video"); what: the packets ("RTP", "ZRTP").
	SourceLatch(std::string area, std::string what);
	~SourceLatch();
	SourceLatch(const SourceLatch &) = delete;
	SourceLatch &operator=(const SourceLatch &) = delete;

	// The address named (the SDP's, or the pair ICE chose); whatever was latched or learnt is forgotten.
	void expect(const struct sa &named);
	// The peer moved to named, another pair ICE chose (its checks proved the peer there): latched on it at once,
	// at nowMs; the former source is left as any other.
	void follow(const struct sa &named, uint64_t nowMs);
	// Whether the stream may move to another source once the latched one is silent.
	void setMayMove(bool mayMove) {
		mMayMove = mayMove;
	}
	// Whether a packet from source, come at nowMs (libre's clock), is taken. A packet taken may move the latch.
	bool admit(const struct sa &source, const Packet &packet, uint64_t nowMs);
	// The stream takes packets again (it was held): the latched source's silence counts from now.
	void resumed(uint64_t nowMs) {
		mHeardMs = nowMs;
	}
	// Whether a packet that carries no media (RTCP) comes from the latched peer's host, or nothing was latched yet.
	bool fromPeerHost(const struct sa &source) const;
	bool latched() const {
		return mLatched;
	}
	// The latched source, else the address named.
	const struct sa &peer() const;

private:
	struct Candidate;
	void latch(const struct sa &source, uint64_t now);
	// Counts the packet towards its source's run; true once the run is long enough (the source is then learnt).
	bool learnt(const struct sa &source, const Packet &packet, uint64_t now);
	void drop(const struct sa &source);

	const std::string mArea;
	const std::string mWhat;
	std::unique_ptr<struct sa> mNamed;
	std::unique_ptr<struct sa> mPeer;
	std::unique_ptr<struct sa> mFirst; // the source the stream first settled on
	bool mLatched = false;
	bool mMayMove = true;
	uint64_t mHeardMs = 0;
	std::vector<Candidate> mCandidates;
	log::WarningThrottle mWarnings;
};

} // namespace media
} // namespace tessaron
