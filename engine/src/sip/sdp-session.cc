#include "sip/sdp-session.hh"

#include <re.h>

#include <cstring>
#include <optional>
#include <vector>

#include "dtls/identity.hh"
#include "logging/log.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
constexpr const char *kTelephoneEvent = "telephone-event";
constexpr unsigned kPacketTimeMs = 20;
// Payload types below this one are assigned once for all (RFC 3551).
constexpr int kFirstDynamicType = 96;

MediaDirection directionOf(enum sdp_dir dir) {
	switch (dir) {
		case SDP_INACTIVE:
			return MediaDirection::Inactive;
		case SDP_RECVONLY:
			return MediaDirection::RecvOnly;
		case SDP_SENDONLY:
			return MediaDirection::SendOnly;
		case SDP_SENDRECV:
			return MediaDirection::SendRecv;
	}
	return MediaDirection::Invalid;
}

// H.264 formats agree when both use packetization mode 1 and a profile our decoder reads: constrained
// baseline, or baseline with the constraint flag (RFC 6184; no profile-level-id means baseline).
bool h264Compatible(const char *ours, const char *theirs, void *) {
	for (const char *params : {ours, theirs}) {
		struct pl value;
		const struct pl fmtp = {params ? params : "", params ? std::strlen(params) : 0};
		if (!fmt_param_get(&fmtp, "packetization-mode", &value) || pl_u32(&value) != 1) return false;
		if (!fmt_param_get(&fmtp, "profile-level-id", &value)) continue;
		if (value.l != 6) return false;
		const uint32_t profile = static_cast<uint32_t>(pl_x32(&value) >> 16);
		const uint32_t constraints = static_cast<uint32_t>(pl_x32(&value) >> 8) & 0xFF;
		if (profile != 0x42 && !(constraints & 0x40)) return false;
	}
	return true;
}

constexpr const char *kDtlsProfile = "UDP/TLS/RTP/SAVP";
constexpr const char *kDtlsFeedbackProfile = "UDP/TLS/RTP/SAVPF";

// RTP/SAVP and the DTLS profiles: the peer expects encrypted media.
bool secureProfile(const struct sdp_media *media) {
	return std::strstr(sdp_media_proto(media), "SAVP") != nullptr;
}

// Whether a line without keys cannot be used: our policy requires them, or the peer's offer is in a secure
// profile. Reading an answer, libre leaves our own profile on the line: an answer in the clear to our DTLS offer
// is the peer refusing it, which only our policy may turn into a refusal of the call.
bool keysRequired(const SrtpPolicy &srtp, const struct sdp_media *media, bool offer) {
	return srtp.mandatory || (offer && secureProfile(media));
}

// The profile of our lines, and those of a peer's offer we answer.
const char *profileOf(const SrtpPolicy &srtp) {
	if (srtp.dtls) return kDtlsProfile;
	return srtp.mandatory && !srtp.zrtp ? sdp_proto_rtpsavp : sdp_proto_rtpavp;
}

int allowProfiles(struct sdp_media *media) {
	return sdp_media_set_alt_protos(media, 4, sdp_proto_rtpavp, sdp_proto_rtpsavp, kDtlsProfile, kDtlsFeedbackProfile);
}

// The first SHA-256 a=fingerprint of the line, else of the session (RFC 8122 allows either); "" when none.
std::string peerFingerprintOf(const struct sdp_media *media, const struct sdp_session *session) {
	std::string found;
	auto pick = [](const char *, const char *value, void *arg) {
		auto &found = *static_cast<std::string *>(arg);
		if (value && !dtls::sha256Of(value).empty()) found = value;
		return !found.empty();
	};
	sdp_media_rattr_apply(media, "fingerprint", pick, &found);
	if (found.empty()) sdp_session_rattr_apply(session, "fingerprint", pick, &found);
	return found;
}

