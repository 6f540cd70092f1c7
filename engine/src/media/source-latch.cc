#include "media/source-latch.hh"

#include <re.h>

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
	mOnNamed = false;
}

void SourceLatch::follow(const struct sa &named, uint64_t nowMs) {
	*mNamed = named;
	latch(named, true, nowMs);
}

bool SourceLatch::admit(const struct sa &source, bool keyed, bool authenticated, uint64_t now) {
	if (mLatched && sa_cmp(&source, mPeer.get(), SA_ALL)) {
		mHeardMs = now;
		return true;
	}
	const bool named = sa_isset(mNamed.get(), SA_ALL) && sa_cmp(&source, mNamed.get(), SA_ALL);
	if (!mLatched) {
		latch(source, named, now);
		return true;
	}
	if (named && !mOnNamed) {
		log::message(mArea, mWhat + " now comes from " + textOf(source) + ", the address the peer named, instead of " +
		                        textOf(*mPeer));
		latch(source, true, now);
		return true;
	}
	const bool silent = now - mHeardMs >= kSilenceMs;
	if (mMayMove && silent && (!keyed || authenticated)) {
		log::message(mArea, mWhat + " now comes from " + textOf(source) + ": " + textOf(*mPeer) + " fell silent");
		latch(source, named, now);
		return true;
	}
	mWarnings.warning(textOf(source), mWhat + " from " + textOf(source) + ", which is not the call's peer (" +
	                                      textOf(*mPeer) + "), is dropped");
	return false;
}

void SourceLatch::latch(const struct sa &source, bool named, uint64_t now) {
	*mPeer = source;
	mLatched = true;
	mOnNamed = named;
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
