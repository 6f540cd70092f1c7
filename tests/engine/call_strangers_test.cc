// Strangers spraying a call's port: nothing of theirs reaches the call or strips its keys, a peer behind a NAT is
// learnt whoever sprays from when or from how many ports, and keeps its audio through a pause and after a silence.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include <algorithm>
#include <mutex>

#include "call-media-fixture.hh"
#include "ports.hh"
#include "tone.hh"
#include "zrtp/packet.hh"

namespace call_strangers_test {

using namespace test::call_media;

namespace {
// A stranger on the network: a socket of its own (on host) that sends a packet to a port every 10 ms, or every
// so many ticks of 10 ms, while it lives and sends, and counts what comes back.
class Spray {
public:
	Spray(int port, std::function<std::string(uint16_t)> packet, const char *host = "127.0.0.1") :
	    mSocket(host), mThread([this, port, packet] {
		    uint16_t n = 0;
		    for (unsigned tick = 0; !mStop; ++tick) {
			    if (mSending && tick % mEvery == 0) {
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
	void setEvery(int ticks) {
		mEvery = ticks;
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
	std::atomic<int> mEvery{1};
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

// Of PCMU, its sequence numbers never following one another.
std::string strangeRtpOutOfOrder(uint16_t n) {
	return strangeRtp(static_cast<uint16_t>(2 * n));
}

// The RTP packet as comfort noise (RFC 3389): its header with the payload type 13, and a noise level.
std::string toComfortNoise(const std::string &packet) {
	std::string noise = packet.substr(0, 12) + '\x40';
	noise[1] = static_cast<char>((noise[1] & 0x80) | 13);
	return noise;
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

// What the relay does to the ZRTP Hellos on their way: passes them, puts a stranger's in their place (a man in the
// middle where the peer is), or loses them until a stranger has sent from its own port the copies it took of them
// (sent on with ZRTP Errors).
enum class Hellos { Passed, Replaced, Replayed };
class HelloWire {
public:
	explicit HelloWire(Hellos hellos) : mHellos(hellos) {}
	// In the relay's thread.
	void pass(std::string &wire) {
		namespace zrtp = tessaron::zrtp;
		if (mHellos == Hellos::Passed) return;
		const auto packet = zrtp::readPacket(reinterpret_cast<const uint8_t *>(wire.data()), wire.size());
		if (!packet || packet->type != zrtp::kHello) return;
		if (mHellos == Hellos::Replaced) {
			wire = strangeZrtpHello(packet->sequence);
			return;
		}
		if (mReplayed >= kReplays) return;
		std::lock_guard<std::mutex> lock(mMutex);
		if (std::none_of(mCopies.begin(), mCopies.end(), [&](const std::string &copy) {
			    return zrtp::readPacket(reinterpret_cast<const uint8_t *>(copy.data()), copy.size())->message ==
			           packet->message;
		    }))
			mCopies.push_back(wire);
		wire.back() ^= 1; // its CRC fails: lost
	}
	// The stranger's n-th packet.
	std::string packet(uint16_t n) {
		std::lock_guard<std::mutex> lock(mMutex);
		if (mCopies.empty() || n % 2) return strangeZrtpError(n);
		++mReplayed;
		return mCopies[n / 2 % mCopies.size()];
	}

private:
	static constexpr int kReplays = 4;
	const Hellos mHellos;
	std::mutex mMutex;
	std::vector<std::string> mCopies;
	std::atomic<int> mReplayed{0};
};
} // namespace

TEST(Strangers, NoPacketFromElsewhereReachesTheCallOrStripsItsKeys) {
	// A stranger who knows a phone's RTP port sprays it, during the call, from its very start (while bob's phone
	// rings) or before the peer's first packet, from one port or many: the phone neither plays nor answers what it
	// sends, and a ZRTP Error or Hello from it neither ends the exchange (whose failure would leave the call in the
	// clear, or end it) nor takes the peer's place in it, where the peer's packets come from another port than its SDP
	// names (its NAT's) too, and through a pause where the peer sends only comfort noise.
	enum class Starts { AtTheRing, BeforeThePeer, OnceHeard };
	const struct {
		const char *name, *config;
		std::string (*packet)(uint16_t n);
		bool zrtp;
		Starts starts;
		bool behindNat;    // the peer of the phone sprayed is behind a NAT
		bool atCaller;     // the stranger sprays alice's port (bob is the one behind the NAT)
		int ports;         // the stranger's sockets, on a host of their own when more than one
		bool comfortNoise; // both sides send comfort noise for 3 s while the stranger sprays
		Hellos hellos = Hellos::Passed;
	} cases[] = {
	    {"RTP in a clear call", "", strangeRtp, false, Starts::OnceHeard, false, false, 1, false},
	    {"RTP in an SRTP call", "media_encryption=srtp\n", strangeRtp, false, Starts::OnceHeard, false, false, 1,
	     false},
	    {"ZRTP Errors, ZRTP optional", "media_encryption=zrtp\n", strangeZrtpError, true, Starts::AtTheRing, false,
	     false, 1, false},
	    {"ZRTP Errors, ZRTP required", "media_encryption=zrtp\nmedia_encryption_mandatory=1\n", strangeZrtpError, true,
	     Starts::AtTheRing, false, false, 1, false},
	    {"ZRTP Hellos, ZRTP optional", "media_encryption=zrtp\n", strangeZrtpHello, true, Starts::AtTheRing, false,
	     false, 1, false},
	    {"ZRTP Hellos, ZRTP required, alice behind a NAT", "media_encryption=zrtp\nmedia_encryption_mandatory=1\n",
	     strangeZrtpHello, true, Starts::AtTheRing, true, false, 1, false},
	    {"RTP of the call's codec in order from the ring, alice behind a NAT", "", strangeRtp, false, Starts::AtTheRing,
	     true, false, 1, false},
	    {"RTP of the call's codec in order from the ring at alice's, bob behind a NAT", "", strangeRtp, false,
	     Starts::AtTheRing, true, true, 1, false},
	    {"RTP from eight ports before alice's first packet, alice behind a NAT", "", strangeRtpOutOfOrder, false,
	     Starts::BeforeThePeer, true, false, 8, false},
	    {"RTP while alice, behind a NAT, pauses with comfort noise", "", strangeRtp, false, Starts::OnceHeard, true,
	     false, 1, true},
	    // A stranger's Hello from where alice is fails the exchange (the call ends, saying why); copies of alice's
	    // Hello from elsewhere, come before her own, leave her to key the call.
	    {"a stranger's Hello in place of alice's, ZRTP optional", "media_encryption=zrtp\n", nullptr, true,
	     Starts::AtTheRing, false, false, 1, false, Hellos::Replaced},
	    {"copies of alice's Hello before hers, ZRTP optional, alice behind a NAT", "media_encryption=zrtp\n", nullptr,
	     true, Starts::AtTheRing, true, false, 1, false, Hellos::Replayed},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::onFreeRtpPorts([&](int port) {
			const std::string config = c.config + std::string("[rtp]\naudio_rtp_port=") + std::to_string(port) + "\n";
			HelloWire hellos(c.hellos);
			std::atomic<bool> pausing{false};
			std::atomic<int> paused{0};
			Relayed net(0, c.atCaller ? config : c.config, c.atCaller ? c.config : config, [&](std::string &packet) {
				hellos.pass(packet);
				if (!pausing || packet.size() <= 12 || (packet[1] & 0x7f) != 0) return;
				packet = toComfortNoise(packet);
				++paused;
			});
			if (c.behindNat && c.atCaller) net.relay.putCalleeBehindNat();
			if (c.behindNat && !c.atCaller) net.relay.putCallerBehindNat();
			auto &alice = net.alice;
			auto &bob = net.bob;
			const Phone &target = c.atCaller ? *alice : *bob;
			const Phone &peer = c.atCaller ? *bob : *alice;
			auto call = net.ring();
			ASSERT_TRUE(call && bob->call());
			std::function<std::string(uint16_t)> packet = c.packet;
			if (c.hellos == Hellos::Replayed) packet = [&hellos](uint16_t n) { return hellos.packet(n); };
			std::vector<std::unique_ptr<Spray>> stranger;
			// The stranger's sockets, once they sent a few packets.
			const auto spray = [&] {
				for (int n = 0; n < c.ports; ++n)
					stranger.push_back(std::make_unique<Spray>(port, packet, c.ports > 1 ? "127.0.0.2" : "127.0.0.1"));
				return run({alice->get(), bob->get()}, [&] { return stranger.back()->sent() >= 20; });
			};
			if (c.starts == Starts::AtTheRing && packet) ASSERT_TRUE(spray());
			if (c.starts == Starts::BeforeThePeer) net.relay.silenceCaller(true);
			ASSERT_EQ(bob->call()->accept(), 0);
			if (c.hellos == Hellos::Replaced) {
				ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return net.released(call); }));
				const std::string ended =
				    alice->events->messages[call.get()] + "\n" + bob->events->messages[bob->call().get()];
				EXPECT_NE(ended.find("another party took its place"), std::string::npos) << ended;
				for (const auto *side : {alice.get(), bob.get()}) {
					EXPECT_EQ(side->call()->getReason(), tessaron::Reason::NotAcceptable);
					EXPECT_TRUE(side->events->encryption.empty());
				}
				return;
			}
			if (c.starts == Starts::BeforeThePeer) {
				ASSERT_TRUE(run({alice->get(), bob->get()},
				                [&] { return bob->events->state(bob->call()) == State::StreamsRunning; }));
				ASSERT_TRUE(spray());
				net.relay.silenceCaller(false);
			}
			// Each hears the other (once heard, in the clear and with SRTP the stranger starts then).
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
				return (!c.zrtp || net.told()) && bob->events->state(bob->call()) == State::StreamsRunning &&
				       bob->call()->getPlayVolume() > -60.0f && alice->call()->getPlayVolume() > -60.0f;
			}));
			if (c.starts == Starts::OnceHeard) ASSERT_TRUE(spray());
			if (c.comfortNoise) {
				pausing = true;
				ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return paused >= 300; }));
				pausing = false;
			}
			const auto spraying = Clock::now();
			const size_t reports = bob->events->stats.size();
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->events->stats.size() >= reports + 2; }));
			const double sprayed = seconds(spraying, Clock::now());
			int answers = 0;
			for (const auto &socket : stranger)
				answers += socket->answers();
			stranger.clear();
			// Copies of alice's Hello are answered as hers would be, until her own exchange goes on.
			EXPECT_TRUE(answers == 0 || c.hellos == Hellos::Replayed) << "the stranger was sent something";
			for (const auto *side : {alice.get(), bob.get()}) {
				EXPECT_EQ(side->events->state(side->call()), State::StreamsRunning);
				EXPECT_EQ(side->events->encryption, *c.config ? std::vector<bool>{true} : std::vector<bool>{});
			}
			if (c.zrtp) {
				EXPECT_TRUE(zrtpKeyed(*alice, *bob));
				EXPECT_EQ(bob->call()->getCurrentParams()->getMediaEncryption(), tessaron::MediaEncryption::ZRTP);
			}
			hangUp(*alice, *bob, call);
			for (const Phone *side : {&target, &peer}) {
				const auto heard = test::readWav(side->output());
				const double length = heard.samples.size() / 48000.0;
				EXPECT_GE(test::toneWindows(test::slice(heard, length - sprayed + 0.3, length - 0.2), 48000, 1000, 0.5),
				          0.8)
				    << (side == &target ? "the stranger's packets went into the jitter buffer of the phone sprayed"
				                        : "the peer did not get the audio");
			}
		});
	}
}

