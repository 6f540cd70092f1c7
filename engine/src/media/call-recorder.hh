// Records a call's two directions mixed into a 16 kHz mono file (WAV or Matroska); a voice recorder feeds it
// the microphone alone. The capture and playback threads hand
// their frames (after the call's mute and gains) through lock-free rings; a thread of the recorder's own mixes
// them, the microphone's frames setting the pace, and writes the file, so that no audio thread waits on the
// disk. One recorder serves a call for its whole life: it can be opened again on another file.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "media/audio-format.hh"
#include "media/frame-queue.hh"
#include "media/periodic-thread.hh"
#include "media/sound-file.hh"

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
	// reason otherwise.
	bool open(const std::string &path, std::string &error, MediaFileFormat format = MediaFileFormat::Unknown);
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

private:
	// Writer thread: mixes and writes what both sides queued.
	void drain();

	std::atomic<bool> mRunning{false};
	std::atomic<uint64_t> mFramesWritten{0};
	Queue mCaptured;                          // from the capture thread
	Queue mPlayed;                            // from the playback thread
	std::unique_ptr<SoundFileWriter> mWriter; // writer thread (engine thread while it does not run)
	Samples mMix;                             // writer thread
	std::unique_ptr<PeriodicThread> mThread;
};

} // namespace media
} // namespace tessaron
