#include "sip/call-session.hh"

#include <re.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "logging/log.hh"
#include "media/srtp-channel.hh"
#include "sip/address-impl.hh"
#include "sip/auth/libre-auth.hh"
#include "sip/call-sessions.hh"
#include "sip/cpim.hh"
#include "sip/header-values.hh"
#include "sip/peer-hosts.hh"
#include "sip/stream-traversal.hh"
#include "util/pl-text.hh"
#include "zrtp/cache.hh"

namespace tessaron {

namespace {
// The SDP a message carries; "" when it carries none.
std::string sdpOf(const struct sip_msg *msg) {
	if (!msg || !msg->mb || mbuf_get_left(msg->mb) == 0) return "";
	if (msg_ctype_cmp(&msg->ctyp, "application", "sdp") == false) return "";
	return std::string(reinterpret_cast<const char *>(mbuf_buf(msg->mb)), mbuf_get_left(msg->mb));
}

struct mbuf *toBuffer(const std::string &text) {
	struct mbuf *mb = mbuf_alloc(text.size() + 1);
	if (!mb) return nullptr;
	mbuf_write_mem(mb, reinterpret_cast<const uint8_t *>(text.data()), text.size());
	mbuf_set_pos(mb, 0);
	return mb;
}

// The address our media is reached at when the signalling uses local: the same host, or the interface that
// leads out when local is a wildcard.
bool mediaAddress(const struct sa &local, struct sa &out) {
	out = local;
	if (sa_is_any(&out) && net_default_source_addr_get(sa_af(&out), &out) != 0) return false;
	sa_set_port(&out, 0);
	return true;
}

// A re-INVITE that gets 491 Request Pending is sent again by libre after a pause (RFC 3261, 14.1: up to 4 s).
// Its answer is waited for that much longer.
constexpr uint64_t kRequestPendingWaitMs = 4000;
// An offer that must go (a restarted ICE, the address of a new relay) waits for the call to be established and
// for the re-INVITE under way, looking again this often.
constexpr uint64_t kOfferRetryMs = 500;

// The first Contact of a message; "" when it has none.
std::string firstContact(const struct sip_msg *msg) {
	const struct sip_hdr *hdr = sip_msg_hdr(msg, SIP_HDR_CONTACT);
	struct sip_addr addr;
	if (!hdr || sip_addr_decode(&addr, &hdr->val) != 0) return "";
	return plText(addr.auri);
}

// Whether two URIs name the same resource (RFC 3261, 19.1.4).
bool sameUri(const std::string &a, const std::string &b) {
	const auto first = Address::parse(a), second = Address::parse(b);
	return first && second ? first->equal(second) : a == b;
}

// The local address of the stack's first transport.
bool stackAddress(struct sip *sip, struct sa &out) {
	for (auto tp : {SIP_TRANSP_UDP, SIP_TRANSP_TCP, SIP_TRANSP_TLS})
		if (sip_transp_laddr(sip, &out, tp, nullptr) == 0) return true;
	return false;
}
} // namespace

struct CallSession::Net {
	Net(CallSessions &sessions, bool outgoing, SipSender sender) :
	    sessions(sessions), outgoing(outgoing),
	    sender(std::move(sender)), auth{sessions.stack().credentials(), this->sender.user, this->sender.domain},
	    authenticator(sessions.stack().credentials(), this->sender.user, this->sender.domain) {
		tmr_init(&timer);
		tmr_init(&modifyTimer);
		tmr_init(&pathTimer);
		tmr_init(&offerTimer);
	}
	~Net() {
		tmr_cancel(&timer);
		tmr_cancel(&modifyTimer);
		tmr_cancel(&pathTimer);
		tmr_cancel(&offerTimer);
	}

	CallSessions &sessions;
	const bool outgoing;
	const SipSender sender; // outgoing: who calls; incoming: whose credentials answer a challenge
	// The account's identity ("user@domain") whose NAT policy and relay the call uses; incoming, the To's, or else
	// the only account of the Request-URI's user name.
	std::string identity = SipStack::identityKey(sender.user, sender.domain);
	std::string fallbackUser;
	LibreAuth auth;
	Authenticator authenticator;
	std::weak_ptr<CallSession> owner;
	Outgoing target;
	struct sipsess *sess = nullptr;
	std::unique_ptr<media::RtpStream> rtp;
	std::unique_ptr<video::VideoRtpStream> videoRtp; // null without a video line
	std::unique_ptr<SdpSession> sdp;
	// ZRTP on the audio socket (after it: it goes first), with the keys it gave the stream: held until it ends.
	std::unique_ptr<media::ZrtpChannel> zrtp;
	media::SrtpKeys zrtpKeys;
	// DTLS-SRTP on the audio and video sockets, ready for either role until the SDP says whether it is used.
	std::unique_ptr<media::DtlsChannel> dtls;
	std::unique_ptr<media::DtlsChannel> videoDtls;
	bool encryptionMandatory = false;
	std::string peerAddress; // as the ZRTP cache keeps it
	struct tmr timer;
	bool offerReceived = false;      // incoming: the INVITE carried an offer
	SipStack::TransactionKey invite; // incoming: the INVITE, to which its CANCEL belongs
	bool answered = false;           // incoming: our 200 left
	bool mediaRefused = false;
	bool mediaUnkeyed = false;
	bool closed = false;
	bool established = false;
	std::string earlyAnswer;         // incoming: the SDP answer our 183 carried, which the 200 repeats
	Wanted earlyWanted;              // and what it was made for
	std::vector<std::string> called; // outgoing: the targets an answer redirected from, first to last
	uint32_t redirectCseq = 0;       // the CSeq of the last redirect taken (its copies come again over UDP)
	std::string requestUri;          // outgoing: that of the last INVITE (its target, or its target over TCP)
	bool overTcp = false;            // outgoing: the INVITE's size moved it from UDP to TCP
	bool udpAgain = false;           // over UDP all the same: TCP failed
	bool modifying = false;          // our re-INVITE waits for its answer
	struct tmr modifyTimer;
	struct sipsub *referral = nullptr;      // our REFER and the NOTIFYs of its progress
	struct sipnot *transferNotes = nullptr; // the NOTIFYs of the transfer the peer asked for
	bool transferTold = false;              // its last NOTIFY left
	// With a STUN server, a relay or ICE for the user: how each stream is reached across NATs (the video's from the
	// first SDP that uses its line); what needs the SDP (our INVITE, our 200) waits for the server's first answers.
	// The policy, the relay's credentials and our ICE identity, for the video's, and the video socket's address.
	std::unique_ptr<StreamTraversal> audioNat;
	std::unique_ptr<StreamTraversal> videoNat;
	StreamTraversal::Policy natPolicy;
	std::optional<Credentials> relay;
	media::IceAgent::Identity iceIdentity;
	struct sa videoHost;
	std::vector<std::function<void()>> afterStun;
	// ICE restarts: the new candidates are gathered; our re-INVITE offers them once no other is under way. A relay
	// lost before the call is established restarts ICE then.
	bool iceRestarting = false;
	bool iceRestartWanted = false;
	// Our re-INVITE that must go (new candidates, a new relay's address) waits for its turn.
	struct tmr offerTimer;
	// The streams' links and settings, to point the running streams at the pairs chosen.
	std::shared_ptr<media::StreamLink> audioLink;
	media::RtpStream::Settings audioSettings;
	std::shared_ptr<video::VideoLink> videoLink;
	video::VideoRtpStream::Settings videoSettings;
	// A line has a key exchange (ZRTP or DTLS), started once the ICE checks ended, and the address it runs towards
	// ("" until started).
	bool audioKeying = false;
	bool videoKeying = false;
	std::string audioKeyedTo;
	std::string videoKeyedTo;
	// Why the audio has no way to the peer; the call ends from the timer.
	std::string pathFailure;
	struct tmr pathTimer;

