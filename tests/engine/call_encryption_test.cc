// Calls encrypted by SRTP with keys from the SDP or from a DTLS handshake: the audio hidden on the wire and the tone
// passing; DTLS handshakes attacked (a forged fingerprint, damaged records, lost hellos, hellos from elsewhere) and
// kept across a hold; and a scripted peer refusing the encryption.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include "call-media-fixture.hh"
#include "ports.hh"
#include "sipp.hh"
#include "tone.hh"

namespace call_encryption_test {

using namespace test::call_media;

TEST(EncryptedMedia, KeysFromTheSdpOrADtlsHandshakeHideTheAudioOnTheWireAndTheTonePasses) {
	const struct {
		const char *encryption;
		tessaron::MediaEncryption expected;
	} cases[] = {{"none", tessaron::MediaEncryption::None},
	             {"srtp", tessaron::MediaEncryption::SRTP},
	             {"dtls", tessaron::MediaEncryption::DTLS}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.encryption);
		const bool encrypted = c.expected != tessaron::MediaEncryption::None;
		// Only alice asks for encryption: bob answers keys, or a fingerprint, when they are offered.
		Relayed net(0, std::string("media_encryption=") + c.encryption + "\n");
		auto &alice = net.alice;
		auto &bob = net.bob;
		auto call = net.connect();
		ASSERT_TRUE(call && bob->call());
		const auto &relay = net.relay;
		// From the moment both are keyed (a DTLS client's first hello reaches no one: the relay learns the server's
		// address from its keep-alive).
		const auto connected = Clock::now();
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return !encrypted || net.told(); }));
		const double keyedAt = seconds(connected, Clock::now());
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
			return alice->events->stats.size() >= 3 && bob->events->stats.size() >= 3 &&
			       relay.firstPackets().size() >= 100;
		}));
		const double endedAt = seconds(connected, Clock::now());
		for (const auto *side : {alice.get(), bob.get()}) {
			EXPECT_EQ(side->call()->getCurrentParams()->getMediaEncryption(), c.expected);
			EXPECT_EQ(side->events->encryption, encrypted ? std::vector<bool>{true} : std::vector<bool>{});
			EXPECT_EQ(side->events->stats.back()->getSrtpSuite(), encrypted ? "AES_CM_128_HMAC_SHA1_80" : "");
			EXPECT_EQ(side->events->stats.back()->getReceiverLossRate(), 0.0f) << "every packet authenticated";
		}
		double repeating = 0;
		const auto packets = relay.firstPackets();
		for (const auto &packet : packets)
			repeating += periodicity(packet);
		repeating /= packets.size();
		if (encrypted)
			EXPECT_LT(repeating, 0.05) << "the payloads on the wire are not the audio";
		else
			EXPECT_GT(repeating, 0.5) << "the tone shows in clear payloads";
		hangUp(*alice, *bob, call);
		for (const auto *side : {alice.get(), bob.get()})
			EXPECT_GE(
			    test::toneWindows(test::slice(test::readWav(side->output()), keyedAt, endedAt - 0.2), 48000, 1000, 0.5),
			    0.8);
	}
}

