// Where a stream's packets are taken from (network thread). The first packet latches the stream on its source:
// from the address the SDP or ICE names, or, from a peer behind a NAT (comedia), from wherever the stream's first
// packet comes; a packet from the named address later takes the latch from such a guess. Afterwards another
// source is taken only once the latched one has been silent for kSilence, where the stream may move (symmetric
// RTP, not a pair ICE chose), and, where the media is keyed, only with a packet that authenticated. Packets from
// elsewhere are dropped, with a warning per source at most once a minute.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "logging/warning-throttle.hh"

struct sa;

namespace tessaron {
namespace media {

class SourceLatch {
public:
	static constexpr uint64_t kSilenceMs = 2000;

	// area: where the warnings go ("media", "video"); what: the packets ("RTP", "ZRTP").
	SourceLatch(std::string area, std::string what);
	~SourceLatch();
	SourceLatch(const SourceLatch &) = delete;
	SourceLatch &operator=(const SourceLatch &) = delete;

	// The address named (the SDP's, or the pair ICE chose); whatever was latched is forgotten.
	void expect(const struct sa &named);
	// The peer moved to named, another pair ICE chose (its checks proved the peer there): latched on it at once,
	// at nowMs; the former source is left as any other.
	void follow(const struct sa &named, uint64_t nowMs);
	// Whether the stream may move to another source once the latched one is silent.
	void setMayMove(bool mayMove) {
		mMayMove = mayMove;
	}
	// Whether a packet from source, come at nowMs (libre's clock), is taken: keyed, the stream's media is keyed;
	// authenticated, the packet passed that check. A packet taken may move the latch.
	bool admit(const struct sa &source, bool keyed, bool authenticated, uint64_t nowMs);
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
	void latch(const struct sa &source, bool named, uint64_t now);

	const std::string mArea;
	const std::string mWhat;
	std::unique_ptr<struct sa> mNamed;
	std::unique_ptr<struct sa> mPeer;
	bool mLatched = false;
	bool mOnNamed = false;
	bool mMayMove = true;
	uint64_t mHeardMs = 0;
	log::WarningThrottle mWarnings;
};

} // namespace media
} // namespace tessaron