	// The NAT policy of the call's user, and the audio's traversal.
	void traverse(const struct sa &host) {
		const SipStack::Reachability reached = sessions.stack().reachabilityOf(identity, fallbackUser);
		natPolicy.server = reached.stunServer;
		natPolicy.stun = reached.stun;
		natPolicy.ice = reached.ice;
		if (!reached.stunServer.empty() && !reached.relayUsername.empty()) {
			relay =
			    sessions.stack().credentials()->find(AuthInfo::Kind::Turn, reached.stunServer, reached.relayUsername);
			if (!relay || (relay->password.empty() && relay->ha1.empty())) {
				log::warning("media",
				             "no relay for the call: the password of " + reached.relayUsername + " is not known");
				relay.reset();
			} else if (reached.ice && relay->password.empty()) {
				log::warning("media", "no relayed ICE candidate: the password of " + reached.relayUsername +
				                          " is not known in the clear (a stored hash cannot answer for ICE)");
				relay.reset();
			}
		}
		natPolicy.relay = relay ? &*relay : nullptr;
		audioNat = traversal(SdpSession::Line::Audio, "media");
		audioNat->start(static_cast<struct udp_sock *>(rtp_sock(rtp->socket().rtp())), host, outgoing, iceIdentity,
		                natPolicy, sessions.stack());
	}
	// The video's traversal, once its line is used.
	void traverseVideo() {
		if (!videoRtp || videoNat || !audioNat) return;
		videoNat = traversal(SdpSession::Line::Video, "video");
		videoNat->start(static_cast<struct udp_sock *>(rtp_sock(videoRtp->socket().rtp())), videoHost, outgoing,
		                iceIdentity, natPolicy, sessions.stack());
	}
	std::unique_ptr<StreamTraversal> traversal(SdpSession::Line line, const char *area) {
		return std::make_unique<StreamTraversal>(
		    *sdp, line, area, [this] { stunKnown(); }, [this, line] { checked(line); },
		    [this](bool reallocated) { relayLost(reallocated); });
	}
	// A stream's relay was lost mid-call: without ICE the application is told and the peer learns the line's new
	// address (once the call is established and no other re-INVITE is under way); with ICE, ICE restarts with
	// another relay.
	void relayLost(bool reallocated) {
		if (natPolicy.ice) {
			restartIce();
			return;
		}
		Event event;
		event.kind = Event::Kind::RelayLost;
		event.relayReallocated = reallocated;
		report(event);
		offerWhenFree();
	}
	// ICE again for every stream (RFC 8445 section 9): new credentials (the tie-breaker stays), the candidates
	// gathered again with a new relay, offered in a re-INVITE; the application learns whether a relay came. The
	// media stays on the former pairs until the new checks chose, and keeps its keys.
	void restartIce() {
		if (iceRestarting || !audioNat || !sess) return;
		if (!established) {
			if (!iceRestartWanted) log::message("call", "ICE restarts once the call is established");
			iceRestartWanted = true;
			return;
		}
		iceRestartWanted = false;
		iceRestarting = true;
		log::message("call", "ICE restarts: new candidates are gathered");
		renewIceIdentity();
		audioNat->restart(iceIdentity, true);
		if (videoNat) videoNat->restart(iceIdentity, true);
		whenStunKnown([this] {
			Event event;
			event.kind = Event::Kind::RelayLost;
			event.relayReallocated = audioNat->relayed();
			report(event);
			offerWhenFree();
		});
	}
	// Our offer again (the restarted ICE's candidates, a new relay's address), once the call is established and
	// no other re-INVITE is under way.
	void offerWhenFree() {
		tmr_start(&offerTimer, 0, onOfferTurn, this);
	}
	static void onOfferTurn(void *arg) {
		auto *net = static_cast<Net *>(arg);
		if (!net->sess) return;
		if (net->modifying || !net->established) {
			tmr_start(&net->offerTimer, kOfferRetryMs, onOfferTurn, net);
			return;
		}
		net->iceRestarting = false;
		net->reinvite();
	}
	// The peer's offer restarts ICE (other credentials): ours change too, and each stream's agent starts again with
	// the candidates it has, its checks with this offer.
	void answerIceRestart() {
		if (!(audioNat && audioNat->peerRestarts()) && !(videoNat && videoNat->peerRestarts())) return;
		log::message("call", "the peer restarts ICE");
		renewIceIdentity();
		audioNat->restart(iceIdentity, false);
		if (videoNat) videoNat->restart(iceIdentity, false);
	}
	void renewIceIdentity() {
		const uint64_t tiebreaker = iceIdentity.tiebreaker;
		iceIdentity = media::IceAgent::Identity::fresh();
		iceIdentity.tiebreaker = tiebreaker;
	}
	bool stunPending() const {
		return (audioNat && audioNat->pending()) || (videoNat && videoNat->pending());
	}
	void stunKnown() {
		if (stunPending()) return;
		auto next = std::move(afterStun);
		afterStun.clear();
		for (auto &job : next)
			job();
	}
	// The peer's SDP came: its ICE attributes start the checks of each line (once), or say that it does no ICE.
	void startIce() {
		if (audioNat) audioNat->startChecks();
		if (videoNat) videoNat->startChecks();
	}
	// A line's checks ended: its running stream follows the pair chosen. Once no line checks any more, the
	// controlling side tells the peer where an agent chose another address than the SDP stated, in its next turn.
	void checked(SdpSession::Line line) {
		if (line == SdpSession::Line::Audio && rtp && rtp->started()) runAudio();
		if (line == SdpSession::Line::Video && videoRtp && videoLink) runVideo();
		// The line that carries the call has no way to the peer: the call ends, saying why. That is the audio, or
		// the video of a call without audio; beside the audio, the video alone stops sending.
		const bool audio = line == SdpSession::Line::Audio;
		const StreamTraversal *nat = audio ? audioNat.get() : videoNat.get();
		const std::string failure = nat && (audio || !sdp->negotiation().agreed) ? nat->pathFailure() : std::string();
		if (!failure.empty()) {
			pathFailure = failure;
			// Out of the traversal's handler: it goes with the call.
			tmr_start(&pathTimer, 0, onPathFailed, this);
			return;
		}
		startKeying(line);
		if ((audioNat && audioNat->checking()) || (videoNat && videoNat->checking())) return;
		const bool audioUpdate = audioNat && audioNat->takeUpdate();
		const bool videoUpdate = videoNat && videoNat->takeUpdate();
		if (audioUpdate || videoUpdate) offerWhenFree();
	}
	// The keys a line uses now: those of its exchange (held until it keyed), else the SDP's.
	media::SrtpKeys audioKeys() const {
		return zrtp ? zrtpKeys : dtls ? dtls->keys() : sdp->srtpKeys();
	}
	media::SrtpKeys videoKeys() const {
		return videoDtls ? videoDtls->keys() : sdp->videoSrtpKeys();
	}
	// The agreement tells how the audio is keyed: an exchange it does not use goes, and with it the hold the exchange
	// put on the media. Until the call starts the stream, what the peer sends then reaches it (which keeps it for the
	// start): a peer may send as soon as it has the answer.
	void settleAudioKeying() {
		const auto &negotiation = sdp->negotiation();
		if (zrtp && !zrtp->done() && !negotiation.zrtp) zrtp.reset();
		if (dtls && (zrtp || !(dtls->started() || negotiation.dtls.agreed))) dtls.reset();
		if (rtp && !rtp->started()) rtp->socket().srtp().setKeys(audioKeys());
	}
	// The audio with its last settings, sent to the pair ICE chose when there is one.
	void runAudio() {
		media::RtpStream::Settings settings = audioSettings;
		settings.srtp = audioKeys();
		audioNat->aim(settings, sdp->negotiation().rtcpMux);
		rtp->start(audioLink, settings, [this](char key) {
			Event event;
			event.kind = Event::Kind::Dtmf;
			event.dtmf = key;
			report(event);
		});
	}
	// Likewise for the video.
	void runVideo() {
		video::VideoRtpStream::Settings settings = videoSettings;
		settings.srtp = videoKeys();
		if (videoNat)
			videoNat->aim(settings, sdp->videoNegotiation().rtcpMux);
		else
			settings.rtcpMux = false;
		videoRtp->start(videoLink, settings);
	}

