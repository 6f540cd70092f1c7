#include "video/video-rtp-stream.hh"

#include <re.h>

#include <algorithm>
#include <cstring>

namespace tessaron {
namespace video {

namespace {
constexpr uint32_t kClockRate = 90000;
constexpr uint64_t kPliIntervalMs = 300;
// RFC 5104 full intra request: a payload-specific feedback message of type 4.
constexpr unsigned kPsfbFir = 4;
} // namespace

std::unique_ptr<VideoRtpStream>
VideoRtpStream::listen(const struct sa &bind, uint16_t minPort, uint16_t maxPort, std::string &error) {
	std::unique_ptr<VideoRtpStream> stream(new VideoRtpStream);
	stream->mRemote = std::make_unique<struct sa>();
	sa_init(stream->mRemote.get(), AF_UNSPEC);
	stream->mSocket = media::RtpSocket::listen(bind, minPort, maxPort, onRtp, onRtcp, stream.get(), "video", error);
	if (!stream->mSocket) return nullptr;
	stream->mRtp = stream->mSocket->rtp();
	stream->mPacket = mbuf_alloc(RTP_HEADER_SIZE + kMaxVideoPayload);
	if (!stream->mPacket) {
		error = "the video RTP stream cannot be set up: out of memory";
		return nullptr;
	}
	return stream;
}

VideoRtpStream::~VideoRtpStream() {
	if (mListening) fd_close(mLink->networkBell.fd());
	mem_deref(mPacket);
	mSocket.reset();
}

uint16_t VideoRtpStream::port() const {
	return mSocket->port();
}

void VideoRtpStream::start(std::shared_ptr<VideoLink> link, const Settings &settings) {
	const bool first = !mLink;
	const bool peerMoved =
	    settings.remoteAddress != mSettings.remoteAddress || settings.remotePort != mSettings.remotePort;
	const bool otherCodec = settings.codec != mSettings.codec;
	mSettings = settings;
	if (first || otherCodec) {
		if (first) mLink = std::move(link);
		mAssembler = std::make_unique<FrameAssembler>(*mLink, settings.codec);
	}
	if (first) {
		mListening = fd_listen(mLink->networkBell.fd(), FD_READ, onBell, this) == 0;
		mSocket->count(&mLink->sentBytes, &mLink->receivedBytes);
		mLink->targetKbps = std::clamp(mLink->targetKbps.load(), settings.minKbps, settings.maxKbps);
	}
	if (first || peerMoved) {
		sa_set_str(mRemote.get(), settings.remoteAddress.c_str(), static_cast<uint16_t>(settings.remotePort));
		struct sa rtcpPeer = *mRemote;
		sa_set_port(&rtcpPeer, static_cast<uint16_t>(settings.remotePort + 1));
		rtcp_start(mRtp, settings.cname.c_str(), &rtcpPeer);
	}
	rtcp_set_srate(mRtp, kClockRate, kClockRate);
}

void VideoRtpStream::onBell(int, void *arg) {
	auto *self = static_cast<VideoRtpStream *>(arg);
	self->mLink->networkBell.clear();
	if (self->mLink->pictureLost.exchange(false)) self->askKeyFrame();
	self->sendPackets();
}

void VideoRtpStream::askKeyFrame() {
	const uint64_t now = tmr_jiffies();
	if (!mPeerSsrc || now - mLastPliMs < kPliIntervalMs) return;
	mLastPliMs = now;
	if (rtcp_send_pli(mRtp, mPeerSsrc) == 0) mLink->pictureLossesSent.fetch_add(1, std::memory_order_relaxed);
}

void VideoRtpStream::sendPackets() {
	VideoLink &link = *mLink;
	for (const VideoPacket *packet; (packet = link.outgoing.readSlot()) != nullptr; link.outgoing.release()) {
		if (!mSettings.send || mSettings.payloadType < 0 || !sa_isset(mRemote.get(), SA_ALL)) continue;
		mbuf_rewind(mPacket);
		mbuf_set_end(mPacket, RTP_HEADER_SIZE);
		mbuf_set_pos(mPacket, RTP_HEADER_SIZE);
		mbuf_write_mem(mPacket, packet->payload, packet->size);
		mbuf_set_pos(mPacket, RTP_HEADER_SIZE);
		rtp_send(mRtp, mRemote.get(), false, packet->marker, static_cast<uint8_t>(mSettings.payloadType),
		         packet->timestamp, mPacket);
	}
}

void VideoRtpStream::onRtp(const struct sa *source, const struct rtp_header *header, struct mbuf *payload, void *arg) {
	auto *self = static_cast<VideoRtpStream *>(arg);
	if (!self->mLink || !self->mSettings.receive || header->pt != self->mSettings.payloadType) return;
	if (!sa_cmp(source, self->mRemote.get(), SA_ALL)) *self->mRemote = *source;
	self->mPeerSsrc = header->ssrc;
	self->mAssembler->push(header->seq, header->ts, header->m, mbuf_buf(payload), mbuf_get_left(payload));
}

void VideoRtpStream::onRtcp(const struct sa *, struct rtcp_msg *message, void *arg) {
	auto *self = static_cast<VideoRtpStream *>(arg);
	if (!self->mLink) return;
	VideoLink &link = *self->mLink;
	const uint32_t ours = rtp_sess_ssrc(self->mRtp);
	const unsigned type = message->hdr.pt;
	const bool keyFrameAsked =
	    type == RTCP_FIR ||
	    (type == RTCP_PSFB && (message->hdr.count == RTCP_PSFB_PLI || message->hdr.count == kPsfbFir));
	if (keyFrameAsked) {
		link.keyFrameWanted = true;
		link.keyFramesAsked.fetch_add(1, std::memory_order_relaxed);
		return;
	}
	const struct rtcp_rr *blocks = nullptr;
	if (type == RTCP_SR)
		blocks = message->r.sr.rrv;
	else if (type == RTCP_RR)
		blocks = message->r.rr.rrv;
	for (unsigned i = 0; blocks && i < message->hdr.count; ++i) {
		if (blocks[i].ssrc != ours) continue;
		const float loss = static_cast<float>(blocks[i].fraction) * 100.0f / 256.0f;
		link.senderLossPercent = loss;
		// Down fast when the peer loses much, up slowly while it loses little.
		const int kbps = link.targetKbps;
		const int next = loss > 10.0f ? kbps * 85 / 100 : loss < 2.0f ? kbps * 105 / 100 : kbps;
		link.targetKbps = std::clamp(next, self->mSettings.minKbps, self->mSettings.maxKbps);
	}
	struct rtcp_stats stats {};
	if (self->mPeerSsrc && rtcp_stats(self->mRtp, self->mPeerSsrc, &stats) == 0 && stats.rtt)
		link.roundTripSeconds = static_cast<float>(stats.rtt) / 1e6f;
}

} // namespace video
} // namespace tessaron
