/*
 * Carries a call's encoded video between a VideoLink and the network, on libre's event loop.
 * listen() reserves the sockets and start() then attaches the link; until that happens the receive
 * callbacks return at once. Outgoing packets wait in the link until its bell wakes onBell(), which
 * sends them and keeps copies by sequence number for NACKs. Incoming RTP passes the source latch
 * before it reaches the assembler, while RTCP from the peer's host drives key frame requests,
 * resends and the target bit rate that the encoding side reads from the link.
 */
#include "video/video-rtp-stream.hh"

#include <re.h>

#include <algorithm>
#include <cstring>

#include "media/srtp-channel.hh"

namespace tessaron {
namespace video {

namespace {
// 90 ticks a millisecond, the same step VideoStream uses for its timestamps.
constexpr uint32_t kClockRate = 90000;
constexpr uint64_t kPliIntervalMs = 300;
// RFC 5104 full intra request: a payload-specific feedback message of type 4.
constexpr unsigned kPsfbFir = 4;
// Room in front of a packet's payload: the RTP header, and before it the relay's.
constexpr size_t kHeadroom = RTP_HEADER_SIZE + media::RtpSocket::kRelayRoom;
} // namespace

std::unique_ptr<VideoRtpStream>
VideoRtpStream::listen(const struct sa &bind, uint16_t minPort, uint16_t maxPort, std::string &error) {
	// The object exists before its socket because its address is the callbacks' argument; the
	// unique_ptr may move, the address does not.
	std::unique_ptr<VideoRtpStream> stream(new VideoRtpStream);
	stream->mRemote = std::make_unique<struct sa>();
	// An unset address fails sa_isset(), which holds back sendPackets(), sendAgain() and
	// askAgain() until start() fills it in.
	sa_init(stream->mRemote.get(), AF_UNSPEC);
	stream->mRtcpPeer = std::make_unique<struct sa>();
	sa_init(stream->mRtcpPeer.get(), AF_UNSPEC);
	stream->mHistory = std::make_unique<std::array<Sent, kHistory>>();
	stream->mPliTimer = std::make_unique<struct tmr>();
	tmr_init(stream->mPliTimer.get());
	stream->mSocket = media::RtpSocket::listen(bind, minPort, maxPort, onRtp, onRtcp, stream.get(), "video", error);
	if (!stream->mSocket) return nullptr;
	stream->mRtp = stream->mSocket->rtp();
	stream->mSocket->onHeard(media::SourceLatch::heardBy, &stream->mLatch);
	// One buffer, reused by sendPackets() and sendAgain(), with room for the largest payload and
	// what goes in front of it.
	stream->mPacket = mbuf_alloc(kHeadroom + kMaxVideoPayload);
	if (!stream->mPacket) {
		error = "the video RTP stream cannot be set up: out of memory";
		return nullptr;
	}
	return stream;
}

// Also runs on a half-built stream when listen() fails, hence the checks. The timer and the bell's
// handler go first, as both hold a pointer to this object. The socket is closed by hand because
// mSocket is declared first and would otherwise be destroyed last, after the latch and the
// assembler its callbacks use.
VideoRtpStream::~VideoRtpStream() {
	if (mPliTimer) tmr_cancel(mPliTimer.get());
	if (mListening) fd_close(mLink->networkBell.fd());
	mem_deref(mPacket);
	mSocket.reset();
}

uint16_t VideoRtpStream::port() const {
	return mSocket->port();
}

void VideoRtpStream::start(std::shared_ptr<VideoLink> link, const Settings &settings) {
	const bool first = !mLink;
	// Old settings are compared with new ones here, before mSettings is overwritten below.
	const bool peerMoved = settings.remoteAddress != mSettings.remoteAddress ||
	                       settings.remotePort != mSettings.remotePort || settings.rtcpMux != mSettings.rtcpMux;
	const bool otherPair = !first && mSettings.icePair && settings.icePair;
	const bool otherCodec = settings.codec != mSettings.codec;
	// mSettings.receive starts out true, so a first start does not count as a resumption.
	if (!mSettings.receive && settings.receive) mLatch.resumed(tmr_jiffies());
	mSettings = settings;
	// The link of the first call stays for the stream's life, and a later argument is ignored. The
	// assembler depends on the codec, so a codec change replaces it, along with whatever it had
	// collected.
	if (first || otherCodec) {
		if (first) mLink = std::move(link);
		mAssembler = std::make_unique<FrameAssembler>(
		    *mLink, settings.codec, [this](uint16_t first, uint16_t following) { askAgain(first, following); });
	}
	if (first) {
		mListening = fd_listen(mLink->networkBell.fd(), FD_READ, onBell, this) == 0;
		mSocket->count(&mLink->sentBytes, &mLink->receivedBytes);
		// Done on the first start only: limits changed later take effect with the next receiver
		// report, in onRtcp().
		mLink->targetKbps = std::clamp(mLink->targetKbps.load(), settings.minKbps, settings.maxKbps);
	}
	if (first || peerMoved) {
		sa_set_str(mRemote.get(), settings.remoteAddress.c_str(), static_cast<uint16_t>(settings.remotePort));
		if (otherPair)
			mLatch.follow(*mRemote, tmr_jiffies());
		else
			mLatch.expect(*mRemote);
		*mRtcpPeer = *mRemote;
		rtcp_enable_mux(mRtp, settings.rtcpMux);
		// Without mux, RTCP goes to the port above RTP: 5004 for media gives 5005 here.
		sa_set_port(mRtcpPeer.get(), static_cast<uint16_t>(settings.remotePort + (settings.rtcpMux ? 0 : 1)));
		rtcp_start(mRtp, settings.cname.c_str(), mRtcpPeer.get());
	}
	// Applied on every call, so that new keys or another followPeer take effect even when the
	// peer's address stays the same.
	mLatch.setMayMove(settings.followPeer);
	mSocket->srtp().setRtcpMux(settings.rtcpMux);
	mSocket->srtp().setKeys(settings.srtp);
	rtcp_set_srate(mRtp, kClockRate, kClockRate);
}

void VideoRtpStream::onBell(int, void *arg) {
	auto *self = static_cast<VideoRtpStream *>(arg);
	// Cleared before the work is looked at: a ring that comes during the work then wakes the loop
	// again instead of being lost.
	self->mLink->networkBell.clear();
	if (self->mLink->pictureLost.exchange(false)) self->askKeyFrame();
	self->sendPackets();
}

void VideoRtpStream::askKeyFrame() {
	// A PLI names the media source it is about, which is unknown until a first packet was
	// admitted.
	if (!mPeerSsrc) return;
	const uint64_t now = tmr_jiffies();
	// With the last PLI at 1000 ms, a request at 1120 starts the timer for 180 ms; at 1300 the
	// difference is no longer below 300 and it goes out. Further requests meanwhile share that
	// timer.
	if (now - mLastPliMs < kPliIntervalMs) {
		// Sent once the interval is over: the decoder may not ask again.
		if (!tmr_isrunning(mPliTimer.get()))
			tmr_start(mPliTimer.get(), mLastPliMs + kPliIntervalMs - now, onPliDue, this);
		return;
	}
	mLastPliMs = now;
	if (rtcp_send_pli(mRtp, mPeerSsrc) == 0) mLink->pictureLossesSent.fetch_add(1, std::memory_order_relaxed);
}

void VideoRtpStream::onPliDue(void *arg) {
	static_cast<VideoRtpStream *>(arg)->askKeyFrame();
}

void VideoRtpStream::sendPackets() {
	VideoLink &link = *mLink;
	// The loop's step releases the slot, so `continue` frees a packet too: while sending is off,
	// the queue is drained rather than left to fill up.
	for (const VideoPacket *packet; (packet = link.outgoing.readSlot()) != nullptr; link.outgoing.release()) {
		if (!mSettings.send || mSettings.payloadType < 0 || !sa_isset(mRemote.get(), SA_ALL)) continue;
		emptyPacket();
		mbuf_write_mem(mPacket, packet->payload, packet->size);
		const auto payloadType = static_cast<uint8_t>(mSettings.payloadType);
		int err;
		if (link.dropOutgoing > 0) {
			// Numbered, kept and lost on the way.
			--link.dropOutgoing;
			// rtp_encode() writes the header at the current position, so that is set to the
			// header's place. rtp_send() steps back over the header by itself and wants the
			// payload's position instead.
			mbuf_set_pos(mPacket, media::RtpSocket::kRelayRoom);
			err = rtp_encode(mRtp, false, packet->marker, payloadType, packet->timestamp, mPacket);
		} else {
			mbuf_set_pos(mPacket, kHeadroom);
			err = rtp_send(mRtp, mRemote.get(), false, packet->marker, payloadType, packet->timestamp, mPacket);
		}
		if (err) continue;
		// The header libre wrote (in the clear with SRTP too) holds the sequence number.
		const uint8_t *header = mPacket->buf + media::RtpSocket::kRelayRoom;
		// Bytes 0x12 0x34 give 4660, kept in slot 4660 % 512 = 52. As 512 divides 65536, the slots
		// stay in order when the sequence number wraps.
		const auto seq = static_cast<uint16_t>(header[2] << 8 | header[3]);
		(*mHistory)[seq % kHistory].keep(seq, packet->timestamp, packet->marker, packet->payload, packet->size);
	}
}

// Leaves the buffer with the headroom counted as written and the position behind it, ready for a
// payload. The end moves first because the position may not lie beyond it.
void VideoRtpStream::emptyPacket() {
	mbuf_rewind(mPacket);
	mbuf_set_end(mPacket, kHeadroom);
	mbuf_set_pos(mPacket, kHeadroom);
}

// Sends a kept packet under its old sequence number and timestamp; it builds the header itself
// since rtp_send() would assign a new number. The slot may have been reused: once 612 was sent, a
// request for 100 finds 612 in slot 100 and sends nothing.
void VideoRtpStream::sendAgain(uint16_t seq) {
	const Sent &sent = (*mHistory)[seq % kHistory];
	if (!sent.used || sent.seq != seq || mSettings.payloadType < 0 || !sa_isset(mRemote.get(), SA_ALL)) return;
	struct rtp_header header {};
	header.ver = RTP_VERSION;
	header.m = sent.marker;
	header.pt = static_cast<uint8_t>(mSettings.payloadType);
	header.seq = seq;
	header.ts = sent.timestamp;
	header.ssrc = rtp_sess_ssrc(mRtp);
	emptyPacket();
	mbuf_set_pos(mPacket, media::RtpSocket::kRelayRoom);
	if (rtp_hdr_encode(mPacket, &header) != 0 || mbuf_write_mem(mPacket, sent.payload, sent.size) != 0) return;
	// Back to the header's first byte, as udp_send() sends from the position on.
	mbuf_set_pos(mPacket, media::RtpSocket::kRelayRoom);
	if (udp_send(static_cast<struct udp_sock *>(rtp_sock(mRtp)), mRemote.get(), mPacket) == 0)
		mLink->packetsResent.fetch_add(1, std::memory_order_relaxed);
}

// Called by the assembler. Bit i of `following` stands for packet first + 1 + i: first 100 with
// mask 5 asks for 100, 101 and 103.
void VideoRtpStream::askAgain(uint16_t first, uint16_t following) {
	if (!mPeerSsrc || !sa_isset(mRtcpPeer.get(), SA_ALL)) return;
	// A transport-layer feedback message (RFC 4585, 6.2.1): V=2 and FMT 1, RTPFB, 3 words after the first,
	// our SSRC, the media's, then the lost packet and the bitmask of the 16 after it.
	uint8_t nack[16];
	const uint32_t ours = htonl(rtp_sess_ssrc(mRtp)), peer = htonl(mPeerSsrc);
	const uint16_t length = htons(3), lost = htons(first), mask = htons(following);
	nack[0] = 0x80 | RTCP_RTPFB_GNACK;
	nack[1] = RTCP_RTPFB;
	std::memcpy(nack + 2, &length, 2);
	std::memcpy(nack + 4, &ours, 4);
	std::memcpy(nack + 8, &peer, 4);
	std::memcpy(nack + 12, &lost, 2);
	std::memcpy(nack + 14, &mask, 2);
	struct mbuf *message = media::RtpSocket::packetOf(nack, sizeof nack);
	if (!message) return;
	// With rtcp-mux it goes on the RTP port, as libre's own reports do.
	udp_send(static_cast<struct udp_sock *>(mSettings.rtcpMux ? rtp_sock(mRtp) : rtcp_sock(mRtp)), mRtcpPeer.get(),
	         message);
	mem_deref(message);
}

void VideoRtpStream::onRtp(const struct sa *source, const struct rtp_header *header, struct mbuf *payload, void *arg) {
	auto *self = static_cast<VideoRtpStream *>(arg);
	if (!self->mLink || !self->mSettings.receive) return;
	// Checked before the latch, so a packet of another payload type has no say in which source is
	// taken.
	if (header->pt != self->mSettings.payloadType) return;
	const bool keyed = self->mSocket->srtp().keyed();
	if (!self->mLatch.admit(*source, {header->ssrc, header->seq, keyed, keyed, false}, tmr_jiffies())) return;
	if (self->mSettings.followPeer) *self->mRemote = self->mLatch.peer();
	// Set before the push, so that an askAgain() coming out of it can name the source.
	self->mPeerSsrc = header->ssrc;
	self->mAssembler->push(header->seq, header->ts, header->m, mbuf_buf(payload), mbuf_get_left(payload),
	                       tmr_jiffies());
}

void VideoRtpStream::onRtcp(const struct sa *source, struct rtcp_msg *message, void *arg) {
	auto *self = static_cast<VideoRtpStream *>(arg);
	if (!self->mLink || !self->mLatch.fromPeerHost(*source)) return;
	VideoLink &link = *self->mLink;
	const uint32_t ours = rtp_sess_ssrc(self->mRtp);
	const unsigned type = message->hdr.pt;
	// For feedback messages the header's count field holds the message's format, not a number of
	// blocks.
	const bool keyFrameAsked =
	    type == RTCP_FIR ||
	    (type == RTCP_PSFB && (message->hdr.count == RTCP_PSFB_PLI || message->hdr.count == kPsfbFir));
	if (keyFrameAsked) {
		link.keyFrameWanted = true;
		link.keyFramesAsked.fetch_add(1, std::memory_order_relaxed);
		return;
	}
	if (type == RTCP_RTPFB && message->hdr.count == RTCP_RTPFB_GNACK) {
		// Each entry names one packet and a mask of the 16 after it. The cast wraps the number:
		// pid 65535 with bit 0 set asks for 65535 and 0.
		for (uint32_t i = 0; i < message->r.fb.n; ++i) {
			const auto &nack = message->r.fb.fci.gnackv[i];
			self->sendAgain(nack.pid);
			for (unsigned bit = 0; bit < 16; ++bit)
				if (nack.blp & (1u << bit)) self->sendAgain(static_cast<uint16_t>(nack.pid + 1 + bit));
		}
		return;
	}
	const struct rtcp_rr *blocks = nullptr;
	if (type == RTCP_SR)
		blocks = message->r.sr.rrv;
	else if (type == RTCP_RR)
		blocks = message->r.rr.rrv;
	// Only blocks about our own SSRC count; for messages other than reports `blocks` stays null
	// and the loop is skipped.
	for (unsigned i = 0; blocks && i < message->hdr.count; ++i) {
		if (blocks[i].ssrc != ours) continue;
		// The fraction is in 256ths: 64 means 25 percent.
		const float loss = static_cast<float>(blocks[i].fraction) * 100.0f / 256.0f;
		link.senderLossPercent = loss;
		// Down fast when the peer loses much, up slowly while it loses little.
		const int kbps = link.targetKbps;
		// From 1000 kbps, a loss of 25 percent gives 850 and no loss gives 1050; from 2 to 10
		// percent the rate stays.
		const int next = loss > 10.0f ? kbps * 85 / 100 : loss < 2.0f ? kbps * 105 / 100 : kbps;
		link.targetKbps = std::clamp(next, self->mSettings.minKbps, self->mSettings.maxKbps);
	}
	// The round trip is in microseconds, and zero means not measured yet, which leaves the link's
	// last value in place.
	struct rtcp_stats stats {};
	if (self->mPeerSsrc && rtcp_stats(self->mRtp, self->mPeerSsrc, &stats) == 0 && stats.rtt)
		link.roundTripSeconds = static_cast<float>(stats.rtt) / 1e6f;
}

} // namespace video
} // namespace tessaron