	// The streams learn when the peer could know where to send, when each SDP went either way, and the hosts the
	// peer's SIP messages name as its own (see SourceLatch).
	std::vector<media::SourceLatch *> latches() const {
		std::vector<media::SourceLatch *> all{&rtp->latch()};
		if (videoRtp) all.push_back(&videoRtp->latch());
		return all;
	}
	void sdpLeft() {
		for (auto *latch : latches())
			latch->ourSdpLeft(tmr_jiffies());
	}
	void sdpCame(const struct sip_msg *msg) {
		nameHosts(msg);
		for (auto *latch : latches())
			latch->theirSdpCame(tmr_jiffies());
	}
	void nameHosts(const struct sip_msg *msg) {
		const std::vector<struct sa> hosts = peerHostsOf(msg);
		for (auto *latch : latches())
			latch->nameHosts(hosts);
	}

	// Runs next once the SDP states where the peer reaches our audio.
	void whenStunKnown(std::function<void()> next) {
		if (stunPending())
			afterStun.push_back(std::move(next));
		else
			next();
	}

	// Our SDP states what is wanted from now on.
	void want(const Wanted &wanted) {
		sdp->setAudio(wanted.audio);
		sdp->setAudioDirection(wanted.audioDirection);
		sdp->setVideoDirection(wanted.videoDirection);
	}

	// Our next answer states what is wanted: a video line offered is refused when no video is.
	void wantInAnswer(const Wanted &wanted) {
		if (!wanted.video && sdp->peerOffersVideo()) sdp->setVideo(false);
		want(wanted);
	}
	// Our next offer states what is wanted, the video line taken or refused with it.
	void wantInOffer(const Wanted &wanted) {
		sdp->setVideo(wanted.video);
		want(wanted);
		if (wanted.video) traverseVideo();
	}

	// Our 183 to the INVITE, with the SDP answer: the media of both sides may flow before the call is answered.
	void answerEarly(const Wanted &wanted) {
		if (!offerReceived) {
			log::warning("call", "no early media: the INVITE has no SDP offer to answer in a 183");
			return;
		}
		wantInAnswer(wanted);
		const std::string answer = sdp->answer();
		struct mbuf *mb = toBuffer(answer);
		const int err =
		    mb ? sipsess_progress(sess, 183, "Session Progress", mb, "%s", sessions.settings().allow.c_str()) : ENOMEM;
		mem_deref(mb);
		if (err) {
			log::warning("call", std::string("no early media: the 183 cannot be sent: ") + std::strerror(err));
			return;
		}
		earlyAnswer = answer;
		earlyWanted = wanted;
		sdpLeft();
		settleAudioKeying();
		startIce();
		Event event;
		event.kind = Event::Kind::EarlyAnswered;
		report(event);
	}

	// Our 200 to the INVITE, with the SDP answer (or offer). After a 183 with an answer, the same answer
	// (RFC 3261, 13.2.1): it states what the early answer was given, and what is wanted otherwise now (another
	// direction, the video) goes in a re-INVITE at once, as does an address ICE chose since.
	void answer(const std::string &headers, const Wanted &wanted) {
		if (earlyAnswer.empty()) wantInAnswer(wanted);
		struct mbuf *mb = toBuffer(!earlyAnswer.empty() ? earlyAnswer : offerReceived ? sdp->answer() : sdp->offer());
		const int err = sipsess_answer(sess, 200, "OK", mb, "%s%s", sessions.settings().allow.c_str(), headers.c_str());
		mem_deref(mb);
		if (err) {
			log::warning("call", std::string("the call cannot be answered: ") + std::strerror(err));
			sipsess_reject(sess, 500, "Server Internal Error", nullptr);
			Event failed;
			failed.error = err;
			failed.answerFailed = true;
			finish(failed);
			return;
		}
		answered = true;
		sdpLeft();
		settleAudioKeying();
		startIce();
		Event event;
		event.kind = Event::Kind::Accepted;
		report(event);
		if (earlyAnswer.empty() || wanted == earlyWanted) return;
		wantInOffer(wanted);
		whenStunKnown([this] { offerWhenFree(); });
	}

	// Our offer again, in a re-INVITE; ModifyFailed when it cannot leave.
	void reinvite() {
		struct mbuf *offer = toBuffer(sdp->offer());
		const int err = offer ? sipsess_modify(sess, offer) : ENOMEM;
		mem_deref(offer);
		if (err) {
			log::warning("call", std::string("no re-INVITE: ") + std::strerror(err));
			reportModifyFailed();
			return;
		}
		modifying = true;
		sdpLeft();
		tmr_start(&modifyTimer, sessions.settings().inviteTimeoutMs + kRequestPendingWaitMs, onModifyTimeout, this);
	}
	// A change of the session can start: it runs and no other change is under way; ModifyFailed otherwise.
	bool canModify() {
		if (sess && !modifying) return true;
		reportModifyFailed();
		return false;
	}
	void reportModifyFailed() {
		Event failed;
		failed.kind = Event::Kind::ModifyFailed;
		report(failed);
	}

