// The STUN client of the calls' media: a server named badly, one that never answers and one whose answers
// cannot be used each leave the call on its local address, at once or within the few seconds it waits; so does a
// relay whose password is not known. A relay for ICE carries the call's ZRTP and DTLS packets. An allocation an
// earlier call left on the same port is released and the relay had again.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <re.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "coturn.hh"
#include "dtls/identity.hh"
#include "harness.hh"
#include "media/dtls-channel.hh"
#include "media/rtp-socket.hh"
#include "media/stun-binding.hh"
#include "media/zrtp-channel.hh"
#include "net/address-text.hh"
#include "net/net-loop.hh"
#include "ports.hh"
#include "udp-stub-server.hh"
#include "zrtp/cache.hh"

namespace stun_test {

using tessaron::Call;
using tessaron::LogLevel;
using tessaron::media::DtlsChannel;
using tessaron::media::RtpSocket;
using tessaron::media::StunBinding;
using tessaron::media::ZrtpChannel;

TEST(StunServerNames, AreReadAsHostAndOptionalPortOrAUriWhoseSchemeChoosesTheTransport) {
	const struct {
		const char *server;
		bool valid;
		const char *host;
		uint16_t port;
		bool tls;
	} cases[] = {
	    {"stun.example.org", true, "stun.example.org", 3478, false},
	    {"203.0.113.1:3479", true, "203.0.113.1", 3479, false},
	    {"[2001:db8::1]:5000", true, "2001:db8::1", 5000, false},
	    {"[2001:db8::1]", true, "2001:db8::1", 3478, false},
	    {"turn.example.org:5349", true, "turn.example.org", 5349, true},
	    {"turn:turn.example.org", true, "turn.example.org", 3478, false},
	    {"TURN:turn.example.org:5349", true, "turn.example.org", 5349, false},
	    {"turns:turn.example.org", true, "turn.example.org", 5349, true},
	    {"turns:turn.example.org:443", true, "turn.example.org", 443, true},
	    {"stun:[2001:db8::1]:3479", true, "2001:db8::1", 3479, false},
	    {"stuns:203.0.113.1", true, "203.0.113.1", 5349, true},
	    {"", false, "", 0, false},
	    {":3478", false, "", 0, false},
	    {"host:", false, "", 0, false},
	    {"host:0", false, "", 0, false},
	    {"host:65536", false, "", 0, false},
	    {"host:99999999999", false, "", 0, false},
	    {"host:12a", false, "", 0, false},
	    {"[2001:db8::1", false, "", 0, false},
	    {"[2001:db8::1]x", false, "", 0, false},
	    {"two words", false, "", 0, false},
	    {"host/path", false, "", 0, false},
	    {"turn:", false, "", 0, false},
	    {"turns:host?transport=tcp", false, "", 0, false},
	    {"turn:turn:host", false, "", 0, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.server);
		std::string host;
		uint16_t port = 0;
		bool tls = false;
		ASSERT_EQ(StunBinding::parseServer(c.server, host, port, tls), c.valid);
		if (!c.valid) continue;
		EXPECT_EQ(host, c.host);
		EXPECT_EQ(port, c.port);
		EXPECT_EQ(tls, c.tls);
	}
}

namespace {
// A STUN server on a loopback port that answers every request with answers no client can use: garbage, a
// message cut short, a mapped address of no known family, and at last a success that maps nothing.
class BogusStunServer {
public:
	int port() const {
		return mServer.port();
	}
	int requests() const {
		return mRequests;
	}

private:
	void answer(const std::vector<uint8_t> &request, const test::UdpStubServer::Reply &reply) {
		if (request.size() < 20) return;
		++mRequests;
		// A success response (0x0101) with the request's magic cookie and transaction id, then the body.
		auto response = [&](std::vector<uint8_t> body, uint16_t declared) {
			std::vector<uint8_t> out = {0x01, 0x01, static_cast<uint8_t>(declared >> 8),
			                            static_cast<uint8_t>(declared)};
			out.insert(out.end(), request.begin() + 4, request.begin() + 20);
			out.insert(out.end(), body.begin(), body.end());
			return out;
		};
		reply({0xde, 0xad, 0xbe, 0xef, 0x00});
		reply(response({0x00, 0x20, 0x00, 0x08, 0x00, 0x01}, 12));
		reply(response({0x00, 0x20, 0x00, 0x08, 0x00, 0x07, 0x12, 0x34, 0x01, 0x02, 0x03, 0x04}, 12));
		reply(response({}, 0));
	}

