// Where a stream's packets are taken from (network thread). The address the SDP or ICE names is the peer's at once,
// and takes the stream back at once whenever it speaks. A peer whose packets come from elsewhere (behind a NAT,
// comedia) is learnt from several packets in a row of one SSRC with their sequence numbers in order, not from one
// packet, and never from packets that came before the stream started. A packet that came before the peer could know
// where to send is a stranger's: a source first heard before our SDP (offer or answer) left is never learnt for the
// call; one first heard after our offer but before the answer came (a callee's first packets may race its answer)
// is learnt only until a source first heard after it completes a run, and is not answered until it has held the
// stream for kSilenceMs (the payload then goes to the address named). Learnt means locked: any other source,
// including one that held the stream before, is learnt anew, and takes the stream only once the latched one has been
// silent for kSilenceMs where the stream may move (symmetric RTP, not a pair ICE chose). The sources whose runs
// are counted are bounded per host, and a run that grows is never dropped for a newer source: a stranger's many
// ports do not keep the peer from being learnt. Where the media is keyed, only a packet that authenticated latches,
// at once. Packets from elsewhere are dropped, with a warning per source at most once a minute: a stranger costs
// its own packets.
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
	// The sources of one host whose runs are counted at once; past them a newer one takes the place of the one of
	// that host heard longest ago whose run does not grow.
	static constexpr size_t kCandidatesPerHost = 4;
	// The sources remembered (when first heard, whether they may be learnt); past them the one heard longest ago
	// whose run does not grow is forgotten.
	static constexpr size_t kSources = 256;

	// What the latch reads of a packet.
	struct Packet {
		uint32_t ssrc = 0;
		uint16_t sequence = 0;
		bool keyed = false;         // the stream's media is keyed
		bool authenticated = false; // the packet passed that check
		bool held = false;          // it came before the stream started: it counts nothing
	};

	// area: where the warnings go ("media", "video"); what: the packets ("RTP", "ZRTP").
	SourceLatch(std::string area, std::string what);
	~SourceLatch();
	SourceLatch(const SourceLatch &) = delete;
	SourceLatch &operator=(const SourceLatch &) = delete;

	// The address named (the SDP's, or the pair ICE chose); whatever was latched is forgotten, and every source is
	// learnt anew. What was heard of the sources is kept for the call.
	void expect(const struct sa &named);
	// The peer moved to named, another pair ICE chose (its checks proved the peer there): latched on it at once,
	// at nowMs; the former source is left as any other.
	void follow(const struct sa &named, uint64_t nowMs);
	// Our SDP offer or answer left (the first time only counts): what was heard before it is a stranger's.
	void ourSdpLeft(uint64_t nowMs);
	// The peer's SDP came (the first time only counts): after our offer, what was first heard before it may be the
	// callee's, or a stranger's.
	void theirSdpCame(uint64_t nowMs);
	// A datagram of any kind came from source at nowMs, taken or not: the source is heard from then.
	void heard(const struct sa &source, uint64_t nowMs);
	// The same now, as an RtpSocket tells it (latch: the SourceLatch).
	static void heardNow(const struct sa &source, void *latch);
	// Whether the stream may move to another source once the latched one is silent.
	void setMayMove(bool mayMove) {
		mMayMove = mayMove;
	}
	// Whether a packet from source, come at nowMs (libre's clock), is taken. A packet taken may move the latch.
	// The times given are never earlier than those given before.
	bool admit(const struct sa &source, const Packet &packet, uint64_t nowMs);
	// The stream takes packets again (it was held): the latched source's silence counts from now.
	void resumed(uint64_t nowMs) {
		mHeardMs = nowMs;
	}
	// Whether source is the address named.
	bool isNamed(const struct sa &source) const;
	// Whether a packet that carries no media (RTCP) comes from the latched peer's host, or nothing was latched yet.
	bool fromPeerHost(const struct sa &source) const;
	bool latched() const {
		return mLatched;
	}
	// Where the peer is answered: the latched source once it settled, else the address named.
	const struct sa &peer() const;

private:
	struct Source;
	// The source's record, heard now; null when it cannot be remembered.
	Source *hear(const struct sa &source, uint64_t now);
	// Counts the packet towards its source's run; true once the run is long enough (the source may then be learnt).
	bool counts(Source &source, const Packet &packet);
	// The source was first heard before our SDP left.
	bool barred(const Source &source) const;
	// The source was first heard after our offer left and before the answer came.
	bool early(const Source &source) const;
	// A source first heard at firstMs completed a run: every early source first heard before it is outrun.
	void outrun(uint64_t firstMs);
	void latch(const struct sa &source, uint64_t now, const Source *learnt);
	void drop(const struct sa &source);

	const std::string mArea;
	const std::string mWhat;
	std::unique_ptr<struct sa> mNamed;
	std::unique_ptr<struct sa> mPeer;
	bool mLatched = false;
	bool mMayMove = true;
	uint64_t mHeardMs = 0;
	// The latched source was first heard before the answer came: it gives way to a source first heard after it
	// that completes a run, and is not answered, until it has held the stream for kSilenceMs from mLatchedMs.
	bool mSettling = false;
	uint64_t mLatchedMs = 0;
	uint64_t mPeerFirstMs = 0;
	uint64_t mOursLeftMs = 0; // 0: not yet
	uint64_t mTheirsCameMs = 0;
	std::vector<Source> mSources;
	// Where the record last heard of is (checked before use: a record forgotten since moves the others): the socket
	// tells of every datagram, then the stream admits it, and the second look finds it at once.
	size_t mLastHeard = 0;
	log::WarningThrottle mWarnings;
};

} // namespace media
} // namespace tessaron