	// The user part of our Contact, or the whole URI where the registrar corrected it.
	std::string contactUser() const {
		const std::string corrected = sessions.stack().reachabilityOf(identity, fallbackUser).contact;
		return !corrected.empty() ? corrected : outgoing ? sender.contactUser : sender.user;
	}

	void report(Event event) {
		event.media = sdp ? sdp->negotiation() : AudioNegotiation{};
		event.video = sdp ? sdp->videoNegotiation() : VideoNegotiation{};
		event.peerOffersVideo = sdp && sdp->peerOffersVideo();
		event.videoLine = sdp && sdp->hasVideoLine();
		std::weak_ptr<CallSession> weak = owner;
		sessions.stack().toEngine([weak, event] {
			auto session = weak.lock();
			if (session && session->mHandler) session->mHandler(event);
		});
	}

	// Binds the RTP and RTCP ports of the call and prepares its SDP for the address the peer reaches us at.
	bool reserveMedia(const struct sa &local,
	                  const std::vector<SdpCodec> &codecs,
	                  const std::vector<SdpCodec> &videoCodecs,
	                  const SrtpPolicy &srtp,
	                  std::string &error) {
		struct sa advertised;
		if (!mediaAddress(local, advertised)) {
			error = "no local address for the media";
			return false;
		}
		const auto &settings = sessions.settings();
		struct sa bind;
		if (settings.bindAddress.empty())
			sa_init(&bind, sa_af(&advertised));
		else if (sa_set_str(&bind, settings.bindAddress.c_str(), 0) != 0) {
			error = "bad bind address " + settings.bindAddress;
			return false;
		}
		rtp = media::RtpStream::listen(bind, settings.rtpMinPort, settings.rtpMaxPort, error);
		if (!rtp) return false;
		if (!videoCodecs.empty()) {
			// Without a video port the call goes on with audio alone: no video line is offered, one offered is
			// refused.
			std::string videoError;
			videoRtp = video::VideoRtpStream::listen(bind, settings.videoMinPort, settings.videoMaxPort, videoError);
			if (!videoRtp) log::warning("call", videoError + ": the call is audio-only");
		}
		sdp = SdpSession::create(advertised, rtp->port(), codecs, srtp, error, videoRtp ? videoRtp->port() : 0,
		                         videoCodecs);
		if (!sdp) return false;
		encryptionMandatory = srtp.mandatory;
		prepareZrtp();
		prepareDtls();
		struct sa host = advertised;
		sa_set_port(&host, rtp->port());
		if (videoRtp) {
			videoHost = advertised;
			sa_set_port(&videoHost, videoRtp->port());
		}
		iceIdentity = media::IceAgent::Identity::fresh();
		traverse(host);
		return true;
	}

	// The DTLS channels of the call, ready to answer or offer a fingerprint; none without an identity.
	void prepareDtls() {
		const auto &identity = sessions.settings().dtlsIdentity;
		if (!identity) return;
		std::string error;
		dtls = media::DtlsChannel::create(
		    rtp->socket(), identity, [this](const media::DtlsChannel::Outcome &outcome) { dtlsDone(outcome, false); },
		    error);
		if (dtls && videoRtp)
			videoDtls = media::DtlsChannel::create(
			    videoRtp->socket(), identity,
			    [this](const media::DtlsChannel::Outcome &outcome) { dtlsDone(outcome, true); }, error);
		if (!dtls || (videoRtp && !videoDtls)) {
			log::warning("media", "the call cannot use DTLS-SRTP: " + error);
			dtls.reset();
			videoDtls.reset();
			return;
		}
		sdp->setDtlsFingerprint(identity->fingerprint());
	}

	// A line's handshake keyed it (the channel gave the keys to the stream), or failed: in the clear from now on
	// unless encryption is required or the peer's handshake began (the call then ends, held till then).
	void dtlsDone(const media::DtlsChannel::Outcome &outcome, bool video) {
		auto &channel = video ? videoDtls : dtls;
		if (!outcome.secure && !outcome.begun && !encryptionMandatory && channel) channel->giveUp();
		Event event;
		event.kind = Event::Kind::Dtls;
		event.dtls = outcome;
		event.dtlsVideo = video;
		report(event);
	}

	// The ZRTP exchange of the call, ready to answer or offer a=zrtp-hash; none without a cache.
	void prepareZrtp() {
		const auto &settings = sessions.settings();
		if (!settings.zrtpCache) return;
		zrtp::Session::Settings exchange;
		exchange.cache = settings.zrtpCache;
		exchange.clientId = settings.zrtpClientId;
		exchange.mayInitiate = outgoing;
		exchange.peerAddress = peerAddress;
		std::string error;
		zrtp = media::ZrtpChannel::create(
		    rtp->socket(), std::move(exchange),
		    [this](const media::ZrtpChannel::Outcome &outcome) { zrtpDone(outcome); }, error);
		if (!zrtp) {
			log::warning("media", "the call cannot use ZRTP: " + error);
			return;
		}
		sdp->setZrtpHash(zrtp->helloHash());
		zrtpKeys.held = true;
	}

	// The exchange keyed the audio (the channel gave the keys to the stream), or failed: in the clear from now
	// on unless encryption is required or the exchange began (the call then ends, held till then).
	void zrtpDone(const media::ZrtpChannel::Outcome &outcome) {
		if (outcome.secure) {
			zrtpKeys = media::SrtpKeys{};
			zrtpKeys.suite = outcome.result.srtpSuite;
			zrtpKeys.send = outcome.result.sendKey;
			zrtpKeys.receive = outcome.result.receiveKey;
		} else if (!encryptionMandatory && !outcome.begun) {
			zrtpKeys = media::SrtpKeys{};
			rtp->socket().srtp().setKeys(zrtpKeys);
		}
		Event event;
		event.kind = Event::Kind::Zrtp;
		event.zrtp = outcome;
		report(event);
	}

