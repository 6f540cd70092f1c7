// A sound file (WAV or Matroska) as a stream of engine frames (48 kHz mono): resampled and down-mixed as it is
// read, looped or followed by silence at its end. Feeds the file capture device, the local sounds and the players.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "media/resampler.hh"
#include "media/sound-file.hh"

namespace tessaron {
namespace media {

class SoundFileSource {
public:
	bool open(const std::string &path, bool loop, std::string &error);
	void close();
	// Fills count samples; silence once the end is passed (when not looping).
	void read(int16_t *out, size_t count);
	// Every sample of the file has been handed out (never when looping).
	bool finished() const {
		return mFinished.load();
	}
	int durationMs() const {
		return mReader ? mReader->durationMs() : 0;
	}
	bool hasVideo() const {
		return mReader && mReader->hasVideo();
	}
	// The file's position (ms) of what read() hands out next, for a source that does not loop; may be called
	// while another thread reads.
	int positionMs() const;
	// The next read starts there (clamped to the file); false when the file cannot be repositioned. Not while
	// another thread reads.
	bool seekMs(int ms);

private:
	std::unique_ptr<SoundFileReader> mReader;
	Resampler mResampler;
	Samples mPending;
	std::atomic<uint64_t> mHandedOut{0}; // samples (at 48 kHz) of the file read since the last open, seek or loop
	std::atomic<int> mBaseMs{0};         // where the last seek went
	Samples mRaw; // one chunk of the file, kept so that reading allocates nothing once it has grown
	bool mLoop = false;
	bool mEnded = false;
	std::atomic<bool> mFinished{false};
};

} // namespace media
} // namespace tessaron
