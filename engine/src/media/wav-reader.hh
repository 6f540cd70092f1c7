// Reads sound files made elsewhere through libsndfile: WAV in any PCM width or float (and the other formats
// libsndfile knows), any rate, down-mixed to mono and delivered as 16-bit samples. Used by the file capture
// device, the local players and the media prober for whatever is not Matroska.
#pragma once

#include <cstdint>
#include <sndfile.h>
#include <string>
#include <vector>

#include "media/audio-format.hh"
#include "media/sound-file.hh"

namespace tessaron {
namespace media {

struct SndfileLibrary;

class WavReader : public SoundFileReader {
public:
	WavReader() = default;
	~WavReader() override;
	WavReader(const WavReader &) = delete;
	WavReader &operator=(const WavReader &) = delete;

	// False with a readable reason when the file is missing or not a sound file libsndfile reads.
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
	bool seek(uint64_t frame) override;

private:
	const SndfileLibrary *mApi = nullptr;
	SNDFILE *mFile = nullptr;
	int mRate = 0;
	int mChannels = 0;
	uint64_t mFrames = 0;
	uint64_t mPosition = 0;
	std::vector<float> mFloats;
};

} // namespace media
} // namespace tessaron
