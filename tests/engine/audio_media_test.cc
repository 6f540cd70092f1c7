#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "harness.hh"
#include "media/call-recorder.hh"
#include "media/device-clock.hh"
#include "media/echo-calibrator.hh"
#include "media/frame-fifo.hh"
#include "media/periodic-thread.hh"
#include "media/resampler.hh"
#include "media/sound-file-source.hh"
#include "media/wav-reader.hh"
#include "tone.hh"

namespace audio_media_test {

using tessaron::EcCalibratorStatus;
using tessaron::media::CallRecorder;
using tessaron::media::DeviceClock;
using tessaron::media::EchoCalibrator;
using tessaron::media::FrameFifo;
using tessaron::media::kFrameSamples;
using tessaron::media::kSampleRate;
using tessaron::media::PeriodicThread;
using tessaron::media::Resampler;
using tessaron::media::Samples;
using tessaron::media::SoundFileSource;
using tessaron::media::WavReader;

namespace {
// Reads a whole file through the engine's file source, at the engine rate.
Samples readThroughSource(const std::string &path, double seconds, bool loop = false) {
	SoundFileSource source;
	std::string error;
	EXPECT_TRUE(source.open(path, loop, error)) << error;
	Samples out(static_cast<size_t>(seconds * 48000));
	for (size_t at = 0; at < out.size(); at += 960)
		source.read(out.data() + at, std::min<size_t>(960, out.size() - at));
	return out;
}

// A WAV of a 1 kHz sine at -12 dBFS peak as another program may write it: `tag` 1 (integer PCM of `bits` bits)
// or 3 (32-bit float).
void writeForeignWav(const std::string &path, int tag, int bits, double seconds, int rate = 16000) {
	const size_t frames = static_cast<size_t>(seconds * rate);
	const int bytes = bits / 8;
	std::string data;
	for (size_t i = 0; i < frames; ++i) {
		const double value = 0.25 * std::sin(2 * M_PI * 1000 * static_cast<double>(i) / rate);
		if (tag == 3) {
			const float sample = static_cast<float>(value);
			data.append(reinterpret_cast<const char *>(&sample), 4);
		} else if (bits == 8) {
			data.push_back(static_cast<char>(128 + std::lround(value * 127)));
		} else {
			const int32_t sample = static_cast<int32_t>(std::lround(value * ((int64_t{1} << (bits - 1)) - 1)));
			for (int b = 0; b < bytes; ++b)
				data.push_back(static_cast<char>((sample >> (8 * b)) & 0xFF));
		}
	}
	auto le = [](uint32_t v, int n) {
		std::string out;
		for (int b = 0; b < n; ++b)
			out.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
		return out;
	};
	const std::string format = le(tag, 2) + le(1, 2) + le(rate, 4) + le(rate * bytes, 4) + le(bytes, 2) + le(bits, 2);
	test::writeFile(path, "RIFF" + le(4 + 8 + 16 + 8 + data.size(), 4) + "WAVEfmt " + le(16, 4) + format + "data" +
	                          le(data.size(), 4) + data);
}

// Waits for the file device to have closed a WAV holding at least `seconds` of sound.
test::Wav waitForWav(tessaron::Core *core, const std::string &path, double seconds) {
	test::Wav wav;
	test::waitFor({core}, [&] {
		wav = test::readWav(path);
		return wav.valid && wav.samples.size() >= static_cast<size_t>(seconds * wav.rate);
	});
	return wav;
}
} // namespace

TEST(AudioMedia, WavReaderReadsAnySampleWidthAndRefusesTheRest) {
	test::TempDir dir;
	test::writeToneWav(dir.file("mono.wav"), 1000, 1.5, 16000, 1);
	test::writeToneWav(dir.file("stereo.wav"), 440, 2.0, 44100, 2);
	test::writeFile(dir.file("text.wav"), "this is not a sound file at all, just some words");
	// Made elsewhere: 8-bit, 24-bit, 32-bit and float samples.
	writeForeignWav(dir.file("8bit.wav"), 1, 8, 1.5);
	writeForeignWav(dir.file("24bit.wav"), 1, 24, 1.5);
	writeForeignWav(dir.file("32bit.wav"), 1, 32, 1.5);
	writeForeignWav(dir.file("float.wav"), 3, 32, 1.5);
	// A file cut short: the data chunk declares more than the file holds.
	std::string cut = test::readFile(dir.file("mono.wav"));
	cut.resize(44 + 16000);
	test::writeFile(dir.file("cut.wav"), cut);
	// An extra chunk before the data.
	std::string listed = test::readFile(dir.file("mono.wav"));
	listed.insert(36, std::string("LIST\x05\0\0\0abcde\0", 14));
	test::writeFile(dir.file("list.wav"), listed);

	struct Case {
		const char *file;
		bool opens;
		int durationMs;
		int rate;
		int channels;
	};
	for (const auto &c : std::vector<Case>{{"mono.wav", true, 1500, 16000, 1},
	                                       {"stereo.wav", true, 2000, 44100, 2},
	                                       {"cut.wav", true, 500, 16000, 1},
	                                       {"list.wav", true, 1500, 16000, 1},
	                                       {"8bit.wav", true, 1500, 16000, 1},
	                                       {"24bit.wav", true, 1500, 16000, 1},
	                                       {"32bit.wav", true, 1500, 16000, 1},
	                                       {"float.wav", true, 1500, 16000, 1},
	                                       {"text.wav", false, 0, 0, 0},
	                                       {"missing.wav", false, 0, 0, 0}}) {
		WavReader reader;
		std::string error;
		EXPECT_EQ(reader.open(dir.file(c.file), error), c.opens) << c.file;
		EXPECT_EQ(error.empty(), c.opens) << c.file << ": " << error;
		EXPECT_EQ(reader.durationMs(), c.durationMs) << c.file;
		EXPECT_EQ(reader.sampleRate(), c.rate) << c.file;
		EXPECT_EQ(reader.channels(), c.channels) << c.file;
		if (!c.opens) continue;
		// Whatever the width, the sine comes out at its level in 16-bit samples.
		Samples samples;
		reader.read(samples, 16000);
		EXPECT_NEAR(test::levelDb(samples), -15.0, 0.5) << c.file;
		const double frequency = std::string(c.file) == "stereo.wav" ? 440 : 1000;
		EXPECT_GT(test::toneShareDb(samples, c.rate, frequency), -1.0) << c.file;
	}
}

// Between the microphone or speaker thread and the conference mixer: a frame in hand before reading starts, so
// that a producer a little late does not leave a hole each time; the order kept, the backlog of a stalled thread
// read whole, a queue that stays too deep trimmed.
TEST(AudioMedia, FrameFifoStartsReadingWithAFrameInHand) {
	FrameFifo fifo;
	int16_t next = 0;
	// Frame n holds the value n, pushed in pieces that do not match the frames.
	const auto pushFrames = [&](int frames) {
		std::vector<int16_t> samples(frames * kFrameSamples);
		for (size_t i = 0; i < samples.size(); ++i)
			samples[i] = static_cast<int16_t>(next + i / kFrameSamples);
		next = static_cast<int16_t>(next + frames);
		for (size_t at = 0; at < samples.size(); at += 300)
			fifo.push(samples.data() + at, std::min<size_t>(300, samples.size() - at));
	};
	int16_t frame[kFrameSamples];
	const auto popped = [&]() -> int { return fifo.pop(frame) ? frame[kFrameSamples - 1] : -1; };

	pushFrames(1);
	EXPECT_EQ(popped(), -1);
	pushFrames(1);
	EXPECT_EQ(popped(), 0);
	// Started: the last frame waiting is read, a late one read when it comes.
	EXPECT_EQ(popped(), 1);
	// Dry: reading starts again with a frame in hand.
	EXPECT_EQ(popped(), -1);
	pushFrames(1);
	EXPECT_EQ(popped(), -1);
	pushFrames(1);
	EXPECT_EQ(popped(), 2);
	// A consumer catching up after a stall: the backlog, deeper than the bound, is read whole.
	pushFrames(4);
	for (int frame = 3; frame <= 7; ++frame)
		EXPECT_EQ(popped(), frame);
	// A producer running ahead: a queue deeper than its bound for a second loses its oldest frames.
	pushFrames(5);
	int expected = 8;
	for (int read = 1; read < FrameFifo::kTrimAfterReads; ++read) {
		pushFrames(1);
		EXPECT_EQ(popped(), expected++);
	}
	pushFrames(1);
	EXPECT_EQ(popped(), next - FrameFifo::kMaxQueuedFrames);

	// Read by samples (the speaker side): the same start, the frames' samples in order across reads.
	FrameFifo speaker;
	std::vector<int16_t> one(kFrameSamples, 7), two(kFrameSamples, 8);
	speaker.pushFrame(one.data());
	std::vector<int16_t> out(kFrameSamples + 100, -1);
	speaker.read(out.data(), 100);
	EXPECT_EQ(out[0], 0);
	speaker.pushFrame(two.data());
	speaker.read(out.data(), out.size());
	EXPECT_EQ(out.front(), 7);
	EXPECT_EQ(out[kFrameSamples - 1], 7);
	EXPECT_EQ(out[kFrameSamples], 8);
	EXPECT_EQ(out.back(), 8);
}

// The thread pacing the file devices and the mixers: a tick stalled for half a second (a busy machine) delays
// the next ones, which then run back to back; every period since the start has had its tick.
TEST(AudioMedia, PeriodicThreadCatchesUpAStall) {
	using namespace std::chrono;
	constexpr milliseconds kPeriod(20);
	std::atomic<int> ticks{0};
	const auto started = steady_clock::now();
	PeriodicThread thread("tsr-test", kPeriod, [&] {
		if (++ticks == 3) std::this_thread::sleep_for(milliseconds(500));
	});
	bool caughtUp = false;
	for (auto now = started; !caughtUp && now - started < seconds(5); now = steady_clock::now()) {
		std::this_thread::sleep_for(milliseconds(10));
		const auto due = static_cast<int>((steady_clock::now() - started) / kPeriod);
		caughtUp = steady_clock::now() - started > milliseconds(800) && ticks.load() >= due - 2;
	}
	EXPECT_TRUE(caughtUp) << ticks.load() << " ticks in "
	                      << duration_cast<milliseconds>(steady_clock::now() - started).count() << " ms";
}

// The clock of the file and null devices: one thread ticks them all, a capture device before a playback one that came
// first; once removed, a device gets no tick.
TEST(AudioMedia, DeviceClockTicksCapturesFirstOnOneThreadAndNothingOnceRemoved) {
	using namespace std::chrono;
	const auto clock = DeviceClock::acquire();
	EXPECT_EQ(DeviceClock::acquire(), clock);
	std::mutex mutex;
	std::string ticks;
	std::vector<std::thread::id> threads;
	auto ticked = [&](char which) {
		std::lock_guard<std::mutex> lock(mutex);
		ticks += which;
		threads.push_back(std::this_thread::get_id());
	};
	auto count = [&](char which) {
		std::lock_guard<std::mutex> lock(mutex);
		return std::count(ticks.begin(), ticks.end(), which);
	};
	auto waitFor = [](const std::function<bool()> &done) {
		for (const auto start = steady_clock::now(); !done() && steady_clock::now() - start < seconds(10);)
			std::this_thread::sleep_for(milliseconds(5));
		return done();
	};
	const int playback = 0, capture = 0;
	clock->add(&playback, false, [&] { ticked('p'); });
	ASSERT_TRUE(waitFor([&] { return count('p') >= 2; }));
	clock->add(&capture, true, [&] { ticked('c'); });
	ASSERT_TRUE(waitFor([&] { return count('c') >= 5; }));
	clock->remove(&capture);
	const auto captures = count('c');
	ASSERT_TRUE(waitFor([&] { return count('p') >= count('c') + 5; }));
	clock->remove(&playback);
	EXPECT_EQ(count('c'), captures);
	std::lock_guard<std::mutex> lock(mutex);
	std::string pairs;
	for (long i = 0; i < captures; ++i)
		pairs += "cp";
	EXPECT_EQ(ticks.substr(ticks.find('c'), pairs.size()), pairs) << ticks;
	EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()), long(threads.size()));
}

