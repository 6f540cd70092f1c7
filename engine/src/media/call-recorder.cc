#include "media/call-recorder.hh"

#include <algorithm>

#include "util/strings.hh"

namespace tessaron {
namespace media {

namespace {
// The speaker's frames may run this far ahead of the microphone's; older ones are dropped.
constexpr size_t kMaxPlayedAhead = 4;
} // namespace

CallRecorder::CallRecorder() {
	mCaptureDown.setup(kSampleRate, kRate);
	mPlaybackDown.setup(kSampleRate, kRate);
	mCapturePending.reserve(8 * kFrameSamples);
	mPlaybackPending.reserve(8 * kFrameSamples);
	mMix.resize(kFrame);
}

CallRecorder::~CallRecorder() {
	close();
}

bool CallRecorder::open(const std::string &path, std::string &error) {
	close();
	const std::string lower = strings::lower(path);
	if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".wav") != 0) {
		error = "calls are recorded to WAV files (.wav) only";
		return false;
	}
	if (!mWriter.open(path, kRate, 1, error)) return false;
	// Frames left from an earlier recording are not this one's.
	while (mCaptured.readSlot())
		mCaptured.release();
	while (mPlayed.readSlot())
		mPlayed.release();
	mRunning = true;
	mThread =
	    std::make_unique<PeriodicThread>("tsr-recorder", std::chrono::milliseconds(kFrameMs), [this] { drain(); });
	return true;
}

void CallRecorder::close() {
	if (!mRunning.exchange(false)) return;
	mThread.reset();
	drain();
	mWriter.close();
}

void CallRecorder::push(Ring &ring, Resampler &resampler, Samples &pending, const int16_t *frame, size_t count) {
	resampler.process(frame, count, pending);
	size_t used = 0;
	for (; pending.size() - used >= kFrame; used += kFrame) {
		Frame *slot = ring.writeSlot();
		// The writer is behind: this frame is lost rather than waited for.
		if (!slot) continue;
		std::copy_n(pending.begin() + used, kFrame, slot->samples);
		ring.publish();
	}
	pending.erase(pending.begin(), pending.begin() + used);
}

void CallRecorder::captured(const int16_t *frame, size_t count) {
	if (mRunning.load()) push(mCaptured, mCaptureDown, mCapturePending, frame, count);
}

void CallRecorder::played(const int16_t *frame, size_t count) {
	if (mRunning.load()) push(mPlayed, mPlaybackDown, mPlaybackPending, frame, count);
}

void CallRecorder::drain() {
	for (const Frame *near; (near = mCaptured.readSlot()) != nullptr; mCaptured.release()) {
		while (mPlayed.readable() > kMaxPlayedAhead)
			mPlayed.release();
		std::copy_n(near->samples, kFrame, mMix.begin());
		if (const Frame *far = mPlayed.readSlot()) {
			media::mixInto(mMix.data(), far->samples, kFrame);
			mPlayed.release();
		}
		mWriter.write(mMix.data(), kFrame);
	}
}

} // namespace media
} // namespace tessaron
