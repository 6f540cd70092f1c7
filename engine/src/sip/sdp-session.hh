// The SDP offer/answer of one call (RFC 3264), in the network thread: one audio line on the call's RTP port
// offering the core's enabled codecs and telephone events (20 ms packets), a video line when the call may have
// video, and SRTP keys (RFC 4568, keys of its own for each line) when asked; the answer to a peer's offer, keys
// included when the peer offers them; and what the two sides agreed. The media streams that will use the
// agreement read it from negotiation(), videoNegotiation() and the keys of their line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tessaron/enums.hh>

#include "media/ice-attributes.hh"
#include "media/negotiation.hh"
#include "media/sdes.hh"

struct sa;
struct sdp_media;

namespace tessaron {

class SdpSession {
public:
	// The media lines a call may have.
	enum class Line { Audio, Video };

	// localAddress: the address our media uses (its port is ignored); rtpPort: the RTP port reserved for it;
	// codecs: what we offer and accept, in our order of preference. A video line on videoPort with videoCodecs
	// when there are any, encrypted as the audio line is. Null (with error) when libre refuses or no key can be
	// made.
	static std::unique_ptr<SdpSession> create(const struct sa &localAddress,
	                                          uint16_t rtpPort,
	                                          const std::vector<SdpCodec> &codecs,
	                                          const SrtpPolicy &srtp,
	                                          std::string &error,
	                                          uint16_t videoPort = 0,
	                                          const std::vector<SdpCodec> &videoCodecs = {});
	~SdpSession();
	SdpSession(const SdpSession &) = delete;
	SdpSession &operator=(const SdpSession &) = delete;

