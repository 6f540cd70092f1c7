// Reads RIFF/WAVE files holding 16-bit PCM (any rate, any channel count, down-mixed to mono). Used by the
// file capture device, the local players and the media prober.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "media/audio-format.hh"

namespace tessaron {
namespace media {

class WavReader {
public:
	WavReader() = default;
	~WavReader();
	WavReader(const WavReader &) = delete;
	WavReader &operator=(const WavReader &) = delete;

	// False with a readable reason when the file is missing, not a WAV file, or not 16-bit PCM.
	bool open(const std::string &path, std::string &error);
	void close();
	bool isOpen() const {
		return mFile != nullptr;
	}
	int sampleRate() const {
		return mRate;
	}
	int channels() const {
		return mChannels;
	}
	// Sample frames (one sample per channel) in the file.
	uint64_t frames() const {
		return mFrames;
	}
	int durationMs() const;
	// Appends up to maxFrames frames, down-mixed to mono, to out; returns the number read (0 at the end).
	size_t read(Samples &out, size_t maxFrames);
	bool rewind();

private:
	std::FILE *mFile = nullptr;
	int mRate = 0;
	int mChannels = 0;
	uint64_t mFrames = 0;
	uint64_t mPosition = 0;
	long mDataOffset = 0;
	std::vector<uint8_t> mBytes;
};

} // namespace media
} // namespace tessaron
