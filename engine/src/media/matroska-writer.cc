#include "media/matroska-writer.hh"

#include <cerrno>
#include <cstring>

#include "media/ebml.hh"
#ifdef TESSARON_WITH_OPUS
#include "media/opus-codec.hh"
#endif

namespace tessaron {
namespace media {

namespace {
constexpr uint64_t kClusterMs = 5000;
// Opus decoders need this much audio before a seek target to settle (RFC 7845).
constexpr uint64_t kOpusSeekPreRollNs = 80000000;
// The room kept after the segment's start for the seek head written at close: three entries of 21 bytes and
// the head's own id and size, padded with a Void element.
constexpr size_t kSeekHeadRoom = 96;
constexpr size_t kMaxPacket = 1500;
const char *const kAppName = "tessaron";

std::vector<uint8_t> sizeBytes(uint64_t size) {
	ebml::Buffer buffer;
	buffer.sizeIn(size, 8);
	return buffer.bytes;
}
} // namespace

MatroskaWriter::Codec MatroskaWriter::defaultCodec() {
#ifdef TESSARON_WITH_OPUS
	return Codec::Opus;
#else
	return Codec::Pcm;
#endif
}

MatroskaWriter::~MatroskaWriter() {
	close();
}

bool MatroskaWriter::open(const std::string &path, int rate, Codec codec, std::string &error) {
	close();
	mCodec = codec;
	mRate = rate;
	mFrameSamples = static_cast<size_t>(rate) * kFrameMs / 1000;
	mPreSkip = 0;
	mEncoder.reset();
	if (codec == Codec::Opus) {
#ifdef TESSARON_WITH_OPUS
		auto encoder = OpusAudioEncoder::createForFile(rate);
		if (!encoder) {
			error = "Opus does not encode at " + std::to_string(rate) + " Hz";
			return false;
		}
		mPreSkip = encoder->preSkip();
		mEncoder = std::move(encoder);
#else
		error = "this engine is built without Opus";
		return false;
#endif
	}
	mFile = std::fopen(path.c_str(), "wb");
	if (!mFile) {
		error = "cannot write " + path + ": " + std::strerror(errno);
		return false;
	}
	mFailed = false;
	mSamplesWritten = 0;
	mClusterSize = -1;
	mCues.clear();
	mPending.clear();
	mPacket.resize(kMaxPacket);

	ebml::Buffer header;
	ebml::Buffer ebmlHeader;
	ebmlHeader.uint(ebml::Version, 1);
	ebmlHeader.uint(ebml::ReadVersion, 1);
	ebmlHeader.uint(ebml::MaxIdLength, 4);
	ebmlHeader.uint(ebml::MaxSizeLength, 8);
	ebmlHeader.string(ebml::DocType, "matroska");
	ebmlHeader.uint(ebml::DocTypeVersion, 4);
	ebmlHeader.uint(ebml::DocTypeReadVersion, 2);
	header.master(ebml::Header, ebmlHeader);
	header.id(ebml::Segment);
	mSegmentSize = static_cast<long>(header.bytes.size());
	header.sizeIn(ebml::kUnknownSize, 8);
	mSegmentStart = static_cast<long>(header.bytes.size());

	mSeekHeadRoom = mSegmentStart;
	header.id(ebml::Void);
	header.size(kSeekHeadRoom - 2);
	header.bytes.resize(header.bytes.size() + kSeekHeadRoom - 2, 0);

	mInfo = static_cast<long>(header.bytes.size());
	ebml::Buffer info;
	info.uint(ebml::TimecodeScale, 1000000);
	info.string(ebml::MuxingApp, kAppName);
	info.string(ebml::WritingApp, kAppName);
	info.real(ebml::Duration, 0.0);
	header.master(ebml::Info, info);
	mDurationValue = static_cast<long>(header.bytes.size()) - 8;

	mTracks = static_cast<long>(header.bytes.size());
	ebml::Buffer audio;
	ebml::Buffer track;
	track.uint(ebml::TrackNumber, 1);
	track.uint(ebml::TrackUid, 1);
	track.uint(ebml::TrackType, ebml::kTrackAudio);
	track.uint(ebml::FlagLacing, 0);
	if (codec == Codec::Opus) {
		track.string(ebml::CodecId, "A_OPUS");
		// OpusHead (RFC 7845): version 1, one channel, pre-skip, input rate, no gain, mapping family 0.
		uint8_t head[19] = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1};
		head[10] = static_cast<uint8_t>(mPreSkip);
		head[11] = static_cast<uint8_t>(mPreSkip >> 8);
		for (int i = 0; i < 4; ++i)
			head[12 + i] = static_cast<uint8_t>(static_cast<uint32_t>(rate) >> (8 * i));
		track.binary(ebml::CodecPrivate, head, sizeof head);
		track.uint(ebml::CodecDelay, static_cast<uint64_t>(mPreSkip) * 1000000000ull / kOpusRate);
		track.uint(ebml::SeekPreRoll, kOpusSeekPreRollNs);
		audio.real(ebml::SamplingFrequency, kOpusRate);
		audio.uint(ebml::Channels, 1);
	} else {
		track.string(ebml::CodecId, "A_PCM/INT/LIT");
		audio.real(ebml::SamplingFrequency, rate);
		audio.uint(ebml::Channels, 1);
		audio.uint(ebml::BitDepth, 16);
	}
	track.master(ebml::Audio, audio);
	ebml::Buffer tracks;
	tracks.master(ebml::TrackEntry, track);
	header.master(ebml::Tracks, tracks);
	if (!put(header.bytes)) {
		error = "cannot write " + path + ": " + std::strerror(errno);
		close();
		return false;
	}
	return true;
}

bool MatroskaWriter::put(const std::vector<uint8_t> &bytes) {
	if (mFailed || std::fwrite(bytes.data(), 1, bytes.size(), mFile) != bytes.size()) mFailed = true;
	return !mFailed;
}

void MatroskaWriter::patch(long position, const std::vector<uint8_t> &bytes) {
	const long end = std::ftell(mFile);
	std::fseek(mFile, position, SEEK_SET);
	put(bytes);
	std::fseek(mFile, end, SEEK_SET);
}

bool MatroskaWriter::write(const int16_t *samples, size_t count) {
	if (!mFile || mFailed) return false;
	// Frames are cut at 20 ms; the rest waits for the next call.
	while (count > 0) {
		if (mPending.empty() && count >= mFrameSamples) {
			writeFrame(samples, mFrameSamples);
			samples += mFrameSamples;
			count -= mFrameSamples;
			continue;
		}
		const size_t taken = std::min(count, mFrameSamples - mPending.size());
		mPending.insert(mPending.end(), samples, samples + taken);
		samples += taken;
		count -= taken;
		if (mPending.size() == mFrameSamples) {
			writeFrame(mPending.data(), mPending.size());
			mPending.clear();
		}
	}
	return !mFailed;
}

void MatroskaWriter::writeFrame(const int16_t *samples, size_t count) {
	const uint64_t time = mSamplesWritten * 1000 / static_cast<uint64_t>(mRate);
	if (mClusterSize < 0 || time - mClusterTime >= kClusterMs) startCluster();
	const uint8_t *data;
	size_t size;
	if (mEncoder) {
		size = mEncoder->encode(samples, count, mPacket.data(), mPacket.size());
		if (size == 0) {
			mFailed = true;
			return;
		}
		data = mPacket.data();
	} else {
		mPacket.resize(count * 2);
		for (size_t i = 0; i < count; ++i) {
			const auto value = static_cast<uint16_t>(samples[i]);
			mPacket[i * 2] = static_cast<uint8_t>(value);
			mPacket[i * 2 + 1] = static_cast<uint8_t>(value >> 8);
		}
		data = mPacket.data();
		size = mPacket.size();
	}
	mSamplesWritten += count;
	// SimpleBlock: track 1, time relative to the cluster, a keyframe (every audio frame stands alone).
	ebml::Buffer block;
	block.id(ebml::SimpleBlock);
	block.size(size + 4);
	const auto relative = static_cast<int16_t>(time - mClusterTime);
	block.bytes.insert(block.bytes.end(), {0x81, static_cast<uint8_t>(static_cast<uint16_t>(relative) >> 8),
	                                       static_cast<uint8_t>(relative), 0x80});
	block.bytes.insert(block.bytes.end(), data, data + size);
	put(block.bytes);
}

void MatroskaWriter::startCluster() {
	endCluster();
	// What was written so far becomes readable: a reader takes the unfinished file to its last cluster.
	std::fflush(mFile);
	mClusterTime = mSamplesWritten * 1000 / static_cast<uint64_t>(mRate);
	const long position = std::ftell(mFile);
	mCues.emplace_back(mClusterTime, static_cast<uint64_t>(position - mSegmentStart));
	ebml::Buffer cluster;
	cluster.id(ebml::Cluster);
	mClusterSize = position + static_cast<long>(cluster.bytes.size());
	cluster.sizeIn(ebml::kUnknownSize, 8);
	mClusterStart = mClusterSize + 8;
	cluster.uint(ebml::Timecode, mClusterTime);
	put(cluster.bytes);
}

void MatroskaWriter::endCluster() {
	if (mClusterSize < 0) return;
	patch(mClusterSize, sizeBytes(static_cast<uint64_t>(std::ftell(mFile) - mClusterStart)));
	mClusterSize = -1;
}

uint64_t MatroskaWriter::durationMs() const {
	const uint64_t written = mSamplesWritten * 1000 / static_cast<uint64_t>(mRate);
	const uint64_t skipped = static_cast<uint64_t>(mPreSkip) * 1000 / kOpusRate;
	return written > skipped ? written - skipped : 0;
}

void MatroskaWriter::close() {
	if (!mFile) return;
	if (!mPending.empty()) {
		// Opus takes whole frames only: the last one is completed with silence.
		if (mEncoder) mPending.resize(mFrameSamples, 0);
		writeFrame(mPending.data(), mPending.size());
		mPending.clear();
	}
	endCluster();

	const long cuesPosition = std::ftell(mFile);
	ebml::Buffer points;
	for (const auto &[time, position] : mCues) {
		ebml::Buffer where;
		where.uint(ebml::CueTrack, 1);
		where.uint(ebml::CueClusterPosition, position);
		ebml::Buffer point;
		point.uint(ebml::CueTime, time);
		point.master(ebml::CueTrackPositions, where);
		points.master(ebml::CuePoint, point);
	}
	ebml::Buffer cues;
	cues.master(ebml::Cues, points);
	put(cues.bytes);

	ebml::Buffer entries;
	for (const auto &[id, position] :
	     {std::pair<uint32_t, long>{ebml::Info, mInfo}, {ebml::Tracks, mTracks}, {ebml::Cues, cuesPosition}}) {
		ebml::Buffer seek;
		ebml::Buffer idBytes;
		idBytes.id(id);
		seek.binary(ebml::SeekId, idBytes.bytes.data(), idBytes.bytes.size());
		seek.uint8Bytes(ebml::SeekPosition, static_cast<uint64_t>(position - mSegmentStart));
		entries.master(ebml::Seek, seek);
	}
	ebml::Buffer head;
	head.master(ebml::SeekHead, entries);
	const size_t padding = kSeekHeadRoom - head.bytes.size();
	head.id(ebml::Void);
	head.size(padding - 2);
	head.bytes.resize(kSeekHeadRoom, 0);
	patch(mSeekHeadRoom, head.bytes);

	const double ms = static_cast<double>(durationMs());
	uint64_t bits;
	std::memcpy(&bits, &ms, sizeof bits);
	ebml::Buffer duration;
	duration.raw64(bits);
	patch(mDurationValue, duration.bytes);
	patch(mSegmentSize, sizeBytes(static_cast<uint64_t>(std::ftell(mFile) - mSegmentStart)));
	std::fclose(mFile);
	mFile = nullptr;
	mEncoder.reset();
}

} // namespace media
} // namespace tessaron
