// Calls with baresip, an independent implementation, either way: the tone both ways in the clear or keyed by DTLS,
// encryption wished for or required against a plain peer, and DTLS calls through the relay.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include <sstream>

#include "baresip.hh"
#include "call-media-fixture.hh"
#include "ports.hh"
#include "tone.hh"

namespace baresip_calls_test {

using namespace test::call_media;

namespace {
// Alice and a baresip phone (an independent implementation) in a call placed by either side, directly (no
// registrar), until both have had the audio a while; bob takes PCMU or PCMA only.
struct WithBaresip {
	WithBaresip(test::Baresip::Options options, const std::string &aliceConfig) :
	    alicePort(test::freePort()), bob(folder.path(), std::move(options)) {
		EXPECT_TRUE(bob.isRunning()) << bob.log();
		alice = makePhone("alice", "sip_udp_port=" + std::to_string(alicePort) + "\n" + aliceConfig, nullptr);
	}
	// The call, once both sides say it is established; null when it did not come to that.
	std::shared_ptr<Call> connect(bool aliceCalls) {
		if (aliceCalls)
			(*alice)->invite(bob.uri());
		else
			EXPECT_TRUE(bob.command("dial", "sip:alice@127.0.0.1:" + std::to_string(alicePort))) << bob.log();
		const bool up = run({alice->get()}, [&] {
			return alice->call() && alice->events->state(alice->call()) == State::StreamsRunning &&
			       bob.hasEvent("CALL_ESTABLISHED");
		});
		EXPECT_TRUE(up) << bob.log();
		return up ? alice->call() : nullptr;
	}
	// Alice hangs up; both sides see the call end (bob's end of a call he refused before does not count).
	void hangUp(const std::shared_ptr<Call> &call) {
		const size_t before = bob.events().size();
		EXPECT_EQ(call->terminate(), 0);
		EXPECT_TRUE(run({alice->get()}, [&] {
			return alice->events->state(call) == State::Released && bob.hasEvent("CALL_CLOSED", before);
		})) << bob.log();
	}
	// The share of the windows of bob's recording that carry alice's tone (its first half second skipped).
	double toneBobHeard() const {
		const auto heard = heardByBob();
		return heard.valid ? test::toneWindows(heard.samples, heard.rate, 1000, 0.5) : 0;
	}
	// For a failure's message: where bob's recording and alice's output lack the tone, and what alice's last
	// statistics say of the audio she received.
	std::string whereTheToneLacked(const std::vector<int16_t> &heardByAlice) const {
		const auto heard = heardByBob();
		std::ostringstream out;
		out << "the tone lacked in alice's output at " << test::tonelessSpans(heardByAlice, 48000, 1000, 0.5)
		    << "; in bob's recording at "
		    << (heard.valid ? test::tonelessSpans(heard.samples, heard.rate, 1000, 0.5) : "(no recording)");
		if (const auto stats = alice->events->stats.empty() ? nullptr : alice->events->stats.back())
			out << "; alice's statistics: loss " << stats->getReceiverLossRate() << " %, late packets "
			    << stats->getLatePacketsCumulativeNumber() << ", jitter buffer " << stats->getJitterBufferSizeMs()
			    << " ms, jitter " << stats->getReceiverInterarrivalJitter() << " ms";
		return out.str();
	}