// A writer behind (a busy machine) finds many frames queued on both sides at once: the far side's are mixed in all
// the same, not dropped as if the speaker ran ahead of the microphone.
TEST(AudioMedia, RecorderFallenBehindKeepsWhatWasPlayed) {
	test::TempDir dir;
	CallRecorder recorder;
	std::string error;
	ASSERT_TRUE(recorder.open(dir.file("call.wav"), error)) << error;
	constexpr int kFrames = 30;
	std::vector<int16_t> silence(kFrameSamples, 0), tone(kFrameSamples);
	for (size_t i = 0; i < tone.size(); ++i)
		tone[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 1000 * double(i) / kSampleRate));
	// Faster than a writer's period: it wakes to a long queue on each side.
	for (int frame = 0; frame < kFrames; ++frame) {
		recorder.captured(silence.data(), silence.size());
		recorder.played(tone.data(), tone.size());
	}
	recorder.close();
	const auto wav = test::readWav(dir.file("call.wav"));
	ASSERT_TRUE(wav.valid);
	EXPECT_GE(wav.samples.size(), size_t(kFrames - 1) * CallRecorder::kFrame);
	EXPECT_GE(test::toneWindows(wav.samples, wav.rate, 1000, 0.04), 0.95);
}

TEST(AudioMedia, FileSourceGivesTheToneAtTheEngineRate) {
	test::TempDir dir;
	struct Case {
		int rate;
		int channels;
	};
	// 16 kHz goes through librem's filter, 44.1 kHz through speexdsp's.
	for (const auto &c : std::vector<Case>{{16000, 1}, {44100, 2}, {8000, 1}, {48000, 1}}) {
		const std::string path = dir.file("tone" + std::to_string(c.rate) + ".wav");
		test::writeToneWav(path, 1000, 0.5, c.rate, c.channels);
		const Samples out = readThroughSource(path, 0.7);
		const Samples tone = test::slice(out, 48000, 0.05, 0.45);
		EXPECT_GT(test::toneShareDb(tone, 48000, 1000), -1.0) << c.rate;
		EXPECT_NEAR(test::levelDb(tone), -15.0, 1.0) << c.rate;
		EXPECT_EQ(test::levelDb(test::slice(out, 48000, 0.55, 0.7)), -120.0) << c.rate << ": silence after the end";
	}
	// Looping starts again at the end.
	test::writeToneWav(dir.file("short.wav"), 1000, 0.1);
	const Samples looped = readThroughSource(dir.file("short.wav"), 0.5, true);
	EXPECT_NEAR(test::levelDb(test::slice(looped, 48000, 0.3, 0.5)), -15.0, 1.0);
}

