// Records a call's two directions mixed into a 16 kHz mono WAV file. The capture and playback threads hand
// their frames (after the call's mute and gains) through lock-free rings; a thread of the recorder's own mixes
// them, the microphone's frames setting the pace, and writes the file, so that no audio thread waits on the
// disk. One recorder serves a call for its whole life: it can be opened again on another file.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "media/audio-format.hh"
#include "media/periodic-thread.hh"
#include "media/resampler.hh"
#include "media/spsc-ring.hh"
#include "media/wav-writer.hh"

namespace tessaron {
namespace media {

class CallRecorder {
public:
	static constexpr int kRate = 16000;
	static constexpr size_t kFrame = kRate * kFrameMs / 1000;

	CallRecorder();
	~CallRecorder();
	CallRecorder(const CallRecorder &) = delete;
	CallRecorder &operator=(const CallRecorder &) = delete;

	// ---- engine thread
	// Starts recording into the file (".wav"; created or truncated); false with a readable reason otherwise.
	bool open(const std::string &path, std::string &error);
	// Writes what is still queued and completes the file.
	void close();
	bool isOpen() const {
		return mRunning.load();
	}

	// ---- audio threads, at the device rate
	void captured(const int16_t *frame, size_t count);
	void played(const int16_t *frame, size_t count);

private:
	struct Frame {
		int16_t samples[kFrame];
	};
	using Ring = SpscRing<Frame, 32>;
	static void push(Ring &ring, Resampler &resampler, Samples &pending, const int16_t *frame, size_t count);
	// Writer thread: mixes and writes what both sides queued.
	void drain();

	std::atomic<bool> mRunning{false};
	Ring mCaptured;
	Ring mPlayed;
	Resampler mCaptureDown; // capture thread
	Samples mCapturePending;
	Resampler mPlaybackDown; // playback thread
	Samples mPlaybackPending;
	WavWriter mWriter; // writer thread (engine thread while it does not run)
	Samples mMix;      // writer thread
	std::unique_ptr<PeriodicThread> mThread;
};

} // namespace media
} // namespace tessaron
