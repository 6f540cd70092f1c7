#include "media/source-latch.hh"

#include <re.h>

#include <algorithm>
#include <iterator>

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

struct SourceLatch::Candidate {
	struct sa source;
	uint32_t ssrc;
	uint16_t sequence; // its last packet's
	int run;           // its packets in a row
	uint64_t heardMs;
};

SourceLatch::SourceLatch(std::string area, std::string what) :
    mArea(area), mWhat(std::move(what)), mNamed(std::make_unique<struct sa>()), mPeer(std::make_unique<struct sa>()),
    mFirst(std::make_unique<struct sa>()), mWarnings(std::move(area)) {
	sa_init(mNamed.get(), AF_UNSPEC);
	sa_init(mPeer.get(), AF_UNSPEC);
	sa_init(mFirst.get(), AF_UNSPEC);
}

SourceLatch::~SourceLatch() = default;

void SourceLatch::expect(const struct sa &named) {
	*mNamed = named;
	sa_init(mPeer.get(), AF_UNSPEC);
	sa_init(mFirst.get(), AF_UNSPEC);
	mCandidates.clear();
	mLatched = false;
}

void SourceLatch::follow(const struct sa &named, uint64_t nowMs) {
	*mNamed = named;
	*mFirst = named;
	mCandidates.clear();
	latch(named, nowMs);
}

bool SourceLatch::admit(const struct sa &source, const Packet &packet, uint64_t now) {
	if (mLatched && sa_cmp(&source, mPeer.get(), SA_ALL)) {
		mHeardMs = now;
		return true;
	}
	if (sa_isset(mNamed.get(), SA_ALL) && sa_cmp(&source, mNamed.get(), SA_ALL)) {
		if (mLatched)
			log::message(mArea, mWhat + " now comes from " + textOf(source) +
			                        ", the address the peer named, instead of " + textOf(*mPeer));
		*mFirst = source;
		latch(source, now);
		return true;
	}
	// Keyed, the packet's keys prove the peer; in the clear, what came before the stream started proves nothing.
	if (packet.keyed ? !packet.authenticated : packet.held) {
		drop(source);
		return false;
	}
	if (mLatched && sa_cmp(&source, mFirst.get(), SA_ALL)) {
		log::message(mArea, mWhat + " comes again from " + textOf(source) + " instead of " + textOf(*mPeer));
		latch(source, now);
		return true;
	}
	if (mLatched && !(mMayMove && now - mHeardMs >= kSilenceMs)) {
		drop(source);
		return false;
	}
	if (!packet.keyed && !learnt(source, packet, now)) return false;
	if (mLatched)
		log::message(mArea, mWhat + " now comes from " + textOf(source) + ": " + textOf(*mPeer) + " fell silent");
	latch(source, now);
	return true;
}

bool SourceLatch::learnt(const struct sa &source, const Packet &packet, uint64_t now) {
	auto candidate = std::find_if(mCandidates.begin(), mCandidates.end(),
	                              [&](const Candidate &known) { return sa_cmp(&known.source, &source, SA_ALL); });
	if (candidate == mCandidates.end()) {
		if (mCandidates.size() >= kCandidates)
			mCandidates.erase(
			    std::min_element(mCandidates.begin(), mCandidates.end(),
			                     [](const Candidate &a, const Candidate &b) { return a.heardMs < b.heardMs; }));
		mCandidates.push_back(Candidate{source, packet.ssrc, packet.sequence, 0, now});
		candidate = std::prev(mCandidates.end());
	}
	const bool next = candidate->run > 0 && candidate->ssrc == packet.ssrc &&
	                  packet.sequence == static_cast<uint16_t>(candidate->sequence + 1);
	candidate->run = next ? candidate->run + 1 : 1;
	candidate->ssrc = packet.ssrc;
	candidate->sequence = packet.sequence;
	candidate->heardMs = now;
	if (candidate->run < kLearnPackets) return false;
	mCandidates.clear();
	return true;
}

void SourceLatch::drop(const struct sa &source) {
	mWarnings.warning(textOf(source), mWhat + " from " + textOf(source) + ", which is not the call's peer (" +
	                                      textOf(peer()) + "), is dropped");
}

void SourceLatch::latch(const struct sa &source, uint64_t now) {
	*mPeer = source;
	if (!sa_isset(mFirst.get(), SA_ALL)) *mFirst = source;
	mLatched = true;
	mHeardMs = now;
}

bool SourceLatch::fromPeerHost(const struct sa &source) const {
	return !mLatched || sa_cmp(&source, mPeer.get(), SA_ADDR);
}

const struct sa &SourceLatch::peer() const {
	return mLatched ? *mPeer : *mNamed;
}

} // namespace media
} // namespace tessaron