// The address the peer's line names, "" when none.
std::string remoteAddressOf(const struct sdp_media *media) {
	const struct sa *remote = sdp_media_raddr(media);
	if (!remote || !sa_isset(remote, SA_ADDR)) return "";
	char address[64];
	sa_ntop(remote, address, sizeof address);
	return address;
}
} // namespace

struct SdpSession::Libre {
	~Libre() {
		session = static_cast<struct sdp_session *>(mem_deref(session));
	}
	struct sdp_session *session = nullptr;
	struct sdp_media *audio = nullptr; // owned by the session
	struct sdp_media *video = nullptr; // likewise; null without video
};

// What our lines are made of, and what was set on them since: enough to make them anew.
struct SdpSession::Plan {
	struct sa localAddress;
	uint16_t rtpPort = 0;
	std::vector<SdpCodec> codecs;
	uint16_t videoPort = 0;
	std::vector<SdpCodec> videoCodecs;
	std::optional<struct sa> audioAddress; // as setAddress() stated them
	std::optional<struct sa> videoAddress;
	std::optional<bool> recording;
};

SdpSession::SdpSession(std::unique_ptr<Libre> libre, std::unique_ptr<Plan> plan, SrtpPolicy srtp) :
    mLibre(std::move(libre)), mPlan(std::move(plan)), mSrtp(std::move(srtp)) {}

SdpSession::~SdpSession() = default;

std::unique_ptr<SdpSession> SdpSession::create(const struct sa &localAddress,
                                               uint16_t rtpPort,
                                               const std::vector<SdpCodec> &codecs,
                                               const SrtpPolicy &srtp,
                                               std::string &error,
                                               uint16_t videoPort,
                                               const std::vector<SdpCodec> &videoCodecs) {
	auto plan = std::make_unique<Plan>(Plan{localAddress, rtpPort, codecs, videoPort, videoCodecs, {}, {}, {}});
	auto libre = makeLines(*plan, srtp, error);
	if (!libre) return nullptr;
	std::unique_ptr<SdpSession> made(new SdpSession(std::move(libre), std::move(plan), srtp));
	made->mAudioPort = rtpPort;
	if (!made->offerKeys(made->mAudioKeys) || (made->mLibre->video && !made->offerKeys(made->mVideoKeys))) {
		error = "no random key for SRTP";
		return nullptr;
	}
	return made;
}

std::unique_ptr<SdpSession::Libre> SdpSession::makeLines(const Plan &plan, const SrtpPolicy &srtp, std::string &error) {
	auto libre = std::make_unique<Libre>();
	int err = sdp_session_alloc(&libre->session, &plan.localAddress);
	if (!err) err = sdp_media_add(&libre->audio, libre->session, sdp_media_audio, plan.rtpPort, profileOf(srtp));
	// A peer may offer any of the profiles: the answer states the one offered.
	if (!err) err = allowProfiles(libre->audio);
	for (const auto &codec : plan.codecs) {
		if (err) break;
		const std::string id = std::to_string(codec.payloadType);
		err = sdp_format_add(nullptr, libre->audio, false, id.c_str(), codec.name.c_str(),
		                     static_cast<uint32_t>(codec.clockRate), static_cast<uint8_t>(codec.channels), nullptr,
		                     nullptr, nullptr, false, codec.fmtp.empty() ? nullptr : "%s", codec.fmtp.c_str());
	}
	if (!err) err = sdp_media_set_lattr(libre->audio, true, "ptime", "%u", kPacketTimeMs);
	if (!err && !plan.videoCodecs.empty() && plan.videoPort) {
		err = sdp_media_add(&libre->video, libre->session, sdp_media_video, plan.videoPort,
		                    srtp.dtls        ? kDtlsProfile
		                    : srtp.mandatory ? sdp_proto_rtpsavp
		                                     : sdp_proto_rtpavp);
		if (!err) err = allowProfiles(libre->video);
		for (const auto &codec : plan.videoCodecs) {
			if (err) break;
			const std::string id = std::to_string(codec.payloadType);
			const bool h264 = strings::equalsNoCase(codec.name, "H264");
			err = sdp_format_add(nullptr, libre->video, false, id.c_str(), codec.name.c_str(),
			                     static_cast<uint32_t>(codec.clockRate), static_cast<uint8_t>(codec.channels), nullptr,
			                     h264 ? h264Compatible : nullptr, nullptr, false, codec.fmtp.empty() ? nullptr : "%s",
			                     codec.fmtp.c_str());
		}
		// Lost packets sent again, key frames on request (RFC 4585, RFC 5104).
		if (!err) err = sdp_media_set_lattr(libre->video, false, "rtcp-fb", "* nack");
		if (!err) err = sdp_media_set_lattr(libre->video, false, "rtcp-fb", "* nack pli");
		if (!err) err = sdp_media_set_lattr(libre->video, false, "rtcp-fb", "* ccm fir");
	}
	if (err) {
		error = std::string("the SDP session cannot be made: ") + std::strerror(err);
		return nullptr;
	}
	return libre;
}

