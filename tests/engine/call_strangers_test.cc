// Strangers spraying a call's port: nothing of theirs reaches the call or strips its keys, and a peer behind a NAT
// keeps its audio and takes it back after a silence.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include "call-media-fixture.hh"
#include "ports.hh"
#include "tone.hh"
#include "zrtp/packet.hh"

namespace call_strangers_test {

using namespace test::call_media;

namespace {
// A stranger on the network: a socket of its own that sends a packet to a port every 10 ms while it lives and
// sends, and counts what comes back.
class Spray {
public:
	Spray(int port, std::function<std::string(uint16_t)> packet) :
	    mThread([this, port, packet] {
		    for (uint16_t n = 0; !mStop;) {
			    if (mSending) {
				    mSocket.send(port, packet(n++));
				    ++mSent;
			    }
			    while (mSocket.received())
				    ++mAnswers;
			    std::this_thread::sleep_for(std::chrono::milliseconds(10));
		    }
	    }) {}
	~Spray() {
		mStop = true;
		mThread.join();
	}
	void setSending(bool sending) {
		mSending = sending;
	}
	int sent() const {
		return mSent;
	}
	// What came back to it.
	int answers() const {
		return mAnswers;
	}
	bool answered() const {
		return mAnswers > 0;
	}

private:
	test::LoopbackUdpSocket mSocket;
	std::atomic<bool> mStop{false};
	std::atomic<bool> mSending{true};
	std::atomic<int> mSent{0};
	std::atomic<int> mAnswers{0};
	std::thread mThread;
};

// A packet of silence of the payload type given, the n-th of its stream.
std::string strangeRtpOfType(uint16_t n, char type) {
	std::string packet = {'\x80', type, char(n >> 8), char(n & 0xff)};
	const uint32_t timestamp = 160u * n;
	for (int shift = 24; shift >= 0; shift -= 8)
		packet += char(timestamp >> shift & 0xff);
	return packet + "\x5e\xa1\x5e\xa1" + std::string(160, '\xff');
}

// Of PCMU, the call's codec.
std::string strangeRtp(uint16_t n) {
	return strangeRtpOfType(n, '\x00');
}

// A ZRTP Hello of a ZID of its own, the n-th of its stream.
std::string strangeZrtpHello(uint16_t n) {
	namespace zrtp = tessaron::zrtp;
	zrtp::Hello hello;
	hello.version = zrtp::kVersion;
	hello.clientId = "stranger";
	hello.zid.fill(0x5e);
	const auto packet = zrtp::writePacket(n, 0x5ea15ea1, zrtp::writeHello(hello));
	return std::string(packet.begin(), packet.end());
}

// A ZRTP Error (a software error), the n-th of its stream.
std::string strangeZrtpError(uint16_t n) {
	namespace zrtp = tessaron::zrtp;
	const auto packet = zrtp::writePacket(n, 0x5ea15ea1, zrtp::writeError(0x20));
	return std::string(packet.begin(), packet.end());
}
} // namespace

TEST(Strangers, NoPacketFromElsewhereReachesTheCallOrStripsItsKeys) {
	// A stranger who knows bob's RTP port sprays it, during the call or from its very start (while bob's phone rings):
	// bob neither plays nor answers what it sends, and a ZRTP Error or Hello from it neither ends the exchange (whose
	// failure would leave the call in the clear, or end it) nor takes alice's place in it, where alice's packets come
	// from another port than her SDP names (her NAT's) too.
	const struct {
		const char *name, *config;
		std::string (*packet)(uint16_t n);
		bool zrtp, behindNat;
	} cases[] = {
	    {"RTP in a clear call", "", strangeRtp, false, false},
	    {"RTP in an SRTP call", "media_encryption=srtp\n", strangeRtp, false, false},
	    {"ZRTP Errors, ZRTP optional", "media_encryption=zrtp\n", strangeZrtpError, true, false},
	    {"ZRTP Errors, ZRTP required", "media_encryption=zrtp\nmedia_encryption_mandatory=1\n", strangeZrtpError, true,
	     false},
	    {"ZRTP Hellos, ZRTP optional", "media_encryption=zrtp\n", strangeZrtpHello, true, false},
	    {"ZRTP Hellos, ZRTP required, alice behind a NAT", "media_encryption=zrtp\nmedia_encryption_mandatory=1\n",
	     strangeZrtpHello, true, true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::onFreeRtpPorts([&](int port) {
			Relayed net(0, c.config, c.config + std::string("[rtp]\naudio_rtp_port=") + std::to_string(port) + "\n");
			if (c.behindNat) net.relay.putCallerBehindNat();
			auto &alice = net.alice;
			auto &bob = net.bob;
			auto call = net.ring();
			ASSERT_TRUE(call && bob->call());
			std::unique_ptr<Spray> stranger;
			if (c.zrtp) stranger = std::make_unique<Spray>(port, c.packet);
			ASSERT_EQ(bob->call()->accept(), 0);
			// Bob hears alice (in the clear and with SRTP the stranger starts then: the first packet of a stream may
			// come from anywhere behind a NAT).
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
				return (!c.zrtp || net.told()) && bob->events->state(bob->call()) == State::StreamsRunning &&
				       bob->call()->getPlayVolume() > -60.0f;
			}));
			if (!c.zrtp) stranger = std::make_unique<Spray>(port, c.packet);
			const auto spraying = Clock::now();
			const size_t reports = bob->events->stats.size();
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 2; }));
			const double sprayed = seconds(spraying, Clock::now());
			const bool answered = stranger->answered();
			stranger.reset();
			EXPECT_FALSE(answered) << "bob sent the stranger something";
			for (const auto *side : {alice.get(), bob.get()}) {
				EXPECT_EQ(side->events->state(side->call()), State::StreamsRunning);
				EXPECT_EQ(side->events->encryption, *c.config ? std::vector<bool>{true} : std::vector<bool>{});
			}
			if (c.zrtp) {
				EXPECT_TRUE(zrtpKeyed(*alice, *bob));
				EXPECT_EQ(bob->call()->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::ZRTP);
			}
			hangUp(*alice, *bob, call);
			const auto heard = test::readWav(bob->output());
			const double length = heard.samples.size() / 48000.0;
			EXPECT_GE(test::toneWindows(test::slice(heard, length - sprayed + 0.3, length - 0.2), 48000, 1000, 0.5),
			          0.8)
			    << "the stranger's packets did not go into bob's jitter buffer";
		});
	}
}

