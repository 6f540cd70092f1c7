// The SDP offer/answer of a call: what we offer, which codec an answer to a peer's offer takes, what the
// peer's answer agrees on, the directions when the peer holds us, refusals, and the SRTP keys both ways.
#include <gtest/gtest.h>

#include <re.h>

#include <algorithm>

#include "media/sdes.hh"
#include "sip/sdp-session.hh"

namespace sdp_session_test {

using tessaron::MediaDirection;
using tessaron::SdpCodec;
using tessaron::SdpSession;
using tessaron::SrtpPolicy;

namespace {
// The fields are the encoding name, clock rate, channels, payload type and format parameters. 0
// and 8 are the static RTP numbers of PCMU and PCMA; those from 96 up are dynamic and mean
// something only through an a=rtpmap line.
const SdpCodec kPcmu{"PCMU", 8000, 1, 0, ""};
const SdpCodec kPcma{"PCMA", 8000, 1, 8, ""};
const SdpCodec kOpus{"opus", 48000, 2, 96, "useinbandfec=1"};
const SdpCodec kEvents{"telephone-event", 8000, 1, 101, "0-15"};
// A second event format for codecs that run at 48000 Hz. It needs a payload type of its own
// because an rtpmap binds one number to one clock rate.
const SdpCodec kWideEvents{"telephone-event", 48000, 1, 100, "0-15"};

// Makes a session with audio on port 7078. The address is set with port 0, as the media port is
// passed separately. A helper that returns a value cannot use ASSERT, so a failed creation is
// recorded by EXPECT and the empty pointer is handed on.
std::unique_ptr<SdpSession> session(const std::vector<SdpCodec> &codecs = {kPcmu, kPcma, kEvents},
                                    const SrtpPolicy &srtp = {}) {
	struct sa local;
	sa_set_str(&local, "192.0.2.1", 0);
	std::string error;
	auto made = SdpSession::create(local, 7078, codecs, srtp, error);
	EXPECT_TRUE(made) << error;
	return made;
}

// Wraps media lines in the session part of a peer's description. The last line break is added
// here, so the argument must not end in one. What stands before the first m= in the argument
// becomes a session-level attribute, which the DTLS cases use.
std::string description(const std::string &media) {
	return "v=0\r\no=peer 1 1 IN IP4 198.51.100.7\r\ns=-\r\nc=IN IP4 198.51.100.7\r\nt=0 0\r\n" + media + "\r\n";
}

bool has(const std::string &text, const std::string &part) {
	return text.find(part) != std::string::npos;
}
} // namespace

// The payload types in the m= line follow the order of the codec list, 0 8 101, which tells the
// peer our preference.
TEST(SdpSession, OffersOneAudioLineWithG711AndTelephoneEvents) {
	auto sdp = session();
	const std::string offer = sdp->offer();
	EXPECT_TRUE(has(offer, "c=IN IP4 192.0.2.1\r\n")) << offer;
	EXPECT_TRUE(has(offer, "m=audio 7078 RTP/AVP 0 8 101\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=rtpmap:0 PCMU/8000\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=rtpmap:8 PCMA/8000\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=rtpmap:101 telephone-event/8000\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=fmtp:101 0-15\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=ptime:20\r\n")) << offer;
	// Making an offer must not look like an agreement: the negotiation is filled in only when the
	// peer's side has been read.
	EXPECT_FALSE(sdp->negotiation().agreed) << "nothing agreed before the peer spoke";
}

// Reads offers and checks what was agreed and what the answer says. The peer's order decides: "8 0
// 101" gives PCMA although our list begins with PCMU.
TEST(SdpSession, AnswerTakesThePeersFirstCodecWeSupport) {
	const struct {
		const char *media;
		bool agreed;
		const char *codec;
		// The payload type the peer gave its telephone events, or -1 when it offered none.
		int telephoneEvent;
		// Seen from our side, so the peer's a=sendonly, a hold, becomes RecvOnly here.
		MediaDirection direction;
	} cases[] = {
	    {"m=audio 4000 RTP/AVP 8 0 101\r\na=rtpmap:101 telephone-event/8000", true, "PCMA", 101,
	     MediaDirection::SendRecv},
	    {"m=audio 4000 RTP/AVP 18 0\r\na=rtpmap:18 G729/8000", true, "PCMU", -1, MediaDirection::SendRecv},
	    {"m=audio 4000 RTP/AVP 96 0\r\na=rtpmap:96 telephone-event/8000", true, "PCMU", 96, MediaDirection::SendRecv},
	    {"m=audio 4000 RTP/AVP 0 8 101\r\na=rtpmap:0 PCMA/8000\r\na=rtpmap:8 telephone-event/8000\r\n"
	     "a=rtpmap:101 telephone-event/8000",
	     true, "PCMU", 101, MediaDirection::SendRecv},
	    {"m=audio 4000 RTP/AVP 0\r\na=sendonly", true, "PCMU", -1, MediaDirection::RecvOnly},
	    {"m=audio 4000 RTP/AVP 0\r\na=inactive", true, "PCMU", -1, MediaDirection::Inactive},
	    {"m=audio 4000 RTP/AVP 18\r\na=rtpmap:18 G729/8000", false, "", -1, MediaDirection::SendRecv},
	    {"m=audio 0 RTP/AVP 0", false, "", -1, MediaDirection::SendRecv},
	    {"m=video 4000 RTP/AVP 96\r\na=rtpmap:96 H264/90000", false, "", -1, MediaDirection::SendRecv},
	};
	// Telephone events are not a codec: "96 0" with 96 as events gives PCMU with events on 96.
	// Static numbers keep their meaning whatever the rtpmap says: where the peer maps 0 to PCMA
	// and 8 to events, 0 is still PCMU and 101 is taken for events. A port of 0, or video alone,
	// leaves no audio to agree on.
	for (const auto &c : cases) {
		SCOPED_TRACE(c.media);
		auto sdp = session();
		EXPECT_EQ(sdp->receiveOffer(description(c.media)), c.agreed);
		const auto &agreed = sdp->negotiation();
		EXPECT_EQ(agreed.agreed, c.agreed);
		// After a refusal only the flag is defined for this test, so the other fields are not
		// compared.
		if (!c.agreed) continue;
		EXPECT_EQ(agreed.codec, c.codec);
		EXPECT_EQ(agreed.clockRate, 8000);
		EXPECT_EQ(agreed.telephoneEvent, c.telephoneEvent);
		EXPECT_EQ(agreed.direction, c.direction);
		EXPECT_EQ(agreed.remoteAddress, "198.51.100.7");
		EXPECT_EQ(agreed.remotePort, 4000);
		const std::string answer = sdp->answer();
		// The answer uses the agreed payload type, so the first row must contain "a=rtpmap:8
		// PCMA".
		EXPECT_TRUE(has(answer, std::string("a=rtpmap:") + std::to_string(agreed.payloadType) + " " + c.codec))
		    << answer;
		// An answer lists only what both sides can do; a codec of the peer's that we lack must not
		// be echoed.
		EXPECT_FALSE(has(answer, "G729")) << answer;
	}
	// Text that is no session description gives false, the same result as an offer without a
	// common codec.
	EXPECT_FALSE(session()->receiveOffer("not a session description"));
}

// The peer's choice overrules our order: we offer PCMU first, it answers with 8, and PCMA is
// agreed.
TEST(SdpSession, ReadsThePeersAnswerToOurOffer) {
	auto sdp = session();
	sdp->offer();
	ASSERT_TRUE(sdp->receiveAnswer(description("m=audio 5000 RTP/AVP 8 101\r\na=rtpmap:101 telephone-event/8000")));
	EXPECT_EQ(sdp->negotiation().codec, "PCMA");
	EXPECT_EQ(sdp->negotiation().payloadType, 8);
	EXPECT_EQ(sdp->negotiation().telephoneEvent, 101);
	EXPECT_EQ(sdp->negotiation().remotePort, 5000);

	// Port 0 in an answer is how SDP turns a media line down, so nothing is agreed although PCMU
	// is named.
	auto refused = session();
	refused->offer();
	EXPECT_FALSE(refused->receiveAnswer(description("m=audio 0 RTP/AVP 0")));
}

// Checks that Opus goes out with its channel count and parameters, and that the telephone-event
// format is chosen to suit the codec agreed on.
TEST(SdpSession, OpusFirstWithItsParametersAndEventsAtItsClockRate) {
	const std::vector<SdpCodec> ours = {kOpus, kPcmu, kEvents, kWideEvents};
	const std::string offer = session(ours)->offer();
	EXPECT_TRUE(has(offer, "m=audio 7078 RTP/AVP 96 0 101 100\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=rtpmap:96 opus/48000/2\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=fmtp:96 useinbandfec=1\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=rtpmap:100 telephone-event/48000\r\n")) << offer;

	// With Opus agreed, event type 110 at 48000 Hz is chosen over 101 at 8000 Hz. If the peer has
	// events at 8000 Hz only, those are used rather than none. With PCMU first in the offer, Opus
	// behind it is passed over.
	const struct {
		const char *media;
		const char *codec;
		int payloadType, clockRate, telephoneEvent;
		// The peer's parameters as it wrote them, not ours; empty when it sent none for the codec.
		const char *fmtp;
	} cases[] = {
	    {"m=audio 4000 RTP/AVP 111 0 101 110\r\na=rtpmap:111 opus/48000/2\r\na=fmtp:111 minptime=10;useinbandfec=1\r\n"
	     "a=rtpmap:101 telephone-event/8000\r\na=rtpmap:110 telephone-event/48000",
	     "opus", 111, 48000, 110, "minptime=10;useinbandfec=1"},
	    {"m=audio 4000 RTP/AVP 111 101\r\na=rtpmap:111 opus/48000/2\r\na=rtpmap:101 telephone-event/8000", "opus", 111,
	     48000, 101, ""},
	    {"m=audio 4000 RTP/AVP 0 111 101\r\na=rtpmap:111 opus/48000/2\r\na=rtpmap:101 telephone-event/8000", "PCMU", 0,
	     8000, 101, ""},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.media);
		auto sdp = session(ours);
		ASSERT_TRUE(sdp->receiveOffer(description(c.media)));
		const auto &agreed = sdp->negotiation();
		EXPECT_EQ(agreed.codec, c.codec);
		// A dynamic number is the offerer's to choose: the peer's 111 is used although we call
		// Opus 96.
		EXPECT_EQ(agreed.payloadType, c.payloadType);
		EXPECT_EQ(agreed.clockRate, c.clockRate);
		EXPECT_EQ(agreed.telephoneEvent, c.telephoneEvent);
		EXPECT_EQ(agreed.fmtp, c.fmtp);
		const std::string answer = sdp->answer();
		EXPECT_TRUE(has(answer, "m=audio 7078 RTP/AVP " + std::to_string(c.payloadType))) << answer;
	}