bool SdpSession::offersEncryption() const {
	return !mAudioKeys.offered.empty() || (mSrtp.dtls && !mDtlsFingerprint.empty()) ||
	       (mSrtp.zrtp && !mZrtpHash.empty());
}

bool SdpSession::offerInTheClear() {
	if (mSrtp.mandatory || !offersEncryption()) return false;
	const SrtpPolicy clear{};
	std::string error;
	auto lines = makeLines(*mPlan, clear, error);
	if (!lines) {
		log::warning("call", error);
		return false;
	}
	const bool video = mLibre->video && !sdp_media_disabled(mLibre->video);
	mLibre = std::move(lines);
	mSrtp = clear;
	mAudioKeys = LineKeys{};
	mVideoKeys = LineKeys{};
	mAudioDtls = DtlsAgreement{};
	mVideoDtls = DtlsAgreement{};
	mAudioDtlsSettled = mVideoDtlsSettled = false;
	mNegotiation = AudioNegotiation{};
	mVideoNegotiation = VideoNegotiation{};
	mPeerVideo = false;
	for (auto &peer : mPeerIce)
		peer = media::IcePeerAttributes{};
	setVideo(video);
	if (mAudioOff) sdp_media_set_lport(mLibre->audio, 0);
	if (mPlan->audioAddress) setAddress(Line::Audio, *mPlan->audioAddress);
	if (mPlan->videoAddress) setAddress(Line::Video, *mPlan->videoAddress);
	putDirections();
	if (mPlan->recording) setRecording(*mPlan->recording);
	return true;
}

bool SdpSession::offerKeys(LineKeys &keys) {
	for (const auto &name : mSrtp.suites) {
		const media::SrtpSuite *suite = media::srtpSuite(name);
		if (!suite) continue;
		const auto &key = ourKey(keys, *suite);
		if (key.empty()) return false;
		keys.offered.push_back({static_cast<int>(keys.offered.size()) + 1, suite->name, key});
	}
	return true;
}

const std::vector<uint8_t> &SdpSession::ourKey(LineKeys &keys, const media::SrtpSuite &suite) {
	static const std::vector<uint8_t> none;
	for (const auto &[name, key] : keys.ours)
		if (name == suite.name) return key;
	auto key = media::randomKey(suite);
	if (key.empty()) return none;
	keys.ours.emplace_back(suite.name, std::move(key));
	return keys.ours.back().second;
}

std::string SdpSession::encode(bool offer) {
	struct mbuf *mb = nullptr;
	if (sdp_encode(&mb, mLibre->session, offer) != 0) return "";
	std::string text(reinterpret_cast<const char *>(mb->buf), mb->end);
	mem_deref(mb);
	return text;
}

struct sdp_media *SdpSession::lineOf(Line line) const {
	return line == Line::Audio ? mLibre->audio : mLibre->video;
}

