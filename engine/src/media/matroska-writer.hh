// Writes a mono audio recording as a Matroska file: Opus when the engine is built with it (A_OPUS, 48 kHz
// declared, the encoder at the recording's rate), else 16-bit PCM (A_PCM/INT/LIT) at the recording's rate.
// One 20 ms frame per SimpleBlock, a cluster every 5 s, the cues at the end. A file opened with pictures keeps
// room in its track list for a video track (V_VP8, or V_MPEG4/ISO/AVC with its parameter sets), declared there
// at its first key frame: the pictures' size and parameter sets are known only then. Each picture is a
// SimpleBlock of its own at its time. Until close() the segment and the
// last cluster have an unknown size, which readers take as "to the end of the file", so a recording cut short
// still plays (the file is flushed at each new cluster); close() writes the sizes, the duration, the cues and the
// seek head.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/audio-codec.hh"
#include "media/audio-format.hh"
#include "media/ebml.hh"
#include "media/sound-file.hh"

namespace tessaron {
namespace media {

class MatroskaWriter : public SoundFileWriter {
public:
	enum class Codec { Pcm, Opus };
	// Opus when the engine has it.
	static Codec defaultCodec();

	MatroskaWriter() = default;
	~MatroskaWriter() override;
	MatroskaWriter(const MatroskaWriter &) = delete;
	MatroskaWriter &operator=(const MatroskaWriter &) = delete;

	// Creates or truncates the file; false with a readable reason when it cannot be written (or Opus is asked
	// of an engine without it, or at a rate Opus does not take).
	bool open(const std::string &path, int rate, Codec codec, std::string &error, bool withPictures = false);
	bool write(const int16_t *samples, size_t count) override;
	bool takesPictures() const override {
		return !mAudioEntry.empty();
	}
	bool writePicture(const EncodedPicture &picture) override;
	void close() override;

private:
	void writeFrame(const int16_t *samples, size_t count);
	// A SimpleBlock of the track at its time (ms), in the open cluster or a new one.
	void writeBlock(uint8_t track, uint64_t time, bool keyFrame, const uint8_t *data, size_t size);
	// Declares the video track of the first key frame in the room kept for it.
	bool declareVideo(const EncodedPicture &picture);
	void startCluster(uint64_t time);
	void endCluster();
	bool put(const std::vector<uint8_t> &bytes);
	bool put(const uint8_t *data, size_t size);
	void patch(long position, const std::vector<uint8_t> &bytes);
	uint64_t durationMs() const;

	std::FILE *mFile = nullptr;
	bool mFailed = false;
	Codec mCodec = Codec::Pcm;
	int mRate = 0;
	size_t mFrameSamples = 0;
	int mPreSkip = 0;
	std::unique_ptr<AudioEncoder> mEncoder;
	// File offsets: the segment's size, its content, the room kept for the seek head, the duration's value, the
	// track list's content (the audio track, then the room for the video track).
	long mSegmentSize = 0;
	long mSegmentStart = 0;
	long mSeekHeadRoom = 0;
	long mInfo = 0;
	long mTracks = 0;
	long mDurationValue = 0;
	long mTrackList = 0;
	// The audio track's entry, written again before the video track's; empty when no room was kept.
	std::vector<uint8_t> mAudioEntry;
	bool mVideoDeclared = false;
	video::VideoCodec mVideoCodec = video::VideoCodec::Vp8;
	uint64_t mLastPictureMs = 0;
	std::vector<uint8_t> mAvc; // an H.264 picture in AVC form
	// The open cluster: where its size goes, where its content starts, its time (ms); -1 when none is open.
	long mClusterSize = -1;
	long mClusterStart = 0;
	uint64_t mClusterTime = 0;
	uint64_t mSamplesWritten = 0;                     // at the recording's rate, a padded last frame included
	std::vector<std::pair<uint64_t, uint64_t>> mCues; // cluster time (ms), position in the segment
	Samples mPending;
	ebml::Buffer mBlock; // a block's header
	std::vector<uint8_t> mPacket;
};

} // namespace media
} // namespace tessaron
