// Writes 16-bit PCM RIFF/WAVE files. The header is brought up to date every second of audio and at close,
// so a reader sees a valid file while it is being written. Used by the file playback device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "media/sound-file.hh"

namespace tessaron {
namespace media {

class WavWriter : public SoundFileWriter {
public:
	WavWriter() = default;
	~WavWriter() override;
	WavWriter(const WavWriter &) = delete;
	WavWriter &operator=(const WavWriter &) = delete;

	// Creates or truncates the file; false with a readable reason when it cannot be written.
	bool open(const std::string &path, int sampleRate, int channels, std::string &error);
	// count = interleaved samples (a multiple of the channel count).
	bool write(const int16_t *samples, size_t count) override;
	void close() override;
	bool isOpen() const {
		return mFile != nullptr;
	}

private:
	void updateHeader();

	std::FILE *mFile = nullptr;
	int mRate = 0;
	int mChannels = 0;
	uint64_t mDataBytes = 0;
	uint64_t mBytesSinceUpdate = 0;
	std::vector<uint8_t> mBytes;
	// The file's buffer: a second of sound, written at each update of the header, not every few frames.
	std::vector<char> mBuffer;
};

} // namespace media
} // namespace tessaron
