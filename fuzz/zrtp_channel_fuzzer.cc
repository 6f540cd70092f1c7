// Fuzz target of the ZRTP channel of a call's RTP socket: which packets reach the exchange and where its answers
// go. A real peer (an exchange of its own) sends its messages from the address its SDP named, from elsewhere (its
// NAT) or has them copied by a replayer at a third address; a stranger at a fourth sends the input's bytes (their
// CRC written, so that they reach the readers); all of them before the channel starts (held) or after, ICE may
// move the channel to any of the four, and time passes on a simulated clock, which fires the exchanges'
// retransmissions and deadlines and lets a latched source fall silent. Whatever happens, the stranger is sent
// nothing unless it was named, a channel and a peer that both end secure hold the same keys, and a channel started
// has ended its exchange, secure or not, once its deadline passed. Each input starts from empty caches. Each record
// of the input: a byte choosing the action and the source, then its operands.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <re.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "fuzz-input.hh"
#include "media/rtp-socket.hh"
#include "media/zrtp-channel.hh"
#include "net/net-loop.hh"
#include "zrtp/session.hh"

using namespace tessaron;

namespace {
constexpr uint16_t kMinPort = 49152;
constexpr uint16_t kMaxPort = 65534;
// The sources: where the peer's SDP says it is, its NAT, a replayer of what the peer sent, a stranger.
enum Source { kNamed, kNat, kReplayer, kStranger, kSources };

// The network thread and the sources' sockets, for the whole run.
struct Bench {
	std::shared_ptr<NetLoop> loop = NetLoop::acquire();
	int sockets[kSources] = {};
	uint16_t ports[kSources] = {};
	// What the channel's socket received, in bytes with their IP and UDP headers.
	std::atomic<uint64_t> sent{0}, received{0};

	Bench() {
		for (int source = 0; source < kSources; ++source)
			sockets[source] = fuzz::loopbackUdpSocket(ports[source]);
	}

	bool send(int source, uint16_t port, const std::string &datagram) const {
		return fuzz::sendToLoopback(sockets[source], port, datagram);
	}
	// The next datagram a source's socket holds; empty when none.
	std::string receive(int source) const {
		char buffer[2048];
		const ssize_t length = recv(sockets[source], buffer, sizeof buffer, MSG_DONTWAIT);
		return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
	}
};

using Time = std::chrono::steady_clock::time_point;
using std::chrono::milliseconds;

// The time of the channel, its exchange and the peer's: it moves only when the input says. Read in both threads.
struct SimulatedClock {
	const Time start = std::chrono::steady_clock::now();
	std::atomic<int64_t> elapsedMs{0};
	Time now() const {
		return start + milliseconds(elapsedMs.load());
	}
};

// A timer on the simulated clock: what is armed fires once the clock passed its time.
struct SimulatedTimer {
	std::optional<Time> at;
	std::function<void()> fired;
	void arm(const SimulatedClock &clock, milliseconds delay, std::function<void()> what) {
		if (delay.count() <= 0) {
			at.reset();
			return;
		}
		at = clock.now() + delay;
		fired = std::move(what);
	}
	// Fires when due; true when it did.
	bool fireIfDue(const SimulatedClock &clock) {
		if (!at || *at > clock.now()) return false;
		at.reset();
		const auto what = std::move(fired);
		what();
		return true;
	}
	// Milliseconds of the clock when it is due; none when nothing is armed.
	std::optional<int64_t> dueMs(const SimulatedClock &clock) const {
		if (!at) return std::nullopt;
		return std::chrono::duration_cast<milliseconds>(*at - clock.start).count();
	}
};

// The peer: its exchange, what it sent and has yet to go, and what it sent before (for the replayer).
struct Peer {
	std::unique_ptr<zrtp::Session> session;
	std::deque<zrtp::Bytes> outbox;
	std::vector<std::string> sent;
	std::optional<zrtp::Result> result;
	uint16_t sequence = 0;
	SimulatedTimer timer; // in the target's thread
};

// The call's side, in the network thread.
struct Channel {
	std::unique_ptr<media::RtpSocket> socket;
	std::unique_ptr<media::ZrtpChannel> channel;
	std::optional<media::ZrtpChannel::Outcome> outcome;
	SimulatedTimer timer;
	std::optional<int64_t> startedMs; // on the simulated clock
};

void ignoreRtp(const struct sa *, const struct rtp_header *, struct mbuf *, void *) {}
void ignoreRtcp(const struct sa *, struct rtcp_msg *, void *) {}

zrtp::Session::Settings settingsOf(std::shared_ptr<zrtp::Cache> cache, bool initiates, uint8_t choice) {
	zrtp::Session::Settings settings;
	settings.cache = std::move(cache);
	settings.mayInitiate = initiates;
	settings.peerAddress = initiates ? "sip:callee@fuzz.test" : "sip:caller@fuzz.test";
	// X25519 keeps a run quick.
	settings.keyAgreements = {"X255"};
	settings.ciphers = {choice & 2 ? "AES3" : "AES1"};
	settings.authTags = {choice & 4 ? "HS32" : "HS80"};
	return settings;
}

// Sends datagrams to the channel and waits until its socket has read them.
class Wire {
public:
	Wire(Bench &bench, uint16_t port) : mBench(bench), mPort(port), mExpected(bench.received) {}
	void send(int source, const std::string &datagram) {
		if (datagram.empty() || !mBench.send(source, mPort, datagram)) return;
		mExpected += datagram.size() + 28;
	}
	void settle() const {
		bool read = false;
		for (int wait = 0; wait < 1000 && !read; ++wait)
			mBench.loop->call([&] { read = mBench.received >= mExpected; });
	}

private:
	Bench &mBench;
	uint16_t mPort;
	uint64_t mExpected;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	static auto *bench = new Bench;
	fuzz::Input input(data, size);
	const uint8_t setup = input.byte();
	const bool channelInitiates = setup & 1;
	fuzz::ZrtpCaches caches;
	SimulatedClock clock;
	const auto now = [&clock] { return clock.now(); };