void SdpSession::setAddress(Line line, const struct sa &address) {
	(line == Line::Audio ? mPlan->audioAddress : mPlan->videoAddress) = address;
	if (line == Line::Video) {
		if (mLibre->video) sdp_media_set_laddr(mLibre->video, &address);
		return;
	}
	sdp_session_set_laddr(mLibre->session, &address);
	mAudioPort = sa_port(&address);
	if (!mAudioOff) sdp_media_set_lport(mLibre->audio, mAudioPort);
}

void SdpSession::setLocalDirection(MediaDirection direction) {
	mDirection = direction;
	putDirections();
}

void SdpSession::setAudioDirection(MediaDirection direction) {
	mAudioDirection = direction;
	putDirections();
}

void SdpSession::setAudio(bool enabled) {
	// A port of 0 (RFC 3264, 5.1): libre would leave a disabled line out of an offer, and the lines of the answer
	// would no longer match ours.
	mAudioOff = !enabled;
	sdp_media_set_lport(mLibre->audio, enabled ? mAudioPort : 0);
}

void SdpSession::setVideoDirection(MediaDirection direction) {
	mVideoDirection = direction;
	putDirections();
}

void SdpSession::putDirections() {
	auto dirOf = [](MediaDirection direction) {
		return sends(direction) ? (receives(direction) ? SDP_SENDRECV : SDP_SENDONLY)
		                        : (receives(direction) ? SDP_RECVONLY : SDP_INACTIVE);
	};
	sdp_media_set_ldir(mLibre->audio, dirOf(bothAllow(mDirection, mAudioDirection)));
	if (mLibre->video) sdp_media_set_ldir(mLibre->video, dirOf(bothAllow(mDirection, mVideoDirection)));
}

bool SdpSession::setVideo(bool enabled) {
	if (!mLibre->video) return false;
	sdp_media_set_disabled(mLibre->video, !enabled);
	if (!enabled) mVideoNegotiation = VideoNegotiation{};
	return enabled;
}

bool SdpSession::hasVideoLine() const {
	return mLibre->video != nullptr;
}

void SdpSession::setRecording(bool on) {
	mPlan->recording = on;
	sdp_media_set_lattr(mLibre->audio, true, "record", "%s", on ? "on" : "off");
}

void SdpSession::setZrtpHash(const std::string &value) {
	mZrtpHash = value;
}

void SdpSession::setDtlsFingerprint(const std::string &value) {
	mDtlsFingerprint = value;
}

void SdpSession::offerDtls(struct sdp_media *mediaLine, const DtlsAgreement &dtls, bool settled) {
	sdp_media_del_lattr(mediaLine, "fingerprint");
	sdp_media_del_lattr(mediaLine, "setup");
	// Once agreed, the roles stay (RFC 5763 5: an offer that changes them would start another association).
	const bool offered = settled ? dtls.agreed : mSrtp.dtls && !mDtlsFingerprint.empty();
	if (!offered) return;
	sdp_media_set_lattr(mediaLine, false, "fingerprint", "%s", mDtlsFingerprint.c_str());
	sdp_media_set_lattr(mediaLine, false, "setup", "%s", settled ? (dtls.active ? "active" : "passive") : "actpass");
}