	test::TempDir folder;
	int alicePort;
	test::Baresip bob;
	std::unique_ptr<Phone> alice;

private:
	test::Wav heardByBob() const {
		auto heard = test::readWav(bob.heardFile());
		if (heard.channels != 1) heard.valid = false;
		return heard;
	}
};
} // namespace

TEST(BaresipCalls, CallsBothWaysCarryTheToneBothWaysInTheClearOrKeyedByDtls) {
	const struct {
		const char *encryption; // baresip's
		const char *aliceConfig;
		tessaron::MediaEncryption expected;
	} cases[] = {
	    {"", "", tessaron::MediaEncryption::None},
	    {"dtls_srtp", "media_encryption=dtls\nmedia_encryption_mandatory=1\n", tessaron::MediaEncryption::DTLS},
	};
	for (const auto &c : cases)
		for (const bool aliceCalls : {true, false}) {
			SCOPED_TRACE(std::string(aliceCalls ? "alice calls" : "baresip calls") + " " + c.encryption);
			test::Baresip::Options options;
			options.mediaEncryption = c.encryption;
			WithBaresip net(options, c.aliceConfig);
			auto call = net.connect(aliceCalls);
			ASSERT_TRUE(call);
			const auto started = Clock::now();
			ASSERT_TRUE(run({net.alice->get()}, [&] { return net.alice->events->stats.size() >= 3; }));
			const double endedAt = seconds(started, Clock::now());
			EXPECT_EQ(usedCodec(call), "PCMU/8000");
			EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), c.expected);
			const bool encrypted = c.expected != tessaron::MediaEncryption::None;
			EXPECT_EQ(net.alice->events->encryption, encrypted ? std::vector<bool>{true} : std::vector<bool>{});
			EXPECT_EQ(net.alice->events->stats.back()->getSrtpSuite(), encrypted ? "AES_CM_128_HMAC_SHA1_80" : "");
			EXPECT_EQ(net.bob.hasEvent("CALL_MENC"), encrypted) << "baresip says its media is encrypted";
			net.hangUp(call);
			const auto heardByAlice = test::slice(test::readWav(net.alice->output()), 0, endedAt - 0.2);
			EXPECT_GE(test::toneWindows(heardByAlice, 48000, 1000, 0.5), 0.8) << net.whereTheToneLacked(heardByAlice);
			EXPECT_GE(net.toneBobHeard(), 0.8) << net.whereTheToneLacked(heardByAlice) << "\n" << net.bob.log();
		}
}

// Encryption only wished for keys a call to a peer that has it, and lets one that has none still get the call, in
// the clear (offered at once, or after its 488 to the encrypted offer, as the log says); required, it never lets the
// call go on in the clear.
TEST(BaresipCalls, WishedForEncryptionReachesAPlainPeerInTheClearAndRequiredNeverDoes) {
	using tessaron::MediaEncryption;
	const struct {
		const char *encryption; // baresip's
		const char *aliceConfig;
		bool connects;
		MediaEncryption expected;
		bool calledAgain; // in the clear, after a 488
	} cases[] = {
	    {"dtls_srtp", "media_encryption=dtls\n", true, MediaEncryption::DTLS, false},
	    {"", "media_encryption=dtls\n", true, MediaEncryption::None, true},
	    {"srtp", "media_encryption=srtp\n", true, MediaEncryption::SRTP, false},
	    {"", "media_encryption=srtp\n", true, MediaEncryption::None, false},
	    {"", "media_encryption=dtls\nmedia_encryption_mandatory=1\n", false, MediaEncryption::None, false},
	    {"", "media_encryption=srtp\nmedia_encryption_mandatory=1\n", false, MediaEncryption::None, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string("baresip with \"") + c.encryption + "\", alice with " + c.aliceConfig);
		test::LogCapture logs;
		test::Baresip::Options options;
		options.mediaEncryption = c.encryption;
		WithBaresip net(options, c.aliceConfig);
		if (c.connects) {
			auto call = net.connect(true);
			ASSERT_TRUE(call);
			ASSERT_TRUE(run({net.alice->get()}, [&] { return net.alice->events->stats.size() >= 2; }));
			const bool encrypted = c.expected != MediaEncryption::None;
			EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), c.expected);
			EXPECT_EQ(net.alice->events->encryption, std::vector<bool>{encrypted}) << "told once, either way";
			EXPECT_EQ(net.bob.hasEvent("CALL_MENC"), encrypted) << net.bob.log();
			net.hangUp(call);
			EXPECT_GE(net.toneBobHeard(), 0.8) << net.bob.log();
		} else {
			(*net.alice)->invite(net.bob.uri());
			ASSERT_TRUE(run({net.alice->get()}, [&] {
				const auto call = net.alice->call();
				return call && (net.alice->events->state(call) == State::Error ||
				                net.alice->events->state(call) == State::Released);
			})) << net.bob.log();
			EXPECT_TRUE(net.alice->events->stats.empty()) << "no media ran";
			EXPECT_LT(net.toneBobHeard(), 0.1) << net.bob.log();
		}
		EXPECT_EQ(logs.contains(tessaron::LogLevel::Message, "calling again in the clear"), c.calledAgain)
		    << logs.text(tessaron::LogLevel::Message);
	}
}