// A rate that is no whole multiple of the other: the sound keeps its tone and its length, in chunks of any size,
// and what the new rate cannot carry is filtered out instead of folding back as another tone.
TEST(AudioMedia, ResamplerKeepsTheToneAndDropsWhatTheNewRateCannotCarry) {
	const auto sine = [](double frequency, int rate, double seconds) {
		Samples samples(static_cast<size_t>(seconds * rate));
		for (size_t i = 0; i < samples.size(); ++i)
			samples[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * frequency * double(i) / rate));
		return samples;
	};
	const auto resample = [](const Samples &in, int inRate, int outRate) {
		Resampler resampler;
		EXPECT_TRUE(resampler.setup(inRate, outRate));
		Samples out;
		for (size_t at = 0; at < in.size(); at += 441)
			resampler.process(in.data() + at, std::min<size_t>(441, in.size() - at), out);
		return out;
	};
	// The codecs' and the devices' rates both ways, and a CD-rate file's; the dropped tone lies above the lower
	// rate's half and must not come back folded under it.
	const struct {
		int in, out;
		double dropped;
	} cases[] = {
	    {44100, 16000, 10000}, {48000, 8000, 6000}, {8000, 48000, 0}, {48000, 16000, 12000}, {16000, 48000, 0}};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.in) + " to " + std::to_string(c.out));
		const Samples kept = resample(sine(1000, c.in, 1.0), c.in, c.out);
		EXPECT_NEAR(double(kept.size()), c.out, c.out / 100.0);
		EXPECT_GT(test::toneShareDb(test::slice(kept, c.out, 0.1, 0.9), c.out, 1000), -1.0);
		EXPECT_NEAR(test::levelDb(test::slice(kept, c.out, 0.1, 0.9)), test::levelDb(sine(1000, c.out, 1.0)), 1.0);
		if (c.dropped == 0) continue;
		const Samples dropped = resample(sine(c.dropped, c.in, 1.0), c.in, c.out);
		EXPECT_LT(test::levelDb(test::slice(dropped, c.out, 0.1, 0.9)), test::levelDb(sine(1000, c.out, 1.0)) - 40);
	}
	Resampler refused;
	EXPECT_FALSE(refused.setup(0, 48000));
}

