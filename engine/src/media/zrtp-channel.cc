#include "media/zrtp-channel.hh"

#include <re.h>

#include <cstring>

#include "logging/log.hh"
#include "media/srtp-channel.hh"

namespace tessaron {
namespace media {

struct ZrtpChannel::Held {
	struct sa source;
	zrtp::Packet packet;
};

ZrtpChannel::ZrtpChannel(RtpSocket &socket) : mSocket(socket), mTimer(std::make_unique<struct tmr>()) {
	tmr_init(mTimer.get());
}

std::unique_ptr<ZrtpChannel>
ZrtpChannel::create(RtpSocket &socket, zrtp::Session::Settings settings, Handler onOutcome, std::string &error) {
	std::unique_ptr<ZrtpChannel> channel(new ZrtpChannel(socket));
	ZrtpChannel *self = channel.get();
	channel->mOnOutcome = std::move(onOutcome);
	zrtp::Session::Callbacks callbacks;
	callbacks.send = [self](const zrtp::Bytes &message) { self->send(message); };
	callbacks.setTimer = [self](std::chrono::milliseconds delay) {
		if (delay.count() <= 0)
			tmr_cancel(self->mTimer.get());
		else
			tmr_start(self->mTimer.get(), static_cast<uint64_t>(delay.count()), onTimer, self);
	};
	callbacks.secure = [self](const zrtp::Result &result) {
		Outcome outcome;
		outcome.secure = true;
		outcome.result = result;
		self->report(std::move(outcome));
	};
	callbacks.failed = [self](const std::string &reason) {
		Outcome outcome;
		outcome.failure = reason;
		outcome.begun = self->mSession->begun();
		self->report(std::move(outcome));
	};
	channel->mSession = zrtp::Session::create(std::move(settings), std::move(callbacks), error);
	if (!channel->mSession) return nullptr;
	// Until keys come the media is held both ways.
	SrtpKeys held;
	held.held = true;
	socket.srtp().setKeys(held);
	const int err = udp_register_helper(&channel->mHelper, static_cast<struct udp_sock *>(rtp_sock(socket.rtp())), 0,
	                                    nullptr, onReceive, self);
	if (err) {
		error = std::string("ZRTP cannot listen on the RTP socket: ") + std::strerror(err);
		return nullptr;
	}
	return channel;
}

ZrtpChannel::~ZrtpChannel() {
	tmr_cancel(mTimer.get());
	mem_deref(mHelper);
}

void ZrtpChannel::start(const std::string &address, int port) {
	if (mStarted) return;
	mStarted = true;
	struct sa named;
	if (sa_set_str(&named, address.c_str(), static_cast<uint16_t>(port)) == 0) mLatch.expect(named);
	mSession->start();
	const auto held = std::move(mHeld);
	mHeld.clear();
	for (const auto &packet : held)
		take(packet.source, packet.packet, true);
}

void ZrtpChannel::move(const std::string &address, int port) {
	struct sa named;
	if (sa_set_str(&named, address.c_str(), static_cast<uint16_t>(port)) == 0) mLatch.follow(named, tmr_jiffies());
}

bool ZrtpChannel::onReceive(struct sa *source, struct mbuf *packet, void *arg) {
	auto *self = static_cast<ZrtpChannel *>(arg);
	const uint8_t *data = mbuf_buf(packet);
	const size_t size = mbuf_get_left(packet);
	if (!zrtp::looksLikeZrtp(data, size)) return false;
	auto read = zrtp::readPacket(data, size);
	if (!read) {
		// A damaged packet: the peer sends it again.
		if (!self->mToldMalformed)
			log::warning("media", "ZRTP: a packet with a wrong length or CRC is dropped (the next ones silently)");
		self->mToldMalformed = true;
		return true;
	}
	if (self->mStarted)
		self->take(*source, *read, false);
	else if (self->mHeld.size() < kHeldPackets)
		self->mHeld.push_back(Held{*source, std::move(*read)});
	return true;
}

void ZrtpChannel::take(const struct sa &source, const zrtp::Packet &packet, bool held) {
	const bool hello = packet.type == zrtp::kHello;
	// The peer's first message is its Hello (sent again until acknowledged): nothing else latches.
	if (!mLatch.latched() && !hello) return;
	// The Hello the peer's SDP announced proves the peer wherever it comes from (the exchange drops another one).
	const bool announced = hello && mSession->announces(packet.message);
	if (!mLatch.admit(source, {packet.ssrc, packet.sequence, true, announced, held}, tmr_jiffies())) return;
	mSession->receive(packet);
}

void ZrtpChannel::onTimer(void *arg) {
	static_cast<ZrtpChannel *>(arg)->mSession->timeout();
}

void ZrtpChannel::send(const zrtp::Bytes &message) {
	if (!sa_isset(&mLatch.peer(), SA_ALL)) return;
	const zrtp::Bytes packet = zrtp::writePacket(mSequence++, rtp_sess_ssrc(mSocket.rtp()), message);
	struct mbuf *mb = RtpSocket::packetOf(packet.data(), packet.size());
	if (!mb) return;
	// Under this helper only: SRTP is above it.
	const int err =
	    udp_send_helper(static_cast<struct udp_sock *>(rtp_sock(mSocket.rtp())), &mLatch.peer(), mb, mHelper);
	mem_deref(mb);
	if (err) log::warning("media", std::string("ZRTP: a message cannot be sent: ") + std::strerror(err));
}

void ZrtpChannel::report(Outcome outcome) {
	if (mReported) return;
	mReported = true;
	if (outcome.secure) {
		SrtpKeys keys;
		keys.suite = outcome.result.srtpSuite;
		keys.send = outcome.result.sendKey;
		keys.receive = outcome.result.receiveKey;
		mSocket.srtp().setKeys(keys);
	}
	if (mOnOutcome) mOnOutcome(outcome);
}

} // namespace media
} // namespace tessaron
