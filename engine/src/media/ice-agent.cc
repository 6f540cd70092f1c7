#include "media/ice-agent.hh"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "logging/log.hh"
#include "media/rtp-socket.hh"
#include "net/address-text.hh"

namespace tessaron {
namespace media {

using net::hostPortText;
using net::hostText;

namespace {
// Above the TURN client (its channel data is unwrapped first) and below the media's helpers (SRTP, ZRTP, DTLS,
// the counters), which the checks never reach.
constexpr int kIceLayer = -20;
// Between the two: what the peer's consent checks show, once the relay unwrapped them, before libre answers them.
constexpr int kWatchLayer = -25;
// Our host candidate's local preference: one interface.
constexpr uint16_t kLocalPreference = 0xffff;
// What a peer's SDP may bring: more than this is not read (the checks grow with the product of both sides').
constexpr size_t kMaxPeerCandidates = 32;
// libre paces the checks itself (only through its declared interface: icem_conncheck_start): it starts the next
// check each time one ended, and concludes once every pair is done, so a pair nobody answers (an address behind
// the peer's NAT) holds the rest for a whole STUN transaction, about 8 s with the defaults (7 sends, then 16 times
// the first wait). Four sends over 0.7 s and 0.8 s more of waiting end it in 1.5 s, time enough for an answer from
// across the world; the peer's checks that reach us start ours on their pairs at once (triggered checks).
constexpr uint32_t kCheckSends = 4;
constexpr uint32_t kCheckLastWait = 8;
// RFC 7675 section 5.1: a consent check every 5 s, give or take a fifth at random.
constexpr uint32_t kConsentIntervalMs = 5000;

std::string printed(int (*encode)(struct re_printf *, const void *), const void *what) {
	char *out = nullptr;
	if (re_sdprintf(&out, "%H", encode, what) != 0 || !out) return "";
	std::string value(out);
	mem_deref(out);
	return value;
}

int encodeCandidate(struct re_printf *pf, const void *cand) {
	return ice_cand_encode(pf, static_cast<const struct ice_cand *>(cand));
}

int encodeRemoteCandidates(struct re_printf *pf, const void *icem) {
	return ice_remotecands_encode(pf, static_cast<const struct icem *>(icem));
}

std::string randomText(size_t length) {
	std::string value(length + 1, '\0');
	rand_str(value.data(), value.size());
	value.resize(length);
	return value;
}
} // namespace

IceAgent::Identity IceAgent::Identity::fresh() {
	// RFC 8445 section 5.3: at least 24 and 128 bits of randomness.
	return {randomText(8), randomText(24), rand_u64()};
}

std::unique_ptr<IceAgent> IceAgent::create(struct udp_sock *socket,
                                           const struct sa &host,
                                           bool controlling,
                                           Done done,
                                           std::string &error,
                                           const Identity &identity,
                                           const std::string &area) {
	std::unique_ptr<IceAgent> agent(new IceAgent);
	tmr_init(&agent->mConsentTimer);
	tmr_init(&agent->mSettleTimer);
	agent->mSocket = socket;
	agent->mHost = host;
	agent->mDone = std::move(done);
	agent->mIdentity = identity;
	agent->mArea = area;
	int err = icem_alloc(&agent->mIcem, ICE_MODE_FULL, controlling ? ICE_ROLE_CONTROLLING : ICE_ROLE_CONTROLLED,
	                     IPPROTO_UDP, kIceLayer, identity.tiebreaker, identity.ufrag.c_str(), identity.pwd.c_str(),
	                     onChecked, agent.get());
	if (!err) {
		struct stun_conf *checks = stun_conf(icem_stun(agent->mIcem));
		checks->rc = kCheckSends;
		checks->rm = kCheckLastWait;
	}
	if (!err) err = icem_comp_add(agent->mIcem, ICE_COMPID_RTP, socket);
	if (!err) err = udp_register_helper(&agent->mWatch, socket, kWatchLayer, onSend, onReceive, agent.get());
	if (!err) err = icem_cand_add(agent->mIcem, ICE_COMPID_RTP, kLocalPreference, "host", &host);
	if (err) {
		error = std::string("no ICE for the call: ") + std::strerror(err);
		return nullptr;
	}
	return agent;
}

IceAgent::~IceAgent() {
	tmr_cancel(&mConsentTimer);
	tmr_cancel(&mSettleTimer);
	mem_deref(mWatch);
	mem_deref(mConsentCheck);
	mem_deref(mIcem);
}

void IceAgent::addReflexive(const struct sa &mapped) {
	struct ice_cand *base = icem_cand_find(icem_lcandl(mIcem), ICE_COMPID_RTP, &mHost);
	if (!base || icem_lcand_add(mIcem, base, ICE_CAND_TYPE_SRFLX, &mapped) != 0) return;
	mMapped = mapped;
	mHaveMapped = true;
}

void IceAgent::addRelayed(const struct sa &relayed, struct turnc *turn) {
	struct ice_cand *base = icem_cand_find(icem_lcandl(mIcem), ICE_COMPID_RTP, &mHost);
	if (!base || icem_lcand_add(mIcem, base, ICE_CAND_TYPE_RELAY, &relayed) != 0) return;
	if (icem_set_turn_client(mIcem, ICE_COMPID_RTP, turn) != 0) return;
	mRelayed = relayed;
	mHaveRelayed = true;
}

IceDescription IceAgent::describe() const {
	IceDescription description;
	description.ufrag = mIdentity.ufrag;
	description.pwd = mIdentity.pwd;
	// A reflexive address equal to the host's (no NAT) is said once.
	icem_cand_redund_elim(mIcem);
	for (struct le *le = list_head(icem_lcandl(mIcem)); le; le = le->next) {
		const std::string value = printed(encodeCandidate, le->data);
		if (!value.empty()) description.candidates.push_back(value);
	}
	// The pair chosen, once there is one; until then the candidate most likely to be reached.
	const struct ice_cand *chosen = mOutcome.chosen ? icem_selected_lcand(mIcem, ICE_COMPID_RTP) : nullptr;
	const struct sa &address = chosen         ? *icem_lcand_addr(chosen)
	                           : mHaveRelayed ? mRelayed
	                           : mHaveMapped  ? mMapped
	                                          : mHost;
	description.defaultAddress = hostText(address);
	description.defaultPort = sa_port(&address);
	if (mOutcome.chosen && icem_local_role(mIcem) == ICE_ROLE_CONTROLLING)
		description.remoteCandidates = printed(encodeRemoteCandidates, mIcem);
	return description;
}

bool IceAgent::start(const IcePeerAttributes &peer, const struct sa &peerDefault) {
	if (mStarted || mPeerRejected) return mStarted;
	const size_t candidates = credentialsOf(peer, mPeerUfrag, mPeerPwd);
	if (mPeerUfrag.empty() || mPeerPwd.empty() || candidates == 0) {
		if (!peer.session.empty() || !peer.media.empty())
			log::warning(mArea, "the peer's ICE attributes are incomplete: the call uses the SDP's addresses");
		mPeerRejected = true;
		return false;
	}
	int err = 0;
	for (const auto &[name, value] : peer.session)
		if (!err) err = ice_sdp_decode(mIcem, name.c_str(), value.c_str());
	size_t read = 0;
	for (const auto &[name, value] : peer.media) {
		if (err) break;
		if (name == ice_attr_cand && ++read > kMaxPeerCandidates) continue;
		// A candidate libre cannot read (a bogus address, port or type) is left out; the others count.
		const int decoded = icem_sdp_decode(mIcem, name.c_str(), value.c_str());
		if (decoded && name != ice_attr_cand) err = decoded;
	}
	if (err || !list_head(icem_rcandl(mIcem))) {
		log::warning(mArea, std::string("the peer's ICE attributes cannot be read (") +
		                        (err ? std::strerror(err) : "no usable candidate") +
		                        "): the call uses the SDP's addresses");
		mPeerRejected = true;
		return false;
	}
	// An address between us that rewrote the SDP (RFC 8445 section 5.4): no checks.
	if (!icem_verify_support(mIcem, ICE_COMPID_RTP, &peerDefault)) {
		log::warning(mArea, "the peer's SDP address " + hostPortText(peerDefault) +
		                        " is none of its ICE candidates: the call uses the SDP's addresses");
		mPeerRejected = true;
		return false;
	}
	err = icem_conncheck_start(mIcem);
	// The first pair of each foundation waits for its check, the others stay frozen until it is done.
	if (!err) ice_candpair_set_states(mIcem);
	if (err) {
		log::warning(mArea,
		             std::string("no ICE checks: ") + std::strerror(err) + ": the call uses the SDP's addresses");
		mPeerRejected = true;
		return false;
	}
	mStarted = true;
	log::message(mArea, "ICE checks start (" + std::string(ice_role2name(icem_local_role(mIcem))) + ")");
	return true;
}

size_t IceAgent::credentialsOf(const IcePeerAttributes &peer, std::string &ufrag, std::string &pwd) {
	size_t candidates = 0;
	ufrag.clear();
	pwd.clear();
	for (const auto *attributes : {&peer.session, &peer.media})
		for (const auto &[name, value] : *attributes) {
			if (name == ice_attr_ufrag) ufrag = value;
			if (name == ice_attr_pwd) pwd = value;
			if (name == ice_attr_cand && attributes == &peer.media) ++candidates;
		}
	return candidates;
}

bool IceAgent::restartedBy(const IcePeerAttributes &peer) const {
	std::string ufrag, pwd;
	credentialsOf(peer, ufrag, pwd);
	return mStarted && !ufrag.empty() && !pwd.empty() && (ufrag != mPeerUfrag || pwd != mPeerPwd);
}

void IceAgent::releaseRelay() {
	if (mOutcome.relayed || !mHaveRelayed) return;
	icem_set_turn_client(mIcem, ICE_COMPID_RTP, nullptr);
	mHaveRelayed = false;
}

void IceAgent::keepConsent(std::function<void()> lost, std::function<void()> settled) {
	if (!mOutcome.chosen || mLost) return;
	mLost = std::move(lost);
	mSettledHandler = std::move(settled);
	mConsentAt = tmr_jiffies();
	const bool controlling = icem_local_role(mIcem) == ICE_ROLE_CONTROLLING;
	if (controlling) {
		tmr_start(&mConsentTimer, 0, onConsentDue, this);
		settle(nullptr);
	} else {
		scheduleConsent();
		tmr_start(&mSettleTimer, kSettleWaitMs, onSettled, this);
	}
}

// The pair is the one both use: the controlled agent's now goes where the controlling one's checks come from.
void IceAgent::settle(const struct sa *peer) {
	if (mSettled) return;
	mSettled = true;
	if (peer && !sa_cmp(peer, &mOutcome.remote, SA_ALL)) {
		const struct ice_cand *candidate = icem_cand_find(icem_rcandl(mIcem), ICE_COMPID_RTP, peer);
		mOutcome.remoteType = candidate ? ice_cand_type2name(icem_cand_type(candidate)) : "prflx";
		mOutcome.remote = *peer;
		if (mOutcome.relayed) icem_add_chan(mIcem, ICE_COMPID_RTP, peer);
		log::message(mArea,
		             "ICE follows the pair the peer uses: -> " + mOutcome.remoteType + " " + hostPortText(*peer));
	}
	tmr_start(&mSettleTimer, 0, onSettled, this);
}

void IceAgent::onSettled(void *arg) {
	auto *self = static_cast<IceAgent *>(arg);
	if (!self->mSettled) {
		self->settle(nullptr);
		return;
	}
	if (self->mSettledHandler) self->mSettledHandler();
}

bool IceAgent::onSend(int *, struct sa *, struct mbuf *, void *) {
	return false;
}

// A consent check of the peer (a binding request for us, signed with our password, nominating nothing: libre's
// own checks of a controlling agent all nominate) while the controlled agent's pair is not settled.
bool IceAgent::onReceive(struct sa *source, struct mbuf *packet, void *arg) {
	auto *self = static_cast<IceAgent *>(arg);
	if (self->mSettled || !self->mLost || mbuf_get_left(packet) < STUN_HEADER_SIZE || (mbuf_buf(packet)[0] & 0xc0))
		return false;
	const size_t start = packet->pos;
	struct stun_msg *msg = nullptr;
	const bool decoded = stun_msg_decode(&msg, packet, nullptr) == 0;
	packet->pos = start;
	if (!decoded) return false;
	const struct stun_attr *user = stun_msg_attr(msg, STUN_ATTR_USERNAME);
	const std::string ours = self->mIdentity.ufrag + ":";
	const bool consent = stun_msg_method(msg) == STUN_METHOD_BINDING && stun_msg_class(msg) == STUN_CLASS_REQUEST &&
	                     !stun_msg_attr(msg, STUN_ATTR_USE_CAND) && user &&
	                     std::string(user->v.username).rfind(ours, 0) == 0 &&
	                     stun_msg_chk_mi(msg, reinterpret_cast<const uint8_t *>(self->mIdentity.pwd.data()),
	                                     self->mIdentity.pwd.size()) == 0;
	mem_deref(msg);
	if (consent) self->settle(source);
	return false;
}

// The next check, or the moment consent lapses when that comes first.
void IceAgent::scheduleConsent() {
	const uint32_t spread = kConsentIntervalMs / 5;
	const uint64_t next = kConsentIntervalMs - spread + rand_u32() % (2 * spread);
	const uint64_t since = tmr_jiffies() - mConsentAt;
	tmr_start(&mConsentTimer, std::min(next, kConsentLapseMs - std::min(since, kConsentLapseMs)), onConsentDue, this);
}

// A check on the pair chosen (a binding request as the checks send it, RFC 7675 section 5.1), or consent lost.
void IceAgent::onConsentDue(void *arg) {
	auto *self = static_cast<IceAgent *>(arg);
	if (tmr_jiffies() - self->mConsentAt >= kConsentLapseMs) {
		self->mConsentCheck = static_cast<struct stun_ctrans *>(mem_deref(self->mConsentCheck));
		self->mConsentLost = true;
		log::warning(self->mArea, "the peer at " + hostPortText(self->mOutcome.remote) +
		                              " answered no consent check for " + std::to_string(kConsentLapseMs / 1000) +
		                              " s: the media stops");
		// The last use of the agent: the call may end with it.
		self->mLost();
		return;
	}
	self->scheduleConsent();
	if (self->mConsentCheck) return; // the last one is still retransmitted
	const std::string user = self->mPeerUfrag + ":" + self->mIdentity.ufrag;
	const uint32_t priority = ice_cand_calc_prio(ICE_CAND_TYPE_PRFLX, kLocalPreference, ICE_COMPID_RTP);
	const bool controlling = icem_local_role(self->mIcem) == ICE_ROLE_CONTROLLING;
	const uint64_t tiebreaker = self->mIdentity.tiebreaker;
	const int err = stun_request(&self->mConsentCheck, icem_stun(self->mIcem), IPPROTO_UDP, self->mSocket,
	                             &self->mOutcome.remote, RtpSocket::kRelayRoom, STUN_METHOD_BINDING,
	                             reinterpret_cast<const uint8_t *>(self->mPeerPwd.data()), self->mPeerPwd.size(), true,
	                             onConsentAnswer, self, 3, STUN_ATTR_USERNAME, user.c_str(), STUN_ATTR_PRIORITY,
	                             &priority, controlling ? STUN_ATTR_CONTROLLING : STUN_ATTR_CONTROLLED, &tiebreaker);
	if (err) log::warning(self->mArea, std::string("no consent check: ") + std::strerror(err));
}

// Only a success signed with the peer's password gives consent.
void IceAgent::onConsentAnswer(int err, uint16_t code, const char *, const struct stun_msg *msg, void *arg) {
	auto *self = static_cast<IceAgent *>(arg);
	if (!err && code == 0 && msg &&
	    stun_msg_chk_mi(msg, reinterpret_cast<const uint8_t *>(self->mPeerPwd.data()), self->mPeerPwd.size()) == 0)
		self->mConsentAt = tmr_jiffies();
}

void IceAgent::onChecked(int err, bool, void *arg) {
	auto *self = static_cast<IceAgent *>(arg);
	Outcome outcome;
	const struct ice_cand *local = err ? nullptr : icem_selected_lcand(self->mIcem, ICE_COMPID_RTP);
	const struct ice_cand *remote = err ? nullptr : icem_selected_rcand(self->mIcem, ICE_COMPID_RTP);
	if (local && remote) {
		outcome.chosen = true;
		outcome.localType = ice_cand_type2name(icem_cand_type(local));
		outcome.remoteType = ice_cand_type2name(icem_cand_type(remote));
		outcome.remote = *icem_lcand_addr(remote);
		outcome.relayed = icem_cand_type(local) == ICE_CAND_TYPE_RELAY;
		// libre also counts the peer's default; its own SDP tells the peer that (RFC 8839 has no remote-candidates).
		const struct sa &stated = self->mHaveRelayed ? self->mRelayed : self->mHaveMapped ? self->mMapped : self->mHost;
		outcome.update = !sa_cmp(icem_lcand_addr(local), &stated, SA_ALL);
		if (outcome.relayed) icem_add_chan(self->mIcem, ICE_COMPID_RTP, &outcome.remote);
		log::message(self->mArea, "ICE chose the pair " + outcome.localType + " " +
		                              hostPortText(*icem_lcand_addr(local)) + " -> " + outcome.remoteType + " " +
		                              hostPortText(outcome.remote));
	} else {
		outcome.reason = err ? std::strerror(err) : "no pair was nominated";
		log::warning(self->mArea, "the ICE checks failed (" + outcome.reason + "): no media goes to the peer");
	}
	self->mFinished = true;
	self->mOutcome = outcome;
	if (self->mDone) self->mDone(outcome);
}

} // namespace media
} // namespace tessaron
