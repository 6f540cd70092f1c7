/*
 * Builds WAV files in memory and measures what comes back from them. The writers compute 16-bit
 * samples, append them with put and hand the finished string to writeWav, which needs its size for
 * the header. readWav goes the other way, and its samples feed slice and the measures. The window
 * measures cut a signal into pieces of rate / 50 samples and judge each one through toneShareDb or
 * carriesTone. No state outlives a call, so the functions do not depend on each other's order.
 */
#include "tone.hh"

#include <re.h>
#include <rem.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace test {

namespace {
// Appends the low bytes of value, least significant first, as WAV stores its numbers: put(out,
// 0x1234, 2) appends 0x34, then 0x12.
void put(std::string &out, uint32_t value, int bytes) {
	for (int i = 0; i < bytes; ++i)
		out += static_cast<char>((value >> (8 * i)) & 0xff);
}
// Reverses put. The cast to uint8_t matters where char is signed: a byte of 0xff would otherwise
// widen to 0xffffffff and overwrite the higher bytes.
uint32_t get(const std::string &in, size_t at, int bytes) {
	uint32_t value = 0;
	for (int i = 0; i < bytes; ++i)
		value |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
	return value;
}

void writeWav(const std::string &path, const std::string &data, int rate, int channels) {
	std::string file = "RIFF";
	// The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
	// data chunk's header make the 36.
	put(file, static_cast<uint32_t>(36 + data.size()), 4);
	file += "WAVEfmt ";
	put(file, 16, 4);
	put(file, 1, 2);
	put(file, channels, 2);
	put(file, rate, 4);
	// Bytes per second, then bytes per frame: 16000 Hz mono gives 32000 and 2.
	put(file, rate * channels * 2, 4);
	put(file, channels * 2, 2);
	put(file, 16, 2);
	file += "data";
	put(file, static_cast<uint32_t>(data.size()), 4);
	std::ofstream(path, std::ios::binary) << file << data;
}

// The result is not divided by the window length, so compare only powers taken over the same
// count. from + count must not pass the end of samples.
double power(const std::vector<int16_t> &samples, size_t from, size_t count, int rate, double frequency) {
	struct goertzel g;
	goertzel_init(&g, frequency, static_cast<unsigned>(rate));
	for (size_t i = from; i < from + count; ++i)
		goertzel_update(&g, samples[i]);
	return goertzel_result(&g);
}
} // namespace

void writeToneWav(const std::string &path, double frequency, double seconds, int rate, int channels, double dbfs) {
	// -12 dBFS gives a peak of about 8231. Above 0 dBFS the peak would no longer fit int16_t.
	const double amplitude = 32767.0 * std::pow(10.0, dbfs / 20.0);
	const auto frames = static_cast<uint32_t>(seconds * rate);
	std::string data;
	for (uint32_t i = 0; i < frames; ++i) {
		const auto sample = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequency * i / rate)));
		for (int c = 0; c < channels; ++c)
			put(data, static_cast<uint16_t>(sample), 2);
	}
	writeWav(path, data, rate, channels);
}

void writeBurstsWav(const std::string &path, double frequency, double seconds, int burstMs, int rate) {
	const double amplitude = 32767.0 * std::pow(10.0, -12.0 / 20.0);
	const auto frames = static_cast<uint32_t>(seconds * rate);
	// Multiplied before dividing, so that the integer division loses less: 100 ms at 48000 Hz is
	// 4800 frames.
	const auto burst = static_cast<uint32_t>(rate) * static_cast<uint32_t>(burstMs) / 1000;
	std::string data;
	for (uint32_t i = 0; i < frames; ++i) {
		// The sine below runs on i through the gaps, so a tone of a whole number of hertz starts
		// each burst at a zero crossing.
		const bool on = i % static_cast<uint32_t>(rate) < burst;
		const auto sample =
		    on ? static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequency * i / rate))) : 0;
		put(data, static_cast<uint16_t>(sample), 2);
	}
	writeWav(path, data, rate, 1);
}

