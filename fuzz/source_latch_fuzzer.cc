// Fuzz target of the latch that chooses where a call's packets are taken from: packets from a table of sources (the
// address the SDP names, ports of its host, of a NAT's host, of strangers' hosts, IPv4 and IPv6), of a few SSRCs,
// their sequence numbers following or not, in the clear or keyed, before the stream started or after, with our SDPs
// leaving and the peer's coming, the signalling naming hosts, the named address changing, ICE moving it, the clock
// stepping. A model of the order of trust follows beside the latch, and each of the latch's choices must be the
// model's: what it takes (safety) and what it must take (liveness: the address named at once, a host the signalling
// names at once from a lower rank, the source learnt back at once, a source within its run, another port of a known
// host once the holder fell silent or after an SDP), and where the peer is answered (the source latched). The
// sources of the one host with more ports than the latch counts at once are checked for safety only: which of them
// keep their runs is the latch's choice.
#include <re.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <vector>

#include "fuzz-input.hh"
#include "media/source-latch.hh"

using tessaron::media::SourceLatch;

namespace {
constexpr int kSources = 16;
constexpr uint64_t kSilenceMs = SourceLatch::kSilenceMs;
constexpr int kCrowdedHost = 2; // more ports than the latch counts at once

int hostOf(int source) {
	return source <= 1 ? 0 : source <= 4 ? 1 : source <= 9 ? 2 : source <= 13 ? 3 : 4;
}

struct sa addressOf(int source) {
	static const char *const texts[kSources] = {
	    "192.0.2.10:4000",      "192.0.2.10:4002",      "198.51.100.7:5002",      "198.51.100.7:5004",
	    "198.51.100.7:5006",    "203.0.113.9:6005",     "203.0.113.9:6006",       "203.0.113.9:6007",
	    "203.0.113.9:6008",     "203.0.113.9:6009",     "[2001:db8::1:1]:7000",   "[2001:db8::1:2]:7000",
	    "[2001:db8::1:3]:7000", "[2001:db8::1:4]:7000", "[2001:db8:0:1::1]:7000", "[2001:db8:0:1::2]:7000"};
	struct sa address;
	sa_decode(&address, texts[source], strlen(texts[source]));
	return address;
}

// The order of trust.
enum Rank { kNamed = 1, kNamedHost, kLearnt, kOther };

// What the rules say of the packets so far.
struct Model {
	struct Source {
		uint32_t sentSsrc = 0; // of its last packet
		uint16_t sentSequence = 0;
		uint32_t ssrc = 0;
		uint16_t sequence = 0;
		int run = 0;             // its clear packets in a row counted since the latch last moved
		uint64_t recordedMs = 0; // first counted
		bool recorded = false;
	};
	std::array<Source, kSources> sources;
	uint64_t now = 1000;
	bool oursLeft = false, started = false, keyed = false, mayMove = true;
	std::set<int> barred;     // hosts
	std::set<int> namedHosts; // by the signalling
	std::vector<int> left;    // addresses named by SDPs since replaced, the last four
	int named = -1, holder = -1, learnt = -1;
	bool namedHeard = false;
	uint64_t heardMs = 0, latchedMs = 0, signalledMs = 0;

