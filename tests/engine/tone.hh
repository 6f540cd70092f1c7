// Test sounds: WAV files with a sine tone or silence, a WAV reader independent of the engine's, and
// measures (Goertzel power at one frequency, overall level) to tell what a device output holds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace test {

struct Wav {
	int rate = 0;
	int channels = 0;
	std::vector<int16_t> samples; // interleaved
	bool valid = false;
};

// A sine of `frequency` Hz (0 = silence) at `dbfs` peak level, 16-bit PCM, every channel alike.
void writeToneWav(
    const std::string &path, double frequency, double seconds, int rate = 16000, int channels = 1, double dbfs = -12.0);
Wav readWav(const std::string &path);

// The samples of a mono signal at `rate` from `from` to `to` seconds (clamped to what there is).
std::vector<int16_t> slice(const std::vector<int16_t> &samples, int rate, double from, double to);
std::vector<int16_t> slice(const Wav &wav, double from, double to);
// Power in dBFS of the samples; -120 for silence.
double levelDb(const std::vector<int16_t> &samples);
// Power of the `frequency` component relative to the whole signal, in dB (0 = all of it, very negative = none).
double toneShareDb(const std::vector<int16_t> &samples, int rate, double frequency);
// The share (0 to 1) of the 20 ms windows after skipSeconds that carry the tone: its Goertzel power at least
// 20 dB above the power at each reference frequency. 0 when there is no window. The references lie 5 window
// bins (250 Hz) or more from the tone and from every other tone of the signal, or a playout running 1 % fast or
// slow leaks the tones into them.
double toneWindows(const std::vector<int16_t> &samples,
                   int rate,
                   double frequency,
                   double skipSeconds,
                   std::initializer_list<double> references = {700, 1300});
// Where the windows after skipSeconds that do not carry the tone lie, as toneWindows counts them, for a failure's
// message: spans of seconds, each silent (below -60 dBFS) or of other sound ("0.52-0.70 s silent, 1.40-1.44 s other
// sound"), or "none".
std::string tonelessSpans(const std::vector<int16_t> &samples,
                          int rate,
                          double frequency,
                          double skipSeconds,
                          std::initializer_list<double> references = {700, 1300});
// The share (0 to 1) of the 20 ms windows whose power the tone carries at least minShareDb of (toneShareDb). For
// a mix of several tones through a speech codec, whose noise between the tones can come within 20 dB of them
// and so defeat toneWindows' references. 0 when there is no window.
double toneShareWindows(const std::vector<int16_t> &samples, int rate, double frequency, double minShareDb);
// Writes a WAV of `seconds` of silence with a burst of the tone (burstMs long) at the start of every second.
void writeBurstsWav(const std::string &path, double frequency, double seconds, int burstMs, int rate = 48000);
// Writes a mono WAV of a voice-like sound, as a speech codec meets it: talk spurts of 1.5 s (a pitch gliding between
// 100 and 180 Hz, its harmonics shaped by the formants of two vowels, taking turns syllable by syllable) between
// pauses of 1 s, over the faint noise a microphone in a room picks up.
void writeSpeechWav(const std::string &path, double seconds, int rate = 48000);

} // namespace test