void writeSpeechWav(const std::string &path, double seconds, int rate) {
	// A spurt holds 6 whole syllables and a spurt with its pause 10, so speech starts and stops
	// where the syllable envelope is zero. Lengths that are no multiple of 0.25 s would cut into a
	// syllable and click.
	constexpr double Spurt = 1.5, Pause = 1.0, Syllables = 4; // syllables per second
	// Formant frequencies and bandwidths of /a/ and /i/.
	constexpr double Vowels[2][3][2] = {{{700, 130}, {1220, 70}, {2600, 160}}, {{300, 60}, {2300, 100}, {3000, 200}}};
	const auto frames = static_cast<size_t>(seconds * rate);
	std::vector<double> voice(frames);
	double phase = 0, peak = 0;
	for (size_t i = 0; i < frames; ++i) {
		const double t = double(i) / rate;
		// Skipped frames keep the 0 the vector was filled with, and the phase stands still during
		// a pause.
		if (std::fmod(t, Spurt + Pause) >= Spurt) continue;
		const double pitch = 140 + 40 * std::sin(2 * M_PI * 0.7 * t);
		// The pitch changes from sample to sample, so the phase is summed up; computing it from t
		// alone would bend the pitch.
		phase += 2 * M_PI * pitch / rate;
		const auto &vowel = Vowels[static_cast<int>(t * Syllables) % 2];
		double sample = 0;
		for (int harmonic = 1; harmonic * pitch < 4000; ++harmonic) {
			const double frequency = harmonic * pitch;
			// The floor keeps harmonics between the formants audible. A formant adds 1 at its
			// centre and 0.5 one width away from it.
			double gain = 0.02;
			for (const auto &[centre, width] : vowel)
				gain += 1 / (1 + std::pow((frequency - centre) / width, 2));
			sample += gain / harmonic * std::sin(harmonic * phase);
		}
		// Zero at each multiple of 0.25 s, just where the vowel changes, so the switch makes no
		// step in the signal.
		voice[i] = sample * std::pow(std::sin(M_PI * Syllables * t), 2);
		peak = std::max(peak, std::fabs(voice[i]));
	}
	// The loudest sample lands at -12 dBFS. No frames leave peak at 0, and the division is
	// avoided.
	const double scale = peak > 0 ? 32767.0 * std::pow(10.0, -12.0 / 20.0) / peak : 0;
	const double noise = 32767.0 * std::pow(10.0, -60.0 / 20.0);
	uint32_t seed = 1;
	std::string data;
	for (size_t i = 0; i < frames; ++i) {
		// A fixed seed and wrapping 32-bit arithmetic give the same hiss on each run. It stays
		// within about 33 steps of zero and also fills the pauses.
		seed = seed * 1103515245u + 12345u;
		const double hiss = noise * (double((seed >> 16) & 0x7fff) / 16384.0 - 1);
		put(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(voice[i] * scale + hiss))), 2);
	}
	writeWav(path, data, rate, 1);
}

Wav readWav(const std::string &path) {
	std::ifstream in(path, std::ios::binary);
	const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	Wav wav;
	// A file that is missing or no WAV comes back with valid still false and no samples.
	if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return wav;
	for (size_t at = 12; at + 8 <= bytes.size();) {
		const std::string id = bytes.substr(at, 4);
		const uint32_t size = get(bytes, at + 4, 4);
		if (id == "fmt ") {
			wav.channels = static_cast<int>(get(bytes, at + 10, 2));
			wav.rate = static_cast<int>(get(bytes, at + 12, 4));
		} else if (id == "data") {
			// A data chunk that claims more than the file holds is read up to the file's end, and
			// an odd last byte is dropped.
			const size_t end = std::min<size_t>(bytes.size(), at + 8 + size);
			for (size_t i = at + 8; i + 1 < end; i += 2)
				wav.samples.push_back(static_cast<int16_t>(get(bytes, i, 2)));
			// The rate comes from the fmt chunk, so a data chunk standing before it leaves the
			// result invalid.
			wav.valid = wav.rate > 0;
			return wav;
		}
		at += 8 + size + (size & 1);
	}
	return wav;
}

std::vector<int16_t> slice(const std::vector<int16_t> &samples, int rate, double from, double to) {
	// Clamps a time at both ends of the signal, so reversed or outlying times give an empty slice.
	// At 16000 Hz, 0.5 to 1.0 takes samples 8000 up to 16000.
	const auto at = [&](double seconds) {
		return std::min(samples.size(), static_cast<size_t>(std::max(0.0, seconds) * rate));
	};
	const size_t begin = at(from);
	const size_t end = at(to);
	return begin < end ? std::vector<int16_t>(samples.begin() + begin, samples.begin() + end) : std::vector<int16_t>();
}

std::vector<int16_t> slice(const Wav &wav, double from, double to) {
	return slice(wav.samples, wav.rate, from, to);
}

