// The engine's internal audio format (48 kHz mono signed 16-bit, 20 ms frames) and the sample arithmetic
// every part of the media layer shares: gains, saturating mixes, frame power and channel conversion.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaron {
namespace media {

constexpr int kSampleRate = 48000;
constexpr int kFrameMs = 20;
constexpr size_t kFrameSamples = kSampleRate * kFrameMs / 1000;
// The level reported for digital silence.
constexpr float kSilenceDb = -120.0f;

using Samples = std::vector<int16_t>;

inline int16_t saturate(float value) {
	return static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
}

inline float dbToLinear(float db) {
	return std::pow(10.0f, db / 20.0f);
}

// Multiplies in place; a gain of exactly 1 leaves the samples untouched.
inline void applyGain(int16_t *samples, size_t count, float gain) {
	if (gain == 1.0f) return;
	for (size_t i = 0; i < count; ++i)
		samples[i] = saturate(samples[i] * gain);
}

// Adds source into target, saturating.
inline void mixInto(int16_t *target, const int16_t *source, size_t count) {
	for (size_t i = 0; i < count; ++i)
		target[i] = saturate(static_cast<float>(target[i]) + source[i]);
}

// 10 * log10(mean(s^2) / 32768^2), kSilenceDb for an empty or silent frame.
inline float powerDb(const int16_t *samples, size_t count) {
	double sum = 0;
	for (size_t i = 0; i < count; ++i)
		sum += static_cast<double>(samples[i]) * samples[i];
	if (count == 0 || sum == 0) return kSilenceDb;
	const double power = sum / count / (32768.0 * 32768.0);
	return std::max(kSilenceDb, static_cast<float>(10.0 * std::log10(power)));
}

// Interleaved frames of `channels` samples -> mono by averaging.
inline Samples downmix(const int16_t *samples, size_t frames, int channels) {
	Samples mono(frames);
	for (size_t i = 0; i < frames; ++i) {
		int sum = 0;
		for (int c = 0; c < channels; ++c)
			sum += samples[i * channels + c];
		mono[i] = static_cast<int16_t>(sum / channels);
	}
	return mono;
}

// Mono -> interleaved frames of `channels` identical samples.
inline Samples upmix(const Samples &mono, int channels) {
	if (channels == 1) return mono;
	Samples out(mono.size() * channels);
	for (size_t i = 0; i < mono.size(); ++i)
		std::fill_n(out.begin() + i * channels, channels, mono[i]);
	return out;
}

} // namespace media
} // namespace tessaron