	std::atomic<int> mRequests{0};
	test::UdpStubServer mServer{[this](const std::vector<uint8_t> &request, const test::UdpStubServer::Reply &reply) {
		answer(request, reply);
	}};
};

class Calls : public tessaron::CoreListener {
public:
	void onCallStateChanged(const std::shared_ptr<tessaron::Core> &,
	                        const std::shared_ptr<Call> &call,
	                        Call::State state,
	                        const std::string &) override {
		last = call;
		this->state = state;
		if (state == Call::State::IncomingReceived) call->accept();
	}
	std::shared_ptr<Call> last;
	Call::State state = Call::State::Idle;
};
} // namespace

TEST(StunAnswers, AServerNamedBadlySilentOrAnsweringNonsenseLeavesTheCallOnItsLocalAddress) {
	BogusStunServer bogus;
	test::SilentUdpPort silent;
	ASSERT_NE(bogus.port(), 0);
	const std::string bogusServer = "127.0.0.1:" + std::to_string(bogus.port());
	const struct {
		std::string server;
		std::string relayUser; // the TURN switch on, with this user; else STUN
		std::string logged;
		std::string relayPassword = ""; // of an auth info for the relay's user; none when empty
	} cases[] = {
	    {bogusServer, "", "no address from the STUN server " + bogusServer + ": its answer is refused"},
	    {"127.0.0.1:" + std::to_string(silent.port()), "", "no answer in time"},
	    {"127.0.0.1:99999", "", "no address from the STUN server 127.0.0.1:99999: it is not host[:port]"},
	    {bogusServer, "nobody", "no relay for the call: the password of nobody is not known"},
	    // Silent over UDP, and nothing listens on TCP there.
	    {"127.0.0.1:" + std::to_string(silent.port()), "somebody",
	     "it gives no relay: its TCP connection closed: ", "secret"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.server);
		test::LogCapture logs;
		const int bobPort = test::freePort();
		test::TestCore alice("[sip]\ninvite_timeout_ms=6000\n");
		test::TestCore bob("[sip]\nsip_udp_port=" + std::to_string(bobPort) + "\n");
		auto aliceCalls = std::make_shared<Calls>();
		auto bobCalls = std::make_shared<Calls>();
		alice->addListener(aliceCalls);
		bob->addListener(bobCalls);
		ASSERT_EQ(alice->start(), 0);
		ASSERT_EQ(bob->start(), 0);
		if (!c.relayPassword.empty()) alice->addAuthInfo(test::relayAuthInfo(c.server, c.relayUser, c.relayPassword));
		auto account = test::addAccount(*alice.core(), "alice");
		auto params = account->getParams()->clone();
		auto policy = std::make_shared<tessaron::NatPolicy>("relays");
		policy->enableStun(c.relayUser.empty());
		policy->enableTurn(!c.relayUser.empty());
		policy->setStunServer(c.server);
		policy->setStunServerUsername(c.relayUser);
		params->setNatPolicy(policy);
		ASSERT_EQ(account->setParams(params), 0);
		test::addAccount(*bob.core(), "bob");

		ASSERT_TRUE(alice->invite("sip:bob@127.0.0.1:" + std::to_string(bobPort)));
		ASSERT_TRUE(test::waitFor(
		    {alice.core().get(), bob.core().get()},
		    [&] {
			    return aliceCalls->state == Call::State::StreamsRunning &&
			           bobCalls->state == Call::State::StreamsRunning;
		    },
		    std::chrono::seconds(30)));
		EXPECT_TRUE(logs.contains(LogLevel::Warning, c.logged)) << logs.text(LogLevel::Warning);
		EXPECT_EQ(aliceCalls->last->terminate(), 0);
		EXPECT_TRUE(test::waitFor({alice.core().get(), bob.core().get()},
		                          [&] { return bobCalls->state == Call::State::Released; }));
	}
	EXPECT_GT(bogus.requests(), 0);
}

namespace {
// A peer on loopback: where each packet it got came from, and its size.
class RelayPeer {
public:
	explicit RelayPeer(tessaron::NetLoop &loop) : mLoop(loop) {
		mLoop.call([&] {
			struct sa local;
			sa_set_str(&local, "127.0.0.1", 0);
			EXPECT_EQ(udp_listen(&mSocket, &local, onPacket, this), 0);
			udp_local_get(mSocket, &mAddress);
		});
	}
	~RelayPeer() {
		mLoop.call([&] { mem_deref(mSocket); });
	}
	const struct sa &address() const {
		return mAddress;
	}
	std::vector<std::pair<std::string, size_t>> heard() {
		std::lock_guard<std::mutex> lock(mMutex);
		return mPackets;
	}

private:
	static void onPacket(const struct sa *source, struct mbuf *packet, void *arg) {
		auto *self = static_cast<RelayPeer *>(arg);
		std::lock_guard<std::mutex> lock(self->mMutex);
		self->mPackets.emplace_back(tessaron::net::hostPortText(*source), mbuf_get_left(packet));
	}
	tessaron::NetLoop &mLoop;
	struct udp_sock *mSocket = nullptr;
	struct sa mAddress;
	std::mutex mMutex;
	std::vector<std::pair<std::string, size_t>> mPackets;
};

bool eventually(const std::function<bool()> &condition) {
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
	while (!condition() && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	return condition();
}
} // namespace

namespace {
// A STUN server on a loopback port whose every answer maps its client to the address given, at port 4000.
class MappingStunServer {
public:
	explicit MappingStunServer(const std::string &mapping) : mAddress(xorMapped(mapping)) {}
	std::string server() const {
		return "127.0.0.1:" + std::to_string(mServer.port());
	}

private:
	// The mapping in host order, XORed with the magic cookie as XOR-MAPPED-ADDRESS carries it.
	static uint32_t xorMapped(const std::string &mapping) {
		struct in_addr mapped;
		EXPECT_EQ(inet_pton(AF_INET, mapping.c_str(), &mapped), 1);
		return ntohl(mapped.s_addr) ^ 0x2112a442;
	}
	// A success (0x0101) with the request's cookie and transaction, an XOR-MAPPED-ADDRESS its only attribute.
	void answer(const std::vector<uint8_t> &request, const test::UdpStubServer::Reply &reply) const {
		if (request.size() < 20) return;
		const uint16_t port = 4000 ^ 0x2112;
		std::vector<uint8_t> out = {0x01, 0x01, 0x00, 0x0c};
		out.insert(out.end(), request.begin() + 4, request.begin() + 20);
		const uint8_t attribute[] = {0x00,
		                             0x20,
		                             0x00,
		                             0x08,
		                             0x00,
		                             0x01,
		                             static_cast<uint8_t>(port >> 8),
		                             static_cast<uint8_t>(port),
		                             static_cast<uint8_t>(mAddress >> 24),
		                             static_cast<uint8_t>(mAddress >> 16),
		                             static_cast<uint8_t>(mAddress >> 8),
		                             static_cast<uint8_t>(mAddress)};
		out.insert(out.end(), std::begin(attribute), std::end(attribute));
		reply(out);
	}

