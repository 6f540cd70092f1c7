#include "sip/stream-traversal.hh"

#include "logging/log.hh"
#include "sip/sip-stack.hh"

namespace tessaron {

StreamTraversal::StreamTraversal(SdpSession &sdp,
                                 SdpSession::Line line,
                                 std::string area,
                                 std::function<void()> known,
                                 std::function<void()> checked) :
    mSdp(sdp),
    mLine(line), mArea(std::move(area)), mKnown(std::move(known)), mChecked(std::move(checked)) {
	tmr_init(&mKnownTimer);
	tmr_init(&mCheckedTimer);
}

StreamTraversal::~StreamTraversal() {
	tmr_cancel(&mKnownTimer);
	tmr_cancel(&mCheckedTimer);
	// The agent holds a reference to the relay's client: it goes first.
	mIce.reset();
	mStun.reset();
}

void StreamTraversal::start(struct udp_sock *socket,
                            const struct sa &host,
                            bool controlling,
                            const media::IceAgent::Identity &identity,
                            const Policy &policy,
                            SipStack &stack) {
	if (policy.ice) {
		std::string error;
		mIce = media::IceAgent::create(
		    socket, host, controlling,
		    [this](const media::IceAgent::Outcome &) { tmr_start(&mCheckedTimer, 0, onChecked, this); }, error,
		    identity, mArea);
		if (!mIce) log::warning(mArea, error);
	}
	if (policy.server.empty() || (!policy.relay && !policy.stun)) {
		describe();
		return;
	}
	mPending = true;
	mStun = media::StunBinding::start(
	    socket, policy.server, stack.dns(),
	    [this, reflexive = policy.stun](const struct sa *address) { found(address, reflexive); }, policy.relay,
	    mIce != nullptr,
	    [&stack](const std::string &server) {
		    stack.expectTlsHost(server);
		    return stack.tlsContext();
	    },
	    mArea);
}

void StreamTraversal::found(const struct sa *address, bool reflexive) {
	if (mIce) {
		struct turnc *turn = mStun->iceTurn();
		if (address && turn) mIce->addRelayed(*address, turn);
		const struct sa *mapped = turn ? mStun->mapped() : address;
		if (mapped && reflexive) mIce->addReflexive(*mapped);
		describe();
	} else if (address) {
		mSdp.setAddress(mLine, *address);
	}
	// Out of the STUN client's handler, which may go with the call.
	tmr_start(&mKnownTimer, 0, onKnown, this);
}

void StreamTraversal::onKnown(void *arg) {
	auto *self = static_cast<StreamTraversal *>(arg);
	self->mPending = false;
	if (self->mChecksWanted) self->startChecks();
	if (self->mKnown) self->mKnown();
}

void StreamTraversal::describe() {
	if (mIce) mSdp.setIce(mLine, mIce->describe());
}

void StreamTraversal::startChecks() {
	mChecksWanted = true;
	if (!mIce || mIce->started() || mPending) return;
	const bool audio = mLine == SdpSession::Line::Audio;
	if (!(audio ? mSdp.negotiation().agreed : mSdp.videoNegotiation().agreed)) return;
	const std::string &address = audio ? mSdp.negotiation().remoteAddress : mSdp.videoNegotiation().remoteAddress;
	const int port = audio ? mSdp.negotiation().remotePort : mSdp.videoNegotiation().remotePort;
	struct sa peerDefault;
	if (sa_set_str(&peerDefault, address.c_str(), static_cast<uint16_t>(port)) != 0) sa_init(&peerDefault, AF_UNSPEC);
	mIce->start(mSdp.peerIce(mLine), peerDefault);
}

bool StreamTraversal::takeUpdate() {
	if (mUpdateTaken || !mIce || !mIce->finished() || !mIce->outcome().update) return false;
	mUpdateTaken = true;
	return true;
}

void StreamTraversal::addPeer(const std::string &address, int port) {
	struct sa peer;
	if (mStun && sa_set_str(&peer, address.c_str(), static_cast<uint16_t>(port)) == 0) mStun->addPeer(peer);
}

// On a pair: the relay goes when the pair does not use it, and our next SDP states the pair. Without one the stream
// stays on the SDP's addresses.
void StreamTraversal::onChecked(void *arg) {
	auto *self = static_cast<StreamTraversal *>(arg);
	const auto &outcome = self->mIce->outcome();
	if (outcome.chosen) {
		if (!outcome.relayed && self->mStun && self->mStun->relayed()) {
			self->mIce->releaseRelay();
			self->mStun.reset();
		}
		self->describe();
	}
	if (self->mChecked) self->mChecked();
}

} // namespace tessaron