	// A line's key exchange (ZRTP or DTLS on the audio, DTLS on the video) starts towards the pair ICE chose, once
	// the checks ended (without ICE towards the SDP's address), and follows when ICE chooses another pair later: the
	// exchange, or the keys it gave, go on there (RFC 6189; RFC 8842: a new 5-tuple keeps the DTLS association).
	void startKeying(SdpSession::Line line) {
		const bool audio = line == SdpSession::Line::Audio;
		StreamTraversal *nat = audio ? audioNat.get() : videoNat.get();
		if (!(audio ? audioKeying : videoKeying) || (nat && nat->checking())) return;
		struct {
			std::string remoteAddress;
			int remotePort;
			bool rtcpMux = false;
			bool followPeer = false;
			bool send = true;
			bool icePair = false;
		} aimed{audio ? audioSettings.remoteAddress : videoSettings.remoteAddress,
		        audio ? audioSettings.remotePort : videoSettings.remotePort};
		if (nat) nat->aim(aimed, false);
		if (!aimed.send) return;
		std::string &keyedTo = audio ? audioKeyedTo : videoKeyedTo;
		const std::string target = aimed.remoteAddress + ":" + std::to_string(aimed.remotePort);
		if (target == keyedTo || (!keyedTo.empty() && !aimed.icePair)) return;
		const bool moving = !keyedTo.empty();
		keyedTo = target;
		media::DtlsChannel *channel = audio && zrtp ? nullptr : audio ? dtls.get() : videoDtls.get();
		if (moving) {
			log::message(audio ? "media" : "video", "the key exchange follows the pair ICE chose to " + target);
			if (audio && zrtp) zrtp->move(aimed.remoteAddress, aimed.remotePort);
			if (channel) channel->move(aimed.remoteAddress, aimed.remotePort);
			return;
		}
		if (audio && zrtp) zrtp->start(aimed.remoteAddress, aimed.remotePort);
		if (!channel) return;
		const DtlsAgreement &agreement = audio ? sdp->negotiation().dtls : sdp->videoNegotiation().dtls;
		channel->start(agreement.active ? media::DtlsChannel::Role::Active : media::DtlsChannel::Role::Passive,
		               agreement.peerFingerprint, aimed.remoteAddress, aimed.remotePort);
	}

	int connect(const std::string &authorization) {
		NextHops &hops = sessions.stack().nextHops();
		std::vector<std::string> routeSet = hops.routes(sender.routing(), target.target);
		requestUri = target.target;
		const auto &settings = sessions.settings();
		const std::string headers = settings.allow + target.headers + authorization;
		std::string contentType = "application/sdp";
		std::string body = sdp->offer();
		if (!target.extraParts.empty()) {
			std::vector<cpim::Part> parts{{contentType, {}, body}};
			for (const auto &[type, text] : target.extraParts)
				parts.push_back({type, {}, text});
			body = cpim::encodeMultipart(parts, contentType);
		}
		// From, To and Contact besides what libre adds to every request. Credentials are left out of the count: the
		// INVITE goes the same way before and after its challenge.
		size_t size = body.size() + headers.size() - authorization.size() + kLibreRequestLines + 3 * requestUri.size() +
		              2 * sender.uri.size();
		for (const auto &route : routeSet)
			size += route.size() + 16;
		overTcp = !udpAgain && size > kUdpRequestLimit && firstHopOverTcp(routeSet, requestUri);
		std::vector<const char *> routes;
		for (const auto &route : routeSet)
			routes.push_back(route.c_str());
		struct mbuf *offer = toBuffer(body);
		sessions.stack().expectTlsHost(firstHopHost(routeSet, requestUri));
		const int err = sipsess_connect(
		    &sess, sessions.stack().sessions(), requestUri.c_str(),
		    sender.displayName.empty() ? nullptr : sender.displayName.c_str(), sender.uri.c_str(),
		    contactUser().c_str(), routes.empty() ? nullptr : routes.data(), static_cast<uint32_t>(routes.size()),
		    contentType.c_str(), offer, LibreAuth::handler, &auth, false, onOffer, onAnswer, onProgress, onEstablished,
		    onInfo, onRefer, onClose, this, "%s", headers.c_str());
		sessions.stack().expectTlsHost("");
		mem_deref(offer);
		if (err && hops.failed(sender.routing(), target.target, err)) return connect(authorization);
		if (err) return err;
		sdpLeft();
		Event sent;
		sent.kind = Event::Kind::Sent;
		sent.callId = sip_dialog_callid(sipsess_dialog(sess));
		report(sent);
		tmr_start(&timer, settings.inviteTimeoutMs, onTimeout, this);
		return 0;
	}

	// Releases the libre objects; the registry lets go of the session (this may go with it when the engine
	// released its side too).
	std::shared_ptr<Net> close() {
		tmr_cancel(&timer);
		tmr_cancel(&modifyTimer);
		tmr_cancel(&pathTimer);
		tmr_cancel(&offerTimer);
		afterStun.clear();
		audioNat.reset();
		videoNat.reset();
		referral = static_cast<struct sipsub *>(mem_deref(referral));
		transferNotes = static_cast<struct sipnot *>(mem_deref(transferNotes));
		sess = static_cast<struct sipsess *>(mem_deref(sess));
		zrtp.reset();
		dtls.reset();
		videoDtls.reset();
		rtp.reset();
		videoRtp.reset();
		sdp.reset();
		if (closed) return nullptr;
		closed = true;
		return sessions.remove(this);
	}

	void cannotCall(const std::string &why, int err) {
		log::warning("call", "cannot call " + target.target + ": " + why);
		Event event;
		event.error = err;
		finish(event);
	}

	void finish(Event event) {
		event.kind = Event::Kind::Closed;
		event.mediaRefused = mediaRefused;
		event.mediaUnkeyed = mediaUnkeyed;
		const auto keep = close();
		report(event);
	}

	// An INFO in the dialog: always taken (200), its content read by the call.
	static void onInfo(struct sip *sip, const struct sip_msg *msg, void *arg) {
		auto *net = static_cast<Net *>(arg);
		sip_reply(sip, msg, 200, "OK");
		Event event;
		event.kind = Event::Kind::Info;
		event.message = SipMessage::copy(msg);
		net->report(event);
	}

	// The peer asks us to call someone (RFC 3515): taken with 202 and an implicit subscription whose NOTIFYs
	// tell how the new call goes; one transfer at a time.
	static void onRefer(struct sip *sip, const struct sip_msg *msg, void *arg) {
		auto *net = static_cast<Net *>(arg);
		const struct sip_hdr *referTo = sip_msg_xhdr(msg, "Refer-To");
		if (!referTo) {
			sip_treply(nullptr, sip, msg, 400, "Missing Refer-To");
			return;
		}
		if (net->transferNotes && !net->transferTold) {
			sip_treply(nullptr, sip, msg, 491, "Request Pending");
			return;
		}
		net->transferNotes = static_cast<struct sipnot *>(mem_deref(net->transferNotes));
		net->transferTold = false;
		struct sipevent_event refer;
		pl_set_str(&refer.event, "refer");
		refer.params = pl_null;
		refer.id = pl_null;
		const int err =
		    sipevent_accept(&net->transferNotes, net->sessions.stack().sipEvents(), msg, sipsess_dialog(net->sess),
		                    &refer, 202, "Accepted", 60, 60, 60, net->contactUser().c_str(), "message/sipfrag",
		                    LibreAuth::handler, &net->auth, false, onTransferNotesClosed, net, "");
		if (err) {
			log::warning("call", std::string("a REFER cannot be taken: ") + std::strerror(err));
			sip_treply(nullptr, sip, msg, 500, "Server Internal Error");
			return;
		}
		net->notifyTransfer(100, "Trying");
		Event event;
		event.kind = Event::Kind::Referred;
		event.referTo = plText(referTo->val);
		event.message = SipMessage::copy(msg);
		net->report(event);
	}