TEST(ScriptedCallees, APeerRefusingTheEncryptionEndsTheCallOrLeavesItInTheClearAsTheSettingSays) {
	// The callee answers with no keys and no fingerprint, in the clear profile or in the one offered.
	const struct {
		const char *name, *config, *profile;
		bool ends;
	} cases[] = {
	    {"SRTP required, answered in the clear", "media_encryption=srtp\nmedia_encryption_mandatory=1\n", "RTP/AVP",
	     true},
	    {"DTLS required, answered in the clear", "media_encryption=dtls\nmedia_encryption_mandatory=1\n", "RTP/AVP",
	     true},
	    {"DTLS required, answered without a fingerprint", "media_encryption=dtls\nmedia_encryption_mandatory=1\n",
	     "UDP/TLS/RTP/SAVP", true},
	    {"DTLS wished, answered in the clear", "media_encryption=dtls\nmedia_encryption_mandatory=0\n", "RTP/AVP",
	     false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::TempDir folder;
		auto alice = makePhone("alice", c.config, nullptr);
		test::Sipp callee(folder.path(), "uas_plain_answer.xml", "",
		                  {"-mp", std::to_string(test::freeMediaPorts()), "-key", "profile", c.profile});
		auto call = (*alice)->invite(callee.uri("service"));
		ASSERT_TRUE(call);
		if (c.ends) {
			ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::Released; }))
			    << callee.log();
			EXPECT_EQ(call->getReason(), tessaron::Reason::NotAcceptable);
			EXPECT_TRUE(alice->events->encryption.empty());
			// The reason names the refusal, for the call window and the history.
			const std::string why = alice->events->messages[call.get()];
			EXPECT_NE(why.find("encryption"), std::string::npos) << why;
			EXPECT_EQ(call->getCallLog()->getErrorInfo()->getPhrase(), why);
		} else {
			ASSERT_TRUE(run({alice->get()}, [&] {
				return alice->events->state(call) == State::StreamsRunning && !alice->events->encryption.empty();
			})) << callee.log();
			EXPECT_EQ(alice->events->encryption, std::vector<bool>{false}) << "the call says it is in the clear";
			EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::None);
			EXPECT_EQ(call->terminate(), 0);
		}
		ASSERT_TRUE(run({alice->get()}, [&] { return callee.finished(); }));
		EXPECT_EQ(callee.exitCode(), 0) << "the peer got its BYE: " << callee.log();
	}
}

TEST(DtlsCalls, AForgedFingerprintEndsTheCallWhateverTheSetting) {
	for (const bool mandatory : {true, false}) {
		SCOPED_TRACE(mandatory ? "mandatory" : "optional");
		const std::string config =
		    std::string("media_encryption=dtls\nmedia_encryption_mandatory=") + (mandatory ? "1" : "0") + "\n";
		Relayed net(0, config, config);
		auto &alice = net.alice;
		auto &bob = net.bob;
		// The registrar names in alice's offer a certificate she does not have: bob's handshake with her fails.
		auto call = net.place("X-Test-Forged-Fingerprint");
		ASSERT_TRUE(call);
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return net.released(call); }));
		EXPECT_EQ(bob->call()->getReason(), tessaron::Reason::NotAcceptable);
		EXPECT_TRUE(bob->events->encryption.empty());
		const std::string ended = bob->events->messages[bob->call().get()];
		EXPECT_NE(ended.find("DTLS failed after it began"), std::string::npos) << ended;
		EXPECT_NE(ended.find("fingerprint"), std::string::npos) << ended;
		EXPECT_EQ(bob->call()->getCallLog()->getErrorInfo()->getPhrase(), ended) << "the reason reaches the window";
		EXPECT_LT(clearAudioShare(net.relay.firstPackets()), 0.05) << "no clear audio on the wire";
	}
}

