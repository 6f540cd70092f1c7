// Reads the first audio track of a Matroska (or WebM) file: 16-bit PCM (A_PCM/INT/LIT) or Opus (A_OPUS, when
// the engine is built with it), in SimpleBlocks or BlockGroups, without lacing or with fixed-size lacing. Opening
// indexes every audio frame of the file (where it is, how many samples it gives), so the length is exact even
// for a file whose writer did not finish, and any sample can be reached. It also indexes the pictures of the
// first video track the engine decodes (V_VP8, or V_MPEG4/ISO/AVC with its configuration record): where each is,
// its time and whether it is a key frame. Sizes read from the file are bounded by the file's own size; anything
// else in the file is skipped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/audio-codec.hh"
#include "media/sound-file.hh"
#include "media/video-format.hh"

namespace tessaron {
namespace media {

class MatroskaReader : public SoundFileReader {
public:
	MatroskaReader();
	~MatroskaReader() override;
	MatroskaReader(const MatroskaReader &) = delete;
	MatroskaReader &operator=(const MatroskaReader &) = delete;

	// False with a readable reason when the file is not Matroska or has no audio track this reader decodes.
	bool open(const std::string &path, std::string &error);
	int sampleRate() const override {
		return mRate;
	}
	uint64_t frames() const override {
		return mFrames;
	}
	size_t read(Samples &out, size_t maxFrames) override;
	bool seek(uint64_t frame) override;
	bool hasVideo() const override {
		return mHasVideo;
	}

	struct Picture {
		uint64_t offset;
		uint32_t size;
		int64_t timeMs;
		bool keyFrame;
	};
	struct VideoTrack {
		video::VideoCodec codec = video::VideoCodec::Vp8;
		int width = 0, height = 0;
		std::vector<uint8_t> configuration; // H.264: the decoder configuration record
		std::vector<Picture> pictures;      // in the file's order
		uint32_t largest = 0;               // the largest picture's size
	};
	// The video track this engine decodes, if the file has one.
	const std::optional<VideoTrack> &video() const {
		return mVideo;
	}
	// Reads the picture's bytes into out (room for its size); false on a read error. Not while another thread
	// reads the sound.
	bool readPicture(const Picture &picture, uint8_t *out);

private:
	struct Frame {
		uint64_t offset;
		uint32_t size;
		uint32_t samples; // at mRate, per channel
		uint64_t start;   // samples of the frames before it
	};
	struct Parser;
	// Decodes the next frame into mDecoded; false at the end or on a read error.
	bool decodeNext();

	std::FILE *mFile = nullptr;
	int mRate = 0;
	int mChannels = 1;
	bool mOpus = false;
	bool mHasVideo = false;
	std::optional<VideoTrack> mVideo;
	uint64_t mPreSkip = 0; // decoded samples that come before the first one of the recording
	uint64_t mFrames = 0;
	std::vector<Frame> mIndex;
	std::unique_ptr<AudioDecoder> mDecoder;
	// Reading state: the next frame to decode, decoded samples not handed out yet, samples still to drop (after
	// a seek, to reach the exact frame), and frames handed out.
	size_t mNext = 0;
	Samples mDecoded;
	size_t mDecodedUsed = 0;
	uint64_t mDrop = 0;
	uint64_t mPosition = 0;
	std::vector<uint8_t> mPacket;
};

} // namespace media
} // namespace tessaron
