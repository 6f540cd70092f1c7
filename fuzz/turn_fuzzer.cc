// Fuzz target of what a TURN server answers the calls' relay client (RFC 8656 over UDP): the client allocates from
// a server on loopback, which sends the input's datagrams back. Each record of the input is a datagram: a byte of
// flags (1: it is given the STUN magic cookie and the transaction of the client's latest request, 2: it is signed
// with the key of the realm "example.org", 4: a peer is added once it was read), its length, its bytes. So the
// fuzzer reaches the challenge, the allocation and its refusals, the channel binding, Data indications and channel
// data. The same bytes are also cut as the frames of a TCP stream from the server are: a frame is at least its
// header and at most a STUN message or a padded channel data of 64 KiB. The client's socket is bound to 127.0.0.1
// and it only sends to the server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <re.h>

#include <cstring>
#include <vector>

#include "fuzz-input.hh"
#include "media/turn-client.hh"
#include "net/net-loop.hh"

using namespace tessaron;

namespace {
constexpr int kLayer = -30;
constexpr size_t kMaxRecords = 16;

void ignore(const struct sa *, struct mbuf *, void *) {}

// The server's side, for the whole run: its socket on loopback and the client's latest request.
struct Server {
	std::shared_ptr<NetLoop> loop = NetLoop::acquire();
	int socket = -1;
	struct sa address;
	sockaddr_in client{};
	uint8_t tid[STUN_TID_SIZE] = {};
	uint8_t key[MD5_SIZE] = {};

	Server() {
		uint16_t port = 0;
		socket = fuzz::loopbackUdpSocket(port);
		sa_set_str(&address, "127.0.0.1", port);
		md5_printf(key, "alice:example.org:secret");
	}

	// Takes what the client sent, waiting up to waitMs for the first datagram; true when a request came.
	bool receive(int waitMs) {
		bool request = false;
		for (pollfd ready{socket, POLLIN, 0}; poll(&ready, 1, waitMs) > 0; waitMs = 0) {
			uint8_t packet[2048];
			sockaddr_in from{};
			socklen_t length = sizeof from;
			const ssize_t got =
			    recvfrom(socket, packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&from), &length);
			if (got < STUN_HEADER_SIZE || (packet[0] & 0xc0) != 0) continue;
			std::memcpy(tid, packet + 8, STUN_TID_SIZE);
			client = from;
			request = true;
		}
		return request;
	}

	void send(std::string datagram, uint8_t flags) const {
		if (datagram.size() >= STUN_HEADER_SIZE && (flags & 1)) {
			const uint8_t cookie[4] = {0x21, 0x12, 0xa4, 0x42};
			datagram.replace(4, 4, reinterpret_cast<const char *>(cookie), 4);
			datagram.replace(8, STUN_TID_SIZE, reinterpret_cast<const char *>(tid), STUN_TID_SIZE);
		}
		if (datagram.size() >= STUN_HEADER_SIZE && (flags & 2)) {
			// MESSAGE-INTEGRITY last (RFC 8489 section 14.5): the length counts it, the HMAC covers what precedes it.
			datagram.resize(datagram.size() & ~size_t(3));
			const size_t length = datagram.size() - STUN_HEADER_SIZE + 24;
			datagram[2] = static_cast<char>(length >> 8);
			datagram[3] = static_cast<char>(length);
			uint8_t hmac[20];
			hmac_sha1(key, sizeof key, reinterpret_cast<const uint8_t *>(datagram.data()), datagram.size(), hmac,
			          sizeof hmac);
			datagram += std::string("\x00\x08\x00\x14", 4) + std::string(reinterpret_cast<char *>(hmac), 20);
		}
		sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr *>(&client), sizeof client);
	}

	// What the client got before the call was sent is read when it runs, after two turns of its loop.
	void settle() const {
		for (int turn = 0; turn < 2; ++turn)
			loop->call([] {});
	}
};

void cutAsStream(const std::string &bytes) {
	const auto *stream = reinterpret_cast<const uint8_t *>(bytes.data());
	for (size_t at = 0; at < bytes.size();) {
		const size_t frame = media::TurnClient::streamFrameSize(stream + at, bytes.size() - at);
		if (frame == 0 || frame == SIZE_MAX) return;
		fuzz::check(frame >= 4 && frame <= 4 + 0xffff + 3,
		            "a frame of a stream is its header at least, 64 KiB at most");
		at += frame;
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	static auto *server = new Server;
	fuzz::Input input(data, size);
	struct udp_sock *socket = nullptr;
	std::unique_ptr<media::TurnClient> client;
	server->loop->call([&] {
		struct sa local;
		sa_set_str(&local, "127.0.0.1", 0);
		if (udp_listen(&socket, &local, ignore, nullptr) != 0) return;
		Credentials credentials;
		credentials.username = "alice";
		credentials.password = "secret";
		client = media::TurnClient::allocate(socket, kLayer, server->address, credentials,
		                                     [](const struct sa *, const struct sa *, const std::string &) {});
	});
	if (client && server->receive(1000)) {
		for (size_t count = 0; count < kMaxRecords && !input.empty(); ++count) {
			const uint8_t flags = input.byte();
			const std::string datagram = input.bytes(input.u16() % 1500);
			cutAsStream(datagram);
			server->send(datagram, flags);
			server->settle();
			server->receive(0);
			if (flags & 4) {
				server->loop->call([&] {
					struct sa peer;
					sa_set_str(&peer, "127.0.0.1", 9);
					client->addPeer(peer);
				});
				server->receive(0);
			}
		}
	}
	server->loop->call([&] {
		client.reset();
		mem_deref(socket);
	});
	server->receive(0);
	return 0;
}