void SdpSession::agreeOnDtls(struct sdp_media *mediaLine, DtlsAgreement &dtls, bool &settled, bool offer, bool keyed) {
	const std::string peerFingerprint = peerFingerprintOf(mediaLine, mLibre->session);
	const char *setup = sdp_media_session_rattr(mediaLine, mLibre->session, "setup");
	const std::string peerSetup = setup ? strings::lower(setup) : "";
	// Answering, DTLS when the offer has no keys we took (nor ZRTP); offering, when our offer said it.
	const bool ours = offer     ? !mDtlsFingerprint.empty() && !keyed
	                  : settled ? dtls.agreed
	                            : mSrtp.dtls && !mDtlsFingerprint.empty();
	if (offer) {
		sdp_media_del_lattr(mediaLine, "fingerprint");
		sdp_media_del_lattr(mediaLine, "setup");
	}
	if (peerFingerprint.empty() || !ours) {
		dtls.agreed = false;
		return;
	}
	if (!settled) {
		// Answering, we are the client unless the offer says it is (RFC 5763 5); offering actpass, the answer
		// says which it is, active when it says nothing (RFC 4145 4.1).
		dtls.active = offer ? peerSetup != "active" : peerSetup == "passive";
		settled = true;
	}
	dtls.agreed = true;
	dtls.peerFingerprint = peerFingerprint;
	if (offer) {
		sdp_media_set_lattr(mediaLine, false, "fingerprint", "%s", mDtlsFingerprint.c_str());
		sdp_media_set_lattr(mediaLine, false, "setup", "%s", dtls.active ? "active" : "passive");
	}
}

void SdpSession::putOffered(struct sdp_media *mediaLine, LineKeys &keys) {
	// Our suites; or, answerer of an encrypted call offering again, the keys in use.
	if (keys.offered.empty() && !keys.agreed.suite.empty())
		keys.offered.push_back({1, keys.agreed.suite, keys.agreed.send});
	sdp_media_del_lattr(mediaLine, "crypto");
	for (const auto &crypto : keys.offered)
		sdp_media_set_lattr(mediaLine, false, "crypto", "%s", media::formatCrypto(crypto).c_str());
}

void SdpSession::setIce(Line line, const media::IceDescription &ours) {
	mIce[index(line)] = ours;
	struct sa address;
	if (!ours.defaultAddress.empty() &&
	    sa_set_str(&address, ours.defaultAddress.c_str(), static_cast<uint16_t>(ours.defaultPort)) == 0)
		setAddress(line, address);
}

void SdpSession::putIce(bool offer) {
	sdp_session_del_lattr(mLibre->session, "ice-ufrag");
	sdp_session_del_lattr(mLibre->session, "ice-pwd");
	const media::IceDescription *credentials = nullptr;
	for (const Line line : {Line::Audio, Line::Video}) {
		struct sdp_media *media = lineOf(line);
		if (!media) continue;
		for (const char *name : {"rtcp-mux", "candidate", "remote-candidates"})
			sdp_media_del_lattr(media, name);
		const media::IceDescription &ours = mIce[index(line)];
		const media::IcePeerAttributes &peer = mPeerIce[index(line)];
		// An answer has ICE on a line only for a peer that offered it.
		const bool ice = !ours.ufrag.empty() && !sdp_media_disabled(media) && !(line == Line::Audio && mAudioOff) &&
		                 (offer || !peer.media.empty() || !peer.session.empty());
		const bool mux = ice && (offer || sdp_media_rattr(media, "rtcp-mux"));
		// An answer multiplexes RTCP as it says: our candidates may have come after the offer (a STUN server's answer).
		if (!offer) (line == Line::Audio ? mNegotiation.rtcpMux : mVideoNegotiation.rtcpMux) = mux;
		if (!ice) continue;
		credentials = &ours;
		for (const auto &candidate : ours.candidates)
			sdp_media_set_lattr(media, false, "candidate", "%s", candidate.c_str());
		if (mux) sdp_media_set_lattr(media, true, "rtcp-mux", "");
		if (!ours.remoteCandidates.empty())
			sdp_media_set_lattr(media, true, "remote-candidates", "%s", ours.remoteCandidates.c_str());
	}
	if (!credentials) return;
	sdp_session_set_lattr(mLibre->session, true, "ice-ufrag", "%s", credentials->ufrag.c_str());
	sdp_session_set_lattr(mLibre->session, true, "ice-pwd", "%s", credentials->pwd.c_str());
}

