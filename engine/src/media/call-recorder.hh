// Records a call's two directions mixed into a 16 kHz mono file (WAV or Matroska); a voice recorder feeds it
// the microphone alone. The capture and playback threads hand
// their frames (after the call's mute and gains) through lock-free rings; a thread of the recorder's own mixes
// them, the microphone's frames setting the pace, and writes the file, so that no audio thread waits on the
// disk. One recorder serves a call for its whole life: it can be opened again on another file.
// A Matroska file also keeps the pictures the call receives, as they came (VP8 or H.264, not encoded again):
// the video decoding thread hands each picture that decoded through a ring of its own, from a key frame on,
// and the writer places it beside the sound at its time (its RTP time, anchored to when the first came).
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "media/audio-format.hh"
#include "media/frame-queue.hh"
#include "media/periodic-thread.hh"
#include "media/sound-file.hh"
#include "media/spsc-ring.hh"
#include "media/video-format.hh"

namespace tessaron {
namespace media {

class CallRecorder {
public:
	// Over a second: what a device stalled for up to a second hands over at once, while this writer may have
	// stalled with it.
	using Queue = FrameQueue<64>;
	static constexpr int kRate = Queue::kRate;
	static constexpr size_t kFrame = Queue::kFrame;

	CallRecorder();
	~CallRecorder();
	CallRecorder(const CallRecorder &) = delete;
	CallRecorder &operator=(const CallRecorder &) = delete;

	// ---- engine thread
	// Starts recording into the file (".wav", ".mkv" or ".mka"; created or truncated); false with a readable
	// reason otherwise. `withPictures`: a Matroska file also keeps the pictures received (a call's recording).
	bool open(const std::string &path,
	          std::string &error,
	          MediaFileFormat format = MediaFileFormat::Unknown,
	          bool withPictures = false);
	// Writes what is still queued and completes the file.
	void close();
	bool isOpen() const {
		return mRunning.load();
	}
	// What the file holds so far.
	int durationMs() const {
		return static_cast<int>(mFramesWritten.load() * kFrameMs);
	}

	// ---- audio threads, at the device rate
	void captured(const int16_t *frame, size_t count);
	void played(const int16_t *frame, size_t count);

	// ---- video decoding thread
	// A picture received that decoded: its bytes (H.264 in Annex B form), whether it is a key frame, its RTP
	// time (90 kHz) and its size. False when the recording waits for a key frame and this is none: the peer
	// should be asked for one.
	bool pictureReceived(video::VideoCodec codec,
	                     const uint8_t *data,
	                     size_t size,
	                     bool keyFrame,
	                     uint32_t rtpTimestamp,
	                     int width,
	                     int height);

private:
	struct Picture {
		video::VideoCodec codec = video::VideoCodec::Vp8;
		bool keyFrame = false;
		int width = 0, height = 0;
		uint32_t rtpTimestamp = 0;
		int64_t arrivedMs = 0; // steady clock
		uint32_t size = 0;
		uint8_t data[video::kMaxVideoFrame];
	};
	// Some 300 ms of pictures: the writer takes them every 20 ms.
	using Pictures = SpscRing<Picture, 8>;

	// Writer thread: mixes and writes what both sides queued.
	void drain();
	// Writes the pictures queued up to that time of the file (all of them when the queue fills up).
	void writePictures(uint64_t untilMs);
	// The picture's time in the file (ms).
	uint64_t pictureTime(const Picture &picture);

	std::atomic<bool> mRunning{false};
	std::atomic<uint64_t> mFramesWritten{0};
	Queue mCaptured;                          // from the capture thread
	Queue mPlayed;                            // from the playback thread
	std::unique_ptr<SoundFileWriter> mWriter; // writer thread (engine thread while it does not run)
	Samples mMix;                             // writer thread
	std::unique_ptr<PeriodicThread> mThread;

	// Made at the first recording into a file that keeps pictures, then kept: the decoding thread may still be
	// handing one when a recording closes.
	std::unique_ptr<Pictures> mPictures;
	std::atomic<bool> mTakesPictures{false};
	std::atomic<bool> mKeyFrameWanted{true}; // decoding thread (set again by open)
	// Writer thread: when the file was opened (steady clock), and the picture whose RTP time anchors the others.
	int64_t mOpenedMs = 0;
	bool mAnchored = false;
	uint32_t mAnchorRtp = 0;
	uint64_t mAnchorMs = 0;
};

} // namespace media
} // namespace tessaron
