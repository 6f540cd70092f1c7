#include "media/ice-agent.hh"

#include <cerrno>
#include <cstring>

#include "logging/log.hh"
#include "net/address-text.hh"

// libre's own (exported, not in its headers): starts the check of the highest waiting pair, or else of the highest
// frozen one.
extern "C" void icem_conncheck_schedule_check(struct icem *icem);

namespace tessaron {
namespace media {

using net::hostPortText;
using net::hostText;

namespace {
// Above the TURN client (its channel data is unwrapped first) and below the media's helpers (SRTP, ZRTP, DTLS,
// the counters), which the checks never reach.
constexpr int kIceLayer = -20;
// Ta (RFC 8445 section 14.2): a new check every 50 ms. libre starts the next check only when one ended, and a
// check that gets no answer (a candidate of another network, a NAT that lets nothing in) holds the list for its
// seconds of retransmissions: across two NATs the pair through the relay came after the call had given up.
constexpr uint32_t kCheckPacingMs = 50;
// Our host candidate's local preference: one interface.
constexpr uint16_t kLocalPreference = 0xffff;
// What a peer's SDP may bring: more than this is not read (the checks grow with the product of both sides').
constexpr size_t kMaxPeerCandidates = 32;
// libre runs the checks of a list mostly one after the other, and concludes only once every pair is done: a pair
// nobody answers (an address behind the peer's NAT) holds the rest for a whole STUN transaction, about 8 s with
// the defaults (7 sends, then 16 times the first wait). Four sends over 0.7 s and 0.8 s more of waiting end it in
// 1.5 s, time enough for an answer from across the world.
constexpr uint32_t kCheckSends = 4;
constexpr uint32_t kCheckLastWait = 8;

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
	tmr_init(&agent->mPacer);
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
	if (!err) err = icem_cand_add(agent->mIcem, ICE_COMPID_RTP, kLocalPreference, "host", &host);
	if (err) {
		error = std::string("no ICE for the call: ") + std::strerror(err);
		return nullptr;
	}
	return agent;
}

IceAgent::~IceAgent() {
	tmr_cancel(&mPacer);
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
	size_t candidates = 0;
	bool ufrag = false, pwd = false;
	for (const auto &[name, value] : peer.session) {
		ufrag = ufrag || name == ice_attr_ufrag;
		pwd = pwd || name == ice_attr_pwd;
	}
	for (const auto &[name, value] : peer.media) {
		ufrag = ufrag || name == ice_attr_ufrag;
		pwd = pwd || name == ice_attr_pwd;
		if (name == ice_attr_cand) ++candidates;
	}
	if (!ufrag || !pwd || candidates == 0) {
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
	tmr_start(&mPacer, kCheckPacingMs, onPace, this);
	log::message(mArea, "ICE checks start (" + std::string(ice_role2name(icem_local_role(mIcem))) + ")");
	return true;
}

void IceAgent::releaseRelay() {
	if (mOutcome.relayed || !mHaveRelayed) return;
	icem_set_turn_client(mIcem, ICE_COMPID_RTP, nullptr);
	mHaveRelayed = false;
}

void IceAgent::onPace(void *arg) {
	auto *self = static_cast<IceAgent *>(arg);
	icem_conncheck_schedule_check(self->mIcem);
	tmr_start(&self->mPacer, kCheckPacingMs, onPace, self);
}

void IceAgent::onChecked(int err, bool, void *arg) {
	auto *self = static_cast<IceAgent *>(arg);
	tmr_cancel(&self->mPacer);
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
		log::warning(self->mArea, "the ICE checks failed (" + outcome.reason + "): the call uses the SDP's addresses");
	}
	self->mFinished = true;
	self->mOutcome = outcome;
	if (self->mDone) self->mDone(outcome);
}

} // namespace media
} // namespace tessaron