	// The address and port a line states from now on (where a STUN server sees the line's socket). The audio line's
	// address is the session's; the video line states its own when it is set.
	void setAddress(Line line, const struct sa &address);
	// The direction our lines state in the next offer or answer, within what each line asks (SendRecv at first):
	// the hold of the whole session.
	void setLocalDirection(MediaDirection direction);
	// What the audio line asks for (SendRecv at first), and whether it is used at all (a port of 0 when not).
	void setAudioDirection(MediaDirection direction);
	void setAudio(bool enabled);
	// What the video line asks for (SendRecv at first): it sends only while pictures may leave.
	void setVideoDirection(MediaDirection direction);
	// Whether our next offer or answer takes the video line (a port of 0 when not); false when there is none.
	bool setVideo(bool enabled);
	bool hasVideoLine() const;
	// a=record:on or off in our next offers and answers (RFC 7866); none until set.
	void setRecording(bool on);
	// Our a=zrtp-hash: said in our offers when the policy asks for ZRTP, and in the answer to a peer's ZRTP offer.
	// None: we take no ZRTP.
	void setZrtpHash(const std::string &value);
	// Our a=fingerprint ("sha-256 ..."): said on each line of our offers when the policy asks for DTLS, and in the
	// answer to a peer's DTLS offer. None: we take no DTLS.
	void setDtlsFingerprint(const std::string &value);
	// A line's ICE attributes in our offers (with a=rtcp-mux), and in the answers to a peer whose offer has its own
	// (with a=rtcp-mux when it offered it on the line); the line's c= and m= lines state its default address. The
	// credentials, shared by the lines, are the session's. None: no ICE on the line.
	void setIce(Line line, const media::IceDescription &ours);
	// The peer's ICE attributes of a line (and of its session) in its last offer or answer; empty when it does no
	// ICE.
	const media::IcePeerAttributes &peerIce(Line line) const {
		return mPeerIce[index(line)];
	}
	std::string offer();
	// Our offers carry encryption: SDES keys, a fingerprint or a ZRTP hash.
	bool offersEncryption() const;
	// Our offers from now on are in the clear (RTP/AVP lines without keys, fingerprint or ZRTP hash), for a peer
	// that refused the encryption our policy only wishes for; what was agreed before is forgotten. False when the
	// policy requires encryption, or our offers carry none.
	bool offerInTheClear();
	// Reads the peer's offer; false when it cannot be read or shares no audio codec with us (no video either when
	// one side leaves the audio out).
	bool receiveOffer(const std::string &sdp);
	// Our answer to the offer received last; a video line of the peer that cannot be used is refused (port 0). The
	// agreement takes the directions it states.
	std::string answer();
	// Reads the peer's answer to our offer; false when it cannot be read or agrees on no codec (as above).
	bool receiveAnswer(const std::string &sdp);
	const AudioNegotiation &negotiation() const {
		return mNegotiation;
	}
	const VideoNegotiation &videoNegotiation() const {
		return mVideoNegotiation;
	}
	// The peer's last offer or answer had a video line (agreed or not).
	bool peerOffersVideo() const {
		return mPeerVideo;
	}
	// The keys of the agreement on each line; a suite of "" when it is in the clear.
	const media::SrtpKeys &srtpKeys() const {
		return mAudioKeys.agreed;
	}
	const media::SrtpKeys &videoSrtpKeys() const {
		return mVideoKeys.agreed;
	}

private:
	struct Libre;
	struct Plan;
	SdpSession(std::unique_ptr<Libre> libre, std::unique_ptr<Plan> plan, SrtpPolicy srtp);
	static std::unique_ptr<Libre> makeLines(const Plan &plan, const SrtpPolicy &srtp, std::string &error);
	bool receive(const std::string &sdp, bool offer);
	// The SRTP of one media line: our key of each suite (the same for the whole call), the crypto lines of our
	// last offer, the keys agreed.
	struct LineKeys {
		std::vector<std::pair<std::string, std::vector<uint8_t>>> ours; // suite, key
		std::vector<media::CryptoLine> offered;
		media::SrtpKeys agreed;
	};
	void readVideo(bool offer);
	// The DTLS of a line: the peer's fingerprint and setup read, our own put in the answer (or taken out when there
	// is no DTLS); the role chosen once stays for the call. keyed: SDES keys were agreed on the line.
	void agreeOnDtls(struct sdp_media *mediaLine, DtlsAgreement &dtls, bool &settled, bool offer, bool keyed);
	// Our a=fingerprint and a=setup on a line of an offer.
	void offerDtls(struct sdp_media *mediaLine, const DtlsAgreement &dtls, bool settled);
	// The keys the peer's crypto lines and ours agree on for a line; answering an offer, our crypto line goes in
	// the answer.
	static void agreeOnKeys(struct sdp_media *mediaLine, LineKeys &keys, bool offer);
	// Our key of a suite, the same for the whole call; empty when the random source fails.
	static const std::vector<uint8_t> &ourKey(LineKeys &keys, const media::SrtpSuite &suite);
	// Our crypto lines for each suite of the policy; false when no key can be made.
	bool offerKeys(LineKeys &keys);
	static void putOffered(struct sdp_media *mediaLine, LineKeys &keys);
	std::string encode(bool offer);
	void putDirections();
	static size_t index(Line line) {
		return line == Line::Audio ? 0 : 1;
	}
	struct sdp_media *lineOf(Line line) const;
	void putIce(bool offer);
	void readIce();

	std::unique_ptr<Libre> mLibre;
	std::unique_ptr<Plan> mPlan;
	MediaDirection mDirection = MediaDirection::SendRecv;
	MediaDirection mAudioDirection = MediaDirection::SendRecv;
	MediaDirection mVideoDirection = MediaDirection::SendRecv;
	bool mAudioOff = false;
	uint16_t mAudioPort = 0; // the audio line's port while it is used
	SrtpPolicy mSrtp;
	std::string mZrtpHash;
	std::string mDtlsFingerprint;
	bool mAudioDtlsSettled = false; // the line's DTLS role was agreed once
	bool mVideoDtlsSettled = false;
	DtlsAgreement mAudioDtls; // as last agreed
	DtlsAgreement mVideoDtls;
	LineKeys mAudioKeys;
	LineKeys mVideoKeys;
	AudioNegotiation mNegotiation;
	VideoNegotiation mVideoNegotiation;
	bool mPeerVideo = false;
	media::IceDescription mIce[2]; // by line
	media::IcePeerAttributes mPeerIce[2];
};

} // namespace tessaron
