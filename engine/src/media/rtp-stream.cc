#include "media/rtp-stream.hh"

#include <re.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "media/srtp-channel.hh"

namespace tessaron {
namespace media {

namespace {
int64_t nowUs() {
	return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
	    .count();
}

// A key event lasts 5 frames (100 ms); the next key starts 5 frames after its end.
constexpr int kKeyFrames = 5;
constexpr int kGapFrames = 5;
constexpr uint32_t kPacketMs = 20;
// Room in front of a packet's payload: the RTP header rtp_send() writes, and before it the relay's.
constexpr size_t kHeadroom = RTP_HEADER_SIZE + RtpSocket::kRelayRoom;
// The static payload type of comfort noise (RFC 3389), which a peer with voice activity detection sends in its
// pauses whether its SDP names it or not.
constexpr int kComfortNoise = 13;
} // namespace

struct RtpStream::Early {
	struct sa source;
	struct rtp_header header;
	std::vector<uint8_t> payload;
	int64_t arrivedUs;
	bool authenticated; // the SRTP keys were set already
};

std::unique_ptr<RtpStream>
RtpStream::listen(const struct sa &bind, uint16_t minPort, uint16_t maxPort, std::string &error) {
	std::unique_ptr<RtpStream> stream(new RtpStream);
	stream->mRemote = std::make_unique<struct sa>();
	sa_init(stream->mRemote.get(), AF_UNSPEC);
	stream->mSocket = RtpSocket::listen(bind, minPort, maxPort, onRtp, onRtcp, stream.get(), "audio", error);
	if (!stream->mSocket) return nullptr;
	stream->mRtp = stream->mSocket->rtp();
	stream->mSocket->onHeard(SourceLatch::heardBy, &stream->mLatch);
	int err = telev_alloc(&stream->mTelev, kPacketMs);
	if (!err) {
		stream->mPacket = mbuf_alloc(kHeadroom + kMaxRtpPayload);
		if (!stream->mPacket) err = ENOMEM;
	}
	if (err) {
		error = std::string("the RTP stream cannot be set up: ") + std::strerror(err);
		return nullptr;
	}
	return stream;
}

RtpStream::~RtpStream() {
	if (mListening) fd_close(mLink->doorbell());
	mem_deref(mTelev);
	mem_deref(mPacket);
	mSocket.reset();
}

uint16_t RtpStream::port() const {
	return mSocket->port();
}

void RtpStream::start(std::shared_ptr<StreamLink> link, const Settings &settings, DtmfHandler onDtmf) {
	const bool first = !mLink;
	const bool peerMoved = settings.remoteAddress != mSettings.remoteAddress ||
	                       settings.remotePort != mSettings.remotePort || settings.rtcpMux != mSettings.rtcpMux;
	const bool otherPair = !first && mSettings.icePair && settings.icePair;
	if (!mSettings.send && settings.send) mMarkNext = true;
	if (!mSettings.receive && settings.receive) {
		mLatch.resumed(tmr_jiffies());
		// What the peer sent while the stream did not receive was not lost: the count goes on from the next packet.
		mHaveSequence = false;
	}
	mSettings = settings;
	mOnDtmf = std::move(onDtmf);
	if (first) {
		mLink = std::move(link);
		mListening = fd_listen(mLink->doorbell(), FD_READ, onDoorbell, this) == 0;
		mSocket->count(&mLink->sentBytes, &mLink->receivedBytes);
		mTimestamp = rand_u32();
	}
	if (first || peerMoved) {
		// Until the peer's packets show where it is, the SDP says.
		sa_set_str(mRemote.get(), settings.remoteAddress.c_str(), static_cast<uint16_t>(settings.remotePort));
		if (otherPair)
			mLatch.follow(*mRemote, tmr_jiffies());
		else
			mLatch.expect(*mRemote);
		struct sa rtcpPeer = *mRemote;
		rtcp_enable_mux(mRtp, settings.rtcpMux);
		sa_set_port(&rtcpPeer, static_cast<uint16_t>(settings.remotePort + (settings.rtcpMux ? 0 : 1)));
		rtcp_start(mRtp, settings.cname.c_str(), &rtcpPeer);
	}
	mLatch.setMayMove(settings.followPeer);
	mSocket->srtp().setRtcpMux(settings.rtcpMux);
	mSocket->srtp().setKeys(settings.srtp);
	rtcp_set_srate(mRtp, static_cast<uint32_t>(settings.clockRate), static_cast<uint32_t>(settings.clockRate));
	telev_set_srate(mTelev, static_cast<uint32_t>(settings.telephoneEventRate));
	if (first) takeEarly();
}

bool RtpStream::sendDtmf(const std::string &keys) {
	if (mSettings.telephoneEvent < 0) return false;
	mKeys += keys;
	return true;
}

void RtpStream::cancelDtmf() {
	mKeys.clear();
}

void RtpStream::onDoorbell(int, void *arg) {
	auto *self = static_cast<RtpStream *>(arg);
	self->mLink->clearDoorbell();
	self->sendFrames();
}

void RtpStream::emptyPacket() {
	mbuf_rewind(mPacket);
	mbuf_set_end(mPacket, kHeadroom);
	mbuf_set_pos(mPacket, kHeadroom);
}

bool RtpStream::nextEventPacket(bool &marker) {
	switch (mKeyState) {
		case KeyState::Idle:
			if (mKeys.empty()) break;
			mKeyCode = telev_digit2code(mKeys.front());
			mKeys.erase(0, 1);
			if (mKeyCode < 0) break;
			telev_send(mTelev, mKeyCode, false);
			mKeyState = KeyState::Playing;
			mKeyFrames = kKeyFrames;
			break;
		case KeyState::Playing:
			if (--mKeyFrames > 0) break;
			telev_send(mTelev, mKeyCode, true);
			mKeyState = KeyState::Gap;
			mKeyFrames = kGapFrames;
			break;
		case KeyState::Gap:
			if (--mKeyFrames <= 0) mKeyState = KeyState::Idle;
			break;
	}
	emptyPacket();
	if (telev_poll(mTelev, &marker, mPacket) != 0 || mPacket->end <= kHeadroom) return false;
	mbuf_set_pos(mPacket, kHeadroom);
	return true;
}

void RtpStream::sendFrames() {
	StreamLink &link = *mLink;
	for (const EncodedFrame *frame; (frame = link.outgoing.readSlot()) != nullptr; link.outgoing.release()) {
		const uint32_t timestamp = mTimestamp;
		mTimestamp += frame->samples;
		if (!mSettings.send || mSettings.payloadType < 0 || !sa_isset(mRemote.get(), SA_ALL)) {
			mMarkNext = true;
			continue;
		}
		bool marker = false;
		if (mSettings.telephoneEvent >= 0 && nextEventPacket(marker)) {
			// Every packet of one event carries the timestamp of its start.
			if (marker) mEventTimestamp = timestamp;
			rtp_send(mRtp, mRemote.get(), false, marker, static_cast<uint8_t>(mSettings.telephoneEvent),
			         mEventTimestamp, mPacket);
			mMarkNext = true;
			continue;
		}
		emptyPacket();
		mbuf_write_mem(mPacket, frame->payload, frame->size);
		mbuf_set_pos(mPacket, kHeadroom);
		rtp_send(mRtp, mRemote.get(), false, mMarkNext, static_cast<uint8_t>(mSettings.payloadType), timestamp,
		         mPacket);
		mMarkNext = false;
		link.sentPackets.fetch_add(1, std::memory_order_relaxed);
	}
}

void RtpStream::onRtp(const struct sa *source, const struct rtp_header *header, struct mbuf *payload, void *arg) {
	auto *self = static_cast<RtpStream *>(arg);
	if (!self->mLink)
		self->hold(*source, *header, *payload);
	else
		self->take(*source, *header, *payload, nowUs(), false);
}

void RtpStream::take(
    const struct sa &source, const struct rtp_header &header, struct mbuf &payload, int64_t arrivedUs, bool held) {
	if (!mSettings.receive) return;
	// What the call's SDP does not name latches nothing; what it names (comfort noise too) shows the peer is there.
	const int type = header.pt;
	const bool media = type == mSettings.payloadType || type == mSettings.telephoneEvent;
	if (!media && type != kComfortNoise &&
	    std::find(mSettings.peerTypes.begin(), mSettings.peerTypes.end(), type) == mSettings.peerTypes.end())
		return;
	// Keyed, the packet authenticated to come this far.
	const bool keyed = mSocket->srtp().keyed();
	if (!mLatch.admit(source, {header.ssrc, header.seq, keyed, keyed, held}, tmr_jiffies())) return;
	// Symmetric RTP: answer to where the peer's packets come from.
	if (mSettings.followPeer) *mRemote = mLatch.peer();
	if (!media) return;
	mPeerSsrc = header.ssrc;
	if (type == mSettings.telephoneEvent)
		receivedEvent(payload);
	else
		received(header, payload, arrivedUs);
}

void RtpStream::hold(const struct sa &source, const struct rtp_header &header, const struct mbuf &payload) {
	if (mEarly.size() >= kEarlyPackets) return;
	const uint8_t *bytes = payload.buf + payload.pos;
	mEarly.push_back(
	    std::make_unique<Early>(Early{source, header, std::vector<uint8_t>(bytes, bytes + mbuf_get_left(&payload)),
	                                  nowUs(), mSocket->srtp().keyed()}));
}

void RtpStream::takeEarly() {
	auto early = std::move(mEarly);
	mEarly.clear();
	const bool keyed = mSocket->srtp().keyed();
	for (auto &packet : early) {
		// Come before there were keys: it did not authenticate.
		if (keyed && !packet->authenticated) continue;
		struct mbuf payload;
		mbuf_init(&payload);
		payload.buf = packet->payload.data();
		payload.size = payload.end = packet->payload.size();
		take(packet->source, packet->header, payload, packet->arrivedUs, true);
	}
}

void RtpStream::received(const struct rtp_header &header, struct mbuf &payload, int64_t arrivedUs) {
	StreamLink &link = *mLink;
	link.lastReceivedMs = arrivedUs / 1000;

	// Expected and received packets, from the sequence numbers extended past their wrap-arounds (RFC 3550).
	if (!mHaveSequence) {
		mHaveSequence = true;
		mExpectedBefore = link.expectedPackets;
		mFirstSequence = mHighestSequence = header.seq;
	} else {
		const auto delta = static_cast<int16_t>(static_cast<uint16_t>(header.seq - mHighestSequence));
		if (delta > 0) mHighestSequence += static_cast<uint64_t>(delta);
	}
	link.expectedPackets = mExpectedBefore + (mHighestSequence - mFirstSequence + 1);
	link.receivedPackets.fetch_add(1, std::memory_order_relaxed);

	// Interarrival jitter: the variation of the transit time, in clock units.
	const int64_t arrival = arrivedUs * mSettings.clockRate / 1000000;
	const int64_t transit = arrival - static_cast<int64_t>(header.ts);
	if (mHaveTransit) mJitter += (std::fabs(static_cast<double>(transit - mLastTransit)) - mJitter) / 16.0;
	mHaveTransit = true;
	mLastTransit = transit;
	link.interarrivalJitterMs = static_cast<float>(mJitter * 1000.0 / mSettings.clockRate);

	ReceivedPacket *slot = link.incoming.writeSlot();
	const size_t size = mbuf_get_left(&payload);
	// Nobody plays (the device is being switched), or a packet too large for any frame: dropped.
	if (!slot || size > sizeof slot->payload) return;
	slot->seq = header.seq;
	slot->timestamp = header.ts;
	slot->size = static_cast<uint16_t>(size);
	std::memcpy(slot->payload, mbuf_buf(&payload), size);
	link.incoming.publish();
}

void RtpStream::receivedEvent(struct mbuf &payload) {
	int event = -1;
	bool end = false;
	if (telev_recv(mTelev, &payload, &event, &end) != 0) return;
	// One key per event: at its start, or at its end when the start was lost.
	const bool report = !end || !mEventReported;
	mEventReported = !end;
	const int key = telev_code2digit(event);
	if (report && key > 0 && mOnDtmf) mOnDtmf(static_cast<char>(key));
}

void RtpStream::onRtcp(const struct sa *source, struct rtcp_msg *message, void *arg) {
	auto *self = static_cast<RtpStream *>(arg);
	if (!self->mLink || !self->mLatch.fromPeerHost(*source)) return;
	const struct rtcp_rr *blocks = nullptr;
	if (message->hdr.pt == RTCP_SR)
		blocks = message->r.sr.rrv;
	else if (message->hdr.pt == RTCP_RR)
		blocks = message->r.rr.rrv;
	else
		return;
	const uint32_t ours = rtp_sess_ssrc(self->mRtp);
	for (unsigned i = 0; blocks && i < message->hdr.count; ++i) {
		if (blocks[i].ssrc != ours) continue;
		self->mLink->senderLossPercent = static_cast<float>(blocks[i].fraction) * 100.0f / 256.0f;
		self->mLink->peerJitterMs = static_cast<float>(blocks[i].jitter) * 1000.0f / self->mSettings.clockRate;
	}
	struct rtcp_stats stats {};
	if (self->mPeerSsrc && rtcp_stats(self->mRtp, self->mPeerSsrc, &stats) == 0 && stats.rtt)
		self->mLink->roundTripSeconds = static_cast<float>(stats.rtt) / 1e6f;
}

} // namespace media
} // namespace tessaron