TEST(DtlsCalls, DamagedHandshakeRecordsAreDroppedAndTheRetransmissionsKeyTheCall) {
	// The first DTLS datagram forwarded is cut short (shorter than its records say), and the first one carrying an
	// encrypted record has its bodies replaced (their MAC fails): both are dropped, and the records sent again make
	// the handshake.
	auto cut = std::make_shared<std::atomic<bool>>(false);
	auto garbled = std::make_shared<std::atomic<bool>>(false);
	auto rewrite = [cut, garbled](std::string &wire) {
		const auto first = static_cast<unsigned char>(wire.empty() ? 0 : wire[0]);
		if (first < 20 || first > 63 || wire.size() < 14) return;
		// The records of the datagram in epoch 1 or later (encrypted), by their place and length.
		std::vector<std::pair<size_t, size_t>> encrypted;
		for (size_t at = 0; at + 13 <= wire.size();) {
			const size_t length =
			    static_cast<unsigned char>(wire[at + 11]) << 8 | static_cast<unsigned char>(wire[at + 12]);
			if (wire[at + 3] != 0 || wire[at + 4] != 0)
				encrypted.emplace_back(at + 13, std::min(length, wire.size() - at - 13));
			at += 13 + length;
		}
		if (encrypted.empty() && !cut->exchange(true))
			wire.resize(13 + (wire.size() - 13) / 2);
		else if (!encrypted.empty() && !garbled->exchange(true))
			for (const auto &[at, length] : encrypted)
				std::fill(wire.begin() + static_cast<long>(at), wire.begin() + static_cast<long>(at + length),
				          static_cast<char>(0xA5));
	};
	Relayed net(0, "media_encryption=dtls\nmedia_encryption_mandatory=1\n", "", rewrite);
	auto &alice = net.alice;
	auto &bob = net.bob;
	auto call = net.connect();
	ASSERT_TRUE(call && bob->call());
	const auto connected = Clock::now();
	ASSERT_TRUE(run(
	    {alice->get(), bob->get()}, [&] { return net.told(); }, std::chrono::seconds(15)));
	const double keyedAt = seconds(connected, Clock::now());
	EXPECT_TRUE(*cut);
	EXPECT_TRUE(*garbled);
	for (const auto *side : {alice.get(), bob.get()}) {
		EXPECT_EQ(side->events->encryption, std::vector<bool>{true});
		EXPECT_EQ(side->call()->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::DTLS);
	}
	const size_t reports = bob->events->stats.size();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 2; }));
	const double endedAt = seconds(connected, Clock::now());
	hangUp(*alice, *bob, call);
	EXPECT_GE(test::toneWindows(test::slice(test::readWav(bob->output()), keyedAt, endedAt - 0.2), 48000, 1000, 0.2),
	          0.8);
}

TEST(DtlsCalls, ThreeHellosLostInARowStillKeyTheCallWithinSeconds) {
	// The client's hellos are lost on the way, as one that reaches a peer not yet expecting it is, three times in a
	// row: the next one keys the call, and leaves within a few seconds of the first. OpenSSL's own waits between
	// them (1 s, then twice as long each time) add up to 7 s at least.
	struct Hellos {
		std::mutex mutex;
		std::vector<Clock::time_point> seen;
	};
	auto hellos = std::make_shared<Hellos>();
	auto rewrite = [hellos](std::string &wire) {
		// A handshake record (22) holding a ClientHello (1).
		if (wire.size() < 14 || wire[0] != 22 || wire[13] != 1) return;
		std::lock_guard<std::mutex> lock(hellos->mutex);
		hellos->seen.push_back(Clock::now());
		// A keep-alive instead, which every receiver drops.
		if (hellos->seen.size() <= 3) wire.assign(1, '\0');
	};
	Relayed net(0, "media_encryption=dtls\nmedia_encryption_mandatory=1\n", "", rewrite);
	auto call = net.connect();
	ASSERT_TRUE(call && net.bob->call());
	ASSERT_TRUE(run({net.alice->get(), net.bob->get()}, [&] { return net.told(); }));
	for (const auto *side : {net.alice.get(), net.bob.get()})
		EXPECT_EQ(side->events->encryption, std::vector<bool>{true});
	std::vector<Clock::time_point> seen;
	{
		std::lock_guard<std::mutex> lock(hellos->mutex);
		seen = hellos->seen;
	}
	ASSERT_GE(seen.size(), 4u);
	EXPECT_LT(seconds(seen[0], seen[3]), 5.0);
	hangUp(*net.alice, *net.bob, call);
}

