// Two cores calling each other through the registrar, the way the application would run them: one loop that
// sleeps until a core's descriptor wakes it or its next timer is due. Prints, for each codec: the CPU the call
// costs (process time during the call minus the same cores idle, per call and per end), the mouth-to-ear delay
// (a 50 ms 1 kHz burst every second in the caller's microphone file, found in the callee's speaker file; the
// devices' start times put both files on one clock), and INVITE to 200 OK as the caller's loop sees it, with a
// loop that polls every 20 ms as a reference. Then, in G.711, for keys from the SDP (SDES), from ZRTP and from
// DTLS-SRTP: the time from the 200 OK to media keyed (the caller told the call is encrypted), and the CPU of the
// encrypted call against the same call in the clear and the SDES call. Last, calls with ICE between two phones in
// processes of their own (the tests' peer program): INVITE to audio both ways and 200 OK to audio both ways, on
// loopback (the reference) and across the NATs of network namespaces (root only, else skipped with the reason).
// bench_call [baresip] [--short]: "baresip", the comparison with baresip only; --short, one round of each in calls of
// 2 s.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <tessaron/tessaron.hh>

#include "baresip.hh"
#include "common/against-baresip.hh"
#include "common/core-loop.hh"
#include "common/process-clock.hh"
#include "common/short-mode.hh"
#include "core/core-impl.hh"
#include "coturn.hh"
#include "engine-peer.hh"
#include "harness.hh"
#include "kamailio.hh"
#include "media/audio-device-impl.hh"
#include "media/audio-devices.hh"
#include "media/ticked-card.hh"
#include "nat-network.hh"
#include "ports.hh"
#include "tone.hh"

using bench::Clock;
using bench::cpuSeconds;
using bench::loop;
using bench::since;
using bench::waitUntil;
using tessaron::Call;
using tessaron::Core;

