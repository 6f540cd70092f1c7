// The TURN client of the calls' media against a scripted server on loopback: the stored hash of the user's
// credentials answers the challenge; a peer's packets go both ways as Send and Data indications, then in a
// channel; the relay is refreshed, and released when the client goes. Answers that are hostile or cannot be used
// end the allocation with a clear reason, and those not meant for it are ignored; over TCP, so does a stream that
// cannot be read. A call whose relay is lost mid-call asks for another once, or goes on from its own address.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <re.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "harness.hh"
#include "media/turn-client.hh"
#include "net/net-loop.hh"
#include "ports.hh"
#include "sipp.hh"
#include "udp-stub-server.hh"

namespace turn_client_test {

using tessaron::Credentials;
using tessaron::media::TurnClient;

namespace {
constexpr const char *kUser = "alice-relay";
constexpr const char *kRealm = "test.local";
constexpr const char *kPassword = "alice-turn";

std::vector<uint8_t> key() {
	std::vector<uint8_t> key(MD5_SIZE);
	md5_printf(key.data(), "%s:%s:%s", kUser, kRealm, kPassword);
	return key;
}

// What the account file keeps: the hash for the realm, no password.
Credentials storedKey() {
	Credentials credentials;
	credentials.username = kUser;
	credentials.realm = kRealm;
	char hex[MD5_STR_SIZE];
	const auto bytes = key();
	re_snprintf(hex, sizeof hex, "%w", bytes.data(), bytes.size());
	credentials.ha1 = hex;
	return credentials;
}

struct sa address(const char *text) {
	struct sa sa;
	sa_decode(&sa, text, strlen(text));
	return sa;
}

// A request as the server read it.
struct Request {
	uint16_t method = 0;
	uint16_t kind = 0;
	std::vector<uint8_t> tid;
	bool signedWithTheKey = false;
	std::optional<uint32_t> lifetime;
	std::optional<uint16_t> channel;
	std::vector<uint8_t> data; // of a Send indication
};

// An answer of the script: an error when code is set, else a success; signed with the key unless told otherwise.
struct Answer {
	uint16_t code = 0;
	std::string reason;
	std::string realm;
	std::string nonce;
	std::optional<std::string> relayed = "127.0.0.1:49152";
	std::optional<std::string> mapped = "203.0.113.7:40000";
	std::optional<uint32_t> lifetime = 600;
	std::vector<uint8_t> signature = key();
	bool otherTransaction = false;
	std::vector<uint8_t> raw; // sent as it is, instead of all the above
	bool hangUp = false;      // over TCP: the connection is closed instead
};

Answer challenge(uint16_t code = 401, const std::string &nonce = "n1") {
	Answer answer;
	answer.code = code;
	answer.reason = code == 401 ? "Unauthorized" : "Stale Nonce";
	answer.realm = kRealm;
	answer.nonce = nonce;
	answer.signature.clear();
	return answer;
}

// A message the server got, as it read it; none when it is no STUN message.
std::optional<Request> decoded(const std::vector<uint8_t> &packet) {
	// What a decoded message reads stays in its buffer, which it holds.
	struct mbuf *mb = mbuf_alloc(packet.size());
	mbuf_write_mem(mb, packet.data(), packet.size());
	mb->pos = 0;
	struct stun_msg *msg = nullptr;
	const int err = stun_msg_decode(&msg, mb, nullptr);
	mem_deref(mb);
	if (err) return std::nullopt;
	Request request;
	request.method = stun_msg_method(msg);
	request.kind = stun_msg_class(msg);
	request.tid.assign(stun_msg_tid(msg), stun_msg_tid(msg) + STUN_TID_SIZE);
	const auto k = key();
	request.signedWithTheKey =
	    stun_msg_attr(msg, STUN_ATTR_MSG_INTEGRITY) && stun_msg_chk_mi(msg, k.data(), k.size()) == 0;
	if (auto *attr = stun_msg_attr(msg, STUN_ATTR_LIFETIME)) request.lifetime = attr->v.lifetime;
	if (auto *attr = stun_msg_attr(msg, STUN_ATTR_CHANNEL_NUMBER)) request.channel = attr->v.channel_number;
	if (auto *attr = stun_msg_attr(msg, STUN_ATTR_DATA))
		request.data.assign(mbuf_buf(&attr->v.data), mbuf_buf(&attr->v.data) + mbuf_get_left(&attr->v.data));
	mem_deref(msg);
	return request;
}

// The bytes of an answer to the request.
std::vector<uint8_t> encoded(const Request &request, const Answer &answer) {
	if (!answer.raw.empty()) return answer.raw;
	std::vector<uint8_t> tid = request.tid;
	if (answer.otherTransaction) tid[0] ^= 0xff;
	struct stun_errcode error = {answer.code, const_cast<char *>(answer.reason.c_str())};
	struct sa relayed, mapped;
	if (answer.relayed) relayed = address(answer.relayed->c_str());
	if (answer.mapped) mapped = address(answer.mapped->c_str());
	struct mbuf *mb = mbuf_alloc(512);
	stun_msg_encode(mb, request.method, answer.code ? STUN_CLASS_ERROR_RESP : STUN_CLASS_SUCCESS_RESP, tid.data(),
	                answer.code ? &error : nullptr, answer.signature.empty() ? nullptr : answer.signature.data(),
	                answer.signature.size(), true, 0x00, 5, STUN_ATTR_XOR_RELAY_ADDR,
	                !answer.code && answer.relayed ? &relayed : nullptr, STUN_ATTR_XOR_MAPPED_ADDR,
	                answer.code || !answer.mapped ? nullptr : &mapped, STUN_ATTR_LIFETIME,
	                !answer.code && answer.lifetime ? &*answer.lifetime : nullptr, STUN_ATTR_REALM,
	                answer.realm.empty() ? nullptr : answer.realm.c_str(), STUN_ATTR_NONCE,
	                answer.nonce.empty() ? nullptr : answer.nonce.c_str());
	std::vector<uint8_t> out(mb->buf, mb->buf + mb->end);
	mem_deref(mb);
	return out;
}

// A TURN server on a loopback port whose answers a script gives; channel data sent to it comes back as it went.
class ScriptedTurnServer {
public:
	using Script = std::function<std::vector<Answer>(const Request &request, int index)>;
	explicit ScriptedTurnServer(Script script) :
	    mScript(std::move(script)), mServer([this](const std::vector<uint8_t> &packet,
	                                               const test::UdpStubServer::Reply &reply) { serve(packet, reply); }) {
	}
	struct sa where() const {
		struct sa sa;
		sa_set_str(&sa, "127.0.0.1", static_cast<uint16_t>(mServer.port()));
		return sa;
	}
	std::vector<Request> requests() const {
		std::lock_guard<std::mutex> lock(mMutex);
		return mRequests;
	}
	// The channel data it got: (channel, payload).
	std::vector<std::pair<uint16_t, std::string>> channelData() const {
		std::lock_guard<std::mutex> lock(mMutex);
		return mChannelData;
	}
	// Sends a Data indication from the peer to the client.
	void sendData(const char *peer, const std::string &payload) {
		struct mbuf *mb = mbuf_alloc(256);
		struct mbuf *data = mbuf_alloc(payload.size());
		mbuf_write_str(data, payload.c_str());
		data->pos = 0;
		uint8_t tid[STUN_TID_SIZE] = {};
		const struct sa from = address(peer);
		stun_msg_encode(mb, STUN_METHOD_DATA, STUN_CLASS_INDICATION, tid, nullptr, nullptr, 0, false, 0x00, 2,
		                STUN_ATTR_XOR_PEER_ADDR, &from, STUN_ATTR_DATA, data);
		mServer.sendToLast(std::vector<uint8_t>(mb->buf, mb->buf + mb->end));
		mem_deref(data);
		mem_deref(mb);
	}

private:
	void serve(const std::vector<uint8_t> &packet, const test::UdpStubServer::Reply &reply) {
		if (packet.size() < 4) return;
		if ((packet[0] & 0xc0) == 0x40) {
			const size_t size = std::min<size_t>(packet[2] << 8 | packet[3], packet.size() - 4);
			{
				std::lock_guard<std::mutex> lock(mMutex);
				mChannelData.emplace_back(
				    static_cast<uint16_t>(packet[0] << 8 | packet[1]),
				    std::string(packet.begin() + 4, packet.begin() + 4 + static_cast<long>(size)));
			}
			reply(packet);
			return;
		}
		const auto request = decoded(packet);
		if (!request) return;
		{
			std::lock_guard<std::mutex> lock(mMutex);
			mRequests.push_back(*request);
		}
		if (request->kind != STUN_CLASS_REQUEST) return;
		for (const auto &answer : mScript(*request, mIndex++))
			reply(encoded(*request, answer));
	}

