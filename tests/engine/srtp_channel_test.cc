// SRTP on a call's RTP socket when RTCP shares it (a=rtcp-mux, RFC 5761): the RTCP reports leave as SRTCP and
// those of the peer are read as SRTCP, as any peer sends and expects them. Without the agreement, an RTP packet
// whose marker and payload type read as an RTCP type is still SRTP there.
#include <gtest/gtest.h>

#include <re.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "media/rtp-socket.hh"
#include "media/sdes.hh"
#include "media/srtp-channel.hh"
#include "net/net-loop.hh"

namespace srtp_channel_test {

using tessaron::media::RtpSocket;
using tessaron::media::SrtpKeys;

namespace {
// Polls every 10 ms for up to five seconds. The last check after the loop still counts a condition
// that came true during the final sleep. The condition runs on the caller's side, so what it reads
// must be atomic or locked.
bool eventually(const std::function<bool()> &condition) {
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (!condition() && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	return condition();
}

// The far end on a plain socket: the packets it got, and how many RTCP APP reports the call's socket read.
struct Peer {
	// Guards packets, which the far socket's receive handler fills while the test polls it. The
	// counters below are atomic and need no lock.
	std::mutex mutex;
	std::vector<std::vector<uint8_t>> packets;
	std::atomic<int> appsRead{0};
	std::atomic<int> rtpRead{0};
};
} // namespace

TEST(SrtpChannel, RtcpOnTheRtpPortIsSrtcpBothWays) {
	const auto &suite = tessaron::media::srtpSuites().front();
	SrtpKeys keys;
	keys.suite = suite.name;
	// The two directions get different keys, so a mix-up of send and receive fails to authenticate
	// instead of passing unnoticed.
	keys.send.assign(suite.keySize, 0x11);
	keys.receive.assign(suite.keySize, 0x22);

	auto loop = tessaron::NetLoop::acquire();
	Peer peer;
	std::unique_ptr<RtpSocket> socket;
	struct udp_sock *far = nullptr;
	struct srtp *farSend = nullptr, *farReceive = nullptr;
	struct sa farAddress, socketAddress;
	loop->call([&] {
		struct sa local;
		sa_set_str(&local, "127.0.0.1", 0);
		std::string error;
		socket = RtpSocket::listen(
		    local, 20000, 29998, [](const struct sa *, const struct rtp_header *, struct mbuf *, void *) {},
		    [](const struct sa *, struct rtcp_msg *msg, void *arg) {
			    // Counts APP reports alone, so another RTCP type cannot satisfy the wait at the
			    // end.
			    if (msg->hdr.pt == RTCP_APP) ++static_cast<Peer *>(arg)->appsRead;
		    },
		    &peer, "audio", error);
		ASSERT_TRUE(socket) << error;
		ASSERT_EQ(udp_listen(
		              &far, &local,
		              [](const struct sa *, struct mbuf *mb, void *arg) {
			              auto *self = static_cast<Peer *>(arg);
			              std::lock_guard<std::mutex> lock(self->mutex);
			              self->packets.emplace_back(mbuf_buf(mb), mbuf_buf(mb) + mbuf_get_left(mb));
		              },
		              &peer),
		          0);
		udp_local_get(far, &farAddress);
		sa_set_str(&socketAddress, "127.0.0.1", socket->port());
		const auto libreSuite = static_cast<enum srtp_suite>(suite.libreSuite);
		// The far end holds the same keys crossed over: it encrypts with what the call's socket
		// receives with, and decrypts with what that socket sends with.
		ASSERT_EQ(srtp_alloc(&farSend, libreSuite, keys.receive.data(), keys.receive.size(), 0), 0);
		ASSERT_EQ(srtp_alloc(&farReceive, libreSuite, keys.send.data(), keys.send.size(), 0), 0);
		// Multiplexing is switched on twice, in the SRTP channel and in libre's RTCP session, and
		// the keys are set, all before the first report leaves.
		socket->srtp().setRtcpMux(true);
		ASSERT_TRUE(socket->srtp().setKeys(keys));
		rtcp_enable_mux(socket->rtp(), true);
		// Gives the session its destination; the APP call below names none.
		rtcp_start(socket->rtp(), "alice", &farAddress);
		ASSERT_EQ(rtcp_send_app(socket->rtp(), "TEST", reinterpret_cast<const uint8_t *>("ours"), 4), 0);
	});

	// Ours: an SRTCP packet the peer's keys authenticate and decrypt.
	ASSERT_TRUE(eventually([&] {
		std::lock_guard<std::mutex> lock(peer.mutex);
		return !peer.packets.empty();
	}));
	loop->call([&] {
		std::lock_guard<std::mutex> lock(peer.mutex);
		const auto &packet = peer.packets.front();
		// Decryption works in place, so it gets a copy. Writing moves the buffer's position to the
		// end, hence the rewind before reading.
		struct mbuf *mb = mbuf_alloc(packet.size());
		mbuf_write_mem(mb, packet.data(), packet.size());
		mbuf_set_pos(mb, 0);
		EXPECT_EQ(srtcp_decrypt(farReceive, mb), 0);
		// What is left once decrypted is the plain report: 4 bytes of header, 4 of SSRC, 4 of name
		// and the 4 of "ours".
		EXPECT_EQ(mbuf_get_left(mb), 16u);
		EXPECT_EQ(mbuf_buf(mb)[1], RTCP_APP);
		mem_deref(mb);
	});

	// The peer's: its SRTCP report is read.
	loop->call([&] {
		struct mbuf *mb = mbuf_alloc(64);
		// Version 2, subtype 0. The length field counts 32-bit words less one: 16 bytes are 4
		// words, so 3.
		const uint8_t app[] = {0x80, RTCP_APP, 0x00, 0x03, 0x12, 0x34, 0x56, 0x78,
		                       'T',  'E',      'S',  'T',  't',  'h',  'e',  'y'};
		mbuf_write_mem(mb, app, sizeof app);
		mbuf_set_pos(mb, 0);
		ASSERT_EQ(srtcp_encrypt(farSend, mb), 0);
		mbuf_set_pos(mb, 0);
		EXPECT_EQ(udp_send(far, &socketAddress, mb), 0);
		mem_deref(mb);
	});
	EXPECT_TRUE(eventually([&] { return peer.appsRead > 0; }));

	// Both sockets' handlers hold a pointer to peer, so the sockets go before it leaves scope.
	loop->call([&] {
		socket.reset();
		mem_deref(far);
		mem_deref(farSend);
		mem_deref(farReceive);
	});
}

TEST(SrtpChannel, WithoutRtcpMuxAMarkedPayloadTypeOf72IsSrtp) {
	const auto &suite = tessaron::media::srtpSuites().front();
	SrtpKeys keys;
	keys.suite = suite.name;
	keys.send.assign(suite.keySize, 0x11);
	keys.receive.assign(suite.keySize, 0x22);

	auto loop = tessaron::NetLoop::acquire();
	Peer peer;
	std::unique_ptr<RtpSocket> socket;
	struct udp_sock *far = nullptr;
	struct srtp *farSend = nullptr;
	loop->call([&] {
		struct sa local;
		sa_set_str(&local, "127.0.0.1", 0);
		std::string error;
		socket = RtpSocket::listen(
		    local, 20000, 29998,
		    [](const struct sa *, const struct rtp_header *header, struct mbuf *, void *arg) {
			    // Marker and type are checked apart, so a packet counts only if its header was
			    // read as RTP.
			    if (header->pt == 72 && header->m) ++static_cast<Peer *>(arg)->rtpRead;
		    },
		    [](const struct sa *, struct rtcp_msg *, void *arg) { ++static_cast<Peer *>(arg)->appsRead; }, &peer,
		    "audio", error);
		ASSERT_TRUE(socket) << error;
		ASSERT_EQ(udp_listen(
		              &far, &local, [](const struct sa *, struct mbuf *, void *) {}, nullptr),
		          0);
		ASSERT_EQ(srtp_alloc(&farSend, static_cast<enum srtp_suite>(suite.libreSuite), keys.receive.data(),
		                     keys.receive.size(), 0),
		          0);
		ASSERT_TRUE(socket->srtp().setKeys(keys));
	});

	// Marker set, payload type 72: the second byte reads 200, an RTCP sender report's type.
	loop->call([&] {
		struct sa to;
		sa_set_str(&to, "127.0.0.1", socket->port());
		// Each packet takes the next sequence number, so none repeats an earlier one to replay
		// protection.
		for (uint16_t sequence = 1; sequence <= 3; ++sequence) {
			struct mbuf *mb = mbuf_alloc(64);
			const uint8_t rtp[] = {
			    0x80, 0xc8, 0x00, static_cast<uint8_t>(sequence), 0, 0, 0, 1, 0x12, 0x34, 0x56, 0x78, 'v',
			    'o',  'i',  'c'};
			mbuf_write_mem(mb, rtp, sizeof rtp);
			mbuf_set_pos(mb, 0);
			ASSERT_EQ(srtp_encrypt(farSend, mb), 0);
			mbuf_set_pos(mb, 0);
			EXPECT_EQ(udp_send(far, &to, mb), 0);
			mem_deref(mb);
		}
	});
	EXPECT_TRUE(eventually([&] { return peer.rtpRead == 3; })) << peer.rtpRead;
	// Checked after the wait for all three packets, so a zero here means none of them was also
	// read as RTCP.
	EXPECT_EQ(peer.appsRead, 0);

	loop->call([&] {
		socket.reset();
		mem_deref(far);
		mem_deref(farSend);
	});
}

} // namespace srtp_channel_test
