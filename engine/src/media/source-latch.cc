#include "media/source-latch.hh"

#include <re.h>

#include <algorithm>
#include <cstring>

#include "logging/log.hh"

namespace tessaron {
namespace media {

namespace {
std::string textOf(const struct sa &address) {
	char text[64] = "";
	re_snprintf(text, sizeof text, "%J", &address);
	return text;
}

bool isSet(const struct sa &address) {
	return sa_isset(&address, SA_ADDR);
}

bool same(const struct sa &a, const struct sa &b) {
	return isSet(a) && sa_cmp(&a, &b, SA_ALL);
}
} // namespace

SourceLatch::Host SourceLatch::hostOf(const struct sa &address) {
	uint64_t bits = 0;
	const int family = sa_af(&address);
	if (family == AF_INET)
		std::memcpy(&bits, &address.u.in.sin_addr, 4);
	else if (family == AF_INET6)
		std::memcpy(&bits, &address.u.in6.sin6_addr, 8);
	return {family, bits};
}

struct SourceLatch::Source {
	struct sa address;
	uint64_t firstMs; // first recorded
	uint64_t heardMs; // last heard
	uint64_t grewMs;  // its run last grew
	uint32_t ssrc;
	uint16_t sequence; // its last counted packet's
	int run;           // its packets in a row; 0: none counted since the latch last moved
	// Its run grows: the last packet counted, lately, followed the one before. A newer source does not take its
	// place.
	bool growing(uint64_t now) const {
		return run > 1 && now - grewMs < kGrowingMs;
	}
};

SourceLatch::SourceLatch(std::string area, std::string what) :
    mArea(area), mWhat(std::move(what)), mNamed(std::make_unique<struct sa>()), mPeer(std::make_unique<struct sa>()),
    mLearnt(std::make_unique<struct sa>()), mWarnings(std::move(area)) {
	sa_init(mNamed.get(), AF_UNSPEC);
	sa_init(mPeer.get(), AF_UNSPEC);
	sa_init(mLearnt.get(), AF_UNSPEC);
}

SourceLatch::~SourceLatch() = default;

bool SourceLatch::sameHost(const struct sa &a, const struct sa &b) {
	return isSet(a) && isSet(b) && hostOf(a) == hostOf(b);
}

void SourceLatch::expect(const struct sa &named) {
	// The address an SDP named before is the peer's no more: what still comes from there (an announcement ahead of
	// the callee's answer) is not learnt in its place.
	if (isSet(*mNamed) && !same(*mNamed, named) && !same(*mNamed, *mLearnt)) {
		if (mLeft.size() >= kLeftAddresses) mLeft.erase(mLeft.begin());
		mLeft.push_back(*mNamed);
	}
	*mNamed = named;
	mNamedHeard = false;
	sa_init(mPeer.get(), AF_UNSPEC);
	mLatched = false;
}

void SourceLatch::follow(const struct sa &named, uint64_t nowMs) {
	*mNamed = named;
	latch(named, nowMs);
}

void SourceLatch::nameHosts(const std::vector<struct sa> &hosts) {
	mNamedHosts.clear();
	for (const auto &host : hosts)
		if (isSet(host) && mNamedHosts.size() < kNamedHosts) mNamedHosts.push_back(host);
}

void SourceLatch::ourSdpLeft(uint64_t nowMs) {
	mOursLeft = true;
	mSignalledMs = nowMs;
}

void SourceLatch::theirSdpCame(uint64_t nowMs) {
	mSignalledMs = nowMs;
}

bool SourceLatch::isNamed(const struct sa &source) const {
	return sa_isset(mNamed.get(), SA_ALL) && sa_cmp(&source, mNamed.get(), SA_ALL);
}

SourceLatch::Rank SourceLatch::rankOf(const struct sa &source) const {
	if (isNamed(source)) return Rank::Named;
	if (sameHost(source, *mNamed) || std::any_of(mNamedHosts.begin(), mNamedHosts.end(),
	                                             [&](const struct sa &host) { return sameHost(source, host); }))
		return Rank::NamedHost;
	return sameHost(source, *mLearnt) ? Rank::Learnt : Rank::Other;
}

bool SourceLatch::admit(const struct sa &source, const Packet &packet, uint64_t now) {
	if (mLatched && sa_cmp(&source, mPeer.get(), SA_ALL)) {
		mHeardMs = now;
		return true;
	}
	if (isNamed(source)) {
		if (mLatched) moveTo(source, ", the address the peer named, instead of " + textOf(*mPeer));
		latch(source, now);
		return true;
	}
	// Keyed, the packet's keys prove the peer.
	if (packet.keyed) {
		const bool silent = mMayMove && now - mHeardMs >= kSilenceMs;
		if (!packet.authenticated || (mLatched && !silent)) {
			drop(source);
			return false;
		}
		latch(source, now);
		return true;
	}
	// In the clear, what came before the stream started proves nothing.
	if (packet.held) {
		drop(source);
		return false;
	}
	return admitElsewhere(source, packet, now);
}

bool SourceLatch::admitElsewhere(const struct sa &source, const Packet &packet, uint64_t now) {
	const Rank rank = rankOf(source);
	const Rank holder = mLatched ? rankOf(*mPeer) : Rank::Other;
	// A host the signalling names, and the source learnt, take the stream at once from a lower rank.
	const bool learnt = same(source, *mLearnt);
	if ((rank == Rank::NamedHost || learnt) && (!mLatched || (mMayMove && holder > rank))) {
		if (mLatched) moveTo(source, ", which the signalling names, instead of " + textOf(*mPeer));
		latch(source, now);
		return true;
	}
	Source *heard = learnable(source, rank) ? record(source, now) : nullptr;
	if (!heard) {
		drop(source);
		return false;
	}
	if (!counts(*heard, packet, now)) return false;
	if (mLatched && !mayTakeOver(*heard, now)) {
		drop(source);
		return false;
	}
	if (mLatched) moveTo(source, ": " + textOf(*mPeer) + " fell silent, or the peer moved");
	latch(source, now);
	return true;
}

bool SourceLatch::learnable(const struct sa &source, Rank rank) const {
	if (std::any_of(mLeft.begin(), mLeft.end(), [&](const struct sa &left) { return same(left, source); }))
		return false;
	if (rank == Rank::NamedHost) return true;
	// Before our SDP left nobody could know where to send but a stranger; another host is not learnt once the peer
	// is known (the address named spoke, or a source was learnt).
	return !barred(source) && (rank == Rank::Learnt || (!mNamedHeard && !isSet(*mLearnt)));
}

bool SourceLatch::mayTakeOver(const Source &source, uint64_t now) const {
	if (!mMayMove) return false;
	if (now - mHeardMs >= kSilenceMs) return true;
	// The peer moved its port when an SDP went either way: a new port of its host takes the stream by its run.
	const bool nearSignal = source.firstMs + kSilenceMs >= mSignalledMs && source.firstMs <= mSignalledMs + kSilenceMs;
	return nearSignal && source.firstMs > mLatchedMs && knownHost(source.address) &&
	       rankOf(source.address) <= rankOf(*mPeer);
}

void SourceLatch::heard(const struct sa &source) {
	if (!mOursLeft) bar(source);
}

void SourceLatch::heardBy(const struct sa &source, void *latch) {
	static_cast<SourceLatch *>(latch)->heard(source);
}

bool SourceLatch::barred(const struct sa &source) const {
	return mBarredOverflow || mBarred.count(hostOf(source));
}

void SourceLatch::bar(const struct sa &source) {
	if (mBarred.size() < kBarredHosts)
		mBarred.insert(hostOf(source));
	else if (!mBarred.count(hostOf(source)))
		mBarredOverflow = true;
}

bool SourceLatch::knownHost(const struct sa &source) const {
	return rankOf(source) <= Rank::Learnt;
}

SourceLatch::Source *SourceLatch::record(const struct sa &source, uint64_t now) {
	const auto found = std::find_if(mSources.begin(), mSources.end(),
	                                [&](const Source &each) { return sa_cmp(&each.address, &source, SA_ALL); });
	if (found != mSources.end()) {
		found->heardMs = now;
		return &*found;
	}
	// The host's candidates are bounded: a newcomer takes the place of one whose run does not grow.
	Source *replaced = nullptr;
	size_t candidates = 0;
	for (auto &each : mSources) {
		if (!sameHost(each.address, source)) continue;
		++candidates;
		if (!each.growing(now) && (!replaced || each.heardMs < replaced->heardMs)) replaced = &each;
	}
	if (candidates >= kCandidatesPerHost) {
		if (!replaced) return nullptr;
		*replaced = Source{source, now, now, now, 0, 0, 0};
		return replaced;
	}
	if (mSources.size() >= kSources) {
		// Room for the newest: another host's source heard longest ago goes, one whose run does not grow first; the
		// known hosts keep theirs.
		auto forgotten = mSources.end();
		for (auto each = mSources.begin(); each != mSources.end(); ++each) {
			if (knownHost(each->address)) continue;
			const bool better = forgotten == mSources.end() ||
			                    (each->growing(now) != forgotten->growing(now) ? !each->growing(now)
			                                                                   : each->heardMs < forgotten->heardMs);
			if (better) forgotten = each;
		}
		if (forgotten == mSources.end()) return nullptr;
		mSources.erase(forgotten);
	}
	mSources.push_back(Source{source, now, now, now, 0, 0, 0});
	return &mSources.back();
}

bool SourceLatch::counts(Source &source, const Packet &packet, uint64_t now) {
	const bool next =
	    source.run > 0 && source.ssrc == packet.ssrc && packet.sequence == static_cast<uint16_t>(source.sequence + 1);
	source.run = next ? source.run + 1 : 1;
	source.ssrc = packet.ssrc;
	source.sequence = packet.sequence;
	source.grewMs = now;
	return source.run >= kLearnPackets;
}

void SourceLatch::latch(const struct sa &source, uint64_t now) {
	*mPeer = source;
	if (isNamed(source))
		mNamedHeard = true;
	else
		*mLearnt = source;
	mLatched = true;
	mHeardMs = now;
	mLatchedMs = now;
	// Any other source is learnt anew.
	for (auto &each : mSources)
		each.run = 0;
}

void SourceLatch::moveTo(const struct sa &source, const std::string &why) {
	log::message(mArea, mWhat + " now comes from " + textOf(source) + why);
}

void SourceLatch::drop(const struct sa &source) {
	mWarnings.warning(textOf(source), mWhat + " from " + textOf(source) + ", which is not the call's peer (" +
	                                      textOf(peer()) + "), is dropped");
}

bool SourceLatch::fromPeerHost(const struct sa &source) const {
	return !mLatched || sa_cmp(&source, mPeer.get(), SA_ADDR);
}

const struct sa &SourceLatch::peer() const {
	return mLatched ? *mPeer : *mNamed;
}

} // namespace media
} // namespace tessaron