	// A codec left out of our list is neither offered nor accepted.
	auto withoutOpus = session({kPcmu, kEvents});
	EXPECT_FALSE(has(withoutOpus->offer(), "opus"));
	EXPECT_FALSE(withoutOpus->receiveOffer(description("m=audio 4000 RTP/AVP 111\r\na=rtpmap:111 opus/48000/2")));
}

namespace {
// 30 bytes each: keys of the AES_CM_128 suites.
const char *kPeerKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd";
const char *kOtherKey = "ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CB";
const SrtpPolicy kBestEffort{{"AES_CM_128_HMAC_SHA1_80", "AES_CM_128_HMAC_SHA1_32"}, false};
// With the last field true the secure profile is offered and a peer without keys is refused.
const SrtpPolicy kMandatory{{"AES_CM_128_HMAC_SHA1_80"}, true};

// Returns the values behind "a=crypto:" in the order they stand, across all media lines. The 9 is
// the length of that prefix: for "a=crypto:1 X" the line break is at 12, and 12 - 9 = 3
// characters, "1 X", are taken. Going on from at + 1 keeps the same line from being found again.
std::vector<std::string> cryptoLines(const std::string &sdp) {
	std::vector<std::string> lines;
	for (size_t at = sdp.find("a=crypto:"); at != std::string::npos; at = sdp.find("a=crypto:", at + 1))
		lines.push_back(sdp.substr(at + 9, sdp.find("\r\n", at) - at - 9));
	return lines;
}
} // namespace

