// The SDP offer/answer of a call: what we offer, which codec an answer to a peer's offer takes, what the
// peer's answer agrees on, the directions when the peer holds us, and refusals.
#include <gtest/gtest.h>

#include <re.h>

#include "sip/sdp-session.hh"

using tessaron::MediaDirection;
using tessaron::SdpCodec;
using tessaron::SdpSession;

namespace {
const SdpCodec kPcmu{"PCMU", 8000, 1, 0, ""};
const SdpCodec kPcma{"PCMA", 8000, 1, 8, ""};
const SdpCodec kOpus{"opus", 48000, 2, 96, "useinbandfec=1"};
const SdpCodec kEvents{"telephone-event", 8000, 1, 101, "0-15"};
const SdpCodec kWideEvents{"telephone-event", 48000, 1, 100, "0-15"};

std::unique_ptr<SdpSession> session(const std::vector<SdpCodec> &codecs = {kPcmu, kPcma, kEvents}) {
	struct sa local;
	sa_set_str(&local, "192.0.2.1", 0);
	std::string error;
	auto made = SdpSession::create(local, 7078, codecs, error);
	EXPECT_TRUE(made) << error;
	return made;
}

std::string description(const std::string &media) {
	return "v=0\r\no=peer 1 1 IN IP4 198.51.100.7\r\ns=-\r\nc=IN IP4 198.51.100.7\r\nt=0 0\r\n" + media + "\r\n";
}

bool has(const std::string &text, const std::string &part) {
	return text.find(part) != std::string::npos;
}
} // namespace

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
	EXPECT_FALSE(sdp->negotiation().agreed) << "nothing agreed before the peer spoke";
}

TEST(SdpSession, AnswerTakesThePeersFirstCodecWeSupport) {
	const struct {
		const char *media;
		bool agreed;
		const char *codec;
		int telephoneEvent;
		MediaDirection direction;
	} cases[] = {
	    {"m=audio 4000 RTP/AVP 8 0 101\r\na=rtpmap:101 telephone-event/8000", true, "PCMA", 101,
	     MediaDirection::SendRecv},
	    {"m=audio 4000 RTP/AVP 18 0\r\na=rtpmap:18 G729/8000", true, "PCMU", -1, MediaDirection::SendRecv},
	    {"m=audio 4000 RTP/AVP 96 0\r\na=rtpmap:96 telephone-event/8000", true, "PCMU", 96, MediaDirection::SendRecv},
	    {"m=audio 4000 RTP/AVP 0\r\na=sendonly", true, "PCMU", -1, MediaDirection::RecvOnly},
	    {"m=audio 4000 RTP/AVP 0\r\na=inactive", true, "PCMU", -1, MediaDirection::Inactive},
	    {"m=audio 4000 RTP/AVP 18\r\na=rtpmap:18 G729/8000", false, "", -1, MediaDirection::SendRecv},
	    {"m=audio 0 RTP/AVP 0", false, "", -1, MediaDirection::SendRecv},
	    {"m=video 4000 RTP/AVP 96\r\na=rtpmap:96 H264/90000", false, "", -1, MediaDirection::SendRecv},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.media);
		auto sdp = session();
		EXPECT_EQ(sdp->receiveOffer(description(c.media)), c.agreed);
		const auto &agreed = sdp->negotiation();
		EXPECT_EQ(agreed.agreed, c.agreed);
		if (!c.agreed) continue;
		EXPECT_EQ(agreed.codec, c.codec);
		EXPECT_EQ(agreed.clockRate, 8000);
		EXPECT_EQ(agreed.telephoneEvent, c.telephoneEvent);
		EXPECT_EQ(agreed.direction, c.direction);
		EXPECT_EQ(agreed.remoteAddress, "198.51.100.7");
		EXPECT_EQ(agreed.remotePort, 4000);
		const std::string answer = sdp->answer();
		EXPECT_TRUE(has(answer, std::string("a=rtpmap:") + std::to_string(agreed.payloadType) + " " + c.codec))
		    << answer;
		EXPECT_FALSE(has(answer, "G729")) << answer;
	}
	EXPECT_FALSE(session()->receiveOffer("not a session description"));
}

TEST(SdpSession, ReadsThePeersAnswerToOurOffer) {
	auto sdp = session();
	sdp->offer();
	ASSERT_TRUE(sdp->receiveAnswer(description("m=audio 5000 RTP/AVP 8 101\r\na=rtpmap:101 telephone-event/8000")));
	EXPECT_EQ(sdp->negotiation().codec, "PCMA");
	EXPECT_EQ(sdp->negotiation().payloadType, 8);
	EXPECT_EQ(sdp->negotiation().telephoneEvent, 101);
	EXPECT_EQ(sdp->negotiation().remotePort, 5000);

	auto refused = session();
	refused->offer();
	EXPECT_FALSE(refused->receiveAnswer(description("m=audio 0 RTP/AVP 0")));
}

TEST(SdpSession, OpusFirstWithItsParametersAndEventsAtItsClockRate) {
	const std::vector<SdpCodec> ours = {kOpus, kPcmu, kEvents, kWideEvents};
	const std::string offer = session(ours)->offer();
	EXPECT_TRUE(has(offer, "m=audio 7078 RTP/AVP 96 0 101 100\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=rtpmap:96 opus/48000/2\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=fmtp:96 useinbandfec=1\r\n")) << offer;
	EXPECT_TRUE(has(offer, "a=rtpmap:100 telephone-event/48000\r\n")) << offer;

	const struct {
		const char *media;
		const char *codec;
		int payloadType, clockRate, telephoneEvent;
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