TEST(AudioMedia, EchoMeasureFindsARealDelayOnly) {
	const Samples noise = EchoCalibrator::noiseBurst();
	std::mt19937 generator(7);
	std::normal_distribution<double> roomNoise(0, 300);
	auto recording = [&](int delayMs, double echo, bool withNoise) {
		Samples recorded(72000);
		for (size_t i = 0; i < recorded.size(); ++i) {
			const long source = static_cast<long>(i) - delayMs * 48;
			double value = withNoise ? roomNoise(generator) : 0;
			if (source >= 0 && source < static_cast<long>(noise.size())) value += echo * noise[source];
			recorded[i] = static_cast<int16_t>(value);
		}
		return recorded;
	};
	for (int delay : {0, 35, 120, 480}) {
		const auto result = EchoCalibrator::measure(noise, recording(delay, 0.2, true));
		EXPECT_EQ(result.status, EcCalibratorStatus::Done) << delay;
		EXPECT_NEAR(result.delayMs, delay, 1) << delay;
	}
	EXPECT_EQ(EchoCalibrator::measure(noise, recording(100, 0, true)).status, EcCalibratorStatus::DoneNoEcho);
	EXPECT_EQ(EchoCalibrator::measure(noise, Samples(72000, 0)).status, EcCalibratorStatus::DoneNoEcho);
	Samples tone(72000);
	for (size_t i = 0; i < tone.size(); ++i)
		tone[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 1000 * i / 48000.0));
	EXPECT_EQ(EchoCalibrator::measure(noise, tone).status, EcCalibratorStatus::DoneNoEcho);
	EXPECT_EQ(EchoCalibrator::measure(noise, Samples(1000, 100)).status, EcCalibratorStatus::DoneNoEcho)
	    << "a recording too short to hold the burst";
}