// A line that asks for something we would not do has to be rejected, because accepting it and
// ignoring that part would leave both sides encrypting differently.
TEST(SdesKeys, ReadOnlyTheLinesWeCanHonour) {
	// A lifetime behind the key is accepted, but not together with a master key identifier
	// ("1:4"), nor a session parameter or a second key. The suite must be known and the key
	// exactly as long as it requires: 40 base64 characters ending in one "=" hold 29 bytes, one
	// too few. The tag must be a number.
	const struct {
		std::string value;
		bool read;
	} cases[] = {
	    {std::string("1 AES_CM_128_HMAC_SHA1_80 inline:") + kPeerKey, true},
	    {std::string("7 AES_CM_128_HMAC_SHA1_32 inline:") + kPeerKey + "|2^31", true},
	    {std::string("1 AES_CM_128_HMAC_SHA1_80 inline:") + kPeerKey + "|2^20|1:4", false},
	    {std::string("1 AES_CM_128_HMAC_SHA1_80 inline:") + kPeerKey + " UNENCRYPTED_SRTP", false},
	    {std::string("1 AES_CM_128_HMAC_SHA1_80 inline:") + kPeerKey + ";inline:" + kOtherKey, false},
	    {std::string("1 F8_128_HMAC_SHA1_80 inline:") + kPeerKey, false},
	    {"1 AES_256_CM_HMAC_SHA1_80 inline:AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd", false},
	    {"1 AES_CM_128_HMAC_SHA1_80 inline:AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxw=", false},
	    {"1 AES_CM_128_HMAC_SHA1_80 inline:!!!", false},
	    {"x AES_CM_128_HMAC_SHA1_80 inline:AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd", false},
	    {"1 AES_CM_128_HMAC_SHA1_80", false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.value);
		const auto line = tessaron::media::parseCrypto(c.value);
		ASSERT_EQ(line.has_value(), c.read);
		if (!line) continue;
		// 30 bytes are a 16-byte master key followed by a 14-byte salt.
		EXPECT_EQ(line->key.size(), 30u);
		EXPECT_EQ(line->key[29], 29);
		// Written back, it reads the same.
		const auto again = tessaron::media::parseCrypto(tessaron::media::formatCrypto(*line));
		ASSERT_TRUE(again);
		EXPECT_EQ(again->key, line->key);
		EXPECT_EQ(again->tag, line->tag);
	}
	const auto &suite = *tessaron::media::srtpSuite("AES_CM_128_HMAC_SHA1_80");
	// Two keys made for the same suite must differ, as a constant or badly seeded generator would
	// give the same one.
	EXPECT_NE(tessaron::media::randomKey(suite), tessaron::media::randomKey(suite));
}

// One session makes the offer and then reads several answers. Each answer has to replace the
// outcome of the one before: after the row that agrees on a suite, the next two must come back to
// an empty one.
TEST(SdpSession, OffersKeysAndTakesTheOneTheAnswerChooses) {
	auto sdp = session({kPcmu, kEvents}, kBestEffort);
	const std::string offer = sdp->offer();
	// The plain profile lets a peer that knows no SRTP still accept the line; the keys are an
	// extra that it may ignore.
	EXPECT_TRUE(has(offer, "m=audio 7078 RTP/AVP 0 101\r\n")) << "best effort stays on the plain profile";
	const auto ours = cryptoLines(offer);
	// One line for each suite of the policy, in its order, with tags 1 and 2. The tag is how the
	// answer names the line it takes.
	ASSERT_EQ(ours.size(), 2u) << offer;
	const auto first = tessaron::media::parseCrypto(ours[0]);
	const auto second = tessaron::media::parseCrypto(ours[1]);
	ASSERT_TRUE(first && second);
	EXPECT_EQ(first->suite, "AES_CM_128_HMAC_SHA1_80");
	EXPECT_EQ(second->tag, 2);
	// A repeated offer must not bring new keys, or media already flowing under the old ones could
	// no longer be decrypted.
	EXPECT_EQ(cryptoLines(sdp->offer()), ours) << "the same keys for the whole call";

	const struct {
		const char *name;
		std::string media;
		bool agreed;
		const char *suite;
	} cases[] = {
	    {"second suite", std::string("m=audio 5000 RTP/AVP 0\r\na=crypto:2 AES_CM_128_HMAC_SHA1_32 inline:") + kPeerKey,
	     true, "AES_CM_128_HMAC_SHA1_32"},
	    {"no keys", "m=audio 5000 RTP/AVP 0", true, ""},
	    {"a tag we did not offer",
	     std::string("m=audio 5000 RTP/AVP 0\r\na=crypto:5 AES_CM_128_HMAC_SHA1_80 inline:") + kPeerKey, true, ""},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_EQ(sdp->receiveAnswer(description(c.media)), c.agreed);
		EXPECT_EQ(sdp->negotiation().srtpSuite, c.suite);
		EXPECT_EQ(sdp->srtpKeys().suite, c.suite);
		// Without a suite the call goes in the clear and there are no keys to compare.
		if (std::string(c.suite).empty()) continue;
		// The only row that reaches this point answers with tag 2, hence the key of our second
		// line.
		EXPECT_EQ(sdp->srtpKeys().send, second->key) << "we send with the key of the line taken";
		// The expected key is obtained by parsing the peer's line again; the tag put in front does
		// not affect it.
		EXPECT_EQ(sdp->srtpKeys().receive,
		          tessaron::media::parseCrypto(std::string("1 ") + c.suite + " inline:" + kPeerKey)->key);
	}

	// Mandatory: the secure profile, and an answer without keys agrees on nothing.
	auto required = session({kPcmu, kEvents}, kMandatory);
	EXPECT_TRUE(has(required->offer(), "m=audio 7078 RTP/SAVP 0 101\r\n"));
	EXPECT_FALSE(required->receiveAnswer(description("m=audio 5000 RTP/SAVP 0")));
	EXPECT_FALSE(required->receiveAnswer(description("m=audio 5000 RTP/AVP 0")));
}