void SdpSession::readIce() {
	const auto keep = [](const char *name, const char *value, void *arg) {
		static_cast<std::vector<std::pair<std::string, std::string>> *>(arg)->emplace_back(name, value ? value : "");
		return false;
	};
	for (const Line line : {Line::Audio, Line::Video}) {
		media::IcePeerAttributes &peer = mPeerIce[index(line)];
		peer = media::IcePeerAttributes{};
		struct sdp_media *media = lineOf(line);
		if (!media) continue;
		for (const char *name : {"ice-ufrag", "ice-pwd", "ice-lite"}) {
			sdp_session_rattr_apply(mLibre->session, name, keep, &peer.session);
			sdp_media_rattr_apply(media, name, keep, &peer.media);
		}
		for (const char *name : {"candidate", "remote-candidates"})
			sdp_media_rattr_apply(media, name, keep, &peer.media);
	}
}

std::string SdpSession::offer() {
	putIce(true);
	putOffered(mLibre->audio, mAudioKeys);
	sdp_media_del_lattr(mLibre->audio, "zrtp-hash");
	if (mSrtp.zrtp && !mZrtpHash.empty())
		sdp_media_set_lattr(mLibre->audio, false, "zrtp-hash", "%s", mZrtpHash.c_str());
	offerDtls(mLibre->audio, mAudioDtls, mAudioDtlsSettled);
	if (mLibre->video) {
		putOffered(mLibre->video, mVideoKeys);
		offerDtls(mLibre->video, mVideoDtls, mVideoDtlsSettled);
	}
	return encode(true);
}

std::string SdpSession::answer() {
	// A video line the peer offers that cannot be used (no keys beside encrypted audio, none where they are
	// required) is refused with a port of 0: the peer sends nothing to a port nobody reads. It stays ours to offer.
	struct sdp_media *video = mLibre->video;
	const bool refused = video && mPeerVideo && !sdp_media_disabled(video) && !mVideoNegotiation.agreed;
	if (refused) sdp_media_set_disabled(video, true);
	putIce(false);
	std::string text = encode(false);
	if (refused) sdp_media_set_disabled(video, false);
	// The answer states our directions as they are now, which may have changed since the offer came.
	if (mNegotiation.agreed) mNegotiation.direction = directionOf(sdp_media_dir(mLibre->audio));
	if (mAudioOff) mNegotiation.agreed = false;
	if (mVideoNegotiation.agreed) mVideoNegotiation.direction = directionOf(sdp_media_dir(video));
	return text;
}

bool SdpSession::receiveOffer(const std::string &sdp) {
	return receive(sdp, true);
}

bool SdpSession::receiveAnswer(const std::string &sdp) {
	return receive(sdp, false);
}

