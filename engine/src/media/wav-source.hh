// A WAV file as a stream of engine frames (48 kHz mono): resampled and down-mixed as it is read, looped or
// followed by silence at its end. Feeds the file capture device and the local players.
#pragma once

#include <atomic>
#include <string>

#include "media/resampler.hh"
#include "media/wav-reader.hh"

namespace tessaron {
namespace media {

class WavSource {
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
		return mReader.durationMs();
	}

private:
	WavReader mReader;
	Resampler mResampler;
	Samples mPending;
	Samples mRaw; // one chunk of the file, kept so that reading allocates nothing once it has grown
	bool mLoop = false;
	bool mEnded = false;
	std::atomic<bool> mFinished{false};
};

} // namespace media
} // namespace tessaron