// The peer offers and we answer with a single line. An empty policy still takes keys that are
// offered: the policy decides what we propose and what we insist on, not whether we can answer.
TEST(SdpSession, AnswersAnOfferWithKeysWithOneOfOurs) {
	const struct {
		const char *name;
		SrtpPolicy ours;
		std::string media;
		bool agreed;
		// The answer repeats the tag of the line it takes. In the first row tag 1 has a suite we
		// lack, tag 2 is the first that can be used, and tag 3 is not considered although it is
		// valid.
		int tag; // of the line answered, 0: none
	} cases[] = {
	    {"secure profile, the first line we can use",
	     {},
	     std::string("m=audio 4000 RTP/SAVP 0\r\na=crypto:1 F8_128_HMAC_SHA1_80 inline:") + kOtherKey +
	         "\r\na=crypto:2 AES_CM_128_HMAC_SHA1_32 inline:" + kPeerKey +
	         "\r\na=crypto:3 AES_CM_128_HMAC_SHA1_80 inline:" + kOtherKey,
	     true,
	     2},
	    {"keys on the plain profile",
	     {},
	     std::string("m=audio 4000 RTP/AVP 0\r\na=crypto:4 AES_CM_128_HMAC_SHA1_80 inline:") + kPeerKey,
	     true,
	     4},
	    {"secure profile without keys we can use", kBestEffort,
	     std::string("m=audio 4000 RTP/SAVP 0\r\na=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:") + kPeerKey + "|2^20|1:4",
	     false, 0},
	    {"in the clear, we do not require keys", kBestEffort, "m=audio 4000 RTP/AVP 0", true, 0},
	    {"in the clear, we require keys", kMandatory, "m=audio 4000 RTP/AVP 0", false, 0},
	};
	// A secure profile whose only line cannot be used is refused even under best effort, as that
	// profile does not permit media in the clear. On the plain profile the same policy goes on
	// without keys.
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		auto sdp = session({kPcmu, kEvents}, c.ours);
		ASSERT_EQ(sdp->receiveOffer(description(c.media)), c.agreed);
		if (!c.agreed) continue;
		const std::string answer = sdp->answer();
		const auto lines = cryptoLines(answer);
		// The answer repeats the profile of the offer, whichever one our own offers would have
		// used.
		EXPECT_EQ(has(answer, "RTP/SAVP"), has(c.media, "RTP/SAVP")) << "the profile offered: " << answer;
		if (!c.tag) {
			EXPECT_TRUE(lines.empty()) << answer;
			EXPECT_EQ(sdp->negotiation().srtpSuite, "");
			continue;
		}
		ASSERT_EQ(lines.size(), 1u) << answer;
		const auto line = tessaron::media::parseCrypto(lines[0]);
		ASSERT_TRUE(line);
		EXPECT_EQ(line->tag, c.tag);
		EXPECT_EQ(sdp->srtpKeys().suite, line->suite);
		// The line in the answer carries the key we send with. The peer's key is the one we
		// receive with, so the two must differ.
		EXPECT_EQ(sdp->srtpKeys().send, line->key);
		EXPECT_NE(sdp->srtpKeys().receive, line->key);

		// Offering again (a hold, say), the answerer keeps the keys in use.
		EXPECT_EQ(cryptoLines(sdp->offer()), std::vector<std::string>{"1 " + line->suite + " inline:" +
		                                                              lines[0].substr(lines[0].find("inline:") + 7)});
	}
}

// Offers with a fixed audio line and a varying video line. As with audio the peer's order decides,
// but for H264 the name is not enough: profile and packetization mode have to suit as well.
TEST(SdpSession, VideoLineTakesTheFirstCodecBothSidesCarry) {
	const SdpCodec vp8{"VP8", 90000, 1, 98, ""};
	const SdpCodec h264{"H264", 90000, 1, 99, "profile-level-id=42e01f;packetization-mode=1"};
	const std::string audio = "m=audio 4000 RTP/AVP 0\r\n";
	// The rows with 42e01f and 42001f are both accepted: the profile byte 42 is the same and only
	// the constraint byte differs. A missing packetization-mode means 0, which is why the fourth
	// row is refused.
	const struct {
		std::vector<SdpCodec> ours;
		const char *video;
		const char *codec; // "" when none is agreed
		int payloadType;
	} cases[] = {
	    {{vp8, h264},
	     "m=video 4002 RTP/AVP 100 96\r\na=rtpmap:100 VP8/90000\r\na=rtpmap:96 H264/90000\r\n"
	     "a=fmtp:96 profile-level-id=42e01f;packetization-mode=1",
	     "VP8",
	     100},
	    {{vp8, h264},
	     "m=video 4002 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=fmtp:96 profile-level-id=42e01f;packetization-mode=1",
	     "H264",
	     96},
	    {{vp8, h264},
	     "m=video 4002 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=fmtp:96 profile-level-id=42001f;packetization-mode=1",
	     "H264",
	     96},
	    // Packetization mode 0, and the high profile, are not ours.
	    {{vp8, h264}, "m=video 4002 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=fmtp:96 profile-level-id=42e01f", "", -1},
	    {{vp8, h264},
	     "m=video 4002 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=fmtp:96 profile-level-id=640c1f;packetization-mode=1",
	     "",
	     -1},
	    // A codec left out of ours is not agreed even when offered first.
	    {{h264},
	     "m=video 4002 RTP/AVP 100 96\r\na=rtpmap:100 VP8/90000\r\na=rtpmap:96 H264/90000\r\n"
	     "a=fmtp:96 profile-level-id=42e01f;packetization-mode=1",
	     "H264",
	     96},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.video);
		struct sa local;
		sa_set_str(&local, "192.0.2.1", 0);
		std::string error;
		// The last two arguments add the video line: its port and its codecs. Without them a
		// session has audio only.
		auto sdp = SdpSession::create(local, 7078, {kPcmu}, {}, error, 7080, c.ours);
		ASSERT_TRUE(sdp) << error;
		// The offer as a whole is accepted even where the video is not, because the audio can be
		// agreed on by itself.
		ASSERT_TRUE(sdp->receiveOffer(description(audio + c.video)));
		const auto &agreed = sdp->videoNegotiation();
		EXPECT_EQ(agreed.agreed, *c.codec != '\0');
		EXPECT_EQ(agreed.codec, c.codec);
		EXPECT_EQ(agreed.payloadType, c.payloadType);
		const std::string answer = sdp->answer();
		// An answer needs a line for each m= of the offer, in the same order, so refused video
		// stays in it with port 0. Agreed video uses the peer's number: 100 for VP8 although ours
		// is 98.
		if (agreed.agreed)
			EXPECT_TRUE(has(answer, "m=video 7080 RTP/AVP " + std::to_string(c.payloadType))) << answer;
		else
			EXPECT_TRUE(has(answer, "m=video 0 ")) << answer;
	}
}