namespace {
// A DTLS 1.2 record with a ClientHello asking for an SRTP profile (RFC 6347 4.2, RFC 5764 4.1.1), as the first
// datagram of any client: ECDHE with AES-GCM over P-256, no cookie yet.
std::string clientHello() {
	const auto u16 = [](size_t value) { return std::string{char(value >> 8), char(value & 0xff)}; };
	const auto u24 = [&](size_t value) { return std::string(1, char(value >> 16)) + u16(value & 0xffff); };
	std::string extensions;
	for (const auto &[type, body] : std::vector<std::pair<int, std::string>>{
	         {0x000e, u16(2) + u16(0x0001) + std::string(1, '\0')}, // use_srtp: SRTP_AES128_CM_HMAC_SHA1_80
	         {0x000a, u16(2) + u16(0x0017)},                        // supported groups: P-256
	         {0x000b, std::string("\x01\x00", 2)},                  // point formats: uncompressed
	         {0x000d, u16(4) + u16(0x0403) + u16(0x0401)}})         // signatures: ECDSA and RSA with SHA-256
		extensions += u16(type) + u16(body.size()) + body;
	const std::string hello = std::string("\xfe\xfd", 2) + std::string(32, '\x5a') + std::string(2, '\0') + u16(4) +
	                          u16(0xc02b) + u16(0xc02f) + std::string("\x01\x00", 2) + u16(extensions.size()) +
	                          extensions;
	const std::string message =
	    std::string(1, '\x01') + u24(hello.size()) + u16(0) + u24(0) + u24(hello.size()) + hello;
	return std::string("\x16\xfe\xfd", 3) + std::string(8, '\0') + u16(message.size()) + message;
}
} // namespace

TEST(DtlsCalls, HellosFromElsewhereLeaveThePeersHandshakeToKeyTheCall) {
	// Alice, the DTLS server of her call, gets a damaged record and a forged hello from two strangers before
	// bob's own hello: she answers the forged one, yet bob's handshake keys the call.
	const std::string config = "media_encryption=dtls\nmedia_encryption_mandatory=1\n";
	test::onFreeRtpPorts([&](int port) {
		Relayed net(0, config + "[rtp]\naudio_rtp_port=" + std::to_string(port) + "\n", config);
		auto &alice = net.alice;
		auto &bob = net.bob;
		auto call = net.ring();
		ASSERT_TRUE(call && bob->call());
		test::LoopbackUdpSocket damaged, forged;
		ASSERT_TRUE(damaged.send(port, std::string("\x16\xfe\xfd", 3) + std::string(40, '\xa5')));
		ASSERT_TRUE(forged.send(port, clientHello()));
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return forged.received(); }))
		    << "alice's DTLS took the forged hello";
		ASSERT_EQ(bob->call()->accept(), 0);
		ASSERT_TRUE(run(
		    {alice->get(), bob->get()}, [&] { return net.told(); }, std::chrono::seconds(15)));
		for (const auto *side : {alice.get(), bob.get()}) {
			EXPECT_EQ(side->events->encryption, std::vector<bool>{true});
			EXPECT_EQ(side->call()->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::DTLS);
		}
		hangUp(*alice, *bob, call);
	});
}

TEST(DtlsCalls, AHoldAndResumeKeepTheHandshakesKeys) {
	Relayed net(0, "media_encryption=dtls\nmedia_encryption_mandatory=1\n");
	auto &alice = net.alice;
	auto &bob = net.bob;
	auto call = net.connect();
	ASSERT_TRUE(call && bob->call());
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return net.told(); }));
	// Held and taken up again by re-INVITEs that keep the roles: no new handshake, the same keys, the tone again.
	ASSERT_EQ(call->pause(), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return alice->events->state(call) == State::Paused; }));
	ASSERT_EQ(call->resume(), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return alice->events->state(call) == State::StreamsRunning; }));
	const auto resumed = Clock::now();
	const size_t reports = bob->events->stats.size();
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 2; }));
	const double sinceResumed = seconds(resumed, Clock::now());
	for (const auto *side : {alice.get(), bob.get()}) {
		EXPECT_EQ(side->events->encryption, std::vector<bool>{true});
		EXPECT_EQ(side->call()->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::DTLS);
		EXPECT_EQ(side->events->stats.back()->getReceiverLossRate(), 0.0f) << "every packet authenticated";
	}
	hangUp(*alice, *bob, call);
	const auto heard = test::readWav(bob->output());
	const double length = heard.samples.size() / 48000.0;
	EXPECT_GE(test::toneWindows(test::slice(heard, length - sinceResumed + 0.3, length - 0.2), 48000, 1000, 0), 0.8);
}

} // namespace call_encryption_test
