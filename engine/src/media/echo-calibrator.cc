/*
 * Finds how late a played noise burst comes back in a recording. start() hooks the object to both
 * devices, whose callbacks then feed the burst out and collect samples until the recording is
 * full, which sets mRecorded. finish() unhooks both and hands burst and recording to measure(),
 * which keeps no state and slides one over the other. The recording's first sample stands for
 * delay zero, so capture counts only once playback has begun.
 */
#include "media/echo-calibrator.hh"

#include <cmath>
#include <random>

namespace tessaron {
namespace media {

namespace {
constexpr size_t kNoiseSamples = kSampleRate;        // 1 s burst
constexpr size_t kMaxDelaySamples = kSampleRate / 2; // echo paths up to 500 ms
constexpr size_t kRecordSamples = kNoiseSamples + kMaxDelaySamples;
// The correlation runs on 4 kHz averages: 0.25 ms resolution at a twelfth of the cost per lag.
constexpr size_t kDecimation = 12;
// Normalised correlation above which the noise is taken as found. Unrelated signals of this length stay
// far below it (about 0.1 at most).
constexpr double kEchoThreshold = 0.35;

std::vector<double> decimate(const Samples &signal, size_t limit) {
	// Samples past the last whole group of 12 are left out.
	const size_t n = std::min(signal.size(), limit) / kDecimation;
	std::vector<double> out(n);
	for (size_t i = 0; i < n; ++i) {
		double sum = 0;
		for (size_t k = 0; k < kDecimation; ++k)
			sum += signal[i * kDecimation + k];
		out[i] = sum / kDecimation;
	}
	return out;
}
} // namespace

EchoCalibrator::EchoCalibrator(std::shared_ptr<AudioCard> capture, std::shared_ptr<AudioCard> playback) :
    mCapture(std::move(capture)), mPlayback(std::move(playback)), mNoise(noiseBurst()) {}

EchoCalibrator::~EchoCalibrator() {
	detach();
}

Samples EchoCalibrator::noiseBurst() {
	// The fixed seed makes each call return the same burst.
	std::mt19937 generator(20240601);
	std::uniform_int_distribution<int> amplitude(-8000, 8000);
	Samples noise(kNoiseSamples);
	for (auto &sample : noise)
		sample = static_cast<int16_t>(amplitude(generator));
	return noise;
}

bool EchoCalibrator::start() {
	if (!mCapture || !mPlayback) return false;
	// Reserved before the sink is attached, so that onCaptured() never reallocates.
	mRecording.reserve(kRecordSamples);
	if (!mCapture->addCaptureSink(this)) return false;
	if (!mPlayback->addPlaybackSource(this)) {
		mCapture->removeCaptureSink(this);
		return false;
	}
	mAttached = true;
	return true;
}

void EchoCalibrator::detach() {
	if (!mAttached) return;
	mAttached = false;
	mPlayback->removePlaybackSource(this);
	mCapture->removeCaptureSink(this);
}

void EchoCalibrator::mixInto(int16_t *frame, size_t count) {
	const size_t n = std::min(count, mNoise.size() - mPlayed);
	if (n == 0) return;
	// Qualified, since the member of the same name hides the free function.
	media::mixInto(frame, mNoise.data() + mPlayed, n);
	mPlayed += n;
	mPlaying = true;
}

void EchoCalibrator::onCaptured(const int16_t *frame, size_t count) {
	if (!mPlaying || mRecorded) return;
	std::lock_guard<std::mutex> lock(mRecordingMutex);
	// The last frame is cut to fit, so the size never passes kRecordSamples and the subtraction
	// cannot wrap.
	const size_t n = std::min(count, kRecordSamples - mRecording.size());
	mRecording.insert(mRecording.end(), frame, frame + n);
	if (mRecording.size() >= kRecordSamples) mRecorded = true;
}

EchoCalibrator::Result EchoCalibrator::finish() {
	detach();
	std::lock_guard<std::mutex> lock(mRecordingMutex);
	return measure(mNoise, mRecording);
}

EchoCalibrator::Result EchoCalibrator::measure(const Samples &played, const Samples &recorded) {
	const auto p = decimate(played, kNoiseSamples);
	const auto r = decimate(recorded, kRecordSamples);
	Result result{EcCalibratorStatus::DoneNoEcho, 0};
	// A recording shorter than the burst has no full window to compare, so it counts as no echo.
	if (p.empty() || r.size() < p.size()) return result;
	double playedEnergy = 0;
	for (double v : p)
		playedEnergy += v * v;
	double best = 0;
	size_t bestLag = 0;
	for (size_t lag = 0; lag + p.size() <= r.size() && playedEnergy > 0; ++lag) {
		double sum = 0, windowEnergy = 0;
		for (size_t i = 0; i < p.size(); ++i) {
			sum += p[i] * r[i + lag];
			windowEnergy += r[i + lag] * r[i + lag];
		}
		// A silent window would divide by zero below.
		if (windowEnergy <= 0) continue;
		// Dividing by both energies makes the score independent of the echo's loudness.
		const double correlation = sum / std::sqrt(playedEnergy * windowEnergy);
		if (correlation > best) {
			best = correlation;
			bestLag = lag;
		}
	}
	if (best >= kEchoThreshold) {
		result.status = EcCalibratorStatus::Done;
		// Lag 401 gives 401 * 12 * 1000 / 48000 = 100.25, cut to 100 ms.
		result.delayMs = static_cast<int>(bestLag * kDecimation * 1000 / kSampleRate);
	}
	return result;
}

} // namespace media
} // namespace tessaron