// Audio and video are keyed separately, but whether video is accepted without keys depends on how
// the audio came out.
TEST(SdpSession, TheVideoLineHasKeysOfItsOwnAndIsNeverInTheClearBesideEncryptedAudio) {
	struct sa local;
	sa_set_str(&local, "192.0.2.1", 0);
	std::string error;
	auto sdp = SdpSession::create(local, 7078, {kPcmu}, kBestEffort, error, 7080, {{"VP8", 90000, 1, 98, ""}});
	ASSERT_TRUE(sdp) << error;
	const std::string offer = sdp->offer();
	const auto lines = cryptoLines(offer);
	// Two suites on two lines make four: indexes 0 and 1 belong to the audio, 2 and 3 to the
	// video. The checks below rely on that order.
	ASSERT_EQ(lines.size(), 4u) << offer;
	EXPECT_NE(tessaron::media::parseCrypto(lines[0])->key, tessaron::media::parseCrypto(lines[2])->key)
	    << "a key for each line";

	const std::string audio =
	    std::string("m=audio 5000 RTP/AVP 0\r\na=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:") + kPeerKey + "\r\n";
	const std::string video = "m=video 5002 RTP/AVP 98\r\na=rtpmap:98 VP8/90000";
	const std::string videoKey = std::string("\r\na=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:") + kPeerKey;
	// The same keyless video line is refused beside encrypted audio and agreed beside plain audio.
	// Otherwise a call that shows as encrypted would send its picture in the clear.
	const struct {
		const char *name;
		std::string answer;
		bool videoAgreed;
		const char *videoSuite;
	} cases[] = {
	    {"both encrypted", audio + video + videoKey, true, "AES_CM_128_HMAC_SHA1_80"},
	    {"video without keys", audio + video, false, ""},
	    {"both in the clear", "m=audio 5000 RTP/AVP 0\r\n" + video, true, ""},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(sdp->receiveAnswer(description(c.answer)));
		EXPECT_EQ(sdp->videoNegotiation().agreed, c.videoAgreed);
		EXPECT_EQ(sdp->videoSrtpKeys().suite, c.videoSuite);
		// Both answers in this test name tag 1, which for the video is lines[2]. Comparing with
		// lines[0] would mean that the audio's key had been used for both.
		if (c.videoAgreed && *c.videoSuite)
			EXPECT_EQ(sdp->videoSrtpKeys().send, tessaron::media::parseCrypto(lines[2])->key);
	}

	// Offered by the peer: a video line without keys beside encrypted audio is refused in our answer, and offered
	// again, with its keys, in our next offer.
	ASSERT_TRUE(sdp->receiveOffer(description(audio + video)));
	EXPECT_FALSE(sdp->videoNegotiation().agreed);
	const std::string answer = sdp->answer();
	EXPECT_TRUE(has(answer, "m=video 0 ")) << answer;
	// A refusal applies to that exchange only: the session keeps its own port and codecs for the
	// video and proposes them again.
	const std::string again = sdp->offer();
	EXPECT_TRUE(has(again, "m=video 7080 ")) << again;
	ASSERT_TRUE(sdp->receiveOffer(description(audio + video + videoKey)));
	EXPECT_TRUE(sdp->videoNegotiation().agreed);
	EXPECT_TRUE(has(sdp->answer(), "m=video 7080 RTP/AVP 98")) << sdp->answer();
}

