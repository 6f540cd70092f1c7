// Measures the delay of the echo path from a playback device to a capture device: plays one second of white
// noise, records the capture device meanwhile and for the longest expected delay after, then looks for the
// noise in the recording by cross-correlation. No clear match (a file or null device, a quiet room) gives
// DoneNoEcho; a delay is only reported when it was measured.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include <tessaron/enums.hh>

#include "media/audio-card.hh"

namespace tessaron {
namespace media {

class EchoCalibrator : public AudioCard::CaptureSink, public AudioCard::PlaybackSource {
public:
	struct Result {
		EcCalibratorStatus status = EcCalibratorStatus::Failed;
		int delayMs = 0;
	};

	EchoCalibrator(std::shared_ptr<AudioCard> capture, std::shared_ptr<AudioCard> playback);
	~EchoCalibrator() override;

	// Attaches to both devices; false when one of them cannot open.
	bool start();
	// The recording is complete: finish() can measure.
	bool recorded() const {
		return mRecorded.load();
	}
	// Detaches from the devices and measures.
	Result finish();

	// The measure itself, on 48 kHz mono signals; recorded starts when the first played sample was handed
	// to the playback device.
	static Result measure(const Samples &played, const Samples &recorded);
	// The noise burst played by start().
	static Samples noiseBurst();

	void onCaptured(const int16_t *frame, size_t count) override;
	void mixInto(int16_t *frame, size_t count) override;

private:
	void detach();

	std::shared_ptr<AudioCard> mCapture;
	std::shared_ptr<AudioCard> mPlayback;
	const Samples mNoise;
	bool mAttached = false;
	// Device threads: playback position, recording.
	size_t mPlayed = 0;
	std::atomic<bool> mPlaying{false};
	std::mutex mRecordingMutex;
	Samples mRecording;
	std::atomic<bool> mRecorded{false};
};

} // namespace media
} // namespace tessaron