	void notifyTransfer(int code, const std::string &reason) {
		if (!transferNotes) return;
		struct mbuf *body = toBuffer("SIP/2.0 " + std::to_string(code) + " " + reason + "\r\n");
		const bool last = code >= 200;
		const int err = body ? sipevent_notify(transferNotes, body, last ? SIPEVENT_TERMINATED : SIPEVENT_ACTIVE,
		                                       SIPEVENT_NORESOURCE, 0)
		                     : ENOMEM;
		mem_deref(body);
		if (last) transferTold = true;
		if (err) log::warning("call", std::string("a transfer's NOTIFY cannot be sent: ") + std::strerror(err));
	}

	static void onTransferNotesClosed(int, const struct sip_msg *, void *) {}

	// A NOTIFY of our REFER: its sipfrag's status line.
	static void onReferNotify(struct sip *sip, const struct sip_msg *msg, void *arg) {
		auto *net = static_cast<Net *>(arg);
		sip_treply(nullptr, sip, msg, 200, "OK");
		const std::string body =
		    msg->mb ? std::string(reinterpret_cast<const char *>(mbuf_buf(msg->mb)), mbuf_get_left(msg->mb))
		            : std::string();
		Event event;
		event.kind = Event::Kind::TransferProgress;
		if (!header::sipfragStatus(body, event.code, event.reason)) return;
		net->report(event);
	}

	// Our REFER refused, or its subscription over.
	static void onReferClosed(int err, const struct sip_msg *msg, const struct sipevent_substate *, void *arg) {
		auto *net = static_cast<Net *>(arg);
		if (!err && !(msg && msg->scode >= 300)) return;
		Event event;
		event.kind = Event::Kind::TransferProgress;
		event.error = err;
		if (!net->outgoing && !net->answered && err == ECONNRESET && !msg && net->sess)
			event.cancelCause = net->sessions.stack().cancelCause(net->invite);
		if (err == ECONNRESET && !msg && net->sess)
			event.byeCause = net->sessions.stack().byeCause(sipsess_dialog(net->sess));
		if (msg) {
			event.code = msg->scode;
			event.reason = plText(msg->reason);
		}
		net->report(event);
	}

	static void onProgress(const struct sip_msg *msg, void *arg) {
		auto *net = static_cast<Net *>(arg);
		tmr_cancel(&net->timer);
		Event event;
		event.kind = Event::Kind::Progress;
		event.code = msg->scode;
		event.reason = plText(msg->reason);
		event.message = SipMessage::copy(msg);
		const std::string sdp = sdpOf(msg);
		event.earlyMedia = !sdp.empty() && net->sdp->receiveAnswer(sdp);
		if (event.earlyMedia) {
			net->sdpCame(msg);
			net->startIce();
		}
		net->report(event);
	}

	static int onAnswer(const struct sip_msg *msg, void *arg) {
		auto *net = static_cast<Net *>(arg);
		const bool agreed = net->sdp->receiveAnswer(sdpOf(msg));
		if (agreed) {
			net->sdpCame(msg);
			net->startIce();
		}
		if (net->modifying) {
			// The answer to our re-INVITE.
			net->modifying = false;
			tmr_cancel(&net->modifyTimer);
			Event event;
			event.kind = agreed ? Event::Kind::Modified : Event::Kind::ModifyFailed;
			event.code = msg ? msg->scode : 0;
			event.reason = msg ? plText(msg->reason) : std::string();
			net->report(event);
			return agreed ? 0 : EPROTO;
		}
		if (!agreed) {
			net->mediaRefused = true;
			net->mediaUnkeyed = net->sdp->negotiation().unkeyed;
			return EPROTO;
		}
		net->settleAudioKeying();
		return 0;
	}

	// libre reports no refusal of a re-INVITE: an answer that does not come in time is taken as one.
	static void onModifyTimeout(void *arg) {
		auto *net = static_cast<Net *>(arg);
		if (!net->modifying) return;
		net->modifying = false;
		Event event;
		event.kind = Event::Kind::ModifyFailed;
		event.timedOut = true;
		net->report(event);
	}

	static void onEstablished(const struct sip_msg *msg, void *arg) {
		auto *net = static_cast<Net *>(arg);
		tmr_cancel(&net->timer);
		net->established = true;
		Event event;
		event.kind = Event::Kind::Established;
		event.message = SipMessage::copy(msg);
		net->report(event);
		if (net->iceRestartWanted) net->restartIce();
	}

	// A re-INVITE of the peer: its offer answered, or our offer when it has none (the answer comes in the ACK).
	static int onOffer(struct mbuf **description, const struct sip_msg *msg, void *arg) {
		auto *net = static_cast<Net *>(arg);
		const std::string offer = sdpOf(msg);
		if (!offer.empty() && !net->sdp->receiveOffer(offer)) return EPROTO;
		if (!offer.empty()) net->answerIceRestart();
		// Video added now: what its traversal learns goes in our next SDP.
		if (net->sdp->peerOffersVideo()) net->traverseVideo();
		*description = toBuffer(offer.empty() ? net->sdp->offer() : net->sdp->answer());
		if (!offer.empty()) {
			net->sdpCame(msg);
			net->startIce();
		}
		if (*description) net->sdpLeft();
		Event event;
		event.kind = Event::Kind::Updated;
		event.message = SipMessage::copy(msg);
		net->report(event);
		if (net->modifying) {
			// Ours crossed it: both got 491, and the peer's came again first. Our answer stated the direction we
			// asked for, so the agreement is what ours would have made; libre does not send ours again.
			net->modifying = false;
			tmr_cancel(&net->modifyTimer);
			Event modified;
			modified.kind = Event::Kind::Modified;
			net->report(modified);
		}
		return *description ? 0 : ENOMEM;
	}

	static void onClose(int err, const struct sip_msg *msg, void *arg) {
		auto *net = static_cast<Net *>(arg);
		Event event;
		if (net->outgoing && msg && (msg->scode == 401 || msg->scode == 407)) {
			// libre answers from a clear password only; held as an ha1 (or SHA-256), the credentials answer here,
			// in a new INVITE (a new Call-ID).
			const SipMessage response = SipMessage::copy(msg);
			AuthRequest request;
			if (net->authenticator.challenged(Authenticator::challengesIn(response), request) ==
			    Authenticator::Verdict::Answered) {
				net->sess = static_cast<struct sipsess *>(mem_deref(net->sess));
				const int resent = net->connect(net->authenticator.headers("INVITE", net->requestUri));
				if (resent == 0) return;
				err = resent;
			} else {
				event.authRequest = request;
			}
		}
		if (net->outgoing && msg && msg->scode == 488 && !net->established && net->sdp->offerInTheClear()) {
			// The encryption we offered is only wished for: the peer gets the call in the clear, in a new INVITE.
			log::message("call", "the call to " + net->target.target +
			                         " was refused (488) with the media encrypted, which is not required: calling "
			                         "again in the clear");
			net->sess = static_cast<struct sipsess *>(mem_deref(net->sess));
			const int resent = net->connect("");
			if (resent == 0) return;
			err = resent;
		}
		if (net->outgoing && err && !msg && net->overTcp) {
			log::message("call", "no TCP connection for the large INVITE to " + net->target.target + " (" +
			                         std::strerror(err) + "): sent over UDP");
			net->udpAgain = true;
			net->sess = static_cast<struct sipsess *>(mem_deref(net->sess));
			const int resent = net->connect("");
			if (resent == 0) return;
			err = resent;
		}
		if (net->outgoing && err && !msg &&
		    net->sessions.stack().nextHops().failed(net->sender.routing(), net->target.target, err)) {
			net->sess = static_cast<struct sipsess *>(mem_deref(net->sess));
			const int resent = net->connect("");
			if (resent == 0) return;
			err = resent;
		}
		event.error = err;
		if (!net->outgoing && !net->answered && err == ECONNRESET && !msg && net->sess)
			event.cancelCause = net->sessions.stack().cancelCause(net->invite);
		if (err == ECONNRESET && !msg && net->sess)
			event.byeCause = net->sessions.stack().byeCause(sipsess_dialog(net->sess));
		if (msg) {
			event.code = msg->scode;
			event.reason = plText(msg->reason);
			event.message = SipMessage::copy(msg);
		}
		net->finish(event);
	}

