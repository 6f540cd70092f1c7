// Fuzz target of the latch that chooses where a call's packets are taken from: packets from a table of sources (the
// address the SDP names, ports of the peer's host and of a stranger's), of a few SSRCs, their sequence numbers
// following or not, in the clear or keyed, before the stream started or after, with our SDP leaving and the peer's
// coming, the named address changing, the clock stepping. The latch's choices are checked against the rules, which a
// model of its own follows beside it:
// - a source first heard before our SDP left is never learnt; nor is one first heard before the answer came once
//   a source first heard after it was learnt from a run;
// - a source elsewhere than the address named is learnt only after packets in a row of one SSRC in order, and
//   only when the latched source has been silent for a while, or came before the answer and gives way to a later
//   one, and such a source is not answered while it settles;
// - a source alone on its host is learnt once its run is complete, whatever the other hosts send.
#include <re.h>

#include <array>

#include "fuzz-input.hh"
#include "media/source-latch.hh"

using tessaron::media::SourceLatch;

namespace {
constexpr int kSources = 16;
constexpr uint64_t kSilenceMs = SourceLatch::kSilenceMs;

// Source 0 is the address the SDP names at first; 1-4 are ports of one host, 5-15 of another.
struct sa addressOf(int source) {
	struct sa address;
	if (source == 0)
		sa_set_str(&address, "192.0.2.10", 4000);
	else if (source <= 4)
		sa_set_str(&address, "198.51.100.7", static_cast<uint16_t>(5000 + source));
	else
		sa_set_str(&address, "203.0.113.9", static_cast<uint16_t>(6000 + source));
	return address;
}

int hostOf(int source) {
	return source == 0 ? 0 : source <= 4 ? 1 : 2;
}

// What the rules say of the packets so far.
struct Model {
	struct Source {
		uint64_t firstMs = 0;  // first heard while not latched on; 0: not yet
		uint32_t sentSsrc = 0; // of its last packet
		uint16_t sentSequence = 0;
		uint32_t ssrc = 0;
		uint16_t sequence = 0;
		int run = 0;          // its clear packets in a row since the latch last changed
		bool outrun = false;  // early, and a source first heard after it was learnt
		bool counted = false; // its packets counted since the latch last changed
	};
	std::array<Source, kSources> sources;
	uint64_t now = 1000;
	uint64_t oursLeftMs = 0, theirsCameMs = 0;
	bool started = false, keyed = false, mayMove = true;
	int named = -1;
	int holder = -1; // the source latched on
	uint64_t heardMs = 0, latchedMs = 0;
	bool holderEarly = false;

