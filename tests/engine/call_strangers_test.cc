// Strangers spraying a call's port: nothing of theirs reaches the call or strips its keys, and a call's media sources
// are trusted in one order, the peer above any stranger: a peer behind a NAT is learnt and answered at once whoever
// sprays from when, from how many ports or hosts, and keeps its audio through a pause, a NAT's new port and a
// re-INVITE. The strangers are on loopback addresses of their own (127.0.0.2 and on); the peers' signalling names
// 127.0.0.1, where their NAT is, or not (127.0.0.3).
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include <algorithm>
#include <deque>
#include <mutex>

#include "call-media-fixture.hh"
#include "media/source-latch.hh"
#include "ports.hh"
#include "tone.hh"
#include "zrtp/packet.hh"

namespace call_strangers_test {

using namespace test::call_media;

namespace {
// A stranger on the network: a socket of its own (on host, at a port of the system's or the one given) that sends a
// packet to a port every 10 ms, or every so many ticks of 10 ms, while it lives and sends, and counts what comes
// back.
class Spray {
public:
	Spray(int port, std::function<std::string(uint16_t)> packet, const char *host = "127.0.0.2", int from = 0) :
	    mSocket(host, from), mThread([this, port, packet] {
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

// A stranger who knows a phone's RTP port and nothing else, on a host of its own: every 5 ms it opens a new port and
// sends from it a run of packets in order, of comfort noise (which any call takes, whatever its codec), and counts
// what comes back to its ports (to the last second's while they are open).
class FreshPortSpray {
public:
	FreshPortSpray(int port, const char *host) :
	    mThread([this, port, host] {
		    std::deque<std::unique_ptr<test::LoopbackUdpSocket>> sockets;
		    const auto drain = [this](const test::LoopbackUdpSocket &socket) {
			    while (socket.received())
				    ++mAnswers;
		    };
		    for (uint16_t n = 0; !mStop;) {
			    sockets.push_back(std::make_unique<test::LoopbackUdpSocket>(host));
			    for (int i = 0; i < tessaron::media::SourceLatch::kLearnPackets; ++i)
				    sockets.back()->send(port, toComfortNoise(strangeRtp(n++)));
			    ++mRuns;
			    if (sockets.size() > kKept) {
				    drain(*sockets.front());
				    sockets.pop_front();
			    }
			    std::this_thread::sleep_for(std::chrono::milliseconds(5));
		    }
		    for (const auto &socket : sockets)
			    drain(*socket);
	    }) {}
	~FreshPortSpray() {
		stop();
	}
	// Stops, and counts what came back.
	void stop() {
		mStop = true;
		if (mThread.joinable()) mThread.join();
	}
	int runs() const {
		return mRuns;
	}
	int answers() const {
		return mAnswers;
	}

private:
	static constexpr size_t kKept = 200;
	std::atomic<bool> mStop{false};
	std::atomic<int> mRuns{0};
	std::atomic<int> mAnswers{0};
	std::thread mThread;
};

// 64 hosts with 4 ports each send a port 3 packets in order from each port, never the run that would teach the
// latch of them.
void floodFrom64Hosts(int port) {
	std::vector<std::unique_ptr<test::LoopbackUdpSocket>> sockets;
	for (int host = 0; host < 64; ++host) {
		const std::string address = "127.0.0." + std::to_string(10 + host);
		for (int socket = 0; socket < 4; ++socket)
			sockets.push_back(std::make_unique<test::LoopbackUdpSocket>(address.c_str()));
	}
	for (uint16_t n = 0; n < 3; ++n)
		for (const auto &socket : sockets)
			socket->send(port, strangeRtp(n));
}

// The phone's calls wait for a STUN server that never answers before their SDP leaves (3 s): what reaches the media
// port meanwhile is heard before the offer leaves.
void waitForSilentStun(Phone &phone, const test::SilentUdpPort &server) {
	auto params = phone.account->getParams()->clone();
	auto policy = std::make_shared<tessaron::NatPolicy>("silent");
	policy->enableStun(true);
	policy->setStunServer("127.0.0.1:" + std::to_string(server.port()));
	params->setNatPolicy(policy);
	EXPECT_EQ(phone.account->setParams(params), 0);
}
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
		bool behindNat;    // alice, the peer of bob's phone, which is sprayed, is behind a NAT
		int ports;         // the stranger's sockets
		bool comfortNoise; // both sides send comfort noise for 3 s while the stranger sprays
		Hellos hellos = Hellos::Passed;
	} cases[] = {
	    {"RTP in a clear call", "", strangeRtp, false, Starts::OnceHeard, false, 1, false},
	    {"RTP in an SRTP call", "media_encryption=srtp\n", strangeRtp, false, Starts::OnceHeard, false, 1, false},
	    {"ZRTP Errors, ZRTP optional", "media_encryption=zrtp\n", strangeZrtpError, true, Starts::AtTheRing, false, 1,
	     false},
	    {"ZRTP Errors, ZRTP required", "media_encryption=zrtp\nmedia_encryption_mandatory=1\n", strangeZrtpError, true,
	     Starts::AtTheRing, false, 1, false},
	    {"ZRTP Hellos, ZRTP optional", "media_encryption=zrtp\n", strangeZrtpHello, true, Starts::AtTheRing, false, 1,
	     false},
	    {"ZRTP Hellos, ZRTP required, alice behind a NAT", "media_encryption=zrtp\nmedia_encryption_mandatory=1\n",
	     strangeZrtpHello, true, Starts::AtTheRing, true, 1, false},
	    {"RTP from eight ports before alice's first packet, alice behind a NAT", "", strangeRtpOutOfOrder, false,
	     Starts::BeforeThePeer, true, 8, false},
	    {"RTP while alice, behind a NAT, pauses with comfort noise", "", strangeRtp, false, Starts::OnceHeard, true, 1,
	     true},
	    // A stranger's Hello from where alice is fails the exchange (the call ends, saying why); copies of alice's
	    // Hello from elsewhere, come before her own, leave her to key the call.
	    {"a stranger's Hello in place of alice's, ZRTP optional", "media_encryption=zrtp\n", nullptr, true,
	     Starts::AtTheRing, false, 1, false, Hellos::Replaced},
	    {"copies of alice's Hello before hers, ZRTP optional, alice behind a NAT", "media_encryption=zrtp\n", nullptr,
	     true, Starts::AtTheRing, true, 1, false, Hellos::Replayed},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::onFreeRtpPorts([&](int port) {
			const std::string config = c.config + std::string("[rtp]\naudio_rtp_port=") + std::to_string(port) + "\n";
			HelloWire hellos(c.hellos);
			std::atomic<bool> pausing{false};
			std::atomic<int> paused{0};
			Relayed net(0, c.config, config, [&](std::string &packet) {
				hellos.pass(packet);
				if (!pausing || packet.size() <= 12 || (packet[1] & 0x7f) != 0) return;
				packet = toComfortNoise(packet);
				++paused;
			});
			if (c.behindNat) net.relay.putCallerBehindNat();
			auto &alice = net.alice;
			auto &bob = net.bob;
			auto call = net.ring();
			ASSERT_TRUE(call && bob->call());
			std::function<std::string(uint16_t)> packet = c.packet;
			if (c.hellos == Hellos::Replayed) packet = [&hellos](uint16_t n) { return hellos.packet(n); };
			std::vector<std::unique_ptr<Spray>> stranger;
			// The stranger's sockets, once they sent a few packets.
			const auto spray = [&] {
				for (int n = 0; n < c.ports; ++n)
					stranger.push_back(std::make_unique<Spray>(port, packet));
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
			for (const Phone *side : {bob.get(), alice.get()}) {
				const auto heard = test::readWav(side->output());
				const double length = heard.samples.size() / 48000.0;
				EXPECT_GE(test::toneWindows(test::slice(heard, length - sprayed + 0.3, length - 0.2), 48000, 1000, 0.5),
				          0.8)
				    << (side == bob.get() ? "the stranger's packets went into the jitter buffer of the phone sprayed"
				                          : "the peer did not get the audio");
			}
		});
	}
}

TEST(Strangers, AreNeverTrustedAboveThePeer) {
	// The phone watched and its peer behind a NAT, on a host the signalling names (127.0.0.1: the peer's SDP, Contact
	// and Via name it) or on one it does not (127.0.0.3). A stranger sprays the phone's port from fresh ports, since
	// the ring (before the callee's answer left), since before the caller's INVITE left (the phone waited for a STUN
	// server) or during the call; or 64 hosts fill its records before the peer's first packet. The phone answers its
	// peer at its NAT, at once or within the time given from the moment the row names (the answer, the caller's first
	// packet, the NAT's new port), and the stranger at most the packets before the peer's first.
	enum class Starts { Never, BeforeTheCall, AtTheRing, InTheCall, InTheCallFromOnePort };
	enum class Then { Nothing, Pause, LateAnswer, Announcement, Flood, ReInvite, Rebinding };
	constexpr const char *named = "127.0.0.1";
	constexpr const char *unnamed = "127.0.0.3";
	const struct {
		const char *name;
		bool atCaller; // alice's phone is watched and bob is behind the NAT; else bob's, alice behind it
		const char *natHost;
		Starts stranger;
		Then then;
		double withinS = 0;      // the peer is answered within so long of the moment the row names (0: not timed)
		int strangerAnswers = 0; // at most
	} rows[] = {
	    {"fresh ports at the callee from the ring, the caller on a named host", false, named, Starts::AtTheRing,
	     Then::Nothing},
	    {"fresh ports at the callee from the ring, the caller on a host nothing names", false, unnamed,
	     Starts::AtTheRing, Then::Nothing},
	    {"fresh ports at the caller from the ring, the callee on a named host, which takes over at its first packet",
	     true, named, Starts::AtTheRing, Then::Nothing, 0, 5},
	    {"fresh ports at the caller since before its INVITE left, the callee on a host nothing names", true, unnamed,
	     Starts::BeforeTheCall, Then::Nothing},
	    {"one port through a 3 s pause of the caller, without comfort noise: the caller is back at once", false,
	     unnamed, Starts::InTheCallFromOnePort, Then::Pause},
	    {"the callee's media comes before its 200: answered at once", true, unnamed, Starts::Never, Then::LateAnswer,
	     1.0},
	    {"an announcement named by a 183, then the callee", true, unnamed, Starts::Never, Then::Announcement, 1.0},
	    {"64 hosts of 4 ports ahead of the caller", false, unnamed, Starts::Never, Then::Flood, 3.0},
	    {"the caller changes SSRC and port after its re-INVITE", false, unnamed, Starts::Never, Then::ReInvite, 1.0},
	    {"the caller's NAT gives it a new port while fresh ports spray", false, unnamed, Starts::InTheCall,
	     Then::Rebinding, 10.0},
	};
	for (const auto &c : rows) {
		SCOPED_TRACE(c.name);
		test::onFreeRtpPorts([&](int port) {
			const std::string watched = "[rtp]\naudio_rtp_port=" + std::to_string(port) + "\n";
			std::atomic<bool> newSsrc{false};
			Relayed net(0, c.atCaller ? watched : "", c.atCaller ? "" : watched, [&](std::string &packet) {
				if (newSsrc && packet.size() > 12) packet[8] ^= 0x5a;
			});
			auto &alice = net.alice;
			auto &bob = net.bob;
			const auto both = [&](const std::function<bool()> &until,
			                      std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
				return run({alice->get(), bob->get()}, until, timeout);
			};
			if (c.atCaller) {
				net.relay.putCalleeBehindNat(c.natHost);
				net.relay.knowCallerAt(port);
			} else {
				net.relay.putCallerBehindNat(c.natHost);
			}
			// What the phone watched sent its peer's NAT.
			const auto toPeer = [&] { return c.atCaller ? net.relay.toCalleeNat() : net.relay.toCallerNat(); };
			std::unique_ptr<FreshPortSpray> stranger;
			std::unique_ptr<Spray> onePort;
			const auto spray = [&] {
				if (c.stranger == Starts::InTheCallFromOnePort) {
					onePort = std::make_unique<Spray>(port, [](uint16_t n) { return toComfortNoise(strangeRtp(n)); });
					return both([&] { return onePort->sent() >= 20; });
				}
				stranger = std::make_unique<FreshPortSpray>(port, "127.0.0.2");
				return both([&] { return stranger->runs() >= 20; });
			};
			test::SilentUdpPort stun;
			if (c.stranger == Starts::BeforeTheCall) {
				waitForSilentStun(*alice, stun);
				ASSERT_TRUE(spray());
			}
			auto call = net.ring(c.then == Then::LateAnswer     ? "X-Test-Late-Answer"
			                     : c.then == Then::Announcement ? "X-Test-Announcement"
			                                                    : "");
			ASSERT_TRUE(call && bob->call());
			if (c.stranger == Starts::AtTheRing) ASSERT_TRUE(spray());
			// The announcement, at the address the 183 names, speaks until a while after the answer.
			std::unique_ptr<Spray> announcement;
			if (c.then == Then::Announcement) {
				ASSERT_EQ(bob->call()->acceptEarlyMedia(), 0);
				ASSERT_TRUE(both([&] { return alice->events->state(call) == State::OutgoingEarlyMedia; }));
				announcement = std::make_unique<Spray>(port, strangeRtp, "127.0.0.4", net.relay.callerSidePort());
				ASSERT_TRUE(both([&] { return announcement->sent() >= 20; }));
			}
			if (c.then == Then::Flood) net.relay.silenceCaller(true);
			ASSERT_EQ(bob->call()->accept(), 0);
			const auto answered = [&] {
				return alice->events->state(call) == State::Connected ||
				       alice->events->state(call) == State::StreamsRunning;
			};
			ASSERT_TRUE(both(answered, std::chrono::seconds(30)));
			auto since = Clock::now();
			if (c.then == Then::Announcement) {
				const int sent = announcement->sent();
				ASSERT_TRUE(both([&] { return announcement->sent() >= sent + 10; }));
				announcement.reset();
			}
			ASSERT_TRUE(both([&] {
				return alice->events->state(call) == State::StreamsRunning &&
				       bob->events->state(bob->call()) == State::StreamsRunning;
			}));
			if (c.then == Then::Flood) {
				floodFrom64Hosts(port);
				net.relay.silenceCaller(false);
				since = Clock::now();
			}
			const auto answersPeer = [&](double withinS) {
				EXPECT_TRUE(both([&] { return toPeer() > 0; }, std::chrono::seconds(15)))
				    << "the phone never answered its peer at its NAT";
				if (withinS > 0) EXPECT_LT(seconds(since, Clock::now()), withinS) << "the peer was answered late";
			};
			const bool moves = c.then == Then::ReInvite || c.then == Then::Rebinding;
			answersPeer(moves ? 0 : c.withinS);
			if (c.stranger == Starts::InTheCall || c.stranger == Starts::InTheCallFromOnePort) ASSERT_TRUE(spray());
			if (c.then == Then::Pause) {
				net.relay.silenceCaller(true);
				const auto paused = Clock::now();
				ASSERT_TRUE(both([&] { return seconds(paused, Clock::now()) >= 3.0; }));
				net.relay.silenceCaller(false);
			}
			if (c.then == Then::ReInvite) {
				ASSERT_EQ(call->pause(), 0);
				ASSERT_TRUE(both([&] { return alice->events->state(call) == State::Paused; }));
				ASSERT_EQ(call->resume(), 0);
				ASSERT_TRUE(both([&] { return alice->events->state(call) == State::StreamsRunning; }));
				newSsrc = true;
			}
			if (c.then == Then::Rebinding) {
				// Mid-call: the SDPs are a while back.
				const size_t reports = bob->events->stats.size();
				ASSERT_TRUE(both([&] { return bob->events->stats.size() >= reports + 3; }));
			}
			if (moves) {
				net.relay.rebindCallerNat();
				since = Clock::now();
				answersPeer(c.withinS);
			}
			// The call goes on: the phone keeps answering its peer, not the stranger.
			const long before = toPeer();
			const size_t reports = bob->events->stats.size();
			ASSERT_TRUE(both([&] { return bob->events->stats.size() >= reports + 2; }));
			EXPECT_GT(toPeer(), before + 20) << "the phone stopped answering its peer";
			if (stranger) stranger->stop();
			EXPECT_LE((stranger ? stranger->answers() : 0) + (onePort ? onePort->answers() : 0), c.strangerAnswers)
			    << "the stranger was answered";
			hangUp(*alice, *bob, call);
		});
	}
}

} // namespace call_strangers_test