	Rank rank(int source) const {
		if (source == named) return kNamed;
		if ((named >= 0 && hostOf(source) == hostOf(named)) || namedHosts.count(hostOf(source))) return kNamedHost;
		return learnt >= 0 && hostOf(source) == hostOf(learnt) ? kLearnt : kOther;
	}
	bool isLeft(int source) const {
		return std::find(left.begin(), left.end(), source) != left.end();
	}
	bool learnable(int source, Rank of) const {
		if (isLeft(source)) return false;
		if (of == kNamedHost) return true;
		return !barred.count(hostOf(source)) && (of == kLearnt || (!namedHeard && learnt < 0));
	}
	bool silent() const {
		return mayMove && now - heardMs >= kSilenceMs;
	}
	// A source of the holder's rank that completed its run takes the stream now; exact: its first count is known.
	bool mayTakeOver(int source, bool exact) const {
		if (!mayMove) return false;
		if (silent()) return true;
		const Source &heard = sources[source];
		const bool nearSignal = heard.recordedMs + kSilenceMs >= signalledMs &&
		                        heard.recordedMs <= signalledMs + kSilenceMs && heard.recordedMs > latchedMs;
		return (nearSignal || !exact) && rank(source) <= kLearnt && rank(source) <= rank(holder);
	}
	void relatch(int source) {
		holder = source;
		if (source == named)
			namedHeard = true;
		else
			learnt = source;
		heardMs = latchedMs = now;
		for (auto &each : sources)
			each.run = 0;
	}
	// Counts a clear packet of a source that may be learnt; true once its run is long enough.
	bool count(int source, uint32_t ssrc, uint16_t sequence) {
		Source &heard = sources[source];
		if (!heard.recorded) {
			heard.recorded = true;
			heard.recordedMs = now;
		}
		const bool next = heard.run > 0 && heard.ssrc == ssrc && sequence == static_cast<uint16_t>(heard.sequence + 1);
		heard.run = next ? heard.run + 1 : 1;
		heard.ssrc = ssrc;
		heard.sequence = sequence;
		return heard.run >= SourceLatch::kLearnPackets;
	}
	void expect(int source) {
		if (named >= 0 && named != source && named != learnt) {
			if (left.size() >= SourceLatch::kLeftAddresses) left.erase(left.begin());
			left.push_back(named);
		}
		named = source;
		namedHeard = false;
		holder = -1;
	}
};

void packet(SourceLatch &latch, Model &model, fuzz::Input &input) {
	const int source = input.byte() % kSources;
	const uint8_t shape = input.byte();
	auto &sent = model.sources[source];
	const uint32_t ssrc = 1 + (shape & 3);
	// Mostly the next of the source's packets, else any.
	const uint16_t sequence = (shape >> 2 & 3) == 3   ? input.u16()
	                          : sent.sentSsrc == ssrc ? static_cast<uint16_t>(sent.sentSequence + 1)
	                                                  : 0;
	sent.sentSsrc = ssrc;
	sent.sentSequence = sequence;
	const bool authenticated = shape & 0x10;
	model.now += (shape >> 5) * 7;
	const bool held = !model.started;

	// The socket tells every datagram's source first.
	latch.heard(addressOf(source));
	if (!model.oursLeft) model.barred.insert(hostOf(source));
	const bool admitted = latch.admit(addressOf(source), {ssrc, sequence, model.keyed, authenticated, held}, model.now);

	// What the rules say: whether the packet is taken (and moves the latch), and whether the latch must take it.
	bool expected = false;
	bool exact = true;
	const Rank rank = model.rank(source);
	const Rank holder = model.holder >= 0 ? model.rank(model.holder) : kOther;
	if (source == model.holder || rank == kNamed) {
		expected = true;
	} else if (model.keyed) {
		expected = authenticated && (model.holder < 0 || model.silent());
	} else if (held) {
		expected = false;
	} else if ((rank == kNamedHost || source == model.learnt) &&
	           (model.holder < 0 || (model.mayMove && holder > rank))) {
		expected = true;
	} else if (model.learnable(source, rank)) {
		exact = hostOf(source) != kCrowdedHost;
		const bool run = model.count(source, ssrc, sequence);
		expected = run && (model.holder < 0 || model.mayTakeOver(source, exact));
	}
	if (exact) {
		fuzz::check(!admitted || expected, "the latch takes only what the order of trust lets it take");
		fuzz::check(admitted || !expected, "the latch takes what the order of trust gives it: the address named, a "
		                                   "host named from a lower rank, the source learnt, a run complete");
	} else {
		fuzz::check(!admitted || expected, "of a host with many ports, only a complete run is taken, when it may be");
	}
	if (!admitted) return;
	if (source == model.holder)
		model.heardMs = model.now;
	else
		model.relatch(source);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	SourceLatch latch("media", "RTP");
	Model model;
	while (!input.empty()) {
		const uint8_t op = input.byte();
		switch (op % 12) {
			case 5:
				model.now += input.u16();
				break;
			case 6: {
				// The SDPs either way, and the stream's start (towards the first address named).
				const uint8_t step = input.byte() % 3;
				if (step == 0) {
					latch.ourSdpLeft(model.now);
					model.oursLeft = true;
					model.signalledMs = model.now;
				} else if (step == 1) {
					latch.theirSdpCame(model.now);
					model.signalledMs = model.now;
				} else if (!model.started) {
					latch.expect(addressOf(0));
					model.expect(0);
					model.started = true;
				}
				break;
			}
			case 7: {
				if (!model.started) break;
				const int named = input.byte() % kSources;
				latch.expect(addressOf(named));
				model.expect(named);
				break;
			}
			case 8: {
				if (!model.started) break;
				const int named = input.byte() % kSources;
				latch.follow(addressOf(named), model.now);
				model.named = named;
				model.relatch(named);
				break;
			}
			case 9: {
				const uint8_t step = input.byte();
				if (step & 1) {
					model.mayMove = step & 2;
					latch.setMayMove(model.mayMove);
				} else if (step & 2) {
					// The media is keyed from now on (it never goes back to the clear).
					model.keyed = true;
				} else {
					latch.resumed(model.now);
					model.heardMs = model.now;
				}
				break;
			}
			case 10: {
				// The signalling names hosts (a port of each: the host is what counts).
				const uint8_t mask = input.byte();
				std::vector<struct sa> hosts;
				model.namedHosts.clear();
				for (int host = 1; host <= 4; ++host)
					if (mask & (1 << host)) {
						const int port = host == 1 ? 2 : host == 2 ? 5 : host == 3 ? 10 : 14;
						hosts.push_back(addressOf(port));
						model.namedHosts.insert(host);
					}
				latch.nameHosts(hosts);
				break;
			}
			default:
				packet(latch, model, input);
				break;
		}
		fuzz::check(latch.latched() == (model.holder >= 0),
		            "the latch and the model agree on whether a source is latched");
		const int answered = model.holder >= 0 ? model.holder : model.named;
		if (answered >= 0) {
			const struct sa expected = addressOf(answered);
			fuzz::check(sa_cmp(&latch.peer(), &expected, SA_ALL), "the peer is answered at the source latched");
		} else {
			fuzz::check(!sa_isset(&latch.peer(), SA_ADDR), "nothing is answered before an address is known");
		}
	}
	return 0;
}
