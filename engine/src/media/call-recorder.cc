#include "media/call-recorder.hh"

#include <algorithm>
#include <cstdlib>

namespace tessaron {
namespace media {

namespace {
// The speaker's frames may run this far ahead of the microphone's still queued; older ones are dropped. Both
// queues grow alike while a busy machine stalls the writer, and what they hold is kept.
constexpr size_t kMaxPlayedAhead = 4;
// A picture whose RTP time strays this far from when it came anchors the times again (the sender started over).
constexpr int64_t kMaxPictureDriftMs = 1000;
constexpr uint32_t kRtpTicksPerMs = 90;
} // namespace

CallRecorder::CallRecorder() {
	mMix.resize(kFrame);
}

CallRecorder::~CallRecorder() {
	close();
}

bool CallRecorder::open(const std::string &path, std::string &error, MediaFileFormat format, bool withPictures) {
	close();
	mWriter = SoundFileWriter::create(path, kRate, error, format, withPictures);
	if (!mWriter) return false;
	// Frames left from an earlier recording are not this one's.
	for (auto *ring : {&mCaptured.ring, &mPlayed.ring})
		while (ring->readSlot())
			ring->release();
	if (mWriter->takesPictures() && !mPictures) mPictures = std::make_unique<Pictures>();
	if (mPictures)
		while (mPictures->readSlot())
			mPictures->release();
	mTakesPictures = mWriter->takesPictures();
	mKeyFrameWanted = true;
	mOpenedMs = video::steadyMs();
	mAnchored = false;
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
	writePictures(UINT64_MAX);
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

bool CallRecorder::pictureReceived(video::VideoCodec codec,
                                   const uint8_t *data,
                                   size_t size,
                                   bool keyFrame,
                                   uint32_t rtpTimestamp,
                                   int width,
                                   int height) {
	if (!mRunning.load() || !mTakesPictures.load()) return true;
	if (!keyFrame && mKeyFrameWanted.load()) return false;
	Picture *slot = mPictures->writeSlot();
	if (!slot || size > sizeof slot->data) {
		// The writer is behind: what follows would refer to the picture lost, until a key frame.
		mKeyFrameWanted = true;
		return true;
	}
	slot->codec = codec;
	slot->keyFrame = keyFrame;
	slot->width = width;
	slot->height = height;
	slot->rtpTimestamp = rtpTimestamp;
	slot->arrivedMs = video::steadyMs();
	slot->size = static_cast<uint32_t>(size);
	std::copy_n(data, size, slot->data);
	mPictures->publish();
	mKeyFrameWanted = false;
	return true;
}

uint64_t CallRecorder::pictureTime(const Picture &picture) {
	const int64_t arrived = std::max<int64_t>(0, picture.arrivedMs - mOpenedMs);
	if (mAnchored) {
		// The sender's clock spaces the pictures evenly, whatever the network did to them.
		const int64_t timed = static_cast<int64_t>(mAnchorMs) +
		                      static_cast<int32_t>(picture.rtpTimestamp - mAnchorRtp) / int64_t{kRtpTicksPerMs};
		if (std::llabs(timed - arrived) < kMaxPictureDriftMs) return static_cast<uint64_t>(std::max<int64_t>(0, timed));
	}
	mAnchored = true;
	mAnchorRtp = picture.rtpTimestamp;
	mAnchorMs = static_cast<uint64_t>(arrived);
	return mAnchorMs;
}

void CallRecorder::writePictures(uint64_t untilMs) {
	if (!mPictures) return;
	for (const Picture *picture; (picture = mPictures->readSlot()) != nullptr; mPictures->release()) {
		EncodedPicture encoded;
		encoded.timeMs = pictureTime(*picture);
		// A picture ahead of the sound waits for it, unless no sound comes to let the queue empty.
		if (encoded.timeMs > untilMs && mPictures->readable() < Pictures::kSize / 2) return;
		encoded.codec = picture->codec;
		encoded.data = picture->data;
		encoded.size = picture->size;
		encoded.keyFrame = picture->keyFrame;
		encoded.width = picture->width;
		encoded.height = picture->height;
		mWriter->writePicture(encoded);
	}
}

void CallRecorder::drain() {
	auto &captured = mCaptured.ring;
	auto &played = mPlayed.ring;
	writePictures(mFramesWritten.load() * kFrameMs);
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
		writePictures(mFramesWritten.load() * kFrameMs);
	}
}

} // namespace media
} // namespace tessaron