TEST(AudioMedia, LocalSoundsPlayOnTheFilePlaybackDevice) {
	test::TempDir dir;
	test::writeToneWav(dir.file("tone.wav"), 1000, 0.5);
	test::TestCore core("[sound]\nfile_playback_path=" + dir.file("out-%n.wav") + "\n");
	ASSERT_EQ(core->start(), 0);
	ASSERT_EQ(core->getOutputAudioDevice()->getId(), "file:playback");

	core->playLocal(dir.file("tone.wav"));
	const auto first = waitForWav(core.core().get(), dir.file("out-1.wav"), 0.5);
	EXPECT_EQ(first.rate, 48000);
	EXPECT_EQ(first.channels, 1);
	const Samples firstTone = test::slice(first.samples, 48000, 0.1, 0.4);
	EXPECT_GT(test::toneShareDb(firstTone, 48000, 1000), -1.0);

	// The next opening writes the next file, with the playback gain applied.
	core->setPlaybackGainDb(-20);
	core->playLocal(dir.file("tone.wav"));
	const auto second = waitForWav(core.core().get(), dir.file("out-2.wav"), 0.5);
	EXPECT_NEAR(test::levelDb(firstTone) - test::levelDb(test::slice(second.samples, 48000, 0.1, 0.4)), 20.0, 0.5);
	core->setPlaybackGainDb(0);

	// DTMF 5 = 770 Hz + 1336 Hz, for the given time.
	core->playDtmf('5', 300);
	const auto dtmf = waitForWav(core.core().get(), dir.file("out-3.wav"), 0.3);
	const Samples key = test::slice(dtmf.samples, 48000, 0.02, 0.28);
	EXPECT_GT(test::toneShareDb(key, 48000, 770), -6.0);
	EXPECT_GT(test::toneShareDb(key, 48000, 1336), -6.0);

	// Nothing to play: no new opening.
	core->playDtmf('x', 100);
	core->playDtmf(0, 100);
	core->playLocal(dir.file("missing.wav"));
	test::iterateFor({core.core().get()}, std::chrono::milliseconds(100));
	EXPECT_FALSE(test::readWav(dir.file("out-4.wav")).valid);
	EXPECT_EQ(test::readWav(dir.file("out-3.wav")).samples.size(), 14400u) << "the key for its time, then nothing";
}

} // namespace audio_media_test