TEST(Strangers, APeerBehindANatKeepsItsAudioAndTakesItBackAfterASilence) {
	// Alice's packets reach bob from another port than her SDP names (her NAT's). A stranger sprays bob's port with
	// packets of another codec from while his phone rings on, and another one with the call's codec while alice is
	// silent, once she spoke or before: bob learns alice from her own packets, not from the first stranger's; the
	// second may have the stream once alice has been silent for a while (or at once when she never spoke), and she
	// takes it back when she speaks again once the stranger fell silent; the stranger then gets nothing, even with a
	// packet a second. Bob never sends the first stranger anything.
	const struct {
		const char *name;
		bool aliceFirst; // alice spoke before the stranger came
		int every;       // the stranger's packets once alice speaks again, every so many ticks of 10 ms (0: none)
	} cases[] = {
	    {"alice spoke first, the stranger falls silent", true, 0},
	    {"the stranger had the stream first, then sends a packet a second", false, 100},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::onFreeRtpPorts([&](int port) {
			Relayed net(0, "", "[rtp]\naudio_rtp_port=" + std::to_string(port) + "\n");
			net.relay.putCallerBehindNat();
			auto &alice = net.alice;
			auto &bob = net.bob;
			auto call = net.ring();
			ASSERT_TRUE(call && bob->call());
			Spray junk(port, [](uint16_t n) { return strangeRtpOfType(n, '\x08'); });
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return junk.sent() >= 20; }));
			net.relay.silenceCaller(!c.aliceFirst);
			ASSERT_EQ(bob->call()->accept(), 0);
			// The call runs a while (bob's packets showed the relay where he is), alice heard or not.
			size_t reports = bob->events->stats.size();
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
				return bob->events->state(bob->call()) == State::StreamsRunning &&
				       bob->events->stats.size() >= reports + 2 &&
				       (!c.aliceFirst || bob->call()->getPlayVolume() > -60.0f);
			}));

			// Alice is silent while a stranger sprays the call's codec: once she has been silent long enough, bob
			// answers it.
			net.relay.silenceCaller(true);
			Spray stranger(port, strangeRtp);
			ASSERT_TRUE(run(
			    {alice->get(), bob->get()}, [&] { return stranger.answered(); }, std::chrono::seconds(15)));
			// The stranger falls silent and alice speaks: bob learns her anew.
			stranger.setSending(false);
			net.relay.silenceCaller(false);
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] { return bob->call()->getPlayVolume() > -60.0f; }));
			const int answers = stranger.answers();
			const int sent = stranger.sent();
			stranger.setEvery(c.every);
			stranger.setSending(c.every > 0);
			const auto back = Clock::now();
			reports = bob->events->stats.size();
			ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
				return bob->events->stats.size() >= reports + 3 && (!c.every || stranger.sent() >= sent + 3);
			}));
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
}

} // namespace call_strangers_test