	Peer peer;
	zrtp::Session::Callbacks callbacks;
	callbacks.send = [&peer](const zrtp::Bytes &message) { peer.outbox.push_back(message); };
	callbacks.secure = [&peer](const zrtp::Result &result) { peer.result = result; };
	callbacks.setTimer = [&peer, &clock](milliseconds delay) {
		peer.timer.arm(clock, delay, [&peer] { peer.session->timeout(); });
	};
	std::string error;
	zrtp::Session::Settings peerSettings = settingsOf(caches.get("peer"), !channelInitiates, setup);
	peerSettings.clock = now;
	peer.session = zrtp::Session::create(std::move(peerSettings), std::move(callbacks), error);
	fuzz::check(peer.session != nullptr, "the peer's exchange is made");

	Channel call;
	bench->loop->call([&] {
		struct sa bind;
		sa_set_str(&bind, "127.0.0.1", 0);
		call.socket =
		    media::RtpSocket::listen(bind, kMinPort, kMaxPort, ignoreRtp, ignoreRtcp, nullptr, "audio", error);
		if (!call.socket) return;
		call.socket->count(&bench->sent, &bench->received);
		media::ZrtpChannel::Clock channelClock{now, [&call, &clock](milliseconds delay, std::function<void()> fired) {
			                                       call.timer.arm(clock, delay, std::move(fired));
		                                       }};
		call.channel = media::ZrtpChannel::create(
		    *call.socket, settingsOf(caches.get("channel"), channelInitiates, setup),
		    [&call](const media::ZrtpChannel::Outcome &outcome) { call.outcome = outcome; }, error,
		    std::move(channelClock));
		if (!call.channel) return;
		call.channel->setPeerHelloHash(peer.session->helloHash());
		peer.session->setPeerHelloHash(call.channel->helloHash());
	});
	if (call.channel) {
		Wire wire(*bench, call.socket->port());
		peer.session->start();
		bool strangerNamed = false;
		int peerAt = kNamed; // where the peer's packets come from
		// What the channel sent reaches the peer wherever it went, and the stranger only where it was named.
		const auto deliver = [&] {
			wire.settle();
			for (int source = 0; source < kSources; ++source)
				for (std::string datagram; !(datagram = bench->receive(source)).empty();) {
					fuzz::check(source != kStranger || strangerNamed, "the channel sends a stranger nothing");
					const auto packet =
					    zrtp::readPacket(reinterpret_cast<const uint8_t *>(datagram.data()), datagram.size());
					if (packet) peer.session->receive(*packet);
				}
		};
		// The peer's next message, from where it is.
		const auto next = [&] {
			if (peer.outbox.empty()) return;
			const zrtp::Bytes packet = zrtp::writePacket(peer.sequence++, 0x9e3779b9, peer.outbox.front());
			peer.outbox.pop_front();
			peer.sent.emplace_back(packet.begin(), packet.end());
			wire.send(peerAt, peer.sent.back());
		};
		const auto start = [&] {
			wire.settle();
			bench->loop->call([&] {
				if (!call.startedMs) call.startedMs = clock.elapsedMs.load();
				call.channel->start("127.0.0.1", bench->ports[kNamed]);
			});
		};
		// Time passes: the timers due fire in turn (the channel's in the network thread), up to so many.
		const auto pass = [&](int64_t ms, int fires) {
			const int64_t until = clock.elapsedMs + ms;
			for (int turn = 0; turn < fires; ++turn) {
				std::optional<int64_t> due;
				bench->loop->call([&] { due = call.timer.dueMs(clock); });
				const auto peerDue = peer.timer.dueMs(clock);
				if (peerDue && (!due || *peerDue < *due)) due = peerDue;
				if (!due || *due > until) break;
				clock.elapsedMs = std::max<int64_t>(clock.elapsedMs, *due);
				bench->loop->call([&] { call.timer.fireIfDue(clock); });
				peer.timer.fireIfDue(clock);
			}
			clock.elapsedMs = std::max<int64_t>(clock.elapsedMs, until);
		};
		for (int step = 0; step < 64 && !input.empty(); ++step) {
			const uint8_t action = input.byte();
			const int source = (action >> 3) % kSources;
			switch (action & 0x07) {
				case 0: { // the stranger's (or another source's) bytes, their CRC written
					std::string datagram = input.bytes(input.u16() % 1500);
					fuzz::putZrtpCrc(datagram);
					wire.send(source, datagram);
					break;
				}
				case 1: // the peer's next message
					next();
					break;
				case 2: // the peer's messages come from another source of its own from now on
					peerAt = source == kStranger ? kNat : source;
					break;
				case 3: // a copy of one the peer sent, from the replayer
					if (!peer.sent.empty()) wire.send(kReplayer, peer.sent[input.byte() % peer.sent.size()]);
					break;
				case 4: // the exchange starts towards the named address, taking what was held
					start();
					break;
				case 5: // ICE chose another pair
					wire.settle();
					strangerNamed = strangerNamed || source == kStranger;
					bench->loop->call([&] { call.channel->move("127.0.0.1", bench->ports[source]); });
					break;
				case 6: // time passes, up to 16 s
					wire.settle();
					pass(input.u16() / 4, 64);
					break;
				default: // what the channel sent arrives
					deliver();
					break;
			}
		}
		// The exchange goes on as sent until neither side has anything left to say.
		start();
		for (int round = 0; round < 20; ++round) {
			while (!peer.outbox.empty())
				next();
			deliver();
			if (peer.outbox.empty()) break;
		}
		bench->loop->call([&] {
			if (call.outcome && call.outcome->secure && peer.result)
				fuzz::check(call.outcome->result.sendKey == peer.result->receiveKey &&
				                call.outcome->result.receiveKey == peer.result->sendKey,
				            "a channel and a peer both secure hold the same keys");
		});
		// Past its deadline, whatever was lost, the exchange has ended.
		wire.settle();
		pass(zrtp::Session::Settings{}.deadline.count() + 1000, 256);
		bench->loop->call([&] {
			fuzz::check(call.outcome.has_value() || clock.elapsedMs < *call.startedMs + 16000,
			            "a channel's exchange ends, secure or failed, by its deadline");
		});
	}
	// The channel leaves the socket it listens on first; its timer goes with it.
	bench->loop->call([&] {
		call.channel.reset();
		call.socket.reset();
		call.timer = SimulatedTimer{};
	});
	for (int source = 0; source < kSources; ++source)
		while (!bench->receive(source).empty()) {
		}
	return 0;
}