	static void onPathFailed(void *arg) {
		auto *net = static_cast<Net *>(arg);
		log::error("call", net->pathFailure + ": the call ends");
		if (net->sess) sipsess_set_close_headers(net->sess, "Reason: SIP;cause=480;text=\"ICE failed\"\r\n");
		Event ended;
		ended.pathFailure = net->pathFailure;
		net->finish(ended);
	}

	static void onTimeout(void *arg) {
		auto *net = static_cast<Net *>(arg);
		Event event;
		event.timedOut = true;
		net->finish(event);
	}
};

std::shared_ptr<CallSession>
CallSession::connect(const std::shared_ptr<CallSessions> &sessions, Outgoing outgoing, Handler handler) {
	auto net = std::make_shared<Net>(*sessions, true, outgoing.sender);
	net->peerAddress = outgoing.peerAddress;
	net->target = std::move(outgoing);
	auto session = std::make_shared<CallSession>(sessions, net);
	session->mHandler = std::move(handler);
	net->owner = session;
	sessions->context().net->post([net] {
		CallSessions &all = net->sessions;
		if (!all.running()) return;
		all.add(net);
		struct sa local;
		std::string error;
		if (!stackAddress(all.stack().sip(), local))
			error = "no SIP transport";
		else if (net->reserveMedia(local, net->target.codecs, net->target.videoCodecs, net->target.srtp, error)) {
			if (net->target.wanted.video)
				net->traverseVideo();
			else
				net->sdp->setVideo(false);
			net->want(net->target.wanted);
			Net *calling = net.get();
			net->whenStunKnown([calling] {
				const int err = calling->connect("");
				if (err) calling->cannotCall(std::strerror(err), err);
			});
			return;
		}
		net->cannotCall(error, EINVAL);
	});
	return session;
}

std::shared_ptr<CallSession>
CallSession::open(const std::shared_ptr<CallSessions> &sessions, const struct sip_msg *msg, Event &event) {
	SipStack &stack = sessions->stack();
	SipSender callee;
	callee.user = plText(msg->uri.user);
	callee.domain = plText(msg->uri.host);
	auto net = std::make_shared<Net>(*sessions, false, callee);
	net->identity = SipStack::identityKey(plText(msg->to.uri.user), plText(msg->to.uri.host));
	net->fallbackUser = callee.user;
	net->peerAddress = zrtp::Cache::addressKey(plText(msg->from.uri.user), plText(msg->from.uri.host));
	net->invite = SipStack::TransactionKey::of(msg);
	std::string error;
	if (!net->reserveMedia(msg->dst, sessions->settings().codecs, sessions->settings().videoCodecs,
	                       sessions->settings().srtp, error)) {
		log::warning("call", "an incoming call is refused: " + error);
		net->close();
		stack.reply(msg, 500, "Server Internal Error");
		return nullptr;
	}
	const std::string offer = sdpOf(msg);
	if (!offer.empty() && !net->sdp->receiveOffer(offer)) {
		log::message("call", "an incoming call offers no audio codec of ours, or no SRTP when it is required: 488");
		net->close();
		stack.reply(msg, 488, "Not Acceptable Here");
		return nullptr;
	}
	net->offerReceived = !offer.empty();
	if (net->offerReceived)
		net->sdpCame(msg);
	else
		net->nameHosts(msg);
	// Without an offer, ours (in the 200) has the video line.
	if (net->sdp->peerOffersVideo() || offer.empty()) net->traverseVideo();
	const auto &settings = sessions->settings();
	const int err =
	    sipsess_accept(&net->sess, stack.sessions(), msg, 180, "Ringing", net->contactUser().c_str(), "application/sdp",
	                   nullptr, LibreAuth::handler, &net->auth, false, Net::onOffer, Net::onAnswer, Net::onEstablished,
	                   Net::onInfo, Net::onRefer, Net::onClose, net.get(), "%s", settings.allow.c_str());
	if (err) {
		log::warning("call", std::string("an incoming call cannot be answered: ") + std::strerror(err));
		net->close();
		stack.reply(msg, 500, "Server Internal Error");
		return nullptr;
	}
	sessions->add(net);
	auto session = std::make_shared<CallSession>(sessions, net);
	net->owner = session;
	event.kind = Event::Kind::Progress;
	event.code = 180;
	event.reason = "Ringing";
	event.callId = plText(msg->callid);
	event.message = SipMessage::copy(msg);
	event.offered = net->offerReceived;
	event.media = net->sdp->negotiation();
	event.video = net->sdp->videoNegotiation();
	event.peerOffersVideo = net->sdp->peerOffersVideo();
	event.videoLine = net->sdp->hasVideoLine();
	return session;
}

CallSession::CallSession(std::shared_ptr<CallSessions> sessions, std::shared_ptr<Net> net) :
    mSessions(std::move(sessions)), mNet(std::move(net)) {}

CallSession::~CallSession() {
	if (!mSessions->started()) return;
	mSessions->context().net->post([net = mNet] { end(*net, 480, "Temporarily Unavailable"); });
}

void CallSession::end(Net &net, int code, const char *reason) {
	// An INVITE still waiting for its answer is not left without one.
	if (!net.outgoing && !net.answered && net.sess)
		sipsess_reject(net.sess, static_cast<uint16_t>(code), reason, nullptr);
	net.close();
}

bool CallSession::awaits(const Net &net, const struct sip_msg *msg) {
	return net.outgoing && net.sess && !net.established && !net.closed && msg->cseq.num > net.redirectCseq &&
	       pl_strcmp(&msg->callid, sip_dialog_callid(sipsess_dialog(net.sess))) == 0;
}

void CallSession::redirected(Net &net, const struct sip_msg *msg) {
	const std::string contact = firstContact(msg);
	// Without a Contact, libre ends the session itself, with this answer.
	if (contact.empty()) return;
	net.redirectCseq = msg->cseq.num;
	std::string refused;
	if (net.called.size() >= static_cast<size_t>(kMaxRedirects))
		refused = "Too many redirects (more than " + std::to_string(kMaxRedirects) + ")";
	else if (sameUri(contact, net.target.target) ||
	         std::any_of(net.called.begin(), net.called.end(),
	                     [&](const std::string &earlier) { return sameUri(contact, earlier); }))
		refused = "Redirect loop: " + contact + " was called already";
	if (net.sessions.settings().followRedirects && refused.empty()) {
		log::message("call", "redirected from " + net.target.target + " to " + contact);
		net.called.push_back(net.target.target);
		net.target.target = contact;
		return;
	}
	if (!refused.empty()) log::warning("call", "the call to " + net.target.target + " ends: " + refused);
	// Let go before libre reads the answer: it then only acknowledges it.
	net.sess = static_cast<struct sipsess *>(mem_deref(net.sess));
	Event event;
	event.code = msg->scode;
	event.reason = plText(msg->reason);
	event.message = SipMessage::copy(msg);
	event.redirectRefused = net.sessions.settings().followRedirects ? refused : "";
	net.finish(event);
}

void CallSession::setHandler(Handler handler) {
	mHandler = std::move(handler);
}

void CallSession::post(std::function<void(Net &)> job) {
	if (!mSessions->started()) return;
	mSessions->context().net->post([net = mNet, job = std::move(job)] {
		if (!net->closed) job(*net);
	});
}

void CallSession::accept(const std::string &headers, const Wanted &wanted) {
	post([headers, wanted](Net &net) {
		Net *answering = &net;
		net.whenStunKnown([answering, headers, wanted] { answering->answer(headers, wanted); });
	});
}

void CallSession::acceptEarly(const Wanted &wanted) {
	post([wanted](Net &net) {
		Net *answering = &net;
		net.whenStunKnown([answering, wanted] {
			if (!answering->answered) answering->answerEarly(wanted);
		});
	});
}

void CallSession::reject(int code, const std::string &reason) {
	post([code, reason](Net &net) {
		sipsess_reject(net.sess, static_cast<uint16_t>(code), reason.c_str(), nullptr);
		net.close();
	});
}

void CallSession::modify(MediaDirection direction) {
	post([direction](Net &net) {
		if (!net.canModify()) return;
		net.sdp->setLocalDirection(direction);
		net.reinvite();
	});
}

void CallSession::modifyMedia(const Wanted &wanted) {
	post([wanted](Net &net) {
		if (!net.canModify()) return;
		if (wanted.video && !net.sdp->hasVideoLine()) {
			net.reportModifyFailed();
			return;
		}
		net.wantInOffer(wanted);
		// The re-INVITE states where the video is reached.
		Net *modifying = &net;
		net.whenStunKnown([modifying] {
			if (modifying->canModify()) modifying->reinvite();
		});
	});
}

void CallSession::announceRecording(bool on) {
	post([on](Net &net) {
		net.sdp->setRecording(on);
		if (net.sess && !net.modifying) net.reinvite();
	});
}

void CallSession::terminate(const std::string &headers) {
	post([headers](Net &net) {
		if (!headers.empty()) sipsess_set_close_headers(net.sess, "%s", headers.c_str());
		net.close();
	});
}

} // namespace tessaron

