#include "media/zrtp-channel.hh"

#include <re.h>

#include <algorithm>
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

std::unique_ptr<ZrtpChannel> ZrtpChannel::create(
    RtpSocket &socket, zrtp::Session::Settings settings, Handler onOutcome, std::string &error, Clock clock) {
	std::unique_ptr<ZrtpChannel> channel(new ZrtpChannel(socket));
	ZrtpChannel *self = channel.get();
	channel->mOnOutcome = std::move(onOutcome);
	if (!clock.now) clock.now = [] { return std::chrono::steady_clock::now(); };
	if (!clock.arm)
		clock.arm = [self](std::chrono::milliseconds delay, std::function<void()> fired) {
			self->mFired = std::move(fired);
			if (delay.count() <= 0)
				tmr_cancel(self->mTimer.get());
			else
				tmr_start(self->mTimer.get(), static_cast<uint64_t>(delay.count()), onTimer, self);
		};
	channel->mClock = std::move(clock);
	settings.clock = channel->mClock.now;
	zrtp::Session::Callbacks callbacks;
	callbacks.send = [self](const zrtp::Bytes &message) { self->send(message); };
	callbacks.setTimer = [self](std::chrono::milliseconds delay) {
		self->mClock.arm(delay, [self] { self->mSession->timeout(); });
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
	if (sa_set_str(&named, address.c_str(), static_cast<uint16_t>(port)) == 0) mLatch.follow(named, nowMs());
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
	else
		self->hold(*source, std::move(*read));
	return true;
}

void ZrtpChannel::hold(const struct sa &source, zrtp::Packet packet) {
	std::vector<const struct sa *> sources;
	size_t fromSource = 0;
	for (const auto &held : mHeld) {
		if (sa_cmp(&held.source, &source, SA_ALL)) ++fromSource;
		if (std::none_of(sources.begin(), sources.end(),
		                 [&](const struct sa *known) { return sa_cmp(known, &held.source, SA_ALL); }))
			sources.push_back(&held.source);
	}
	if (fromSource >= kHeldPerSource || (fromSource == 0 && sources.size() >= kHeldSources)) return;
	mHeld.push_back(Held{source, std::move(packet)});
}

void ZrtpChannel::take(const struct sa &source, const zrtp::Packet &packet, bool held) {
	const uint64_t now = nowMs();
	SourceLatch::Packet read{packet.ssrc, packet.sequence, true, false, held};
	// From the SDP's address or ICE's pair: the peer's, latched at once, whatever it sends.
	if (mLatch.isNamed(source)) {
		mLatch.admit(source, read, now);
		mSession->receive(packet);
		return;
	}
	// From elsewhere, the next link of the peer's hash chain latches, and keeps the latch from falling silent:
	// nothing else does.
	read.authenticated = mSession->extendsChain(packet);
	if (read.authenticated) {
		if (mLatch.admit(source, read, now)) mSession->receive(packet);
		return;
	}
	// Until one latched, where the Hello the peer's SDP announced came from is answered, with our Hello too: the
	// peer may have come after a copy of its Hello from elsewhere, and gets what it needs to go on all the same.
	const bool hello = packet.type == zrtp::kHello;
	const bool known = greeter(source);
	const bool greets =
	    hello && !known && !mLatch.latched() && mGreeters.size() < kGreeters && mSession->announces(packet.message);
	if (greets) mGreeters.push_back(source);
	// Latched, the source is taken for all it sends; before, for what a peer sends then: Hello and HelloACK.
	const bool taken = mLatch.latched() ? sa_cmp(&source, &mLatch.peer(), SA_ALL)
	                                    : (known || greets) && (hello || packet.type == zrtp::kHelloAck);
	if (taken) {
		mSession->receive(packet);
		if (greets) mSession->greet();
		return;
	}
	// Dropped; the latch warns of it.
	mLatch.admit(source, read, now);
}

bool ZrtpChannel::greeter(const struct sa &source) const {
	return std::any_of(mGreeters.begin(), mGreeters.end(),
	                   [&](const struct sa &known) { return sa_cmp(&known, &source, SA_ALL); });
}

void ZrtpChannel::onTimer(void *arg) {
	static_cast<ZrtpChannel *>(arg)->mFired();
}

uint64_t ZrtpChannel::nowMs() const {
	return static_cast<uint64_t>(
	    std::chrono::duration_cast<std::chrono::milliseconds>(mClock.now().time_since_epoch()).count());
}

void ZrtpChannel::send(const zrtp::Bytes &message) {
	const zrtp::Bytes packet = zrtp::writePacket(mSequence++, rtp_sess_ssrc(mSocket.rtp()), message);
	if (mLatch.latched() || mGreeters.empty()) {
		sendTo(mLatch.peer(), packet);
		return;
	}
	for (const auto &greeter : mGreeters)
		sendTo(greeter, packet);
}

void ZrtpChannel::sendTo(const struct sa &destination, const zrtp::Bytes &packet) {
	if (!sa_isset(&destination, SA_ALL)) return;
	struct mbuf *mb = RtpSocket::packetOf(packet.data(), packet.size());
	if (!mb) return;
	// Under this helper only: SRTP is above it.
	const int err = udp_send_helper(static_cast<struct udp_sock *>(rtp_sock(mSocket.rtp())), &destination, mb, mHelper);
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