// Covers DTLS-SRTP from both sides. The fingerprints identify the certificates and a=setup settles
// who starts the handshake; an active side starts it, a passive one waits.
TEST(SdpSession, DtlsOffersAndAnswersAgreeOnTheRolesAndKeepThem) {
	// Text as long as a SHA-256 fingerprint: 32 pairs of digits and 31 colons are 95 characters.
	// The session only has to hand it on unchanged.
	const std::string ours = "sha-256 " + std::string(95, '0').replace(2, 1, ":");
	const std::string theirs =
	    "sha-256 AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89";
	SrtpPolicy dtls;
	dtls.dtls = true;
	dtls.mandatory = true;

	// Our offer: the DTLS profile, our fingerprint, either role.
	auto offerer = session({kPcmu}, dtls);
	// Has to be set before offer(), since the fingerprint is part of the description.
	offerer->setDtlsFingerprint(ours);
	const std::string offer = offerer->offer();
	EXPECT_TRUE(has(offer, "m=audio 7078 UDP/TLS/RTP/SAVP 0\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=fingerprint:" + ours + "\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=setup:actpass\r\n")) << offer;
	EXPECT_FALSE(has(offer, "a=crypto")) << offer;
	// The answer's role decides ours; its fingerprint may be the session's (RFC 8122).
	const struct {
		const char *answer;
		bool agreed;
		bool active;
	} answers[] = {
	    {"a=setup:active\r\nm=audio 4000 UDP/TLS/RTP/SAVP 0", true, false},
	    {"m=audio 4000 UDP/TLS/RTP/SAVP 0\r\na=setup:passive", true, true},
	    {"m=audio 4000 UDP/TLS/RTP/SAVP 0", true, false},
	};
	// A session for each row, because a settled role stays and would decide the next row as well.
	for (const auto &c : answers) {
		SCOPED_TRACE(c.answer);
		auto sdp = session({kPcmu}, dtls);
		sdp->setDtlsFingerprint(ours);
		sdp->offer();
		ASSERT_TRUE(sdp->receiveAnswer(description("a=fingerprint:" + theirs + "\r\n" + c.answer)));
		EXPECT_TRUE(sdp->negotiation().dtls.agreed);
		EXPECT_EQ(sdp->negotiation().dtls.active, c.active);
		EXPECT_EQ(sdp->negotiation().dtls.peerFingerprint, theirs);
		// Offering again, the role stays.
		EXPECT_TRUE(has(sdp->offer(), std::string("a=setup:") + (c.active ? "active" : "passive")));
	}
	// An answer without a fingerprint leaves the line without keys: refused when they are required.
	auto plain = session({kPcmu}, dtls);
	plain->setDtlsFingerprint(ours);
	plain->offer();
	EXPECT_FALSE(plain->receiveAnswer(description("m=audio 4000 UDP/TLS/RTP/SAVP 0")));

	// Answering (whatever our policy), we are the client unless the offer says it is; without a fingerprint of
	// ours, or with keys of SDES to take, no DTLS.
	const struct {
		const char *name;
		std::string media;
		bool withFingerprint;
		bool agreed; // DTLS
		bool active;
	} offers[] = {
	    {"actpass", "m=audio 4000 UDP/TLS/RTP/SAVPF 0\r\na=fingerprint:" + theirs + "\r\na=setup:actpass", true, true,
	     true},
	    {"the peer is the client", "m=audio 4000 UDP/TLS/RTP/SAVP 0\r\na=fingerprint:" + theirs + "\r\na=setup:active",
	     true, true, false},
	    {"no fingerprint of ours", "m=audio 4000 UDP/TLS/RTP/SAVP 0\r\na=fingerprint:" + theirs + "\r\na=setup:actpass",
	     false, false, false},
	    {"SDES keys taken first",
	     std::string("m=audio 4000 RTP/SAVP 0\r\na=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:") + kPeerKey +
	         "\r\na=fingerprint:" + theirs + "\r\na=setup:actpass",
	     true, false, false},
	};
	for (const auto &c : offers) {
		SCOPED_TRACE(c.name);
		// The default policy asks for no encryption, which shows that an offer of DTLS is answered
		// because of the fingerprint alone.
		auto sdp = session({kPcmu});
		if (c.withFingerprint) sdp->setDtlsFingerprint(ours);
		const bool read = sdp->receiveOffer(description(c.media));
		// A description is accepted if DTLS was agreed or if its profile does not demand it. Only
		// the row without a fingerprint of ours fails both.
		EXPECT_EQ(read, c.agreed || !has(c.media, "UDP/TLS")) << "a DTLS profile without DTLS is refused";
		EXPECT_EQ(sdp->negotiation().dtls.agreed, c.agreed);
		const std::string answer = sdp->answer();
		EXPECT_EQ(has(answer, "a=fingerprint:" + ours), c.agreed) << answer;
		if (!c.agreed) continue;
		// The expected line is the offer's own m= line with the port changed: "m=audio " is 8
		// characters, then the 4 of "4000" become "7078". The profile thus has to come back as
		// offered, SAVPF included.
		EXPECT_TRUE(has(answer, c.media.substr(0, c.media.find("\r\n")).replace(8, 4, "7078"))) << answer;
		EXPECT_TRUE(has(answer, std::string("a=setup:") + (c.active ? "active" : "passive"))) << answer;
		EXPECT_EQ(sdp->negotiation().dtls.active, c.active);
	}
}

