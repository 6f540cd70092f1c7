// Reads RIFF/WAVE files holding 16-bit PCM (any rate, any channel count, down-mixed to mono). Used by the
// file capture device, the local players and the media prober.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "media/audio-format.hh"
#include "media/sound-file.hh"

namespace tessaron {
namespace media {

class WavReader : public SoundFileReader {
public:
	WavReader() = default;
	~WavReader() override;
	WavReader(const WavReader &) = delete;
	WavReader &operator=(const WavReader &) = delete;

	// False with a readable reason when the file is missing, not a WAV file, or not 16-bit PCM.
	bool open(const std::string &path, std::string &error);
	void close();
	bool isOpen() const {
		return mFile != nullptr;
	}
	int sampleRate() const override {
		return mRate;
	}
	int channels() const {
		return mChannels;
	}
	// Sample frames (one sample per channel) in the file.
	uint64_t frames() const override {
		return mFrames;
	}
	size_t read(Samples &out, size_t maxFrames) override;
	// By byte offset.
	bool seek(uint64_t frame) override;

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