namespace tessaron {

void CallSession::startMedia(std::shared_ptr<media::StreamLink> link, const media::RtpStream::Settings &settings) {
	post([link = std::move(link), settings](Net &net) {
		if (!net.rtp) return;
		// The keys stay in this thread. With ZRTP or DTLS the stream holds its media until the exchange keyed it.
		net.settleAudioKeying();
		const bool zrtp = net.zrtp != nullptr;
		const bool dtls = net.dtls != nullptr;
		media::RtpStream::Settings keyed = settings;
		keyed.srtp = net.audioKeys();
		net.audioNat->addPeer(settings.remoteAddress, settings.remotePort);
		net.audioLink = link;
		net.audioSettings = keyed;
		net.runAudio();
		if (zrtp) net.zrtp->setPeerHelloHash(net.sdp->negotiation().zrtpHash);
		net.audioKeying = zrtp || dtls;
		net.startKeying(SdpSession::Line::Audio);
	});
}

void CallSession::startVideo(std::shared_ptr<video::VideoLink> link, const video::VideoRtpStream::Settings &settings) {
	post([link = std::move(link), settings](Net &net) {
		if (!net.videoRtp) return;
		// The keys stay in this thread; with DTLS the stream holds its media until the handshake keyed it.
		const auto &negotiation = net.sdp->videoNegotiation();
		const bool dtls = net.videoDtls && (net.videoDtls->started() || negotiation.dtls.agreed);
		if (!dtls) net.videoDtls.reset();
		video::VideoRtpStream::Settings keyed = settings;
		keyed.srtp = net.videoKeys();
		if (net.videoNat) net.videoNat->addPeer(settings.remoteAddress, settings.remotePort);
		net.videoLink = link;
		net.videoSettings = keyed;
		net.runVideo();
		net.videoKeying = dtls;
		net.startKeying(SdpSession::Line::Video);
	});
}

void CallSession::sendDtmf(const std::string &keys) {
	post([keys](Net &net) {
		if (net.rtp) net.rtp->sendDtmf(keys);
	});
}

void CallSession::cancelDtmf() {
	post([](Net &net) {
		if (net.rtp) net.rtp->cancelDtmf();
	});
}

void CallSession::refer(const std::string &target) {
	post([target](Net &net) {
		Event failed;
		failed.kind = Event::Kind::TransferProgress;
		failed.error = EINVAL;
		int err = net.sess ? 0 : ENOTCONN;
		net.referral = static_cast<struct sipsub *>(mem_deref(net.referral));
		if (!err)
			err = sipevent_drefer(&net.referral, net.sessions.stack().sipEvents(), sipsess_dialog(net.sess),
			                      net.contactUser().c_str(), LibreAuth::handler, &net.auth, false, Net::onReferNotify,
			                      Net::onReferClosed, &net, "Refer-To: <%s>\r\n", target.c_str());
		if (err) {
			log::warning("call", std::string("no REFER: ") + std::strerror(err));
			failed.error = err;
			net.report(failed);
		}
	});
}

void CallSession::notifyTransfer(int code, const std::string &reason) {
	post([code, reason](Net &net) { net.notifyTransfer(code, reason); });
}

void CallSession::sendInfo(const std::string &contentType, const std::string &body) {
	post([contentType, body](Net &net) {
		struct mbuf *mb = toBuffer(body);
		const int err = sipsess_info(
		    net.sess, contentType.c_str(), mb,
		    [](int err, const struct sip_msg *msg, void *) {
			    if (err || (msg && msg->scode >= 300))
				    log::warning("call", "an INFO request failed: " +
				                             (msg ? std::to_string(msg->scode) + " " + plText(msg->reason)
				                                  : std::string(std::strerror(err))));
		    },
		    nullptr);
		mem_deref(mb);
		if (err) log::warning("call", std::string("an INFO request cannot be sent: ") + std::strerror(err));
	});
}

} // namespace tessaron