// With ICE our offers carry our credentials, candidates, a=rtcp-mux and the default candidate in c= and m=; the
// answer to a peer's ICE offer carries them too (rtcp-mux when it offered it), the answer to a peer without ICE
// none of them; the peer's ICE attributes are read as they came. The video line has candidates of its own, its
// own rtcp-mux and its own default address, with the session's credentials.
TEST(SdpSession, IceAttributesGoOutWithIceAndOnlyToPeersThatDoIce) {
	// Describes our side as ICE gathering would: a host candidate and the address a STUN server
	// saw. The default address and port repeat the second candidate, because a peer without ICE
	// sends there and the private host address might not be reachable.
	tessaron::media::IceDescription ours;
	ours.ufrag = "ufrag123";
	ours.pwd = "password-of-24-letters!!";
	ours.candidates = {"1 1 UDP 2130706431 192.0.2.1 7078 typ host",
	                   "2 1 UDP 1677721855 203.0.113.11 7000 typ srflx raddr 192.0.2.1 rport 7078"};
	ours.defaultAddress = "203.0.113.11";
	ours.defaultPort = 7000;
	// The video's, relayed.
	tessaron::media::IceDescription video = ours;
	// The rest was copied from the audio's description, so both lines share one set of credentials
	// while candidates and default address differ.
	video.candidates = {"1 1 UDP 2130706431 192.0.2.1 9078 typ host",
	                    "3 1 UDP 16777215 198.51.100.20 49152 typ relay raddr 192.0.2.1 rport 9078"};
	video.defaultAddress = "198.51.100.20";
	video.defaultPort = 49152;
	const SdpCodec vp8{"VP8", 90000, 1, 98, ""};
	auto withVideo = [&] {
		struct sa local;
		sa_set_str(&local, "192.0.2.1", 0);
		std::string error;
		auto made = SdpSession::create(local, 7078, {kPcmu}, {}, error, 9078, {vp8});
		EXPECT_TRUE(made) << error;
		return made;
	};
	// The video section of a description, "" when it has none.
	auto videoPart = [](const std::string &sdp) {
		// Relies on the video being the last section, so everything from its m= line on belongs to
		// it.
		const size_t at = sdp.find("m=video");
		return at == std::string::npos ? std::string() : sdp.substr(at);
	};
	const auto Audio = SdpSession::Line::Audio;
	const auto Video = SdpSession::Line::Video;

	// The first offer is made before setIce(), the second after it, on the same session: the
	// attributes follow what is set at the time of the offer.
	auto offering = withVideo();
	EXPECT_FALSE(has(offering->offer(), "candidate")) << "no ICE until it is set";
	offering->setIce(Audio, ours);
	offering->setIce(Video, video);
	const std::string offer = offering->offer();
	// Cut off at the video line, so that an attribute found here cannot have come from the video
	// section.
	const std::string audioOffer = offer.substr(0, offer.find("m=video"));
	// The port in m= is 7000 and not the local 7078, since the default candidate replaces the
	// address given at creation.
	for (const char *part : {"a=ice-ufrag:ufrag123\r\n", "a=ice-pwd:password-of-24-letters!!\r\n",
	                         "a=candidate:1 1 UDP 2130706431 192.0.2.1 7078 typ host\r\n",
	                         "a=candidate:2 1 UDP 1677721855 203.0.113.11 7000 typ srflx", "a=rtcp-mux\r\n",
	                         "c=IN IP4 203.0.113.11\r\n", "m=audio 7000 "})
		EXPECT_TRUE(has(audioOffer, part)) << part << "\n" << offer;
	// First and last position being equal means that the attribute stands there once; its presence
	// was checked in the loop above.
	EXPECT_EQ(offer.find("a=ice-ufrag:"), offer.rfind("a=ice-ufrag:")) << "the credentials are the session's\n"
	                                                                   << offer;
	for (const char *part :
	     {"m=video 49152 ", "c=IN IP4 198.51.100.20\r\n", "a=candidate:1 1 UDP 2130706431 192.0.2.1 9078 typ host\r\n",
	      "a=candidate:3 1 UDP 16777215 198.51.100.20 49152 typ relay", "a=rtcp-mux\r\n"})
		EXPECT_TRUE(has(videoPart(offer), part)) << part << "\n" << offer;
	// The audio's host candidate ends in "7078 typ host", the video's in "9078 typ host", so the
	// search tells them apart.
	EXPECT_FALSE(has(videoPart(offer), "7078 typ host")) << offer;

	const std::string peerCandidate = "1 1 UDP 2130706431 198.51.100.7 9000 typ host";
	const std::string peerVideoCandidate = "1 1 UDP 2130706431 198.51.100.7 9002 typ host";
	const struct {
		const char *name;
		std::string peerOffer;
		bool ice;
		bool rtcpMux;
		// The remaining flags default to false, so rows without video can leave them out.
		bool oursLate = false; // our candidates come after the offer (the STUN server answered after it)
		bool videoMux = false; // with a video line: the peer multiplexes its RTCP
		bool videoIce = false; // with a video line: the peer has candidates on it
	} cases[] = {
	    {"a peer without ICE", description("m=audio 9000 RTP/AVP 0"), false, false},
	    {"an ICE peer",
	     description("m=audio 9000 RTP/AVP 0\r\na=ice-ufrag:peer\r\na=ice-pwd:peerpasswordof22chars!\r\na=candidate:" +
	                 peerCandidate + "\r\na=rtcp-mux"),
	     true, true},
	    {"an ICE peer keeping RTCP apart",
	     description("m=audio 9000 RTP/AVP 0\r\na=ice-ufrag:peer\r\na=ice-pwd:peerpasswordof22chars!\r\na=candidate:" +
	                 peerCandidate),
	     true, false},
	    {"an ICE peer, our candidates known after its offer",
	     description("m=audio 9000 RTP/AVP 0\r\na=ice-ufrag:peer\r\na=ice-pwd:peerpasswordof22chars!\r\na=candidate:" +
	                 peerCandidate + "\r\na=rtcp-mux"),
	     true, true, true},
	    {"an ICE peer with video, RTCP multiplexed on both lines",
	     description("m=audio 9000 RTP/AVP 0\r\na=ice-ufrag:peer\r\na=ice-pwd:peerpasswordof22chars!\r\na=candidate:" +
	                 peerCandidate + "\r\na=rtcp-mux\r\nm=video 9002 RTP/AVP 98\r\na=rtpmap:98 VP8/90000\r\n" +
	                 "a=candidate:" + peerVideoCandidate + "\r\na=rtcp-mux"),
	     true, true, false, true, true},
	    {"an ICE peer with video, RTCP apart on the video line",
	     description("m=audio 9000 RTP/AVP 0\r\na=ice-ufrag:peer\r\na=ice-pwd:peerpasswordof22chars!\r\na=candidate:" +
	                 peerCandidate + "\r\na=rtcp-mux\r\nm=video 9002 RTP/AVP 98\r\na=rtpmap:98 VP8/90000\r\n" +
	                 "a=candidate:" + peerVideoCandidate),
	     true, true, false, false, true},
	    {"a peer without ICE, with video",
	     description("m=audio 9000 RTP/AVP 0\r\nm=video 9002 RTP/AVP 98\r\na=rtpmap:98 VP8/90000"), false, false},
	};
	// The rows vary whether the peer does ICE, whether it multiplexes RTCP on each line, and
	// whether our candidates were known before its offer arrived. The answer has to follow the
	// peer on each point separately.
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		const bool hasVideo = has(c.peerOffer, "m=video");
		// The session has a video line only where the offer has one, so audio-only rows test the
		// audio path by itself.
		auto answering = hasVideo ? withVideo() : session();
		// Called before or after receiveOffer() depending on the row. Both orders must give the
		// same answer, so the decision to include ICE cannot be made when the offer is read.
		auto setOurs = [&] {
			answering->setIce(Audio, ours);
			if (hasVideo) answering->setIce(Video, video);
		};
		if (!c.oursLate) setOurs();
		ASSERT_TRUE(answering->receiveOffer(c.peerOffer));
		if (c.oursLate) setOurs();
		const std::string answer = answering->answer();
		const std::string audioAnswer = answer.substr(0, answer.find("m=video"));
		EXPECT_EQ(has(audioAnswer, "a=candidate:"), c.ice) << answer;
		EXPECT_EQ(has(answer, "a=ice-ufrag:ufrag123"), c.ice) << answer;
		EXPECT_EQ(has(audioAnswer, "a=rtcp-mux"), c.rtcpMux) << answer;
		EXPECT_EQ(answering->negotiation().rtcpMux, c.rtcpMux);
		const auto &peer = answering->peerIce(Audio);
		// ufrag, password and one candidate make 3. The sum of both lists is compared because the
		// credentials may stand at either level; a=rtcp-mux is not counted among them.
		EXPECT_EQ(peer.media.size() + peer.session.size(), c.ice ? 3u : 0u);
		if (c.ice) {
			// Attributes are kept as pairs of name and value, without the "a=" in front.
			const auto candidate = std::make_pair(std::string("candidate"), peerCandidate);
			EXPECT_NE(std::find(peer.media.begin(), peer.media.end(), candidate), peer.media.end());
		}
		if (!hasVideo) continue;
		const std::string videoAnswer = videoPart(answer);
		ASSERT_TRUE(answering->videoNegotiation().agreed) << answer;
		EXPECT_EQ(has(videoAnswer, "a=candidate:3 1 UDP 16777215 198.51.100.20 49152 typ relay"), c.videoIce) << answer;
		EXPECT_FALSE(has(videoAnswer, "7078 typ host")) << answer;
		// The default candidate, for a peer without ICE too.
		EXPECT_TRUE(has(videoAnswer, "m=video 49152 ")) << answer;
		// RTCP multiplexing is agreed on for each line: one row has it on the audio and not on the
		// video.
		EXPECT_EQ(has(videoAnswer, "a=rtcp-mux"), c.videoMux) << answer;
		EXPECT_EQ(answering->videoNegotiation().rtcpMux, c.videoMux);
		const auto &peerVideo = answering->peerIce(Video);
		// The video's candidate has port 9002 and the audio's 9000, so finding it here shows that
		// the lines were not mixed up.
		const auto candidate = std::make_pair(std::string("candidate"), peerVideoCandidate);
		EXPECT_EQ(std::find(peerVideo.media.begin(), peerVideo.media.end(), candidate) != peerVideo.media.end(),
		          c.videoIce);
	}
}

