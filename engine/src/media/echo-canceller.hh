// Takes out of the microphone what the speaker put into it (speexdsp's echo canceller, 200 ms tail) and, when
// asked, the steady background noise (speexdsp's preprocessor, which also lowers the echo left over), both at
// 16 kHz. The playback thread hands over what it played, the reference; the capture thread cleans each frame
// against the reference played at the same time. Between them a lock-free ring of 20 ms frames; the reference is
// never let run ahead of the microphone by more than a few frames. Everything is allocated at construction.
#pragma once

#include <cstdint>

#include "media/audio-format.hh"
#include "media/frame-queue.hh"
#include "media/resampler.hh"

struct SpeexEchoState_;
struct SpeexPreprocessState_;

namespace tessaron {
namespace media {

class EchoCanceller {
public:
	using References = FrameQueue<16>;
	static constexpr int kRate = References::kRate;
	static constexpr size_t kFrame = References::kFrame;
	static constexpr int kTailMs = 200;

	EchoCanceller(bool cancelEcho, bool suppressNoise);
	~EchoCanceller();
	EchoCanceller(const EchoCanceller &) = delete;
	EchoCanceller &operator=(const EchoCanceller &) = delete;

	// Playback thread: what was just played, at the device rate.
	void played(const int16_t *frame, size_t count);
	// Capture thread: cleans the captured frame in place, at the device rate.
	void process(int16_t *frame, size_t count);

private:
	void cleanOneFrame(const int16_t *near);

	SpeexEchoState_ *mEcho = nullptr;
	SpeexPreprocessState_ *mPreprocess = nullptr;
	References mReferences; // from the playback thread

	// ---- capture thread
	Resampler mNearDown;
	Samples mNearPending;
	Resampler mCleanUp;
	Samples mCleanPending; // cleaned, at the device rate, waiting to replace the captured samples
	Samples mCleaned;      // one cleaned frame at 16 kHz
	Samples mSilence;      // the reference when nothing was played
};

} // namespace media
} // namespace tessaron