namespace {
// How long and how often each part measures.
struct Lengths {
	int callSeconds;
	int idleSeconds;
	int setupRuns;
	int iceRuns;
	int compareRounds;
};
constexpr Lengths kFull{30, 10, 20, 5, 3};
// One round of each, in short calls.
constexpr Lengths kShort{2, 1, 1, 1, 1};
// The run's, set once at the start.
Lengths lengths = kFull;

class Listener : public tessaron::CoreListener {
public:
	void onCallStateChanged(const std::shared_ptr<Core> &,
	                        const std::shared_ptr<Call> &call,
	                        Call::State state,
	                        const std::string &) override {
		if (state == Call::State::IncomingReceived) call->accept();
		if (state == Call::State::Connected && !connectedAt) connectedAt = Clock::now();
		if (state == Call::State::StreamsRunning) running = call;
		if (state == Call::State::Released) ++released;
	}
	void onCallEncryptionChanged(const std::shared_ptr<Core> &,
	                             const std::shared_ptr<Call> &,
	                             bool on,
	                             const std::string &) override {
		if (on && !keyedAt) keyedAt = Clock::now();
	}
	std::optional<Clock::time_point> connectedAt, keyedAt;
	std::shared_ptr<Call> running;
	int released = 0;
};

struct Phone {
	test::TempDir files;
	std::unique_ptr<test::TestCore> core;
	std::shared_ptr<Listener> listener = std::make_shared<Listener>();
	Core *get() const {
		return core->core().get();
	}
	std::shared_ptr<tessaron::media::TickedCard> card(const char *id) const {
		return std::dynamic_pointer_cast<tessaron::media::TickedCard>(get()->impl().audio->card(id));
	}
};

std::unique_ptr<Phone> phone(const std::string &user, const test::Kamailio &registrar) {
	auto phone = std::make_unique<Phone>();
	test::writeBurstsWav(phone->files.file("bursts.wav"), 1000, lengths.callSeconds + 10, 50);
	phone->core = std::make_unique<test::TestCore>(
	    "[sound]\nfile_capture_path=" + phone->files.file("bursts.wav") + "\nfile_capture_loop=0\nfile_playback_path=" +
	    phone->files.file("out-%n.wav") + "\ndisable_ringing=1\ntone_indications=0\n");
	phone->get()->addListener(phone->listener);
	phone->get()->start();
	auto account = test::addAccount(*phone->get(), user, registrar.uri(), test::Kamailio::password(user));
	loop({phone->get()}, [&] { return account->getState() == tessaron::RegistrationState::Ok; });
	return phone;
}

// The onsets of the bursts in a speaker file: 1 ms blocks louder than -30 dBFS after 100 ms of quiet.
std::vector<size_t> onsets(const test::Wav &wav) {
	std::vector<size_t> found;
	const size_t block = static_cast<size_t>(wav.rate / 1000);
	size_t quiet = 0;
	for (size_t at = 0; at + block <= wav.samples.size(); at += block) {
		const double level = test::levelDb({wav.samples.begin() + at, wav.samples.begin() + at + block});
		if (level > -30 && quiet >= 100) found.push_back(at);
		quiet = level > -30 ? 0 : quiet + 1;
	}
	return found;
}

void print(const char *what, std::vector<double> values, const char *unit, double scale = 1) {
	if (values.empty()) {
		std::printf("  %-44s none measured\n", what);
		return;
	}
	std::sort(values.begin(), values.end());
	std::printf("  %-44s min %7.2f  median %7.2f  max %7.2f %s\n", what, values.front() * scale,
	            values[values.size() / 2] * scale, values.back() * scale, unit);
}

// The CPU rate of the two cores registered, without a call: the reference.
double idleCpuRate(Phone &alice, Phone &bob) {
	const double idleCpu = cpuSeconds();
	const auto idleStart = Clock::now();
	loop({alice.get(), bob.get()}, [&] { return since(idleStart) >= lengths.idleSeconds; });
	return (cpuSeconds() - idleCpu) / since(idleStart);
}

struct CallRun {
	double cpuRate = 0; // process time per second during the call
	Clock::time_point captureStart, playbackStart;
};

// A call of the run's length from alice to bob, hung up after.
CallRun runCall(Phone &alice, Phone &bob, const std::shared_ptr<tessaron::Address> &bobAddress) {
	alice.listener->running.reset();
	bob.listener->running.reset();
	auto call = alice.get()->inviteAddressWithParams(bobAddress, alice.get()->createCallParams(nullptr));
	loop({alice.get(), bob.get()}, [&] { return alice.listener->running && bob.listener->running; });
	const auto capture = alice.card("file:capture");
	const auto playback = bob.card("file:playback");
	const double callCpu = cpuSeconds();
	const auto callStart = Clock::now();
	loop({alice.get(), bob.get()}, [&] { return since(callStart) >= lengths.callSeconds; });
	CallRun run;
	run.cpuRate = (cpuSeconds() - callCpu) / since(callStart);
	run.captureStart = capture->startedAt();
	run.playbackStart = playback->startedAt();
	const int released = alice.listener->released;
	call->terminate();
	loop({alice.get(), bob.get()}, [&] { return alice.listener->released > released; });
	return run;
}

void measure(const char *codec, const char *disabled, const test::Kamailio &registrar) {
	auto alice = phone("alice", registrar);
	auto bob = phone("bob", registrar);
	for (auto *side : {alice.get(), bob.get()})
		for (const auto &type : side->get()->getAudioPayloadTypes())
			if (disabled && type->getMimeType() == disabled) type->enable(false);
	auto bobAddress = tessaron::Factory::get()->createAddress("sip:bob@test.local");
	std::printf("%s\n", codec);

	// INVITE to 200 OK as the caller's loop sees it: short calls, hung up at once.
	for (bool polling : {false, true}) {
		std::vector<double> setups;
		for (int run = 0; run < lengths.setupRuns; ++run) {
			alice->listener->connectedAt.reset();
			const int released = alice->listener->released;
			const auto sent = Clock::now();
			auto call = alice->get()->inviteAddressWithParams(bobAddress, alice->get()->createCallParams(nullptr));
			loop(
			    {alice->get(), bob->get()}, [&] { return alice->listener->connectedAt.has_value(); }, polling);
			setups.push_back(since(sent, *alice->listener->connectedAt));
			call->terminate();
			loop(
			    {alice->get(), bob->get()}, [&] { return alice->listener->released > released; }, polling);
		}
		print(polling ? "INVITE to 200 OK, loop polling every 20 ms" : "INVITE to 200 OK, loop woken by the engine",
		      setups, "ms", 1000);
	}

	const double idleRate = idleCpuRate(*alice, *bob);
	const CallRun run = runCall(*alice, *bob, bobAddress);
	const double callRate = run.cpuRate;
	const auto captureStart = run.captureStart;
	const auto playbackStart = run.playbackStart;

	std::printf("  %-44s %7.2f %% of one core\n", "CPU, the two cores idle (reference)", idleRate * 100);
	std::printf("  %-44s %7.2f %% of one core\n", "CPU, the two cores in the call", callRate * 100);
	std::printf("  %-44s %7.2f %% of one core (%.2f %% each end)\n", "CPU of the call", (callRate - idleRate) * 100,
	            (callRate - idleRate) * 50);

	// Mouth to ear: burst k leaves alice's microphone k seconds after her device started; a sample of bob's
	// file is heard one frame after bob's device started plus its position.
	std::string heard;
	for (int opening = 1;; ++opening) {
		const std::string path = bob->files.file("out-" + std::to_string(opening) + ".wav");
		if (!test::readWav(path).valid) break;
		heard = path;
	}
	const auto wav = test::readWav(heard);
	const double offset = since(captureStart, playbackStart) + 0.020;
	std::vector<double> delays;
	for (size_t onset : onsets(wav)) {
		const double at = offset + static_cast<double>(onset) / wav.rate;
		const double delay = at - std::floor(at);
		// The first seconds are the jitter buffer settling.
		if (at > 10) delays.push_back(delay);
	}
	print("mouth to ear (bursts after 10 s)", delays, "ms", 1000);
}

// G.711 calls in the clear, with SDES keys, ZRTP and DTLS-SRTP: 200 OK to keyed media, and the CPU of each call.
void measureEncryption(const test::Kamailio &registrar) {
	auto alice = phone("alice", registrar);
	auto bob = phone("bob", registrar);
	for (auto *side : {alice.get(), bob.get()})
		for (const auto &type : side->get()->getAudioPayloadTypes())
			if (type->getMimeType() == "opus") type->enable(false);
	auto bobAddress = tessaron::Factory::get()->createAddress("sip:bob@test.local");
	std::printf("Encryption, G.711 (PCMU)\n");
	const double idleRate = idleCpuRate(*alice, *bob);
	const struct {
		tessaron::MediaEncryption encryption;
		const char *name;
	} modes[] = {{tessaron::MediaEncryption::None, "in the clear"},
	             {tessaron::MediaEncryption::SRTP, "SDES"},
	             {tessaron::MediaEncryption::ZRTP, "ZRTP"},
	             {tessaron::MediaEncryption::DTLS, "DTLS-SRTP"}};
	double clearCost = 0, sdesCost = 0;
	for (const auto &mode : modes) {
		for (auto *side : {alice.get(), bob.get()})
			side->get()->setMediaEncryption(mode.encryption);
		if (mode.encryption != tessaron::MediaEncryption::None) {
			std::vector<double> keyed;
			for (int run = 0; run < lengths.setupRuns; ++run) {
				alice->listener->connectedAt.reset();
				alice->listener->keyedAt.reset();
				const int released = alice->listener->released;
				const auto sent = Clock::now();
				auto call = alice->get()->inviteAddressWithParams(bobAddress, alice->get()->createCallParams(nullptr));
				// A call that is not keyed within 5 s is not counted.
				loop({alice->get(), bob->get()}, [&] {
					return alice->listener->keyedAt.has_value() || alice->listener->released > released ||
					       since(sent) > 5;
				});
				if (alice->listener->keyedAt && alice->listener->connectedAt)
					keyed.push_back(std::max(0.0, since(*alice->listener->connectedAt, *alice->listener->keyedAt)));
				call->terminate();
				loop({alice->get(), bob->get()}, [&] { return alice->listener->released > released; });
			}
			const std::string what = std::string("200 OK to keyed media, ") + mode.name;
			print(what.c_str(), keyed, "ms", 1000);
		}
		const double cost = runCall(*alice, *bob, bobAddress).cpuRate - idleRate;
		const std::string what = std::string("CPU of the call, ") + mode.name;
		if (mode.encryption == tessaron::MediaEncryption::None) {
			clearCost = cost;
			std::printf("  %-44s %7.2f %% of one core (reference)\n", what.c_str(), cost * 100);
			continue;
		}
		if (mode.encryption == tessaron::MediaEncryption::SRTP) sdesCost = cost;
		std::printf("  %-44s %7.2f %% of one core (%+.0f %% on the clear call", what.c_str(), cost * 100,
		            clearCost > 0 ? (cost / clearCost - 1) * 100 : 0.0);
		if (mode.encryption != tessaron::MediaEncryption::SRTP)
			std::printf(", %+.0f %% on the SDES call", sdesCost > 0 ? (cost / sdesCost - 1) * 100 : 0.0);
		std::printf(")\n");
	}
}

// One established call of the run's length from an engine core of this process (file microphone and speaker) to
// `far`.
std::optional<bench::Spend> engineCallTo(const test::Baresip &far, const std::string &microphone) {
	test::TempDir files;
	test::TestCore core(bench::fileSound(microphone, files.path()) +
	                    "[sip]\nsip_udp_port=" + std::to_string(test::freePort()) + "\n");
	auto listener = std::make_shared<Listener>();
	core->addListener(listener);
	if (core->start() != 0 || !test::addAccount(*core.core(), "alice")) return std::nullopt;
	auto call = core->inviteAddressWithParams(tessaron::Factory::get()->createAddress(far.uri()),
	                                          core->createCallParams(nullptr));
	const auto sent = Clock::now();
	loop({core.core().get()}, [&] { return listener->running || listener->released || since(sent) > 10; });
	if (!listener->running) return std::nullopt;
	const bench::Spend spend = bench::spendOf("self", [&] {
		const auto start = Clock::now();
		loop({core.core().get()}, [&] { return since(start) >= lengths.callSeconds; });
	});
	call->terminate();
	loop({core.core().get()}, [&] { return listener->released > 0; });
	return spend;
}

// Established calls to a far baresip (not counted): an engine core of this process, and in its place a baresip with
// a file microphone (the same set-up, the reference of the goals) and one with its sine (its lightest source), in
// rounds that measure them one right after the other, in turns; medians of the figures and of the paired ratios.
void measureAgainstBaresip(const char *what, const char *codec, const std::vector<std::string> &modules) {
	const bench::Speech microphone(lengths.callSeconds);
	bench::FarBaresip far(codec, modules);
	std::printf("%s\n", what);
	if (!far.far().isRunning()) {
		std::printf("  the far baresip did not start:\n%s\n", far.far().log().c_str());
		return;
	}
	const std::function<std::optional<bench::Spend>()> phones[] = {
	    [&] { return engineCallTo(far.far(), microphone.path()); },
	    [&] { return bench::baresipCall(far, microphone.path(), lengths.callSeconds); },
	    [&] { return bench::baresipCall(far, "", lengths.callSeconds); },
	};
	const char *names[] = {"engine", "baresip (file)", "baresip (sine)"};
	std::vector<bench::Spend> spends[3];
	for (int round = 0; round < lengths.compareRounds; ++round) {
		// The order turns, so that a machine getting busier favours none of them.
		std::optional<bench::Spend> spend[3];
		bool all = true;
		for (int i = 0; i < 3; ++i) {
			const int which = (i + round) % 3;
			spend[which] = phones[which]();
			if (!spend[which] || spend[which]->whole <= 0) {
				std::printf("  round %d: the call of the %s did not come up\n%s\n", round + 1, names[which],
				            far.far().log().c_str());
				all = false;
			}
		}
		if (!all) continue;
		for (int i = 0; i < 3; ++i)
			spends[i].push_back(*spend[i]);
	}
	if (spends[0].empty()) return;
	const auto whole = [](const bench::Spend &spend) { return spend.whole; };
	bench::printBeside("whole process", spends[0], whole, spends[1], "within x1.5");
	bench::printBeside("the engine's threads (tsr-...)", spends[0], bench::engineThreads, spends[1], "within x1.0");
	bench::printBeside("whole process, baresip with its sine", spends[0], whole, spends[2]);
	bench::printRatios(spends[0], spends[1]);
	bench::printThreads("by thread, this process (medians)", spends[0]);
	bench::printThreads("by thread, baresip (file) (medians)", spends[1]);
	bench::printThreads("by thread, baresip (sine) (medians)", spends[2]);
}

void compareWithBaresip() {
	std::printf("Established calls of %d s to a baresip (the far end, not counted) on loopback, %d rounds: an engine "
	            "core of this process with a file as microphone (48 kHz mono) and its speaker into a file, and in its "
	            "place a baresip with the same file (aufile) or its sine (ausine), its speaker into a file (sndfile) "
	            "and a bridge (aubridge)\n",
	            lengths.callSeconds, lengths.compareRounds);
	measureAgainstBaresip("G.711 (PCMU)", "pcmu", {});
	measureAgainstBaresip("Opus", "opus/48000/2", {"opus"});
}

// Calls from alice to bob (peer programs, started by `start` where they belong), each kept 4 s and hung up by bob:
// from alice's INVITE, and from the 200 OK she got, to the tone at both speakers (the later of the two); until the
// checks chose their pair the audio goes to the default candidates (the relays, with one). From the 200 OK to the
// pair alice's checks chose, in the calls where they chose one within the call. A call whose audio did not come
// both ways is counted apart.
void measureIceCalls(
    const char *what,
    const std::function<std::pair<std::unique_ptr<test::EnginePeer>, std::unique_ptr<test::EnginePeer>>()> &start) {
	auto [alice, bob] = start();
	if (!waitUntil([&] { return alice->find("registered") >= 0 && bob->find("registered") >= 0; }, 10)) {
		std::printf("  %s: the phones did not register\n%s\n%s\n", what, alice->log().c_str(), bob->log().c_str());
		return;
	}
	std::vector<double> setups, afterAnswer, chosenAfter;
	int silent = 0;
	std::string pair;
	for (int run = 0; run < lengths.iceRuns; ++run) {
		const size_t aliceFrom = alice->said().size(), bobFrom = bob->said().size();
		alice->send("call sip:bob@test.local");
		const bool running =
		    waitUntil([&] { return alice->find("call 8", aliceFrom) >= 0 && bob->find("call 8", bobFrom) >= 0; }, 10);
		if (running) waitUntil([] { return false; }, 4);
		bob->send("hangup");
		if (!running ||
		    !waitUntil([&] { return alice->find("heard", aliceFrom) >= 0 && bob->find("heard", bobFrom) >= 0; }, 10)) {
			++silent;
			continue;
		}
		const auto &aliceSaid = alice->said();
		const auto &bobSaid = bob->said();
		const int chosen = alice->find("log [media] ICE chose the pair ", aliceFrom);
		if (chosen >= 0) {
			pair = aliceSaid[size_t(chosen)].what.substr(31);
			chosenAfter.push_back(
			    since(aliceSaid[size_t(alice->find("call 7", aliceFrom))].at, aliceSaid[size_t(chosen)].at));
		}
		long long aliceHeard = 0, bobHeard = 0;
		std::sscanf(aliceSaid[size_t(alice->find("heard", aliceFrom))].what.c_str(), "heard %*f %lld", &aliceHeard);
		std::sscanf(bobSaid[size_t(bob->find("heard", bobFrom))].what.c_str(), "heard %*f %lld", &bobHeard);
		if (!aliceHeard || !bobHeard) {
			++silent;
			continue;
		}
		const Clock::time_point bothHeard(std::chrono::nanoseconds(std::max(aliceHeard, bobHeard)));
		setups.push_back(since(aliceSaid[size_t(alice->find("calling", aliceFrom))].at, bothHeard));
		afterAnswer.push_back(since(aliceSaid[size_t(alice->find("call 7", aliceFrom))].at, bothHeard));
	}
	std::printf("%s\n", what);
	print("INVITE to audio both ways", setups, "ms", 1000);
	print("200 OK to audio both ways", afterAnswer, "ms", 1000);
	print("200 OK to the pair ICE chose (alice's side)", chosenAfter, "ms", 1000);
	std::printf("  %-44s %s (chosen in %zu of %d calls of 4 s)\n", "pair ICE chose (alice's side)",
	            pair.empty() ? "none" : pair.c_str(), chosenAfter.size(), lengths.iceRuns);
	if (silent) std::printf("  %-44s %d of %d\n", "calls without audio both ways", silent, lengths.iceRuns);
}

void measureAcrossNats() {
	using test::EnginePeer;
	using test::NatNetwork;
	using test::Traversal;
	using Place = NatNetwork::Place;
	std::printf("Calls with ICE between two phones in processes of their own, G.711 or Opus as they agree, %d runs\n",
	            lengths.iceRuns);
	{
		test::TempDir services;
		test::Kamailio registrar(services.path());
		measureIceCalls("Loopback, host candidates (reference)", [&] {
			return std::make_pair(std::make_unique<EnginePeer>("alice", registrar.uri(), "127.0.0.1", Traversal::Ice),
			                      std::make_unique<EnginePeer>("bob", registrar.uri(), "127.0.0.1", Traversal::Ice));
		});
	}
	NatNetwork network;
	if (!network.available()) {
		std::printf("Across NATs: skipped, %s\n", network.why().c_str());
		return;
	}
	test::TempDir services;
	network.enter(Place::Public);
	test::Kamailio registrar(services.path(), "MD5", 0, 0, NatNetwork::kPublicAddress);
	test::Coturn coturn(services.path(), NatNetwork::kPublicAddress);
	network.leave();
	const struct {
		Place bobAt;
		const char *what;
	} cases[] = {
	    {Place::Public, "Across the easy NAT: alice at home 1, bob in the public network (a direct pair)"},
	    {Place::Home2, "Across the two NATs: bob behind the symmetric one (the direct path fails, the relay is used)"},
	};
	for (const auto &c : cases) {
		measureIceCalls(c.what, [&] {
			network.enter(Place::Home1);
			auto alice = std::make_unique<EnginePeer>("alice", registrar.uri(), NatNetwork::homeAddress(Place::Home1),
			                                          Traversal::IceRelay, coturn.server());
			network.enter(c.bobAt);
			auto bob = std::make_unique<EnginePeer>("bob", registrar.uri(),
			                                        c.bobAt == Place::Public ? NatNetwork::kPublicAddress
			                                                                 : NatNetwork::homeAddress(c.bobAt),
			                                        Traversal::IceRelay, coturn.server());
			network.leave();
			return std::make_pair(std::move(alice), std::move(bob));
		});
	}
}
} // namespace

int main(int argc, char *argv[]) {
	if (bench::shortMode(argc, argv)) lengths = kShort;
	compareWithBaresip();
	// "bench_call baresip": that comparison only.
	if (argc > 1 && std::string(argv[1]) == "baresip") return 0;
	test::TempDir services;
	test::Kamailio registrar(services.path());
	if (!registrar.isRunning()) {
		std::fprintf(stderr, "the registrar did not start:\n%s\n", registrar.log().c_str());
		return 1;
	}
	std::printf("Calls of %d s between two cores through the registrar, file devices, loopback\n", lengths.callSeconds);
	measure("G.711 (PCMU)", "opus", registrar);
	measure("Opus", nullptr, registrar);
	measureEncryption(registrar);
	measureAcrossNats();
	std::printf(
	    "Goals: CPU of a call under 2 %% (G.711) and 4 %% (Opus) of one core, mouth to ear under 80 ms, "
	    "INVITE to 200 OK under 5 ms, ZRTP keyed within 300 ms and DTLS-SRTP within 200 ms of the 200 OK, the "
	    "CPU of a ZRTP or DTLS-SRTP call within 10 %% of the SDES call, audio both ways within 1 s of the 200 OK "
	    "with ICE across the NATs.\n");
	return 0;
}