TEST(BaresipCalls, DtlsCallsThroughTheRelayCarryNoClearAudioOnTheWire) {
	for (const bool aliceCalls : {true, false}) {
		SCOPED_TRACE(aliceCalls ? "alice calls" : "baresip calls");
		// Calling, bob is the DTLS server and sends nothing first: the relay knows his port beforehand.
		int bobPort = 0;
		for (int attempt = 0; attempt < 50 && !bobPort; ++attempt) {
			const int port = test::freePort() & ~1; // the kernel hands out odd ones
			if (port > 1024 && !test::udpPortTaken(port) && !test::udpPortTaken(port + 1)) bobPort = port;
		}
		ASSERT_NE(bobPort, 0);
		test::UdpRelay relay(0, nullptr, aliceCalls ? 0 : bobPort);
		test::TempDir services;
		test::Kamailio kamailio(services.path(), "MD5", relay.calleeSidePort(), relay.callerSidePort());
		ASSERT_TRUE(kamailio.isRunning()) << kamailio.log();
		test::TempDir folder;
		test::Baresip::Options options;
		options.mediaEncryption = "dtls_srtp";
		options.registrar = "127.0.0.1:" + std::to_string(kamailio.port());
		options.domain = test::Kamailio::kRealm;
		options.password = test::Kamailio::password("bob");
		options.rtpPort = bobPort;
		test::Baresip bob(folder.path(), options);
		ASSERT_TRUE(bob.isRunning()) << bob.log();
		auto alice = makePhone("alice", "media_encryption=dtls\nmedia_encryption_mandatory=1\n", &kamailio);
		ASSERT_TRUE(run({alice->get()}, [&] { return bob.registered(); })) << bob.log();
		if (aliceCalls) {
			auto params = (*alice)->createCallParams(nullptr);
			params->addCustomHeader("X-Test-Relay", "yes");
			(*alice)->inviteAddressWithParams(tessaron::Factory::get()->createAddress(bob.uri()), params);
		} else {
			// Its offer goes through the relay by its request URI.
			ASSERT_TRUE(bob.command("dial", "sip:alice@test.local;x-test-relay=yes")) << bob.log();
		}
		ASSERT_TRUE(run({alice->get()}, [&] {
			return alice->call() && !alice->events->encryption.empty() && bob.hasEvent("CALL_MENC");
		})) << bob.log();
		const auto connected = Clock::now();
		ASSERT_TRUE(run({alice->get()},
		                [&] { return alice->events->stats.size() >= 3 && relay.firstPackets().size() >= 100; }));
		const double endedAt = seconds(connected, Clock::now());
		const auto call = alice->call();
		EXPECT_EQ(alice->events->encryption, std::vector<bool>{true});
		EXPECT_EQ(call->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::DTLS);
		EXPECT_LT(clearAudioShare(relay.firstPackets()), 0.05) << "no clear audio on the wire";
		EXPECT_EQ(call->terminate(), 0);
		ASSERT_TRUE(run({alice->get()},
		                [&] { return alice->events->state(call) == State::Released && bob.hasEvent("CALL_CLOSED"); }));
		const auto heard = test::readWav(alice->output());
		EXPECT_GE(
		    test::toneWindows(test::slice(heard, heard.samples.size() / 48000.0 - endedAt, endedAt), 48000, 1000, 0),
		    0.8);
		const auto bobHeard = test::readWav(bob.heardFile());
		EXPECT_GE(test::toneWindows(bobHeard.samples, bobHeard.rate, 1000, 0.5), 0.8) << bob.log();
	}
}

} // namespace baresip_calls_test