double levelDb(const std::vector<int16_t> &samples) {
	double sum = 0;
	for (auto s : samples)
		sum += static_cast<double>(s) * s;
	// -120 marks silence and avoids the logarithm of 0, but it is no floor: a single sample of 1
	// among 48000 zeros measures about -137.
	if (samples.empty() || sum == 0) return -120.0;
	return 10 * std::log10(sum / samples.size() / (32768.0 * 32768.0));
}

double toneShareDb(const std::vector<int16_t> &samples, int rate, double frequency) {
	if (samples.empty()) return -120.0;
	struct goertzel g;
	goertzel_init(&g, frequency, static_cast<unsigned>(rate));
	double energy = 0;
	for (auto s : samples) {
		goertzel_update(&g, s);
		energy += static_cast<double>(s) * s;
	}
	if (energy == 0) return -120.0;
	// For a pure tone of N samples, librem's Goertzel result is N times the tone's energy.
	const double tone = goertzel_result(&g) / samples.size();
	// The lower bound keeps the logarithm defined when rounding leaves no tone power. One of two
	// equally strong tones measures about -3 dB.
	return 10 * std::log10(std::max(tone, 1e-12) / energy);
}

double toneShareWindows(const std::vector<int16_t> &samples, int rate, double frequency, double minShareDb) {
	const auto window = static_cast<size_t>(rate / 50);
	size_t total = 0, carrying = 0;
	// A rate below 50 makes window 0, and the loop is then not entered. An incomplete window at
	// the end is not counted.
	for (size_t at = 0; window && at + window <= samples.size(); at += window) {
		++total;
		const std::vector<int16_t> part(samples.begin() + at, samples.begin() + at + window);
		if (toneShareDb(part, rate, frequency) >= minShareDb) ++carrying;
	}
	return total ? static_cast<double>(carrying) / total : 0;
}

namespace {
// Whether the 20 ms window at `at` carries the tone, as toneWindows counts it.
bool carriesTone(const std::vector<int16_t> &samples,
                 size_t at,
                 size_t window,
                 int rate,
                 double frequency,
                 std::initializer_list<double> references) {
	// A factor of 100 in power is 20 dB.
	const double tone = power(samples, at, window, rate, frequency);
	const bool above = std::all_of(references.begin(), references.end(), [&](double reference) {
		return tone > 100 * power(samples, at, window, rate, reference);
	});
	// With no references all_of is true, and this second test alone keeps a silent window from
	// counting.
	return above && tone > 0;
}
} // namespace

double toneWindows(const std::vector<int16_t> &samples,
                   int rate,
                   double frequency,
                   double skipSeconds,
                   std::initializer_list<double> references) {
	const auto window = static_cast<size_t>(rate / 50);
	size_t total = 0, carrying = 0;
	// At 16000 Hz, one second with 0.1 s skipped gives 45 windows of 320 samples, from sample 1600
	// on.
	for (size_t at = static_cast<size_t>(skipSeconds * rate); at + window <= samples.size(); at += window) {
		++total;
		if (carriesTone(samples, at, window, rate, frequency, references)) ++carrying;
	}
	return total ? static_cast<double>(carrying) / total : 0;
}

std::string tonelessSpans(const std::vector<int16_t> &samples,
                          int rate,
                          double frequency,
                          double skipSeconds,
                          std::initializer_list<double> references) {
	const auto window = static_cast<size_t>(rate / 50);
	std::string spans;
	// Null while the windows carry the tone, in which case close adds nothing.
	const char *kind = nullptr; // of the span being gathered
	size_t begin = 0;
	const auto close = [&](size_t end) {
		if (!kind) return;
		char span[64];
		std::snprintf(span, sizeof span, "%s%.2f-%.2f s %s", spans.empty() ? "" : ", ", double(begin) / rate,
		              double(end) / rate, kind);
		spans += span;
		kind = nullptr;
	};
	size_t at = static_cast<size_t>(skipSeconds * rate);
	for (; at + window <= samples.size(); at += window) {
		const char *now = nullptr;
		if (!carriesTone(samples, at, window, rate, frequency, references)) {
			const std::vector<int16_t> part(samples.begin() + at, samples.begin() + at + window);
			now = levelDb(part) < -60.0 ? "silent" : "other sound";
		}
		if (now == kind) continue;
		// The old span is written before kind and begin change, as close reads both.
		close(at);
		kind = now;
		begin = at;
	}
	// Here at is the end of the last whole window, so a span still open ends there and not at the
	// end of the samples.
	close(at);
	return spans.empty() ? "none" : spans;
}

} // namespace test