	Script mScript;
	int mIndex = 0;
	mutable std::mutex mMutex;
	std::vector<Request> mRequests;
	std::vector<std::pair<uint16_t, std::string>> mChannelData;
	// Last: its thread stops before what it reaches goes.
	test::UdpStubServer mServer;
};

// The same over TCP, where nothing answers over UDP: its answers go out one byte at a time.
class StreamTurnServer {
public:
	using Script = std::function<std::vector<Answer>(const Request &request)>;
	explicit StreamTurnServer(Script script) : mScript(std::move(script)) {
		mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof address;
		if (::bind(mFd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && ::listen(mFd, 4) == 0 &&
		    ::getsockname(mFd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
			mPort = ntohs(address.sin_port);
		mThread = std::thread([this] { serve(); });
	}
	~StreamTurnServer() {
		mStop = true;
		mThread.join();
		::close(mFd);
	}
	struct sa where() const {
		struct sa sa;
		sa_set_str(&sa, "127.0.0.1", static_cast<uint16_t>(mPort));
		return sa;
	}

private:
	void serve() {
		int connection = -1;
		std::vector<uint8_t> stream;
		while (!mStop) {
			pollfd ready{connection < 0 ? mFd : connection, POLLIN, 0};
			if (::poll(&ready, 1, 20) <= 0) continue;
			if (connection < 0) {
				connection = ::accept4(mFd, nullptr, nullptr, SOCK_CLOEXEC);
				continue;
			}
			uint8_t chunk[2048];
			const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
			if (got <= 0) break;
			stream.insert(stream.end(), chunk, chunk + got);
			while (stream.size() >= STUN_HEADER_SIZE &&
			       stream.size() >= STUN_HEADER_SIZE + static_cast<size_t>(stream[2] << 8 | stream[3])) {
				const size_t size = STUN_HEADER_SIZE + static_cast<size_t>(stream[2] << 8 | stream[3]);
				const auto request =
				    decoded(std::vector<uint8_t>(stream.begin(), stream.begin() + static_cast<long>(size)));
				stream.erase(stream.begin(), stream.begin() + static_cast<long>(size));
				if (!request || request->kind != STUN_CLASS_REQUEST) continue;
				for (const auto &answer : mScript(*request)) {
					if (answer.hangUp) {
						::close(connection);
						connection = -2;
						break;
					}
					for (uint8_t byte : encoded(*request, answer))
						::send(connection, &byte, 1, MSG_NOSIGNAL);
				}
				if (connection == -2) break;
			}
			if (connection == -2) break;
		}
		if (connection >= 0) ::close(connection);
	}

	Script mScript;
	int mFd = -1;
	int mPort = 0;
	std::atomic<bool> mStop{false};
	std::thread mThread;
};

// What the media socket of a call got through the relay: (from, payload).
struct Received {
	std::mutex mutex;
	std::vector<std::pair<std::string, std::string>> packets;
	static void onPacket(const struct sa *src, struct mbuf *mb, void *arg) {
		auto *self = static_cast<Received *>(arg);
		char from[64];
		re_snprintf(from, sizeof from, "%J", src);
		std::lock_guard<std::mutex> lock(self->mutex);
		self->packets.emplace_back(from, std::string(reinterpret_cast<char *>(mbuf_buf(mb)), mbuf_get_left(mb)));
	}
	bool has(const std::string &from, const std::string &payload) {
		std::lock_guard<std::mutex> lock(mutex);
		return std::find(packets.begin(), packets.end(), std::make_pair(from, payload)) != packets.end();
	}
};

bool eventually(const std::function<bool()> &condition, std::chrono::seconds limit = std::chrono::seconds(10)) {
	const auto deadline = std::chrono::steady_clock::now() + limit;
	while (!condition()) {
		if (std::chrono::steady_clock::now() > deadline) return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return true;
}

// A client on a socket of the network loop, allocating at the server; its outcome once it came.
struct Allocation {
	Allocation(const std::shared_ptr<tessaron::NetLoop> &loop,
	           const struct sa &server,
	           const Credentials &credentials) :
	    loop(loop) {
		loop->call([&] {
			struct sa local = address("127.0.0.1:0");
			ASSERT_EQ(udp_listen(&socket, &local, Received::onPacket, &received), 0);
			client = TurnClient::allocate(socket, -30, server, credentials,
			                              [this](const struct sa *address, const struct sa *, const std::string &why) {
				                              std::lock_guard<std::mutex> lock(mutex);
				                              if (address) {
					                              char text[64];
					                              re_snprintf(text, sizeof text, "%J", address);
					                              relayed = text;
				                              }
				                              failure = why;
				                              done = true;
			                              });
		});
	}
	~Allocation() {
		loop->call([&] {
			client.reset();
			socket = static_cast<struct udp_sock *>(mem_deref(socket));
		});
	}
	// Sends to the peer, after run (in the same turn of the loop) when given.
	void send(const char *peer, const std::string &payload, const std::function<void()> &run = nullptr) {
		loop->call([&] {
			if (run) run();
			struct mbuf *mb = mbuf_alloc(payload.size());
			mbuf_write_str(mb, payload.c_str());
			mb->pos = 0;
			const struct sa to = address(peer);
			udp_send(socket, &to, mb);
			mem_deref(mb);
		});
	}
	std::shared_ptr<tessaron::NetLoop> loop;
	struct udp_sock *socket = nullptr;
	std::unique_ptr<TurnClient> client;
	Received received;
	std::mutex mutex;
	std::atomic<bool> done{false};
	std::string relayed;
	std::string failure;
};
} // namespace

TEST(TurnClient, TheStoredKeyGetsARelayThatCarriesAPeersPacketsBothWaysIsRefreshedAndReleased) {
	constexpr const char *peer = "198.51.100.9:6000";
	// The relay granted for 10 s; its first refresh told its nonce is stale.
	std::atomic<int> refreshes{0};
	ScriptedTurnServer server([&refreshes](const Request &request, int) -> std::vector<Answer> {
		if (!request.signedWithTheKey) return {challenge()};
		Answer answer;
		if (request.method == STUN_METHOD_ALLOCATE) answer.lifetime = 10;
		if (request.method == STUN_METHOD_REFRESH && request.lifetime != 0u && refreshes++ == 0)
			return {challenge(438, "n2")};
		return {answer};
	});
	auto loop = tessaron::NetLoop::acquire();
	{
		Allocation allocation(loop, server.where(), storedKey());
		ASSERT_TRUE(eventually([&] { return allocation.done.load(); }));
		ASSERT_EQ(allocation.relayed, "127.0.0.1:49152") << allocation.failure;

		// Before the server bound the channel, a Send indication; then channel data, which comes back.
		allocation.send(peer, "first", [&] { allocation.client->addPeer(address(peer)); });
		ASSERT_TRUE(eventually([&] {
			for (const auto &request : server.requests())
				if (request.method == STUN_METHOD_SEND && request.data == std::vector<uint8_t>{'f', 'i', 'r', 's', 't'})
					return true;
			return false;
		}));
		ASSERT_TRUE(eventually([&] {
			allocation.send(peer, "in a channel");
			const auto data = server.channelData();
			return std::find(data.begin(), data.end(), std::make_pair(uint16_t(0x4000), std::string("in a channel"))) !=
			       data.end();
		}));
		EXPECT_TRUE(eventually([&] { return allocation.received.has(peer, "in a channel"); }));
		server.sendData(peer, "as an indication");
		EXPECT_TRUE(eventually([&] { return allocation.received.has(peer, "as an indication"); }));
		// A peer it was not told of is not let in.
		server.sendData("198.51.100.10:6000", "stranger");
		allocation.send(peer, "after the stranger");
		EXPECT_TRUE(eventually([&] { return allocation.received.has(peer, "after the stranger"); }));
		EXPECT_FALSE(allocation.received.has("198.51.100.10:6000", "stranger"));

		// Refreshed before it runs out, taking the new nonce.
		EXPECT_TRUE(eventually([&] { return refreshes == 2; }));
	}
	// Gone: the allocation is released at once.
	EXPECT_TRUE(eventually([&] {
		const auto requests = server.requests();
		return !requests.empty() && requests.back().method == STUN_METHOD_REFRESH && requests.back().lifetime == 0u &&
		       requests.back().signedWithTheKey;
	}));
}

TEST(TurnClient, HostileOrUselessAnswersEndTheAllocationWithTheirReason) {
	using Script = ScriptedTurnServer::Script;
	auto signedOnly = [](std::vector<Answer> answers) -> Script {
		return [answers](const Request &request, int) {
			return request.signedWithTheKey ? answers : std::vector<Answer>{challenge()};
		};
	};
	Answer noRelayed, bogusRelayed, ipv6Relayed, noLifetime, hugeLifetime, unsigned_, wronglySigned, serverError,
	    otherTransaction, garbage;
	noRelayed.relayed.reset();
	bogusRelayed.relayed = "0.0.0.0:0";
	ipv6Relayed.relayed = "[2001:db8::1]:5000";
	noLifetime.lifetime = 0;
	hugeLifetime.lifetime = 0xffffffff;
	unsigned_.signature.clear();
	unsigned_.relayed = "127.0.0.1:2";
	wronglySigned.signature = std::vector<uint8_t>(MD5_SIZE, 0);
	wronglySigned.relayed = "127.0.0.1:3";
	serverError.code = 500;
	serverError.reason = "Server\r\nError";
	otherTransaction.otherTransaction = true;
	otherTransaction.relayed = "127.0.0.1:1";
	garbage.raw = {0x00, 0x01, 0x00, 0x40, 0xde, 0xad};
	// Allocations are refused as mismatched until a release (a refresh of no lifetime) came, if it takes one.
	auto leftOver = [](bool releasable) -> Script {
		return [releasable, released = std::make_shared<bool>(false)](const Request &request, int) {
			if (!request.signedWithTheKey) return std::vector<Answer>{challenge()};
			if (request.method == STUN_METHOD_REFRESH && request.lifetime == 0u) {
				*released = releasable;
				return std::vector<Answer>{Answer{}};
			}
			if (*released) return std::vector<Answer>{Answer{}};
			Answer mismatch;
			mismatch.code = 437;
			mismatch.reason = "Allocation Mismatch";
			return std::vector<Answer>{mismatch};
		};
	};
	Credentials otherAlgorithm = storedKey();
	otherAlgorithm.algorithm = "SHA-256";
	Credentials none;
	none.username = kUser;
	Credentials password;
	password.username = kUser;
	password.password = kPassword;

	const struct {
		const char *name;
		Script script;
		Credentials credentials;
		std::string relayed; // or else
		std::string failure;
	} cases[] = {
	    {"the clear password", signedOnly({Answer{}}), password, "127.0.0.1:49152", ""},
	    {"a stale nonce, then a fresh one",
	     [](const Request &request, int index) -> std::vector<Answer> {
		     if (!request.signedWithTheKey) return {challenge()};
		     return {index == 1 ? challenge(438, "n2") : Answer{}};
	     },
	     storedKey(), "127.0.0.1:49152", ""},
	    {"garbage and another transaction's answer first", signedOnly({garbage, otherTransaction, Answer{}}),
	     storedKey(), "127.0.0.1:49152", ""},
	    {"a huge lifetime", signedOnly({hugeLifetime}), storedKey(), "127.0.0.1:49152", ""},
	    {"no relayed address", signedOnly({noRelayed}), storedKey(), "", "gives no relayed address"},
	    {"a bogus relayed address", signedOnly({bogusRelayed}), storedKey(), "", "0.0.0.0:0 cannot be used"},
	    {"a relayed address of another family", signedOnly({ipv6Relayed}), storedKey(), "", "cannot be used"},
	    {"no lifetime", signedOnly({noLifetime}), storedKey(), "", "no lifetime"},
	    // Answers whose integrity fails are not believed: the one that follows is.
	    {"answers not signed or signed with another key", signedOnly({unsigned_, wronglySigned, Answer{}}), storedKey(),
	     "127.0.0.1:49152", ""},
	    {"no answer but those", signedOnly({unsigned_, wronglySigned}), storedKey(), "", "timed out"},
	    {"a server error", signedOnly({serverError}), storedKey(), "", "500 Server  Error"},
	    {"the credentials refused", [](const Request &, int) { return std::vector<Answer>{challenge()}; }, storedKey(),
	     "", "it refuses the credentials of alice-relay: 401 Unauthorized"},
	    {"stale nonces without end",
	     [](const Request &request, int index) {
		     return std::vector<Answer>{request.signedWithTheKey ? challenge(438, "n" + std::to_string(index))
		                                                         : challenge()};
	     },
	     storedKey(), "", "stale again and again"},
	    {"a challenge without a nonce",
	     [](const Request &, int) {
		     Answer answer = challenge();
		     answer.nonce.clear();
		     return std::vector<Answer>{answer};
	     },
	     storedKey(), "", "401 without a usable realm and nonce"},
	    {"another realm than the stored key's",
	     [](const Request &, int) {
		     Answer answer = challenge();
		     answer.realm = "elsewhere";
		     return std::vector<Answer>{answer};
	     },
	     storedKey(), "", "the stored key of alice-relay is for the realm test.local, not the server's (elsewhere)"},
	    {"a key of another algorithm", signedOnly({Answer{}}), otherAlgorithm, "",
	     "the stored key of alice-relay is a SHA-256 hash, which a TURN server does not take"},
	    {"no password nor key", signedOnly({Answer{}}), none, "", "the password of alice-relay is not known"},
	    // An allocation left on the client's address and port by an earlier call: released, then asked for again;
	    // one that stays ends it.
	    {"an allocation left on our address", leftOver(true), storedKey(), "127.0.0.1:49152", ""},
	    {"an allocation left on our address that stays", leftOver(false), storedKey(), "", "437 Allocation Mismatch"},
	};
	auto loop = tessaron::NetLoop::acquire();
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		ScriptedTurnServer server(c.script);
		Allocation allocation(loop, server.where(), c.credentials);
		ASSERT_TRUE(eventually([&] { return allocation.done.load(); }));
		EXPECT_EQ(allocation.relayed, c.relayed);
		EXPECT_NE(allocation.failure.find(c.failure), std::string::npos) << allocation.failure;
	}
}

// UDP gets no answer there, so the client asks over TCP, and reads the stream whatever its cuts.
TEST(TurnClient, OverTcpTheStreamIsReadWhateverItsCutsAndWhatCannotBeReadEndsIt) {
	Answer unreadable, hangUp;
	unreadable.raw = {0xc0, 0x00, 0x00, 0x00};
	hangUp.hangUp = true;
	const struct {
		const char *name;
		std::vector<Answer> answer; // to each signed request (those not signed are challenged)
		std::string relayed;
		std::string failure;
	} cases[] = {
	    {"answers one byte at a time", {Answer{}}, "127.0.0.1:49152", ""},
	    {"a frame of no known kind", {unreadable}, "", "its TCP stream cannot be read"},
	    {"the server hangs up", {hangUp}, "", "its TCP connection closed"},
	};
	auto loop = tessaron::NetLoop::acquire();
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		StreamTurnServer server([&c](const Request &request) {
			return request.signedWithTheKey ? c.answer : std::vector<Answer>{challenge()};
		});
		Allocation allocation(loop, server.where(), storedKey());
		ASSERT_TRUE(eventually([&] { return allocation.done.load(); }));
		EXPECT_EQ(allocation.relayed, c.relayed);
		EXPECT_NE(allocation.failure.find(c.failure), std::string::npos) << allocation.failure;
	}
}

namespace {
// What a call told: whether its relay was lost (and another took its place).
class LostRelays : public tessaron::CallListener {
public:
	void onRelayLost(const std::shared_ptr<tessaron::Call> &, bool reallocated) override {
		lost.push_back(reallocated);
	}
	std::vector<bool> lost;
};

// A phone's call and its states, and what the call told.
class RelayWatch : public tessaron::CoreListener {
public:
	void onCallStateChanged(const std::shared_ptr<tessaron::Core> &,
	                        const std::shared_ptr<tessaron::Call> &call,
	                        tessaron::Call::State state,
	                        const std::string &) override {
		if (call != this->call) {
			this->call = call;
			call->addListener(relays);
		}
		states.push_back(state);
		if (state == tessaron::Call::State::IncomingReceived && answers) call->accept();
	}
	bool was(tessaron::Call::State state) const {
		return std::find(states.begin(), states.end(), state) != states.end();
	}
	bool answers = true; // a call coming in is answered at once
	std::shared_ptr<tessaron::Call> call;
	std::vector<tessaron::Call::State> states;
	std::shared_ptr<LostRelays> relays = std::make_shared<LostRelays>();
};

// Alice's account relays her media through the server, with ICE or without.
void relayThrough(test::TestCore &alice, const ScriptedTurnServer &server, bool ice) {
	const struct sa where = server.where();
	const std::string relay = "127.0.0.1:" + std::to_string(sa_port(&where));
	alice->addAuthInfo(test::relayAuthInfo(relay, kUser, kPassword));
	auto account = test::addAccount(*alice.core(), "alice");
	auto params = account->getParams()->clone();
	auto policy = std::make_shared<tessaron::NatPolicy>("relays");
	policy->enableTurn(true);
	policy->enableIce(ice);
	policy->setStunServer(relay);
	policy->setStunServerUsername(kUser);
	params->setNatPolicy(policy);
	ASSERT_EQ(account->setParams(params), 0);
}
// A server whose first relay lasts the lifetime given and whose refresh it refuses; another relay is granted or
// refused. Its answers carry the mapped address when told (libre's client, for ICE, needs it).
ScriptedTurnServer::Script
losingTheFirstRelay(std::shared_ptr<std::atomic<int>> allocations, uint32_t lifetime, bool granted, bool mapped) {
	return [=](const Request &request, int) -> std::vector<Answer> {
		if (!request.signedWithTheKey) return {challenge()};
		Answer answer;
		if (!mapped) answer.mapped.reset();
		if (request.method == STUN_METHOD_ALLOCATE && (*allocations)++ == 0) {
			answer.lifetime = lifetime;
		} else if (request.method == STUN_METHOD_ALLOCATE) {
			answer.relayed = "127.0.0.1:49154";
			if (!granted) answer.code = 403, answer.reason = "Forbidden";
		} else if (request.method == STUN_METHOD_REFRESH && request.lifetime != 0u) {
			answer.code = 403;
			answer.reason = "Forbidden";
		}
		return {answer};
	};
}

// Alice, whose media goes through the server (with ICE or without), and bob on a port of his own, each watched.
struct RelayedPhones {
	RelayedPhones(const ScriptedTurnServer &server, bool ice) {
		alice->addListener(aliceWatch);
		bob->addListener(bobWatch);
		EXPECT_EQ(alice->start(), 0);
		EXPECT_EQ(bob->start(), 0);
		relayThrough(alice, server, ice);
		test::addAccount(*bob.core(), "bob");
	}
	bool callBob() {
		return alice->invite("sip:bob@127.0.0.1:" + std::to_string(bobPort)) != nullptr;
	}
	bool waitFor(const std::function<bool()> &condition, std::chrono::seconds timeout = std::chrono::seconds(10)) {
		return test::waitFor({alice.core().get(), bob.core().get()}, condition, timeout);
	}
	const int bobPort = test::freePort();
	test::TestCore alice;
	test::TestCore bob{"[sip]\nsip_udp_port=" + std::to_string(bobPort) + "\n"};
	std::shared_ptr<RelayWatch> aliceWatch = std::make_shared<RelayWatch>();
	std::shared_ptr<RelayWatch> bobWatch = std::make_shared<RelayWatch>();
};
} // namespace

// Alice's call goes through her relay, whose refresh the server refuses mid-call. Another relay is asked for once:
// granted, her line states it; refused, her line states her own address. Either way a re-INVITE tells bob and the
// application hears of it.
TEST(TurnRelays, ARelayLostMidCallIsAskedForAgainOnceElseTheCallGoesOnItsOwnAddress) {
	using tessaron::Call;
	for (const bool granted : {true, false}) {
		SCOPED_TRACE(granted ? "another relay granted" : "no other relay");
		auto allocations = std::make_shared<std::atomic<int>>(0);
		// Refreshed after 5 s.
		ScriptedTurnServer server(losingTheFirstRelay(allocations, 10, granted, false));
		test::LogCapture logs;
		RelayedPhones phones(server, false);
		const auto &aliceWatch = phones.aliceWatch;
		const auto &bobWatch = phones.bobWatch;

		ASSERT_TRUE(phones.callBob());
		ASSERT_TRUE(phones.waitFor([&] {
			return aliceWatch->was(Call::State::StreamsRunning) && bobWatch->was(Call::State::StreamsRunning);
		})) << logs.text(tessaron::LogLevel::Warning);
		EXPECT_TRUE(logs.contains(tessaron::LogLevel::Message, "relays the media at 127.0.0.1:49152"));
		ASSERT_TRUE(phones.waitFor(
		    [&] { return !aliceWatch->relays->lost.empty() && bobWatch->was(Call::State::UpdatedByRemote); },
		    std::chrono::seconds(20)))
		    << logs.text(tessaron::LogLevel::Warning);
		EXPECT_EQ(aliceWatch->relays->lost, std::vector<bool>{granted});
		EXPECT_EQ(*allocations, 2);
		EXPECT_TRUE(logs.contains(tessaron::LogLevel::Warning, "its refresh is refused: 403"))
		    << logs.text(tessaron::LogLevel::Warning);
		if (granted)
			EXPECT_TRUE(logs.contains(tessaron::LogLevel::Message, "relays the media at 127.0.0.1:49154"));
		else
			EXPECT_TRUE(logs.contains(tessaron::LogLevel::Warning, "the media goes from 127.0.0.1:"))
			    << logs.text(tessaron::LogLevel::Warning);
		EXPECT_EQ(aliceWatch->call->getState(), Call::State::StreamsRunning);
		EXPECT_EQ(aliceWatch->call->terminate(), 0);
		EXPECT_TRUE(phones.waitFor([&] { return bobWatch->was(Call::State::Released); }));
	}
}

// Alice's call with ICE rings at bob, who answers only once her relay was lost (its refresh refused). ICE restarts
// once the call is established, with another relay, and bob's phone hears of the new candidates in her re-INVITE.
TEST(TurnRelays, WithIceARelayLostBeforeTheAnswerRestartsIceOnceTheCallIsEstablished) {
	using tessaron::Call;
	auto allocations = std::make_shared<std::atomic<int>>(0);
	// Refreshed within 3 s.
	ScriptedTurnServer server(losingTheFirstRelay(allocations, 4, true, true));
	test::LogCapture logs;
	RelayedPhones phones(server, true);
	const auto &aliceWatch = phones.aliceWatch;
	const auto &bobWatch = phones.bobWatch;
	bobWatch->answers = false;

	ASSERT_TRUE(phones.callBob());
	ASSERT_TRUE(phones.waitFor(
	    [&] {
		    return bobWatch->was(Call::State::IncomingReceived) &&
		           logs.contains(tessaron::LogLevel::Warning, "the relay is lost");
	    },
	    std::chrono::seconds(20)))
	    << logs.text(tessaron::LogLevel::Warning);
	EXPECT_EQ(*allocations, 1);
	ASSERT_EQ(bobWatch->call->accept(), 0);
	ASSERT_TRUE(
	    phones.waitFor([&] { return !aliceWatch->relays->lost.empty() && bobWatch->was(Call::State::UpdatedByRemote); },
	                   std::chrono::seconds(20)))
	    << logs.text(tessaron::LogLevel::Message);
	EXPECT_TRUE(logs.contains(tessaron::LogLevel::Message, "ICE restarts: new candidates are gathered"));
	EXPECT_EQ(aliceWatch->relays->lost, std::vector<bool>{true});
	EXPECT_EQ(*allocations, 2);
	EXPECT_EQ(aliceWatch->call->getState(), Call::State::StreamsRunning);
	EXPECT_EQ(aliceWatch->call->terminate(), 0);
	EXPECT_TRUE(phones.waitFor([&] { return bobWatch->was(Call::State::Released); }));
}

// Alice puts her call through her relay on hold; the peer takes 8 s to answer, and her relay's refresh is refused
// meanwhile. Another relay is granted: once the hold is answered, her next re-INVITE tells the peer, which then
// hangs up.
TEST(TurnRelays, ARelayLostWhileAReInviteIsUnderWayIsOfferedOnceItIsAnswered) {
	using tessaron::Call;
	auto allocations = std::make_shared<std::atomic<int>>(0);
	// Refreshed after 5 s.
	ScriptedTurnServer server(losingTheFirstRelay(allocations, 10, true, false));
	test::TempDir folder;
	test::Sipp peer(folder.path(), "uas_slow_reinvite_answer.xml", "");
	test::LogCapture logs;
	test::TestCore alice;
	auto aliceWatch = std::make_shared<RelayWatch>();
	alice->addListener(aliceWatch);
	ASSERT_EQ(alice->start(), 0);
	relayThrough(alice, server, false);

	ASSERT_TRUE(alice->invite(peer.uri("bob")));
	ASSERT_TRUE(test::waitFor({alice.core().get()}, [&] { return aliceWatch->was(Call::State::StreamsRunning); }))
	    << peer.log() << logs.text(tessaron::LogLevel::Warning);
	ASSERT_EQ(aliceWatch->call->pause(), 0);
	ASSERT_TRUE(test::waitFor(
	    {alice.core().get()}, [&] { return aliceWatch->was(Call::State::Released) && peer.finished(); },
	    std::chrono::seconds(40)))
	    << peer.log() << logs.text(tessaron::LogLevel::Message);
	EXPECT_EQ(peer.exitCode(), 0) << peer.log();
	EXPECT_EQ(aliceWatch->relays->lost, std::vector<bool>{true});
	EXPECT_TRUE(logs.contains(tessaron::LogLevel::Message, "relays the media at 127.0.0.1:49154"));
}

} // namespace turn_client_test
