#include "sip/stream-traversal.hh"

#include "logging/log.hh"
#include "sip/sip-stack.hh"

namespace tessaron {

StreamTraversal::StreamTraversal(SdpSession &sdp,
                                 SdpSession::Line line,
                                 std::string area,
                                 std::function<void()> known,
                                 std::function<void()> checked,
                                 std::function<void(bool reallocated)> relayLost) :
    mSdp(sdp),
    mLine(line), mArea(std::move(area)), mKnown(std::move(known)), mChecked(std::move(checked)),
    mRelayLost(std::move(relayLost)) {
	tmr_init(&mRelayTimer);
	tmr_init(&mKnownTimer);
	tmr_init(&mCheckedTimer);
	tmr_init(&mConsentTimer);
}

StreamTraversal::~StreamTraversal() {
	tmr_cancel(&mKnownTimer);
	tmr_cancel(&mCheckedTimer);
	tmr_cancel(&mConsentTimer);
	tmr_cancel(&mRelayTimer);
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
	mSocket = socket;
	mHost = host;
	mControlling = controlling;
	mPolicy = policy;
	mStack = &stack;
	if (policy.ice) createAgent(identity);
	gather();
}

void StreamTraversal::createAgent(const media::IceAgent::Identity &identity) {
	std::string error;
	mIce = media::IceAgent::create(
	    mSocket, mHost, mControlling,
	    [this](const media::IceAgent::Outcome &) { tmr_start(&mCheckedTimer, 0, onChecked, this); }, error, identity,
	    mArea);
	if (!mIce) log::warning(mArea, error);
}

void StreamTraversal::gather() {
	if (mPolicy.server.empty() || (!mPolicy.relay && !mPolicy.stun)) {
		describe();
		return;
	}
	mPending = true;
	SipStack &stack = *mStack;
	mStun = media::StunBinding::start(
	    mSocket, mPolicy.server, stack.dns(),
	    [this, reflexive = mPolicy.stun](const struct sa *address) { found(address, reflexive); }, mPolicy.relay,
	    mIce != nullptr,
	    [&stack](const std::string &server) {
		    stack.expectTlsHost(server);
		    return stack.tlsContext();
	    },
	    mArea);
}

void StreamTraversal::restart(const media::IceAgent::Identity &identity, bool regather) {
	if (!mIce) return;
	// A restart before the last one chose keeps the pair from before.
	if (mIce->finished() && mIce->outcome().chosen) mFormerPair = std::make_unique<struct sa>(mIce->outcome().remote);
	tmr_cancel(&mCheckedTimer);
	tmr_cancel(&mConsentTimer);
	// The agent holds a reference to the relay's client: it goes first.
	mIce.reset();
	mChecksWanted = false;
	mUpdateTaken = false;
	createAgent(identity);
	if (!mIce) return;
	if (regather) {
		tmr_cancel(&mRelayTimer);
		tmr_cancel(&mKnownTimer);
		mStun.reset();
		mMapped.reset();
		mRelayed.reset();
		// The new credentials are stated at once, the candidates once gathered.
		describe();
		gather();
		return;
	}
	struct turnc *turn = mStun ? mStun->iceTurn() : nullptr;
	if (mRelayed && turn) mIce->addRelayed(*mRelayed, turn);
	if (mMapped && mPolicy.stun) mIce->addReflexive(*mMapped);
	describe();
}

bool StreamTraversal::peerRestarts() const {
	return mIce && mIce->restartedBy(mSdp.peerIce(mLine));
}

void StreamTraversal::found(const struct sa *address, bool reflexive) {
	if (mIce) {
		struct turnc *turn = mStun->iceTurn();
		if (address && turn) mIce->addRelayed(*address, turn);
		const struct sa *mapped = turn ? mStun->mapped() : address;
		if (mapped && reflexive) mIce->addReflexive(*mapped);
		if (address && turn) mRelayed = std::make_unique<struct sa>(*address);
		if (mapped) mMapped = std::make_unique<struct sa>(*mapped);
		describe();
	} else if (address) {
		mSdp.setAddress(mLine, *address);
	}
	if (address && mStun->relayed()) watchRelay();
	// Out of the STUN client's handler, which may go with the call.
	tmr_start(&mKnownTimer, 0, onKnown, this);
}

void StreamTraversal::watchRelay() {
	mStun->whenLost([this](const std::string &why) {
		mRelayFailure = why;
		// Out of the relay client's handler: the client goes now.
		tmr_start(&mRelayTimer, 0, onRelayLost, this);
	});
}

// The relay lost: without ICE, another is asked for once; else (or when that fails) the line states the stream's
// own address. With ICE the call restarts it, which gathers another.
void StreamTraversal::onRelayLost(void *arg) {
	auto *self = static_cast<StreamTraversal *>(arg);
	if (self->mIce) {
		log::warning(self->mArea, "the relay is lost (" + self->mRelayFailure + "): ICE restarts with another");
		self->mRelayLost(false);
		return;
	}
	if (!self->mReallocated) {
		self->mReallocated = true;
		log::warning(self->mArea, "the relay is lost (" + self->mRelayFailure + "): another is asked for");
		SipStack &stack = *self->mStack;
		self->mStun = media::StunBinding::start(
		    self->mSocket, self->mPolicy.server, stack.dns(),
		    [self](const struct sa *address) { self->reallocated(address); }, self->mPolicy.relay, false,
		    [&stack](const std::string &server) {
			    stack.expectTlsHost(server);
			    return stack.tlsContext();
		    },
		    self->mArea);
		return;
	}
	const struct sa *mapped = self->mStun ? self->mStun->mapped() : nullptr;
	const struct sa own = mapped && self->mPolicy.stun ? *mapped : self->mHost;
	self->mStun.reset();
	self->mSdp.setAddress(self->mLine, own);
	log::warning(self->mArea,
	             "no relay (" + self->mRelayFailure + "): the media goes from " + net::hostPortText(own) + " now");
	self->mRelayLost(false);
}

// The second relay: the line states it and it lets the peer through; or none, and the stream goes on its own.
void StreamTraversal::reallocated(const struct sa *address) {
	if (address) {
		mSdp.setAddress(mLine, *address);
		if (mPeer) mStun->addPeer(*mPeer);
		watchRelay();
		tmr_start(&mRelayTimer, 0, onRelayMoved, this);
		return;
	}
	mRelayFailure = "no other relay came";
	tmr_start(&mRelayTimer, 0, onRelayLost, this);
}

void StreamTraversal::onRelayMoved(void *arg) {
	static_cast<StreamTraversal *>(arg)->mRelayLost(true);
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
	if (!mStun || sa_set_str(&peer, address.c_str(), static_cast<uint16_t>(port)) != 0) return;
	mStun->addPeer(peer);
	mPeer = std::make_unique<struct sa>(peer);
}

std::string StreamTraversal::pathFailure() const {
	if (!mIce || !mIce->finished()) return "";
	if (!mIce->outcome().chosen) return "every ICE check failed (" + mIce->outcome().reason + ")";
	if (mIce->consentLost()) return "the peer stopped answering the ICE consent checks";
	return "";
}

// On a pair: the relay goes when the pair does not use it, our next SDP states the pair, and the peer's consent is
// kept. Without one the stream sends nothing.
void StreamTraversal::onChecked(void *arg) {
	auto *self = static_cast<StreamTraversal *>(arg);
	const auto &outcome = self->mIce->outcome();
	self->mFormerPair.reset();
	if (outcome.chosen) {
		if (!outcome.relayed && self->mStun && self->mStun->relayed()) {
			self->mIce->releaseRelay();
			self->mStun.reset();
			self->mRelayed.reset();
		}
		self->describe();
		self->mIce->keepConsent([self] { tmr_start(&self->mConsentTimer, 0, onConsentLost, self); },
		                        [self] {
			                        if (self->mChecked) self->mChecked();
		                        });
	}
	if (self->mChecked) self->mChecked();
}

void StreamTraversal::onConsentLost(void *arg) {
	auto *self = static_cast<StreamTraversal *>(arg);
	if (self->mChecked) self->mChecked();
}

} // namespace tessaron