bool SdpSession::receive(const std::string &sdp, bool offer) {
	struct mbuf *mb = mbuf_alloc(sdp.size() + 1);
	if (!mb) return false;
	mbuf_write_mem(mb, reinterpret_cast<const uint8_t *>(sdp.data()), sdp.size());
	mbuf_set_pos(mb, 0);
	const int err = sdp_decode(mLibre->session, mb, offer);
	mem_deref(mb);
	mNegotiation = AudioNegotiation{};
	readVideo(offer);
	readIce();
	if (err) {
		mAudioKeys.agreed = media::SrtpKeys{};
		return false;
	}

	struct sdp_media *audio = mLibre->audio;
	mNegotiation.remoteAddress = remoteAddressOf(audio);
	mNegotiation.remotePort = sdp_media_rport(audio);
	mNegotiation.rtcpMux = !mIce[index(Line::Audio)].ufrag.empty() && sdp_media_rattr(audio, "rtcp-mux");
	mNegotiation.direction = directionOf(sdp_media_dir(audio));
	mNegotiation.peerHolds = sends(directionOf(sdp_media_ldir(audio))) && !sends(directionOf(sdp_media_rdir(audio)));
	const char *record = sdp_media_rattr(audio, "record");
	mNegotiation.peerRecording = record && strings::equalsNoCase(record, "on");
	// The peer's formats in its order of preference: an offerer's first one we support is the one we use, and an
	// answerer lists what it accepts first. The telephone events wanted are those at the codec's clock rate.
	struct Event {
		int payloadType;
		uint32_t clockRate;
	};
	std::vector<Event> events;
	for (struct le *le = list_head(sdp_media_format_lst(audio, false)); le; le = le->next) {
		const auto *format = static_cast<const struct sdp_format *>(le->data);
		mNegotiation.peerTypes.push_back(format->pt);
		if (!format->sup) continue;
		// A static payload type means what its number says (RFC 3551), whatever rtpmap line it comes with, if any:
		// ours says what it is. Read from the peer's line, "a=rtpmap:0 PCMA/8000" had us send A-law as PCMU.
		const char *name = format->name;
		uint32_t clockRate = format->srate;
		uint8_t channels = format->ch;
		if (format->pt < kFirstDynamicType || !name || !clockRate) {
			const struct sdp_format *local = sdp_media_lformat(audio, format->pt);
			if (!local) continue;
			name = local->name;
			clockRate = local->srate;
			channels = local->ch;
		}
		if (str_casecmp(name, kTelephoneEvent) == 0) {
			events.push_back({format->pt, clockRate});
		} else if (!mNegotiation.agreed) {
			mNegotiation.agreed = true;
			mNegotiation.codec = name;
			mNegotiation.payloadType = format->pt;
			mNegotiation.clockRate = static_cast<int>(clockRate);
			mNegotiation.channels = channels ? channels : 1;
			mNegotiation.fmtp = format->params ? format->params : "";
		}
	}
	for (const auto &event : events)
		if (mNegotiation.telephoneEvent < 0 || static_cast<int>(event.clockRate) == mNegotiation.clockRate) {
			const bool matching = static_cast<int>(event.clockRate) == mNegotiation.clockRate;
			mNegotiation.telephoneEvent = event.payloadType;
			mNegotiation.telephoneEventRate = static_cast<int>(event.clockRate);
			if (matching) break;
		}
	// A line the peer refused (port 0), or ours left out, carries no media whatever its formats say.
	const bool audioLeftOut = mNegotiation.remotePort == 0 || mAudioOff;
	if (audioLeftOut) mNegotiation.agreed = false;
	const char *peerZrtp = sdp_media_rattr(audio, "zrtp-hash");
	mNegotiation.zrtpHash = peerZrtp ? peerZrtp : "";
	// ZRTP when both sides say so and no keys of SDES are taken: answering, we prefer it when our policy does,
	// or when the offer's keys are none we can take.
	bool zrtp = false;
	if (offer) {
		sdp_media_del_lattr(audio, "zrtp-hash");
		if (peerZrtp && !mZrtpHash.empty()) {
			if (!mSrtp.zrtp) agreeOnKeys(audio, mAudioKeys, offer);
			zrtp = mAudioKeys.agreed.suite.empty();
			if (zrtp) {
				mAudioKeys.agreed = media::SrtpKeys{};
				sdp_media_del_lattr(audio, "crypto");
				sdp_media_set_lattr(audio, false, "zrtp-hash", "%s", mZrtpHash.c_str());
			}
		} else {
			agreeOnKeys(audio, mAudioKeys, offer);
		}
	} else {
		agreeOnKeys(audio, mAudioKeys, offer);
		zrtp = peerZrtp && mSrtp.zrtp && !mZrtpHash.empty() && mAudioKeys.agreed.suite.empty();
	}
	mNegotiation.zrtp = zrtp;
	mNegotiation.srtpSuite = mAudioKeys.agreed.suite;
	agreeOnDtls(audio, mAudioDtls, mAudioDtlsSettled, offer, !mAudioKeys.agreed.suite.empty() || zrtp);
	mNegotiation.dtls = mAudioDtls;
	const bool keyed = !mNegotiation.srtpSuite.empty() || zrtp || mAudioDtls.agreed;
	mNegotiation.unkeyed = mNegotiation.agreed && !keyed && keysRequired(mSrtp, audio, offer);
	if (mNegotiation.unkeyed) mNegotiation.agreed = false;
	// No video in the clear beside encrypted audio; ZRTP keys the audio only.
	const bool videoKeyed = !mVideoNegotiation.srtpSuite.empty() || mVideoNegotiation.dtls.agreed;
	if ((keyed && !videoKeyed) || zrtp) mVideoNegotiation.agreed = false;
	// A call without audio (one side left it out) stands on its video alone.
	return mNegotiation.agreed || (audioLeftOut && mVideoNegotiation.agreed);
}