	bool barred(int source) const {
		return sources[source].firstMs < oursLeftMs;
	}
	bool early(int source) const {
		return sources[source].firstMs && !barred(source) && sources[source].firstMs < theirsCameMs;
	}
	void relatch(int source) {
		holder = source;
		heardMs = latchedMs = now;
		holderEarly = false;
		for (auto &each : sources) {
			each.run = 0;
			each.counted = false;
		}
	}
	// Counts a clear packet of a source that may be learnt, as the rules read runs.
	void count(int source, uint32_t ssrc, uint16_t sequence) {
		Source &heard = sources[source];
		const bool next = heard.run > 0 && heard.ssrc == ssrc && sequence == static_cast<uint16_t>(heard.sequence + 1);
		heard.run = next ? heard.run + 1 : 1;
		heard.ssrc = ssrc;
		heard.sequence = sequence;
		heard.counted = true;
	}
	bool aloneOnItsHost(int source) const {
		for (int other = 0; other < kSources; ++other)
			if (other != source && hostOf(other) == hostOf(source) && sources[other].counted) return false;
		return true;
	}
};

void packet(SourceLatch &latch, Model &model, fuzz::Input &input) {
	const uint8_t choice = input.byte();
	const int source = choice % kSources;
	const uint8_t shape = input.byte();
	auto &heard = model.sources[source];
	const uint32_t ssrc = 1 + (shape & 3);
	// Mostly the next of the source's packets, else any.
	const uint16_t sequence = (shape >> 2 & 3) == 3    ? input.u16()
	                          : heard.sentSsrc == ssrc ? static_cast<uint16_t>(heard.sentSequence + 1)
	                                                   : 0;
	heard.sentSsrc = ssrc;
	heard.sentSequence = sequence;
	const bool authenticated = shape & 0x10;
	model.now += (shape >> 5) * 7;
	const bool held = !model.started;
	const bool latched = latch.latched();
	const bool wasHolder = source == model.holder;

	// The socket tells every datagram's source; the latched peer's needs no record.
	latch.heard(addressOf(source), model.now);
	if (!wasHolder && heard.firstMs == 0) heard.firstMs = model.now;
	const bool named = source == model.named;
	const bool clear = !model.keyed;
	const bool counts = clear && !held && !wasHolder && !named && !model.barred(source) && !heard.outrun;
	if (counts) model.count(source, ssrc, sequence);

	const bool admitted = latch.admit(addressOf(source), {ssrc, sequence, model.keyed, authenticated, held}, model.now);
	fuzz::check(latched == (model.holder >= 0), "the latch and the model agree on whether a source is latched");
	const bool silent = model.mayMove && model.now - model.heardMs >= kSilenceMs;
	if (wasHolder) {
		fuzz::check(admitted, "the latched source's packets are taken");
		model.heardMs = model.now;
		return;
	}
	if (named) {
		fuzz::check(admitted, "the address named is taken at once");
		model.relatch(source);
		return;
	}
	if (!admitted) {
		// The many ports of other hosts keep no source alone on its own from being learnt.
		fuzz::check(latched || !counts || model.early(source) || heard.run < SourceLatch::kLearnPackets ||
		                !model.aloneOnItsHost(source),
		            "a source alone on its host is learnt once its run is complete");
		return;
	}
	if (model.keyed) {
		fuzz::check(authenticated, "keyed, only what authenticated is taken");
		fuzz::check(!latched || silent, "keyed, another source is taken only once the latched one fell silent");
		model.relatch(source);
		return;
	}
	fuzz::check(!held, "in the clear, what came before the start is not taken from elsewhere");
	fuzz::check(!model.barred(source), "a source first heard before our SDP left is never learnt");
	fuzz::check(!heard.outrun, "a source outrun by a later one is never learnt");
	fuzz::check(heard.run >= SourceLatch::kLearnPackets, "a source is learnt from packets in a row only");
	const bool givesWay = model.holderEarly && model.now - model.latchedMs < kSilenceMs && model.mayMove &&
	                      model.sources[model.holder].firstMs < heard.firstMs;
	fuzz::check(!latched || silent || givesWay,
	            "a learnt source is locked until it fell silent, or it came before the answer and gives way");
	for (int other = 0; other < kSources; ++other)
		if (model.early(other) && model.sources[other].firstMs < heard.firstMs) model.sources[other].outrun = true;
	model.relatch(source);
	model.holderEarly = model.early(source);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	SourceLatch latch("media", "RTP");
	Model model;
	while (!input.empty()) {
		const uint8_t op = input.byte();
		switch (op % 10) {
			case 5:
				model.now += input.u16();
				break;
			case 6: {
				// What happens before the start: our SDP leaves, the peer's comes, the stream starts, in any order.
				const uint8_t step = input.byte() % 3;
				if (model.started) break;
				if (step == 0 && !model.oursLeftMs) {
					latch.ourSdpLeft(model.now);
					model.oursLeftMs = model.now;
				} else if (step == 1 && !model.theirsCameMs) {
					latch.theirSdpCame(model.now);
					model.theirsCameMs = model.now;
				} else if (step == 2) {
					latch.expect(addressOf(0));
					model.named = 0;
					model.relatch(-1);
					model.started = true;
				}
				break;
			}
			case 7: {
				if (!model.started) break;
				const int named = input.byte() % kSources;
				latch.expect(addressOf(named));
				model.named = named;
				model.relatch(-1);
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
				} else if (model.holder >= 0) {
					latch.resumed(model.now);
					model.heardMs = model.now;
				}
				break;
			}
			default: {
				packet(latch, model, input);
				break;
			}
		}
		if (model.holder >= 0 && model.holderEarly && model.now - model.latchedMs < kSilenceMs && model.named >= 0) {
			const struct sa named = addressOf(model.named);
			fuzz::check(sa_cmp(&latch.peer(), &named, SA_ALL), "a source that came before the answer is not "
			                                                   "answered until it settled");
		}
	}
	return 0;
}