// Refused for its encryption (only wished for), our offer goes again in the clear: the same lines in RTP/AVP without
// keys, fingerprint or ZRTP hash, still stating where a STUN server sees us and what we record; required
// encryption, or an offer without any, is never offered again that way.
TEST(SdpSession, EncryptionOnlyWishedForIsOfferedAgainInTheClear) {
	const std::string fingerprint = "sha-256 " + std::string(95, '0').replace(2, 1, ":");
	SrtpPolicy dtls;
	dtls.dtls = true;
	SrtpPolicy sdes;
	sdes.suites = {"AES_CM_128_HMAC_SHA1_80"};
	SrtpPolicy zrtp;
	zrtp.zrtp = true;
	// One policy for each way of keying. The fingerprint and the hash are set in all three, so
	// their absence later comes from offerInTheClear() and not from a value that was never
	// supplied.
	for (const auto &policy : {dtls, sdes, zrtp}) {
		auto sdp = session({kPcmu}, policy);
		sdp->setDtlsFingerprint(fingerprint);
		sdp->setZrtpHash("1.10 " + std::string(64, 'a'));
		struct sa seen;
		// An address unlike the local one, and port 40000 unlike 7078, make it visible whether the
		// rewritten offer still uses what was set.
		sa_set_str(&seen, "203.0.113.9", 40000);
		sdp->setAddress(SdpSession::Line::Audio, seen);
		// Also set before the switch, to show that only the encryption is dropped from the offer.
		sdp->setRecording(true);
		// Tells a caller whether a refusal could be due to the encryption at all, which is worth
		// knowing before offering again.
		ASSERT_TRUE(sdp->offersEncryption()) << sdp->offer();
		ASSERT_TRUE(sdp->offerInTheClear());
		const std::string offer = sdp->offer();
		EXPECT_TRUE(has(offer, "m=audio 40000 RTP/AVP 0\r\n")) << offer;
		EXPECT_TRUE(has(offer, "c=IN IP4 203.0.113.9\r\n")) << offer;
		EXPECT_TRUE(has(offer, "a=record:on\r\n")) << offer;
		for (const char *attribute : {"a=crypto", "a=fingerprint", "a=setup", "a=zrtp-hash"})
			EXPECT_FALSE(has(offer, attribute)) << offer;
		// The second call finds nothing left to drop and returns false. A caller that repeats its
		// offer as long as this is true therefore stops after one more attempt.
		EXPECT_FALSE(sdp->offerInTheClear()) << "once";
		// A plain answer is agreed on, in the clear.
		ASSERT_TRUE(sdp->receiveAnswer(description("m=audio 4000 RTP/AVP 0")));
		// The earlier wish must not linger: the plain answer is accepted without a suite and
		// without DTLS.
		EXPECT_EQ(sdp->negotiation().srtpSuite, "");
		EXPECT_FALSE(sdp->negotiation().dtls.agreed);
	}
	// The SDES policy that could fall back a moment ago, now mandatory, so this one field makes
	// the difference.
	SrtpPolicy required = sdes;
	required.mandatory = true;
	EXPECT_FALSE(session({kPcmu}, required)->offerInTheClear());
	// With the default policy the first offer was already in the clear, so sending it again would
	// change nothing.
	EXPECT_FALSE(session({kPcmu})->offerInTheClear());
}

} // namespace sdp_session_test
