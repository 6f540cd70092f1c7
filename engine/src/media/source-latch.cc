#include "media/source-latch.hh"

#include <re.h>

#include <algorithm>

#include "logging/log.hh"

namespace tessaron {
namespace media {

namespace {
std::string textOf(const struct sa &address) {
	char text[64] = "";
	re_snprintf(text, sizeof text, "%J", &address);
	return text;
}
} // namespace

struct SourceLatch::Source {
	struct sa address;
	uint64_t firstMs; // first heard
	uint64_t heardMs; // last heard
	uint32_t ssrc;
	uint16_t sequence; // its last counted packet's
	int run;           // its packets in a row; 0: its run is not counted (yet, or no longer)
	bool outrun;       // early, and a source first heard after it completed a run: never learnt
	// Its run grows: the last packet counted followed the one before. A newer source does not take its place.
	bool growing() const {
		return run > 1;
	}
};

SourceLatch::SourceLatch(std::string area, std::string what) :
    mArea(area), mWhat(std::move(what)), mNamed(std::make_unique<struct sa>()), mPeer(std::make_unique<struct sa>()),
    mWarnings(std::move(area)) {
	sa_init(mNamed.get(), AF_UNSPEC);
	sa_init(mPeer.get(), AF_UNSPEC);
}

SourceLatch::~SourceLatch() = default;

void SourceLatch::expect(const struct sa &named) {
	*mNamed = named;
	sa_init(mPeer.get(), AF_UNSPEC);
	mLatched = false;
	mSettling = false;
	for (auto &source : mSources)
		source.run = 0;
}

void SourceLatch::follow(const struct sa &named, uint64_t nowMs) {
	*mNamed = named;
	latch(named, nowMs, nullptr);
}

void SourceLatch::ourSdpLeft(uint64_t nowMs) {
	if (!mOursLeftMs) mOursLeftMs = nowMs;
}

void SourceLatch::theirSdpCame(uint64_t nowMs) {
	if (!mTheirsCameMs) mTheirsCameMs = nowMs;
}

bool SourceLatch::isNamed(const struct sa &source) const {
	return sa_isset(mNamed.get(), SA_ALL) && sa_cmp(&source, mNamed.get(), SA_ALL);
}

bool SourceLatch::admit(const struct sa &source, const Packet &packet, uint64_t now) {
	if (mLatched && sa_cmp(&source, mPeer.get(), SA_ALL)) {
		mHeardMs = now;
		if (mSettling && now - mLatchedMs >= kSilenceMs) mSettling = false;
		return true;
	}
	if (isNamed(source)) {
		if (mLatched)
			log::message(mArea, mWhat + " now comes from " + textOf(source) +
			                        ", the address the peer named, instead of " + textOf(*mPeer));
		latch(source, now, nullptr);
		return true;
	}
	const bool silent = mMayMove && now - mHeardMs >= kSilenceMs;
	// Keyed, the packet's keys prove the peer.
	if (packet.keyed) {
		if (!packet.authenticated || (mLatched && !silent)) {
			drop(source);
			return false;
		}
		latch(source, now, nullptr);
		return true;
	}
	// In the clear, what came before the stream started proves nothing, and what came before the peer could know
	// where to send is a stranger's.
	Source *heard = hear(source, now);
	if (!heard || packet.held || barred(*heard) || heard->outrun) {
		drop(source);
		return false;
	}
	if (!counts(*heard, packet)) return false;
	if (heard->run == kLearnPackets) outrun(heard->firstMs);
	// A latched source that came before the answer gives way to one first heard after it, until it settled.
	const bool outrunsPeer =
	    mLatched && mSettling && now - mLatchedMs < kSilenceMs && mMayMove && mPeerFirstMs < heard->firstMs;
	if (mLatched && !silent && !outrunsPeer) {
		drop(source);
		return false;
	}
	if (mLatched)
		log::message(mArea, mWhat + " now comes from " + textOf(source) + ": " + textOf(*mPeer) +
		                        (outrunsPeer ? " came before it, and before the answer" : " fell silent"));
	latch(source, now, heard);
	return true;
}

void SourceLatch::heard(const struct sa &source, uint64_t nowMs) {
	// The latched peer's packets need no record.
	if (mLatched && sa_cmp(&source, mPeer.get(), SA_ALL)) return;
	hear(source, nowMs);
}

void SourceLatch::heardNow(const struct sa &source, void *latch) {
	static_cast<SourceLatch *>(latch)->heard(source, tmr_jiffies());
}

SourceLatch::Source *SourceLatch::hear(const struct sa &source, uint64_t now) {
	const auto same = [&](const Source &each) { return sa_cmp(&each.address, &source, SA_ALL); };
	if (mLastHeard >= mSources.size() || !same(mSources[mLastHeard]))
		mLastHeard = size_t(std::find_if(mSources.begin(), mSources.end(), same) - mSources.begin());
	if (mLastHeard < mSources.size()) {
		mSources[mLastHeard].heardMs = now;
		return &mSources[mLastHeard];
	}
	if (mSources.size() >= kSources) {
		// Past the bound, the source heard longest ago whose run does not grow is forgotten; none: this one is not
		// remembered (its packets are dropped).
		auto forgotten = mSources.end();
		for (auto each = mSources.begin(); each != mSources.end(); ++each)
			if (!each->growing() && (forgotten == mSources.end() || each->heardMs < forgotten->heardMs))
				forgotten = each;
		if (forgotten == mSources.end()) return nullptr;
		mSources.erase(forgotten);
	}
	mSources.push_back(Source{source, now, now, 0, 0, 0, false});
	mLastHeard = mSources.size() - 1;
	return &mSources.back();
}

bool SourceLatch::counts(Source &source, const Packet &packet) {
	if (source.run == 0) {
		// A run newly counted: the host's candidates are bounded, and one whose run grows keeps its place.
		size_t candidates = 0;
		Source *replaced = nullptr;
		for (auto &each : mSources) {
			if (each.run == 0 || !sa_cmp(&each.address, &source.address, SA_ADDR)) continue;
			++candidates;
			if (!each.growing() && (!replaced || each.heardMs < replaced->heardMs)) replaced = &each;
		}
		if (candidates >= kCandidatesPerHost) {
			if (!replaced) return false;
			replaced->run = 0;
		}
	}
	const bool next =
	    source.run > 0 && source.ssrc == packet.ssrc && packet.sequence == static_cast<uint16_t>(source.sequence + 1);
	source.run = next ? source.run + 1 : 1;
	source.ssrc = packet.ssrc;
	source.sequence = packet.sequence;
	return source.run >= kLearnPackets;
}

bool SourceLatch::barred(const Source &source) const {
	return source.firstMs < mOursLeftMs;
}

bool SourceLatch::early(const Source &source) const {
	return !barred(source) && source.firstMs < mTheirsCameMs;
}

void SourceLatch::outrun(uint64_t firstMs) {
	for (auto &source : mSources)
		if (early(source) && source.firstMs < firstMs) source.outrun = true;
}

void SourceLatch::latch(const struct sa &source, uint64_t now, const Source *learnt) {
	*mPeer = source;
	mLatched = true;
	mHeardMs = now;
	mLatchedMs = now;
	mSettling = learnt && early(*learnt);
	mPeerFirstMs = learnt ? learnt->firstMs : 0;
	// Any other source is learnt anew.
	for (auto &each : mSources)
		each.run = 0;
}

void SourceLatch::drop(const struct sa &source) {
	mWarnings.warning(textOf(source), mWhat + " from " + textOf(source) + ", which is not the call's peer (" +
	                                      textOf(peer()) + "), is dropped");
}

bool SourceLatch::fromPeerHost(const struct sa &source) const {
	return !mLatched || sa_cmp(&source, mPeer.get(), SA_ADDR);
}

const struct sa &SourceLatch::peer() const {
	return mLatched && !mSettling ? *mPeer : *mNamed;
}

} // namespace media
} // namespace tessaron
