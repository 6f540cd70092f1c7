// What the call benchmarks share to measure a phone of this process against baresip in the same call: a far baresip
// (not counted) that answers, the file both near phones play as their microphone and the sound settings that make
// an engine core or the program play it and write what it hears into a file, the same call from a baresip in the
// near phone's place (aufile microphone, sndfile speaker), and the CPU of each thread of a process over a call, with
// the figures printed beside baresip's and the paired ratios.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "baresip.hh"
#include "common/median.hh"
#include "common/process-clock.hh"
#include "harness.hh"
#include "tone.hh"

namespace bench {

// Waits for the condition, looking every 10 ms; false after the timeout.
inline bool waitUntil(const std::function<bool()> &done, double seconds) {
	const auto start = Clock::now();
	while (!done()) {
		if (since(start) > seconds) return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return true;
}

// The CPU each thread of a process (a pid, or "self") spent while `wait` ran, per second, by thread name; and the
// whole process's (the threads that lived to its end). The threads that read the baresips' control connections
// belong to the benchmark, not to the phone measured.
struct Spend {
	double whole = 0;
	std::map<std::string, double> threads;
	// The sum of the threads the filter takes by name.
	double of(const std::function<bool(const std::string &)> &take) const {
		double sum = 0;
		for (const auto &[name, used] : threads)
			if (take(name)) sum += used;
		return sum;
	}
};
inline Spend spendOf(const std::string &process, const std::function<void()> &wait) {
	const auto before = threadCpuSeconds(process);
	const auto start = Clock::now();
	wait();
	const auto after = threadCpuSeconds(process);
	const double seconds = since(start);
	Spend spend;
	for (const auto &[tid, thread] : after) {
		if (thread.name == test::Baresip::kControlThread) continue;
		const auto earlier = before.find(tid);
		const double used = (thread.seconds - (earlier == before.end() ? 0 : earlier->second.seconds)) / seconds;
		spend.threads[thread.name] += used;
		spend.whole += used;
	}
	return spend;
}

// The engine's own threads (named "tsr-..."), without the thread that turns the core.
inline bool isEngineThread(const std::string &name) {
	return name.rfind("tsr-", 0) == 0;
}
inline double engineThreads(const Spend &spend) {
	return spend.of(isEngineThread);
}

// The file the near phones play as their microphone: talk spurts of a voice-like sound (what a call carries, and
// what a speech codec's encoder is tuned for), 48 kHz mono, for longer than a call of `callSeconds`.
class Speech {
public:
	explicit Speech(int callSeconds) {
		test::writeSpeechWav(path(), callSeconds + 10);
	}
	std::string path() const {
		return mFolder.file("speech.wav");
	}

private:
	test::TempDir mFolder;
};

// The far end of the calls: a baresip (carol) that answers at once, or dials, in `codec` (baresip's name,
// "opus/48000/2"; its module among `modules` unless G.711) with its sine.
class FarBaresip {
public:
	FarBaresip(const char *codec, const std::vector<std::string> &modules) {
		mOptions.codecs = codec;
		mOptions.modules = modules;
		mOptions.user = "carol";
		mFar.emplace(mFolder.path(), mOptions);
	}
	test::Baresip &far() {
		return *mFar;
	}
	const test::Baresip &far() const {
		return *mFar;
	}
	// The options of the far one, the base of a near baresip's.
	const test::Baresip::Options &options() const {
		return mOptions;
	}

private:
	test::TempDir mFolder;
	test::Baresip::Options mOptions;
	std::optional<test::Baresip> mFar;
};

// The sound settings of a near phone of the engine: the file as its microphone, played once, its speaker into
// files of the folder (a file each time it opens), the ringer silent, no ringing and no tones.
inline std::string fileSound(const std::string &microphone, const std::string &speakerFolder) {
	return "[sound]\nbackends=file,null\nfile_capture_path=" + microphone +
	       "\nfile_capture_loop=0\nfile_playback_path=" + speakerFolder +
	       "/out-%n.wav\ncapture_dev_id=file:capture\nplayback_dev_id=file:playback\nringer_dev_id=null:playback\n"
	       "disable_ringing=1\ntone_indications=0\n";
}

// Who places the calls: the near phone (measured) or the far one.
enum class Dialer { Near, Far };

// An established call of `seconds` between a baresip with the file as microphone (aufile; none: its sine) and its
// speaker into a file (sndfile, aubridge) and the far one: its whole process; none when the call did not come up.
inline std::optional<Spend>
baresipCall(FarBaresip &far, const std::string &microphone, int seconds, Dialer dialer = Dialer::Near) {
	test::TempDir folder;
	test::Baresip::Options options = far.options();
	options.user = "alice";
	options.microphoneFile = microphone;
	test::Baresip near(folder.path(), options);
	test::Baresip &dialing = dialer == Dialer::Near ? near : far.far();
	const std::string called = dialer == Dialer::Near ? far.far().uri() : near.uri();
	if (!near.isRunning() || !dialing.command("dial", called) ||
	    !waitUntil([&] { return near.hasEvent("CALL_ESTABLISHED"); }, 10))
		return std::nullopt;
	const Spend spend =
	    spendOf(std::to_string(near.pid()), [&] { std::this_thread::sleep_for(std::chrono::seconds(seconds)); });
	near.command("hangup");
	waitUntil([&] { return near.hasEvent("CALL_CLOSED"); }, 10);
	return spend;
}

// A figure of the rounds beside baresip's whole process in the same rounds: both medians and the median and range of
// the paired ratios, with the goal when there is one.
inline void printBeside(const char *what,
                        const std::vector<Spend> &ours,
                        const std::function<double(const Spend &)> &figure,
                        const std::vector<Spend> &baresip,
                        const char *goal = nullptr) {
	std::vector<double> values, references, ratios;
	for (size_t i = 0; i < ours.size() && i < baresip.size(); ++i) {
		values.push_back(figure(ours[i]));
		references.push_back(baresip[i].whole);
		ratios.push_back(values.back() / references.back());
	}
	std::printf("  %-44s %6.2f %% of one core, baresip %6.2f %%: %s", what, median(values) * 100,
	            median(references) * 100, ratioText(ratios).c_str());
	if (goal) std::printf(" (goal: %s)", goal);
	std::printf("\n");
}

// The paired ratios of the whole processes, round by round.
inline void printRatios(const std::vector<Spend> &ours, const std::vector<Spend> &baresip) {
	std::printf("  %-44s", "paired ratios, whole process, by round");
	for (size_t i = 0; i < ours.size() && i < baresip.size(); ++i)
		std::printf(" x%.2f", ours[i].whole / baresip[i].whole);
	std::printf("\n");
}

// Each thread's median share over rounds, most first.
inline void printThreads(const char *whose, const std::vector<Spend> &rounds) {
	std::map<std::string, std::vector<double>> byName;
	for (const auto &round : rounds)
		for (const auto &[name, used] : round.threads)
			byName[name].push_back(used);
	std::vector<std::pair<double, std::string>> sorted;
	for (const auto &[name, values] : byName)
		sorted.push_back({median(values), name});
	std::sort(sorted.rbegin(), sorted.rend());
	std::printf("  %-44s", whose);
	for (const auto &[used, name] : sorted)
		if (used > 0) std::printf(" %s %.2f %%,", name.c_str(), used * 100);
	std::printf("\n");
}

} // namespace bench
