// Where a stream's packets are taken from (network thread), by one order of trust:
// 1. the address named (the SDP's, or the pair ICE chose) takes the stream at once, always;
// 2. a host the signalling names (the host of the address named, and those nameHosts() gives: the peer's SIP
//    source, its Via's, its Contact's) takes it at once from any lower rank;
// 3. the source learnt for the call (the last one that held the stream, other than the address named) takes it
//    back at once from a lower rank when it sends again;
// 4. any other host is learnt only while the peer is unknown: neither the address named nor a source learnt held
//    the stream.
// A source elsewhere than the address named is learnt from a run: kLearnPackets packets in a row of one SSRC with
// their sequence numbers in order (never from packets that came before the stream started). A source holds the
// stream until one of a higher rank speaks; one of its own rank (another port of the same host: a NAT rebinding)
// takes it by its run once the holder has been silent for kSilenceMs where the stream may move (symmetric RTP, not a
// pair ICE chose), or at once when it was first heard within kSilenceMs of an SDP of either side (the peer moved
// its port with a re-INVITE). A host (an IPv4 address, an IPv6 /64) first heard before our first SDP left is barred
// for the call: it sent before the peer could know where to send. An address named by an SDP the peer has since
// replaced is not learnt again. The records are bounded, with room kept for the newest source and for the hosts of
// ranks 2-3; a run that has not grown for kGrowingMs no longer keeps its place. Where the media is keyed, only a
// packet that authenticated latches, at once when nothing is latched or the latched source fell silent. Packets
// from elsewhere are dropped, with a warning per source at most once a minute: a stranger costs its own packets.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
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
	// A run grows while its packets keep coming at least this often; one that grows keeps its record.
	static constexpr uint64_t kGrowingMs = 100;
	// The sources of one host whose runs are counted at once; past them a newer one takes the place of the one of
	// that host heard longest ago whose run does not grow.
	static constexpr size_t kCandidatesPerHost = 4;
	// The sources whose runs are counted; past them the newest takes the place of another host's source heard
	// longest ago, one whose run does not grow first.
	static constexpr size_t kSources = 256;
	// The hosts heard before our SDP left; past them every host not named is barred.
	static constexpr size_t kBarredHosts = 1024;
	// The hosts the signalling names, and the addresses named by SDPs since replaced, kept.
	static constexpr size_t kNamedHosts = 8;
	static constexpr size_t kLeftAddresses = 4;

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

	// The address named (the SDP's, or the pair ICE chose); whatever was latched is let go (the source learnt stays
	// the call's), and an address named before is not learnt again.
	void expect(const struct sa &named);
	// The peer moved to named, another pair ICE chose (its checks proved the peer there): latched on it at once,
	// at nowMs; the former source is left as any other.
	void follow(const struct sa &named, uint64_t nowMs);
	// The hosts the peer's last SIP message names as its own (replacing those of the messages before).
	void nameHosts(const std::vector<struct sa> &hosts);
	// Our SDP offer or answer left: what was heard before the first is a stranger's. Each SDP either way lets a new
	// port of the peer's known hosts take the stream by its run.
	void ourSdpLeft(uint64_t nowMs);
	void theirSdpCame(uint64_t nowMs);
	// A datagram of any kind came from source, taken or not.
	void heard(const struct sa &source);
	// The same, as an RtpSocket tells it (latch: the SourceLatch).
	static void heardBy(const struct sa &source, void *latch);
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
	// Where the peer is answered: the latched source, else the address named.
	const struct sa &peer() const;

private:
	// Whether two addresses are of one host: the same IPv4 address, or the same IPv6 /64.
	static bool sameHost(const struct sa &a, const struct sa &b);
	// The order of trust (the lower, the more trusted).
	enum class Rank { Named = 1, NamedHost = 2, Learnt = 3, Other = 4 };
	struct Source;
	// A host as the bar keeps it: its family, and its IPv4 address or its IPv6 /64.
	using Host = std::pair<int, uint64_t>;
	static Host hostOf(const struct sa &address);
	Rank rankOf(const struct sa &source) const;
	// A packet from a source that is neither the latched one nor the address named.
	bool admitElsewhere(const struct sa &source, const Packet &packet, uint64_t now);
	// Whether the source may be learnt from a run at all.
	bool learnable(const struct sa &source, Rank rank) const;
	// Whether a source of the holder's rank that completed its run may take the stream now.
	bool mayTakeOver(const Source &source, uint64_t now) const;
	// The source's record, heard now; null when it cannot be kept.
	Source *record(const struct sa &source, uint64_t now);
	// Counts the packet towards its source's run; true once the run is long enough.
	static bool counts(Source &source, const Packet &packet, uint64_t now);
	bool barred(const struct sa &source) const;
	void bar(const struct sa &source);
	// Whether the source's host is named, or that of the source learnt: its records are kept.
	bool knownHost(const struct sa &source) const;
	void latch(const struct sa &source, uint64_t now);
	void moveTo(const struct sa &source, const std::string &why);
	void drop(const struct sa &source);

	const std::string mArea;
	const std::string mWhat;
	std::unique_ptr<struct sa> mNamed;
	std::unique_ptr<struct sa> mPeer;
	std::unique_ptr<struct sa> mLearnt; // unset until a source other than the address named held the stream
	bool mNamedHeard = false;           // the address named held the stream
	std::vector<struct sa> mNamedHosts;
	std::vector<struct sa> mLeft; // addresses named by SDPs since replaced
	bool mLatched = false;
	bool mMayMove = true;
	uint64_t mHeardMs = 0;   // the latched source last heard
	uint64_t mLatchedMs = 0; // since when it holds the stream
	bool mOursLeft = false;
	uint64_t mSignalledMs = 0; // the last SDP, either way
	std::set<Host> mBarred;
	bool mBarredOverflow = false; // hosts heard before our SDP left were not all kept: any other is barred
	std::vector<Source> mSources;
	log::WarningThrottle mWarnings;
};

} // namespace media
} // namespace tessaron