void SdpSession::readVideo(bool offer) {
	mVideoNegotiation = VideoNegotiation{};
	struct sdp_media *video = mLibre->video;
	mPeerVideo = video && sdp_media_rport(video) != 0;
	if (!video) return;
	agreeOnKeys(video, mVideoKeys, offer);
	if (!mPeerVideo || sdp_media_disabled(video)) return;
	VideoNegotiation &agreed = mVideoNegotiation;
	agreed.remoteAddress = remoteAddressOf(video);
	agreed.remotePort = sdp_media_rport(video);
	agreed.direction = directionOf(sdp_media_dir(video));
	const int32_t bandwidth = sdp_media_rbandwidth(video, SDP_BANDWIDTH_AS);
	agreed.peerKbps = bandwidth > 0 ? bandwidth : 0;
	agreed.rtcpMux = !mIce[index(Line::Video)].ufrag.empty() && sdp_media_rattr(video, "rtcp-mux");
	for (struct le *le = list_head(sdp_media_format_lst(video, false)); le; le = le->next) {
		const auto *format = static_cast<const struct sdp_format *>(le->data);
		if (!format->sup || !format->name) continue;
		agreed.agreed = true;
		agreed.codec = format->name;
		agreed.payloadType = format->pt;
		break;
	}
	// Never in the clear when the policy or the peer's profile asks for keys.
	agreed.srtpSuite = mVideoKeys.agreed.suite;
	agreeOnDtls(video, mVideoDtls, mVideoDtlsSettled, offer, !agreed.srtpSuite.empty());
	agreed.dtls = mVideoDtls;
	if (agreed.srtpSuite.empty() && !agreed.dtls.agreed && keysRequired(mSrtp, video, offer)) agreed.agreed = false;
}

void SdpSession::agreeOnKeys(struct sdp_media *mediaLine, LineKeys &keys, bool offer) {
	keys.agreed = media::SrtpKeys{};
	std::vector<media::CryptoLine> theirs;
	sdp_media_rattr_apply(
	    mediaLine, "crypto",
	    [](const char *, const char *value, void *arg) {
		    if (value)
			    if (auto line = media::parseCrypto(value))
				    static_cast<std::vector<media::CryptoLine> *>(arg)->push_back(std::move(*line));
		    return false;
	    },
	    &theirs);
	if (!offer) {
		// The answer takes one of the lines we offered, by its tag.
		for (const auto &line : theirs)
			for (const auto &offered : keys.offered)
				if (offered.tag == line.tag && offered.suite == line.suite) {
					keys.agreed = {line.suite, offered.key, line.key};
					return;
				}
		return;
	}
	// An offer: the first line we can honour, answered with our key under its tag.
	sdp_media_del_lattr(mediaLine, "crypto");
	for (const auto &line : theirs) {
		const auto &key = ourKey(keys, *media::srtpSuite(line.suite));
		if (key.empty()) return;
		keys.agreed = {line.suite, key, line.key};
		sdp_media_set_lattr(mediaLine, false, "crypto", "%s", media::formatCrypto({line.tag, line.suite, key}).c_str());
		return;
	}
}

} // namespace tessaron
