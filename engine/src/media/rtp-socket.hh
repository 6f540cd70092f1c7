// The RTP and RTCP sockets of one stream (network thread): RTP bound on an even port of the range and RTCP on
// the next one, with every byte sent and received counted (IP and UDP headers included) into the counters the
// stream gives once it starts, and the SRTP channel over both (in the clear until it has keys).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct mbuf;
struct rtcp_msg;
struct rtp_header;
struct rtp_sock;
struct sa;
struct udp_helper;

namespace tessaron {
namespace media {

class SrtpChannel;

class RtpSocket {
public:
	// The room a packet for the peer keeps in front of it: the longest header a TURN relay on the socket puts
	// there (a Send indication to an IPv6 peer: 20 + 24 + 4 bytes). libre's relay client (an ICE agent's relayed
	// candidate) lets a packet without room for its header go straight to the peer, which a NAT in front of the
	// peer drops.
	static constexpr size_t kRelayRoom = 48;
	// A packet of these bytes, read from them on, with that room in front; null without memory.
	static struct mbuf *packetOf(const uint8_t *data, size_t size);

	using RtpHandler = void (*)(const struct sa *, const struct rtp_header *, struct mbuf *, void *);
	using RtcpHandler = void (*)(const struct sa *, struct rtcp_msg *, void *);
	// Told of every datagram the RTP socket receives, whatever it is and whether it goes further or not.
	using HeardHandler = void (*)(const struct sa &source, void *arg);

	// Null (error set) when no port of the range is free; `what` names the stream in the error ("audio").
	static std::unique_ptr<RtpSocket> listen(const struct sa &bind,
	                                         uint16_t minPort,
	                                         uint16_t maxPort,
	                                         RtpHandler onRtp,
	                                         RtcpHandler onRtcp,
	                                         void *arg,
	                                         const std::string &what,
	                                         std::string &error);
	~RtpSocket();
	RtpSocket(const RtpSocket &) = delete;
	RtpSocket &operator=(const RtpSocket &) = delete;

	struct rtp_sock *rtp() const {
		return mRtp;
	}
	uint16_t port() const;
	SrtpChannel &srtp() const {
		return *mSrtp;
	}
	// Whom the sources of the RTP socket's datagrams are told to from now on.
	void onHeard(HeardHandler handler, void *arg) {
		mOnHeard = handler;
		mHeardArg = arg;
	}
	// The counters the bytes go to from now on (cumulative).
	void count(std::atomic<uint64_t> *sent, std::atomic<uint64_t> *received) {
		mSent = sent;
		mReceived = received;
	}

private:
	RtpSocket() = default;
	static bool countSent(int *err, struct sa *destination, struct mbuf *packet, void *arg);
	static bool countReceived(struct sa *source, struct mbuf *packet, void *arg);
	static bool receivedRtp(struct sa *source, struct mbuf *packet, void *arg);

	struct rtp_sock *mRtp = nullptr;
	struct udp_helper *mRtpCounter = nullptr;
	struct udp_helper *mRtcpCounter = nullptr;
	std::atomic<uint64_t> *mSent = nullptr;
	std::atomic<uint64_t> *mReceived = nullptr;
	HeardHandler mOnHeard = nullptr;
	void *mHeardArg = nullptr;
	std::unique_ptr<SrtpChannel> mSrtp;
};

} // namespace media
} // namespace tessaron