	// Set before mServer, whose thread reads it from its start.
	const uint32_t mAddress;
	test::UdpStubServer mServer{[this](const std::vector<uint8_t> &request, const test::UdpStubServer::Reply &reply) {
		answer(request, reply);
	}};
};
} // namespace

// A STUN server that maps its clients to a wildcard, multicast or broadcast address: such an address is never
// taken (a peer reads 0.0.0.0 in the SDP as hold, and cannot send to the others); a public one is.
TEST(StunAnswers, AMappedAddressNoPeerCanSendToIsNotTaken) {
	const char *const mappings[] = {"0.0.0.0", "224.0.0.1", "239.255.255.250", "255.255.255.255", "203.0.113.7"};
	auto loop = tessaron::NetLoop::acquire();
	for (const char *mapping : mappings) {
		SCOPED_TRACE(mapping);
		const bool usable = std::string(mapping) == "203.0.113.7";
		MappingStunServer server(mapping);
		test::LogCapture logs;
		std::mutex mutex;
		std::string found;
		struct udp_sock *socket = nullptr;
		std::unique_ptr<StunBinding> binding;
		loop->call([&] {
			struct sa local;
			sa_set_str(&local, "127.0.0.1", 0);
			ASSERT_EQ(udp_listen(
			              &socket, &local, [](const struct sa *, struct mbuf *, void *) {}, nullptr),
			          0);
			binding = StunBinding::start(socket, server.server(), nullptr, [&](const struct sa *at) {
				std::lock_guard<std::mutex> lock(mutex);
				found = at ? tessaron::net::hostPortText(*at) : "none";
			});
		});
		EXPECT_TRUE(eventually([&] {
			std::lock_guard<std::mutex> lock(mutex);
			return !found.empty();
		}));
		EXPECT_EQ(found, usable ? "203.0.113.7:4000" : "none");
		if (!usable)
			EXPECT_TRUE(
			    logs.contains(LogLevel::Warning, std::string("its mapped address ") + mapping + ":4000 cannot be used"))
			    << logs.text(LogLevel::Warning);
		loop->call([&] {
			binding.reset();
			mem_deref(socket);
		});
	}
}

// Two accounts of one user name at two domains, only the first with a NAT policy (STUN): its calls ask the STUN
// server, each way, and those of the second do not. An incoming call finds its account by its To.
TEST(StunPolicies, BelongToTheWholeIdentityNotItsUserName) {
	MappingStunServer stun("127.0.0.1");
	const int alicePort = test::freePort();
	const int bobPort = test::freePort();
	test::TestCore alice("[sip]\nsip_udp_port=" + std::to_string(alicePort) + "\n");
	test::TestCore bob("[sip]\nsip_udp_port=" + std::to_string(bobPort) + "\n");
	auto aliceCalls = std::make_shared<Calls>();
	auto bobCalls = std::make_shared<Calls>();
	alice->addListener(aliceCalls);
	bob->addListener(bobCalls);
	ASSERT_EQ(alice->start(), 0);
	ASSERT_EQ(bob->start(), 0);
	auto *factory = tessaron::Factory::get().get();
	std::map<std::string, std::shared_ptr<tessaron::Account>> accounts;
	for (const std::string domain : {"a.example", "b.example"}) {
		auto params = alice->createAccountParams();
		params->setIdentityAddress(factory->createAddress("sip:alice@" + domain));
		params->enableRegister(false);
		if (domain == "a.example") {
			auto policy = std::make_shared<tessaron::NatPolicy>("a-policy");
			policy->enableStun(true);
			policy->setStunServer(stun.server());
			params->setNatPolicy(policy);
		}
		accounts[domain] = alice->createAccount(params);
		ASSERT_EQ(alice->addAccount(accounts[domain]), 0);
	}
	// Bob reaches alice's domains through her address.
	auto bobParams = bob->createAccountParams();
	bobParams->setIdentityAddress(factory->createAddress("sip:bob@test.local"));
	bobParams->enableRegister(false);
	bobParams->setRoutesAddresses({factory->createAddress("sip:127.0.0.1:" + std::to_string(alicePort))});
	auto bobAccount = bob->createAccount(bobParams);
	ASSERT_EQ(bob->addAccount(bobAccount), 0);

	const std::string seen = "the STUN server " + stun.server() + " sees the media at 127.0.0.1:4000";
	for (const bool outgoing : {true, false})
		for (const std::string domain : {"a.example", "b.example"}) {
			SCOPED_TRACE(std::string(outgoing ? "alice calls from " : "bob calls ") + domain);
			test::LogCapture logs;
			if (outgoing) {
				auto params = alice->createCallParams(nullptr);
				params->setAccount(accounts[domain]);
				ASSERT_TRUE(alice->inviteAddressWithParams(
				    factory->createAddress("sip:bob@127.0.0.1:" + std::to_string(bobPort)), params));
			} else {
				ASSERT_TRUE(bob->invite("sip:alice@" + domain));
			}
			ASSERT_TRUE(test::waitFor({alice.core().get(), bob.core().get()}, [&] {
				return aliceCalls->state == Call::State::StreamsRunning &&
				       bobCalls->state == Call::State::StreamsRunning;
			}));
			EXPECT_EQ(logs.contains(LogLevel::Message, seen), domain == "a.example") << logs.text(LogLevel::Message);
			EXPECT_EQ(aliceCalls->last->terminate(), 0);
			ASSERT_TRUE(test::waitFor({alice.core().get(), bob.core().get()}, [&] {
				return aliceCalls->state == Call::State::Released && bobCalls->state == Call::State::Released;
			}));
		}
}

// Alice's account on the test's TURN server, with its password in the clear (as an ICE relay needs it).
tessaron::Credentials alicesRelay() {
	tessaron::Credentials relay;
	relay.username = test::Coturn::user("alice");
	relay.password = test::Coturn::password("alice");
	relay.realm = test::Coturn::kRealm;
	return relay;
}

// A relay for ICE is libre's TURN client on the call's audio socket, which puts its header in front of what the
// socket sends to a peer, or, without room there, lets it go straight to the peer past the relay. What the
// call's ZRTP and DTLS channels send to a new peer, as client or server, goes through the server.
TEST(StunRelay, ForIceZrtpAndDtlsGoThroughTheServer) {
	test::TempDir services;
	test::Coturn coturn(services.path());
	ASSERT_TRUE(coturn.isRunning()) << coturn.log();
	const tessaron::Credentials relay = alicesRelay();
	std::string error;
	const auto identity = tessaron::dtls::Identity::open(services.file("dtls.pem"), error);
	ASSERT_TRUE(identity) << error;
	const auto cache = tessaron::zrtp::Cache::open(services.file("zrtp.db"), error);
	ASSERT_TRUE(cache) << error;

	auto loop = tessaron::NetLoop::acquire();
	std::unique_ptr<RtpSocket> socket;
	std::unique_ptr<StunBinding> binding;
	std::unique_ptr<ZrtpChannel> zrtp;
	std::unique_ptr<DtlsChannel> dtls;
	struct sa relayed;
	std::atomic<bool> found{false}, haveRelay{false};
	loop->call([&] {
		struct sa local;
		sa_set_str(&local, "127.0.0.1", 0);
		socket = RtpSocket::listen(
		    local, 20000, 29998, [](const struct sa *, const struct rtp_header *, struct mbuf *, void *) {},
		    [](const struct sa *, struct rtcp_msg *, void *) {}, nullptr, "audio", error);
		ASSERT_TRUE(socket) << error;
		binding = StunBinding::start(
		    static_cast<struct udp_sock *>(rtp_sock(socket->rtp())), coturn.server(), nullptr,
		    [&](const struct sa *address) {
			    if (address) relayed = *address;
			    haveRelay = address != nullptr;
			    found = true;
		    },
		    &relay, true);
	});
	ASSERT_TRUE(eventually([&] { return found.load(); }));
	ASSERT_TRUE(haveRelay) << coturn.log();
	const std::string relayText = tessaron::net::hostPortText(relayed);

	constexpr size_t kPing = 7; // no ZRTP or DTLS packet is so short
	const auto startDtls = [&](DtlsChannel::Role role, const struct sa &peer) {
		zrtp.reset();
		dtls = DtlsChannel::create(
		    *socket, identity, [](const DtlsChannel::Outcome &) {}, error);
		ASSERT_TRUE(dtls) << error;
		dtls->start(role, identity->fingerprint(), "127.0.0.1", sa_port(&peer));
	};
	const struct {
		const char *name;
		std::function<void(const struct sa &peer)> start;
	} cases[] = {
	    {"ZRTP",
	     [&](const struct sa &peer) {
		     tessaron::zrtp::Session::Settings settings;
		     settings.cache = cache;
		     zrtp = ZrtpChannel::create(
		         *socket, settings, [](const ZrtpChannel::Outcome &) {}, error);
		     ASSERT_TRUE(zrtp) << error;
		     zrtp->start("127.0.0.1", sa_port(&peer));
	     }},
	    // The client's hello is libre's, with 4 bytes in front; the server's keep-alive, ours.
	    {"DTLS client", [&](const struct sa &peer) { startDtls(DtlsChannel::Role::Active, peer); }},
	    {"DTLS server", [&](const struct sa &peer) { startDtls(DtlsChannel::Role::Passive, peer); }},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		RelayPeer peer(*loop);
		// The channel to the peer is bound first, as ICE's checks bind it before the call's media flow: packets
		// with the audio's room are sent until one comes.
		loop->call([&] { binding->addPeer(peer.address()); });
		ASSERT_TRUE(eventually([&] {
			loop->call([&] {
				const uint8_t ping[kPing] = {};
				struct mbuf *packet = RtpSocket::packetOf(ping, sizeof ping);
				udp_send(static_cast<struct udp_sock *>(rtp_sock(socket->rtp())), &peer.address(), packet);
				mem_deref(packet);
			});
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
			return !peer.heard().empty();
		}));
		loop->call([&] { c.start(peer.address()); });
		const auto notPing = [](const std::pair<std::string, size_t> &packet) { return packet.second != kPing; };
		ASSERT_TRUE(eventually([&] {
			const auto heard = peer.heard();
			return std::any_of(heard.begin(), heard.end(), notPing);
		}));
		for (const auto &packet : peer.heard())
			EXPECT_EQ(packet.first, relayText) << "not straight from the socket, " << packet.second << " bytes";
	}
	loop->call([&] {
		dtls.reset();
		zrtp.reset();
		binding.reset();
		socket.reset();
	});
}

// An allocation left on the server for the address and port of the call's audio socket (an earlier call's on the
// same port, whose release was lost): the next call's relay gets 437, with or without ICE. It is released under
// our credentials and asked for again until the server, which holds a released allocation a second or so, has
// dropped it.
// A relay for ICE on a server that never answers (UDP to it dropped on the way): once the call goes on without
// it, libre's TURN client leaves the audio socket, and what the socket sends to a peer goes straight there, not
// to the server for a relay that never came.
TEST(StunRelay, ForIceARelayThatNeverCameLeavesTheSocket) {
	test::SilentUdpPort silent;
	const tessaron::Credentials relay = alicesRelay();
	auto loop = tessaron::NetLoop::acquire();
	RelayPeer peer(*loop);
	std::unique_ptr<RtpSocket> socket;
	std::unique_ptr<StunBinding> binding;
	std::atomic<bool> found{false};
	loop->call([&] {
		struct sa local;
		sa_set_str(&local, "127.0.0.1", 0);
		std::string error;
		socket = RtpSocket::listen(
		    local, 20000, 29998, [](const struct sa *, const struct rtp_header *, struct mbuf *, void *) {},
		    [](const struct sa *, struct rtcp_msg *, void *) {}, nullptr, "audio", error);
		ASSERT_TRUE(socket) << error;
		binding = StunBinding::start(
		    static_cast<struct udp_sock *>(rtp_sock(socket->rtp())), "127.0.0.1:" + std::to_string(silent.port()),
		    nullptr,
		    [&](const struct sa *address) {
			    EXPECT_EQ(address, nullptr);
			    found = true;
		    },
		    &relay, true);
	});
	ASSERT_TRUE(eventually([&] { return found.load(); }));
	loop->call([&] {
		EXPECT_FALSE(binding->relayed());
		binding->addPeer(peer.address());
	});
	EXPECT_TRUE(eventually([&] {
		loop->call([&] {
			const uint8_t packet[12] = {0x80, 0x00};
			struct mbuf *mb = RtpSocket::packetOf(packet, sizeof packet);
			udp_send(static_cast<struct udp_sock *>(rtp_sock(socket->rtp())), &peer.address(), mb);
			mem_deref(mb);
		});
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		const auto heard = peer.heard();
		return std::count_if(heard.begin(), heard.end(), [](const auto &packet) { return packet.second == 12; }) >= 5;
	}));
	loop->call([&] {
		binding.reset();
		socket.reset();
	});
}

TEST(StunRelay, AnAllocationLeftOnTheSamePortIsReleasedAndAskedForAgain) {
	test::TempDir services;
	test::Coturn coturn(services.path());
	ASSERT_TRUE(coturn.isRunning()) << coturn.log();
	const tessaron::Credentials relay = alicesRelay();
	struct sa server;
	ASSERT_EQ(sa_decode(&server, coturn.server().c_str(), coturn.server().size()), 0);

	auto loop = tessaron::NetLoop::acquire();
	uint16_t port = 20000;
	bool forIce = true;
	const auto call = [&](bool loseTheRelease) {
		std::unique_ptr<RtpSocket> socket;
		std::unique_ptr<StunBinding> binding;
		struct udp_helper *lost = nullptr;
		std::atomic<bool> found{false}, haveRelay{false};
		loop->call([&] {
			struct sa local;
			sa_set_str(&local, "127.0.0.1", 0);
			std::string error;
			socket = RtpSocket::listen(
			    local, port, port == 20000 ? 29998 : port + 2,
			    [](const struct sa *, const struct rtp_header *, struct mbuf *, void *) {},
			    [](const struct sa *, struct rtcp_msg *, void *) {}, nullptr, "audio", error);
			ASSERT_TRUE(socket) << error;
			port = sa_port(rtp_local(socket->rtp()));
			binding = StunBinding::start(
			    static_cast<struct udp_sock *>(rtp_sock(socket->rtp())), coturn.server(), nullptr,
			    [&](const struct sa *address) {
				    haveRelay = address != nullptr;
				    found = true;
			    },
			    &relay, forIce);
		});
		EXPECT_TRUE(eventually([&] { return found.load(); }));
		EXPECT_TRUE(haveRelay) << coturn.log();
		loop->call([&] {
			// What the socket sends to the server from now on is lost.
			if (loseTheRelease)
				udp_register_helper(
				    &lost, static_cast<struct udp_sock *>(rtp_sock(socket->rtp())), 1000,
				    [](int *, struct sa *dst, struct mbuf *, void *arg) {
					    return sa_cmp(dst, static_cast<struct sa *>(arg), SA_ALL);
				    },
				    [](struct sa *, struct mbuf *, void *) { return false; }, &server);
			binding.reset();
			mem_deref(lost);
			socket.reset();
		});
	};
	for (const bool ice : {true, false}) {
		SCOPED_TRACE(ice ? "for ICE" : "without ICE");
		forIce = ice;
		{
			SCOPED_TRACE("the first call, whose release is lost");
			call(true);
		}
		SCOPED_TRACE("the next call on the same port");
		call(false);
	}
}

} // namespace stun_test
