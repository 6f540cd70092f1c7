// Fuzz target of the SDP offer/answer of a call: the input (after a byte choosing the encryption policy, DTLS and the
// side) as the peer's offer, answered and offered again as a re-INVITE does, or as the peer's answer to our offer.
// What is agreed is something the media streams can use: one of our codecs by a payload type RTP can carry, a port,
// keys of a suite we know, a DTLS fingerprint of the one hash we check.
#include <re.h>

#include "dtls/identity.hh"
#include "fuzz-input.hh"
#include "sip/sdp-session.hh"
#include "util/strings.hh"

using namespace tessaron;

namespace {
const std::vector<SdpCodec> kAudio = {{"opus", 48000, 2, 96, "useinbandfec=1"},
                                      {"PCMU", 8000, 1, 0, ""},
                                      {"PCMA", 8000, 1, 8, ""},
                                      {"telephone-event", 8000, 1, 101, "0-15"},
                                      {"telephone-event", 48000, 1, 100, "0-15"}};
const std::vector<SdpCodec> kVideo = {{"VP8", 90000, 1, 98, ""},
                                      {"H264", 90000, 1, 99, "profile-level-id=42e01f;packetization-mode=1"}};

void checkAgreement(const SdpSession &sdp) {
	const AudioNegotiation &audio = sdp.negotiation();
	if (audio.agreed) {
		bool ours = false;
		for (const auto &codec : kAudio)
			ours = ours || (strings::equalsNoCase(codec.name, audio.codec) && codec.clockRate == audio.clockRate);
		fuzz::check(ours, "the audio codec agreed is one of ours");
		fuzz::check(audio.payloadType >= 0 && audio.payloadType <= 127, "the audio payload type fits RTP");
		fuzz::check(audio.remotePort > 0 && audio.remotePort <= 65535, "the audio port is a port");
		fuzz::check(audio.telephoneEvent >= -1 && audio.telephoneEvent <= 127, "the event payload type fits RTP");
	}
	const VideoNegotiation &video = sdp.videoNegotiation();
	if (video.agreed) {
		fuzz::check(strings::equalsNoCase(video.codec, "VP8") || strings::equalsNoCase(video.codec, "H264"),
		            "the video codec agreed is one of ours");
		fuzz::check(video.payloadType >= 0 && video.payloadType <= 127, "the video payload type fits RTP");
		fuzz::check(video.remotePort > 0 && video.remotePort <= 65535, "the video port is a port");
	}
	for (const auto *keys : {&sdp.srtpKeys(), &sdp.videoSrtpKeys()})
		fuzz::check(keys->suite.empty() || media::srtpSuite(keys->suite) != nullptr, "the keys agreed are of a suite");
	for (const auto *dtls : {&audio.dtls, &video.dtls})
		fuzz::check(!dtls->agreed || dtls::sha256Of(dtls->peerFingerprint).size() == 32,
		            "DTLS is agreed on a SHA-256 fingerprint");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	const uint8_t flags = input.byte();
	SrtpPolicy srtp;
	if (flags & 0x01) srtp.suites = {"AES_CM_128_HMAC_SHA1_80", "AES_CM_128_HMAC_SHA1_32"};
	srtp.mandatory = flags & 0x02;
	srtp.dtls = flags & 0x10;
	struct sa local;
	sa_set_str(&local, "127.0.0.1", 0);
	std::string error;
	auto sdp = SdpSession::create(local, 40000, kAudio, srtp, error, flags & 0x04 ? 40002 : 0, kVideo);
	if (!sdp) return 0;
	if (flags & 0x20)
		sdp->setDtlsFingerprint("sha-256 00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:"
		                        "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF");
	const std::string peer = input.rest();
	if (flags & 0x08) {
		sdp->offer();
		sdp->receiveAnswer(peer);
		checkAgreement(*sdp);
		sdp->setLocalDirection(MediaDirection::SendOnly);
		sdp->offer();
	} else {
		sdp->receiveOffer(peer);
		checkAgreement(*sdp);
		sdp->answer();
		sdp->setVideo(false);
		sdp->offer();
	}
	return 0;
}
