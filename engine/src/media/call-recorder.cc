#include "media/call-recorder.hh"

#include <algorithm>

namespace tessaron {
namespace media {

namespace {
// The speaker's frames may run this far ahead of the microphone's still queued; older ones are dropped. Both
// queues grow alike while a busy machine stalls the writer, and what they hold is kept.
constexpr size_t kMaxPlayedAhead = 4;
} // namespace

CallRecorder::CallRecorder() {
	mMix.resize(kFrame);
}

CallRecorder::~CallRecorder() {
	close();
}

bool CallRecorder::open(const std::string &path, std::string &error, MediaFileFormat format) {
	close();
	mWriter = SoundFileWriter::create(path, kRate, error, format);
	if (!mWriter) return false;
	// Frames left from an earlier recording are not this one's.
	for (auto *ring : {&mCaptured.ring, &mPlayed.ring})
		while (ring->readSlot())
			ring->release();
	mFramesWritten = 0;
	mRunning = true;
	mThread =
	    std::make_unique<PeriodicThread>("tsr-recorder", std::chrono::milliseconds(kFrameMs), [this] { drain(); });
	return true;
}

void CallRecorder::close() {
	if (!mRunning.exchange(false)) return;
	mThread.reset();
	drain();
	mWriter->close();
	mWriter.reset();
}

void CallRecorder::captured(const int16_t *frame, size_t count) {
	// A writer behind loses frames rather than make the audio thread wait.
	if (mRunning.load()) mCaptured.push(frame, count);
}

void CallRecorder::played(const int16_t *frame, size_t count) {
	if (mRunning.load()) mPlayed.push(frame, count);
}

void CallRecorder::drain() {
	auto &captured = mCaptured.ring;
	auto &played = mPlayed.ring;
	for (const Queue::Frame *near; (near = captured.readSlot()) != nullptr; captured.release()) {
		while (played.readable() > captured.readable() + kMaxPlayedAhead)
			played.release();
		std::copy_n(near->samples, kFrame, mMix.begin());
		if (const Queue::Frame *far = played.readSlot()) {
			media::mixInto(mMix.data(), far->samples, kFrame);
			played.release();
		}
		mWriter->write(mMix.data(), kFrame);
		++mFramesWritten;
	}
}

} // namespace media
} // namespace tessaron
