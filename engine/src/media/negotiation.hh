// What a call's media lines agreed with the peer, as the SDP offer/answer found it, and what our offers say:
// the codecs of our audio line, the directions, the keys (SDES, ZRTP, DTLS-SRTP). The media streams and the payload
// types read these; the SIP session fills them.
#pragma once

#include <string>
#include <vector>

#include <tessaron/enums.hh>

namespace tessaron {

// Whether media goes out, or comes in, in that direction (ours).
inline bool sends(MediaDirection direction) {
	return direction == MediaDirection::SendRecv || direction == MediaDirection::SendOnly;
}
inline bool receives(MediaDirection direction) {
	return direction == MediaDirection::SendRecv || direction == MediaDirection::RecvOnly;
}
// The direction that sends and receives as asked.
inline MediaDirection mediaDirection(bool send, bool receive) {
	return send ? (receive ? MediaDirection::SendRecv : MediaDirection::SendOnly)
	            : (receive ? MediaDirection::RecvOnly : MediaDirection::Inactive);
}
// What both directions allow.
inline MediaDirection bothAllow(MediaDirection a, MediaDirection b) {
	return mediaDirection(sends(a) && sends(b), receives(a) && receives(b));
}

// One format of our audio line: a codec, or the telephone events at one clock rate.
struct SdpCodec {
	std::string name; // "PCMU", "opus", "telephone-event"
	int clockRate = 8000;
	int channels = 1;
	int payloadType = 0; // static, or the dynamic number we offer
	std::string fmtp;
};

// DTLS-SRTP on one line (RFC 5763): both sides said a=fingerprint (SHA-256) and no SDES keys were taken.
struct DtlsAgreement {
	bool agreed = false;
	bool active = false;         // our a=setup: we are the DTLS client (active), or the server (passive)
	std::string peerFingerprint; // "sha-256 ..." as the peer's SDP says it
};

// The audio line as agreed (or as far as it is known).
struct AudioNegotiation {
	bool agreed = false; // a codec both sides support
	std::string codec;   // "PCMU", "PCMA", "opus"
	int payloadType = -1;
	int clockRate = 0;
	int channels = 1;
	std::string fmtp;        // the peer's format parameters for the codec
	int telephoneEvent = -1; // payload type of RFC 4733 events, -1 when the peer has none
	int telephoneEventRate = 8000;
	std::vector<int> peerTypes; // every payload type the peer's line lists, ours or not
	std::string remoteAddress;
	int remotePort = 0;
	bool rtcpMux = false;  // with ICE, both sides said a=rtcp-mux (RFC 5761): RTCP goes on the RTP port
	std::string srtpSuite; // "" when the stream stays in the clear, or until ZRTP keys it
	bool zrtp = false;     // both sides said a=zrtp-hash and no SDES keys were agreed: ZRTP keys the stream
	std::string zrtpHash;  // the peer's a=zrtp-hash
	DtlsAgreement dtls;
	// Ours, as both sides' attributes allow it: RecvOnly or Inactive when the peer holds us.
	MediaDirection direction = MediaDirection::Invalid;
	// Our line would send, and the peer's says it takes nothing: the peer holds us (RFC 3264, 8.4).
	bool peerHolds = false;
	bool peerRecording = false; // the peer's last SDP said a=record:on (RFC 7866)
	// Not agreed for want of keys: a codec was, but the line has none of the encryption our policy or its own
	// profile requires (an answer in the clear, or one without its fingerprint).
	bool unkeyed = false;
};

// The video line as agreed: one codec (VP8 or H.264) both ways, or nothing.
struct VideoNegotiation {
	bool agreed = false;
	std::string codec;
	int payloadType = -1;
	std::string remoteAddress;
	int remotePort = 0;
	MediaDirection direction = MediaDirection::Invalid; // ours, as both sides' attributes allow it
	int peerKbps = 0;                                   // the peer's b=AS for the line, 0 when it says none
	bool rtcpMux = false;                               // as AudioNegotiation's, for the video line
	std::string srtpSuite;                              // "" when the stream stays in the clear (or DTLS keys it)
	DtlsAgreement dtls;
};

// What our offers say of SRTP. Offers from a peer that carry keys are answered with keys whatever it says, offers
// with a=zrtp-hash (RFC 6189) without keys we can take are answered with ZRTP, and those with a fingerprint
// (DTLS-SRTP, RFC 5763) without keys we can take with DTLS.
struct SrtpPolicy {
	std::vector<std::string> suites; // offered in this order; none: the offer is in the clear
	bool mandatory = false;          // offered on RTP/SAVP (RTP/AVP with ZRTP), and nothing is agreed without
	                                 // keys or ZRTP
	bool zrtp = false;               // our offers say a=zrtp-hash, and a peer's offer of both is answered with ZRTP
	bool dtls = false;               // our offers are DTLS-SRTP (UDP/TLS/RTP/SAVP, a=fingerprint, a=setup)
};

} // namespace tessaron
