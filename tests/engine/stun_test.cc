// The STUN client of the calls' media: a server named badly, one that never answers and one whose answers
// cannot be used each leave the call on its local address, at once or within the few seconds it waits; so does a
// relay whose password is not known.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "harness.hh"
#include "media/stun-binding.hh"
#include "ports.hh"

using tessaron::Call;
using tessaron::LogLevel;
using tessaron::media::StunBinding;

TEST(StunServerNames, AreReadAsHostAndOptionalPort) {
	const struct {
		const char *server;
		bool valid;
		const char *host;
		uint16_t port;
	} cases[] = {
	    {"stun.example.org", true, "stun.example.org", 3478},
	    {"203.0.113.1:3479", true, "203.0.113.1", 3479},
	    {"[2001:db8::1]:5000", true, "2001:db8::1", 5000},
	    {"[2001:db8::1]", true, "2001:db8::1", 3478},
	    {"", false, "", 0},
	    {":3478", false, "", 0},
	    {"host:", false, "", 0},
	    {"host:0", false, "", 0},
	    {"host:65536", false, "", 0},
	    {"host:99999999999", false, "", 0},
	    {"host:12a", false, "", 0},
	    {"[2001:db8::1", false, "", 0},
	    {"[2001:db8::1]x", false, "", 0},
	    {"two words", false, "", 0},
	    {"host/path", false, "", 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.server);
		std::string host;
		uint16_t port = 0;
		ASSERT_EQ(StunBinding::parseServer(c.server, host, port), c.valid);
		if (!c.valid) continue;
		EXPECT_EQ(host, c.host);
		EXPECT_EQ(port, c.port);
	}
}

namespace {
// A STUN server on a loopback port that answers every request with answers no client can use: garbage, a
// message cut short, a mapped address of no known family, and at last a success that maps nothing.
class BogusStunServer {
public:
	BogusStunServer() {
		mFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof address;
		if (::bind(mFd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
		    ::getsockname(mFd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
			mPort = ntohs(address.sin_port);
		mThread = std::thread([this] { serve(); });
	}
	~BogusStunServer() {
		mStop = true;
		mThread.join();
		::close(mFd);
	}
	int port() const {
		return mPort;
	}
	int requests() const {
		return mRequests;
	}

private:
	void serve() {
		while (!mStop) {
			pollfd ready{mFd, POLLIN, 0};
			if (::poll(&ready, 1, 50) <= 0) continue;
			uint8_t request[1500];
			sockaddr_in from{};
			socklen_t length = sizeof from;
			const ssize_t got =
			    ::recvfrom(mFd, request, sizeof request, 0, reinterpret_cast<sockaddr *>(&from), &length);
			if (got < 20) continue;
			++mRequests;
			// A success response (0x0101) with the request's magic cookie and transaction id, then the body.
			auto response = [&](std::vector<uint8_t> body, uint16_t declared) {
				std::vector<uint8_t> out = {0x01, 0x01, static_cast<uint8_t>(declared >> 8),
				                            static_cast<uint8_t>(declared)};
				out.insert(out.end(), request + 4, request + 20);
				out.insert(out.end(), body.begin(), body.end());
				return out;
			};
			const std::vector<std::vector<uint8_t>> answers = {
			    {0xde, 0xad, 0xbe, 0xef, 0x00},
			    response({0x00, 0x20, 0x00, 0x08, 0x00, 0x01}, 12),
			    response({0x00, 0x20, 0x00, 0x08, 0x00, 0x07, 0x12, 0x34, 0x01, 0x02, 0x03, 0x04}, 12),
			    response({}, 0),
			};
			for (const auto &answer : answers)
				::sendto(mFd, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr *>(&from), length);
		}
	}

	int mFd = -1;
	int mPort = 0;
	std::atomic<bool> mStop{false};
	std::atomic<int> mRequests{0};
	std::thread mThread;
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
		std::string relayUser; // the TURN switch on, with this user (no auth info); else STUN
		std::string logged;
	} cases[] = {
	    {bogusServer, "", "no address from the STUN server " + bogusServer + ": its answer is refused"},
	    {"127.0.0.1:" + std::to_string(silent.port()), "", "no answer in time"},
	    {"127.0.0.1:99999", "", "no address from the STUN server 127.0.0.1:99999: it is not host[:port]"},
	    {bogusServer, "nobody", "no relay for the call: the password of nobody is not known"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.server);
		test::LogCapture logs;
		const int bobPort = test::freePort();
		test::TestCore alice(
		    "[sip]\ninvite_timeout_ms=6000\n[nat_policy_0]\nref=relays\nstun_server_username=" + c.relayUser + "\n");
		test::TestCore bob("[sip]\nsip_udp_port=" + std::to_string(bobPort) + "\n");
		auto aliceCalls = std::make_shared<Calls>();
		auto bobCalls = std::make_shared<Calls>();
		alice->addListener(aliceCalls);
		bob->addListener(bobCalls);
		ASSERT_EQ(alice->start(), 0);
		ASSERT_EQ(bob->start(), 0);
		auto account = test::addAccount(*alice.core(), "alice");
		auto params = account->getParams()->clone();
		auto policy = std::make_shared<tessaron::NatPolicy>("relays");
		policy->enableStun(c.relayUser.empty());
		policy->enableTurn(!c.relayUser.empty());
		policy->setStunServer(c.server);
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
		    std::chrono::seconds(8)));
		EXPECT_TRUE(logs.contains(LogLevel::Warning, c.logged));
		EXPECT_EQ(aliceCalls->last->terminate(), 0);
		EXPECT_TRUE(test::waitFor({alice.core().get(), bob.core().get()},
		                          [&] { return bobCalls->state == Call::State::Released; }));
	}
	EXPECT_GT(bogus.requests(), 0);
}