TEST(Strangers, APeerBehindANatKeepsItsAudioAndTakesItBackAfterASilence) {
	// Alice's packets reach bob from another port than her SDP names (her NAT's). A stranger sprays bob's port with
	// packets of another codec from while his phone rings on, and another one with the call's codec from when alice
	// falls silent on: bob learns alice from her own packets, not from the first stranger's; the second may have the
	// stream once alice has been silent for a while, and she takes it back at once when she speaks again. Bob sends
	// neither stranger anything while alice speaks.
	test::onFreeRtpPorts([&](int port) {
		Relayed net(0, "", "[rtp]\naudio_rtp_port=" + std::to_string(port) + "\n");
		net.relay.putCallerBehindNat();
		auto &alice = net.alice;
		auto &bob = net.bob;
		auto call = net.ring();
		ASSERT_TRUE(call && bob->call());
		Spray junk(port, [](uint16_t n) { return strangeRtpOfType(n, '\x08'); });
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return junk.sent() >= 20; }));
		ASSERT_EQ(bob->call()->accept(), 0);
		size_t reports = bob->events->stats.size();
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
			return bob->events->state(bob->call()) == State::StreamsRunning && bob->call()->getPlayVolume() > -60.0f &&
			       bob->events->stats.size() >= reports + 2;
		}));
		EXPECT_EQ(junk.answers(), 0) << "bob answered the stranger whose packets came from before his answer on";

		// Alice falls silent while a stranger sprays the call's codec: once she has been silent long enough, bob
		// answers it.
		net.relay.silenceCaller(true);
		Spray stranger(port, strangeRtp);
		ASSERT_TRUE(run(
		    {alice->get(), bob->get()}, [&] { return stranger.answered(); }, std::chrono::seconds(15)));
		net.relay.silenceCaller(false);
		reports = bob->events->stats.size();
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 1; }));
		const int answers = stranger.answers();
		const auto back = Clock::now();
		reports = bob->events->stats.size();
		ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 2; }));
		const double since = seconds(back, Clock::now());
		EXPECT_EQ(stranger.answers(), answers) << "bob answered the stranger while alice spoke";
		EXPECT_EQ(junk.answers(), 0);
		hangUp(*alice, *bob, call);
		const auto heard = test::readWav(bob->output());
		const double length = heard.samples.size() / 48000.0;
		EXPECT_GE(test::toneWindows(test::slice(heard, length - since + 0.3, length - 0.2), 48000, 1000, 0.5), 0.8)
		    << "bob plays alice once she speaks again";
	});
}

} // namespace call_strangers_test
