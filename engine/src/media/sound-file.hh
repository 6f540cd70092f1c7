// Sound files as the media layer reads and writes them, whatever their container: a reader hands out mono
// samples at the file's own rate and can jump to any sample frame; a writer takes mono samples at the rate it
// was opened with. WAV (RIFF/WAVE, 16-bit PCM) and Matroska (.mkv, .mka) are known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <tessaron/enums.hh>

#include "media/audio-format.hh"
#include "media/video-format.hh"

namespace tessaron {
namespace media {

class SoundFileReader {
public:
	virtual ~SoundFileReader() = default;
	// The reader for the file's content (told by its first bytes, whatever its name); null with a readable
	// reason when the file is missing, of another kind, or holds no sound this engine can decode.
	static std::unique_ptr<SoundFileReader> open(const std::string &path, std::string &error);

	virtual int sampleRate() const = 0;
	// Sample frames (one sample per channel) the file holds.
	virtual uint64_t frames() const = 0;
	int durationMs() const {
		const int rate = sampleRate();
		return rate > 0 ? static_cast<int>(frames() * 1000 / rate) : 0;
	}
	// Appends up to maxFrames frames, down-mixed to mono, to out; returns the number read (0 at the end).
	virtual size_t read(Samples &out, size_t maxFrames) = 0;
	// The next read starts at this frame (clamped to the end); false when the file cannot be repositioned.
	virtual bool seek(uint64_t frame) = 0;
	// The file also declares a video track (never played).
	virtual bool hasVideo() const {
		return false;
	}
};

// A compressed picture of a file's video track: a VP8 frame, or an H.264 frame in Annex B form.
struct EncodedPicture {
	video::VideoCodec codec = video::VideoCodec::Vp8;
	const uint8_t *data = nullptr;
	size_t size = 0;
	bool keyFrame = false;
	uint64_t timeMs = 0; // from the start of the file
	int width = 0, height = 0;
};

class SoundFileWriter {
public:
	virtual ~SoundFileWriter() = default;
	// A writer of mono samples at `rate` for the file, in the format given or, for Unknown, by the file's
	// extension: ".wav" (16-bit PCM WAV), ".mkv" or ".mka" (Matroska). Null with a readable reason for another
	// name or format, or a file that cannot be created. `withPictures`: a Matroska file keeps room for a video
	// track, which writePicture() fills.
	static std::unique_ptr<SoundFileWriter> create(const std::string &path,
	                                               int rate,
	                                               std::string &error,
	                                               MediaFileFormat format = MediaFileFormat::Unknown,
	                                               bool withPictures = false);

	virtual bool write(const int16_t *samples, size_t count) = 0;
	// The file keeps pictures beside the sound.
	virtual bool takesPictures() const {
		return false;
	}
	// A picture beside the sound; false when it is left out (a file without room for pictures, a first picture
	// that is no key frame, one of another codec than the first).
	virtual bool writePicture(const EncodedPicture &picture) {
		return false;
	}
	// Completes the file (sizes, duration); nothing more is written.
	virtual void close() = 0;

protected:
	// The file, created or emptied, open for writing; null with a readable reason when it cannot be.
	static std::FILE *createFile(const std::string &path, std::string &error);
};

} // namespace media
} // namespace tessaron
