// Writes a mono audio recording as a Matroska file: Opus when the engine is built with it (A_OPUS, 48 kHz
// declared, the encoder at the recording's rate), else 16-bit PCM (A_PCM/INT/LIT) at the recording's rate.
// One 20 ms frame per SimpleBlock, a cluster every 5 s, the cues at the end. Until close() the segment and the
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
	bool open(const std::string &path, int rate, Codec codec, std::string &error);
	bool write(const int16_t *samples, size_t count) override;
	void close() override;

private:
	void writeFrame(const int16_t *samples, size_t count);
	void startCluster();
	void endCluster();
	bool put(const std::vector<uint8_t> &bytes);
	void patch(long position, const std::vector<uint8_t> &bytes);
	uint64_t durationMs() const;

	std::FILE *mFile = nullptr;
	bool mFailed = false;
	Codec mCodec = Codec::Pcm;
	int mRate = 0;
	size_t mFrameSamples = 0;
	int mPreSkip = 0;
	std::unique_ptr<AudioEncoder> mEncoder;
	// File offsets: the segment's size, its content, the room kept for the seek head, the duration's value.
	long mSegmentSize = 0;
	long mSegmentStart = 0;
	long mSeekHeadRoom = 0;
	long mInfo = 0;
	long mTracks = 0;
	long mDurationValue = 0;
	// The open cluster: where its size goes, where its content starts, its time (ms); -1 when none is open.
	long mClusterSize = -1;
	long mClusterStart = 0;
	uint64_t mClusterTime = 0;
	uint64_t mSamplesWritten = 0;                     // at the recording's rate, a padded last frame included
	std::vector<std::pair<uint64_t, uint64_t>> mCues; // cluster time (ms), position in the segment
	Samples mPending;
	std::vector<uint8_t> mBlock;
	std::vector<uint8_t> mPacket;
};

} // namespace media
} // namespace tessaron
