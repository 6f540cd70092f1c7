/*
 * Turns mono 16-bit samples and encoded pictures into a Matroska file that is written forward,
 * with a few fixed-size places overwritten later. open() lays down the header with placeholders
 * and remembers their offsets. write() cuts the sound into frames, and both these and the pictures
 * go through writeBlock(), which starts clusters as time advances. close() flushes the pending
 * samples, appends the cues and fills in the placeholders. A failed write sets mFailed, which
 * makes later writes do nothing until the next open().
 */
#include "media/matroska-writer.hh"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "media/h264-avc.hh"
#include "media/video-format.hh"
#ifdef TESSARON_WITH_OPUS
#include "media/opus-codec.hh"
#endif

namespace tessaron {
namespace media {

namespace {
// A block stores its time as a signed 16-bit offset from its cluster, so this must stay below
// 32767 ms; with 5000 the largest offset is 4999.
constexpr uint64_t kClusterMs = 5000;
// Opus decoders need this much audio before a seek target to settle (RFC 7845).
constexpr uint64_t kOpusSeekPreRollNs = 80000000;
// The room kept after the segment's start for the seek head written at close: three entries of 21 bytes and
// the head's own id and size, padded with a Void element.
constexpr size_t kSeekHeadRoom = 96;
constexpr size_t kMaxPacket = 1500;
// The room kept in the track list for a video track: its entry is some 60 bytes, and an H.264 configuration
// record of usual parameter sets some 30 more.
constexpr size_t kVideoTrackRoom = 256;
// Track numbers go into the block header as one byte, 0x80 | track, which is the one-byte form of
// an EBML number; a number of 127 or more would not fit it.
constexpr uint8_t kAudioTrack = 1;
constexpr uint8_t kVideoTrack = 2;
const char *const kAppName = "tessaron";

// The fixed 8-byte form is as wide as the unknown-size placeholder, so patching it in leaves the
// bytes after it where they are.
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

bool MatroskaWriter::open(const std::string &path, int rate, Codec codec, std::string &error, bool withPictures) {
	close();
	mCodec = codec;
	mRate = rate;
	// At 20 ms a frame is 160 samples at 8000 Hz and 220 at 11025 Hz, where the half sample is cut
	// off.
	mFrameSamples = static_cast<size_t>(rate) * kFrameMs / 1000;
	mPreSkip = 0;
	mEncoder.reset();
	if (codec == Codec::Opus) {
#ifdef TESSARON_WITH_OPUS
		// The encoder is made before the file is created, so a rate that Opus refuses does not
		// truncate an existing file.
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
	mFile = createFile(path, error);
	if (!mFile) return false;
	mFailed = false;
	mSamplesWritten = 0;
	mClusterSize = -1;
	mCues.clear();
	mPending.clear();
	mPacket.resize(kMaxPacket);
	mVideoDeclared = false;
	mLastPictureMs = 0;
	// An H.264 picture grows by a byte for each NAL unit after a three-byte start code.
	if (withPictures) mAvc.resize(video::kMaxVideoFrame + video::kMaxVideoFrame / 4);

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
	// The header buffer is written at the start of the file, so an offset in the buffer is also
	// the file offset that patch() needs later.
	mSegmentSize = static_cast<long>(header.bytes.size());
	header.sizeIn(ebml::kUnknownSize, 8);
	mSegmentStart = static_cast<long>(header.bytes.size());

	mSeekHeadRoom = mSegmentStart;
	header.padding(kSeekHeadRoom);

	mInfo = static_cast<long>(header.bytes.size());
	ebml::Buffer info;
	info.uint(ebml::TimecodeScale, 1000000);
	info.string(ebml::MuxingApp, kAppName);
	info.string(ebml::WritingApp, kAppName);
	info.real(ebml::Duration, 0.0);
	header.master(ebml::Info, info);
	// The duration's 8-byte value is found by counting back from the end of the info element, so
	// Duration must remain its last child.
	mDurationValue = static_cast<long>(header.bytes.size()) - 8;

	mTracks = static_cast<long>(header.bytes.size());
	ebml::Buffer audio;
	ebml::Buffer track;
	track.uint(ebml::TrackNumber, kAudioTrack);
	track.uint(ebml::TrackUid, kAudioTrack);
	track.uint(ebml::TrackType, ebml::kTrackAudio);
	track.uint(ebml::FlagLacing, 0);
	if (codec == Codec::Opus) {
		track.string(ebml::CodecId, "A_OPUS");
		// OpusHead (RFC 7845): version 1, one channel, pre-skip, input rate, no gain, mapping family 0.
		uint8_t head[19] = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1};
		// The pre-skip is stored low byte first: 312 (0x0138) becomes 0x38, 0x01.
		head[10] = static_cast<uint8_t>(mPreSkip);
		head[11] = static_cast<uint8_t>(mPreSkip >> 8);
		for (int i = 0; i < 4; ++i)
			head[12 + i] = static_cast<uint8_t>(static_cast<uint32_t>(rate) >> (8 * i));
		track.binary(ebml::CodecPrivate, head, sizeof head);
		// The same delay in nanoseconds, counted at 48 kHz: a pre-skip of 312 gives 6500000.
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
	mAudioEntry.clear();
	if (withPictures) {
		// A non-empty mAudioEntry also marks that this file takes pictures: takesPictures() and
		// writePicture() test it.
		mAudioEntry = tracks.bytes;
		tracks.padding(kVideoTrackRoom);
	}
	header.master(ebml::Tracks, tracks);
	// This is where the list's content begins, after its id and size; declareVideo() replaces
	// exactly that content, so the size already written stays right.
	mTrackList = static_cast<long>(header.bytes.size() - tracks.bytes.size());
	if (!put(header.bytes)) {
		error = "cannot write " + path + ": " + std::strerror(errno);
		close();
		return false;
	}
	return true;
}

bool MatroskaWriter::put(const std::vector<uint8_t> &bytes) {
	return put(bytes.data(), bytes.size());
}

bool MatroskaWriter::put(const uint8_t *data, size_t size) {
	if (mFailed || std::fwrite(data, 1, size, mFile) != size) mFailed = true;
	return !mFailed;
}

// Overwrites bytes in place and returns to the former position, so appending goes on at the end.
// The replacement must be as long as what it covers.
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
		// Whole frames are taken straight from the caller's buffer, but not while older samples
		// wait, which must go out first. With 160-sample frames, 100 pending and 300 arriving, 60
		// complete the pending frame, 160 go directly and 80 wait.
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
	// The time is the frame's start, taken from the running total so that rounding does not add
	// up: 220-sample frames at 11025 Hz start at 0, 19 and 39 ms.
	const uint64_t time = mSamplesWritten * 1000 / static_cast<uint64_t>(mRate);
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
	// Every audio frame stands alone: a key frame.
	writeBlock(kAudioTrack, time, true, data, size);
}

void MatroskaWriter::writeBlock(uint8_t track, uint64_t time, bool keyFrame, const uint8_t *data, size_t size) {
	// The tracks' blocks come nearly in time order: one a little before the cluster's time is placed in it.
	if (mClusterSize < 0 || time >= mClusterTime + kClusterMs) startCluster(time);
	// A picture may be older than the cluster that sound has just opened: time 9980 in a cluster
	// at 10000 gives -20. Anything further back than 16 bits can hold is clamped.
	const auto relative = static_cast<int16_t>(
	    std::max<int64_t>(INT16_MIN, static_cast<int64_t>(time) - static_cast<int64_t>(mClusterTime)));
	// SimpleBlock: the track, the time relative to the cluster, the key-frame flag.
	mBlock.bytes.clear();
	mBlock.id(ebml::SimpleBlock);
	// The 4 extra bytes are the track number, the two-byte time and the flags.
	mBlock.size(size + 4);
	mBlock.bytes.insert(mBlock.bytes.end(),
	                    {static_cast<uint8_t>(0x80 | track), static_cast<uint8_t>(static_cast<uint16_t>(relative) >> 8),
	                     static_cast<uint8_t>(relative), static_cast<uint8_t>(keyFrame ? 0x80 : 0)});
	if (put(mBlock.bytes)) put(data, size);
}

bool MatroskaWriter::writePicture(const EncodedPicture &picture) {
	if (!mFile || mFailed || mAudioEntry.empty() || picture.size == 0) return false;
	// Until a key frame has declared the track, pictures are refused, and so is a later change of
	// codec. A refusal here leaves mFailed alone, so the sound goes on and a later key frame can
	// try again.
	if (mVideoDeclared ? picture.codec != mVideoCodec : (!picture.keyFrame || !declareVideo(picture))) return false;
	const uint8_t *data = picture.data;
	size_t size = picture.size;
	if (picture.codec == video::VideoCodec::H264) {
		size = video::annexBToAvc(picture.data, picture.size, mAvc.data(), mAvc.size());
		if (size == 0) return false;
		data = mAvc.data();
	}
	// A picture late behind the one before keeps the track's order.
	mLastPictureMs = std::max(mLastPictureMs, picture.timeMs);
	writeBlock(kVideoTrack, mLastPictureMs, picture.keyFrame, data, size);
	return !mFailed;
}

bool MatroskaWriter::declareVideo(const EncodedPicture &picture) {
	if (picture.width <= 0 || picture.height <= 0) return false;
	ebml::Buffer track;
	track.uint(ebml::TrackNumber, kVideoTrack);
	track.uint(ebml::TrackUid, kVideoTrack);
	track.uint(ebml::TrackType, ebml::kTrackVideo);
	track.uint(ebml::FlagLacing, 0);
	if (picture.codec == video::VideoCodec::H264) {
		const auto configuration = video::avcConfiguration(picture.data, picture.size);
		if (configuration.empty()) return false;
		track.string(ebml::CodecId, "V_MPEG4/ISO/AVC");
		track.binary(ebml::CodecPrivate, configuration.data(), configuration.size());
	} else {
		track.string(ebml::CodecId, "V_VP8");
	}
	ebml::Buffer size;
	size.uint(ebml::PixelWidth, static_cast<uint64_t>(picture.width));
	size.uint(ebml::PixelHeight, static_cast<uint64_t>(picture.height));
	track.master(ebml::Video, size);
	ebml::Buffer list;
	list.bytes = mAudioEntry;
	list.master(ebml::TrackEntry, track);
	const size_t room = mAudioEntry.size() + kVideoTrackRoom;
	// The remaining room becomes padding, which needs at least 2 bytes for its own id and size.
	if (list.bytes.size() + 2 > room) return false;
	list.padding(room - list.bytes.size());
	patch(mTrackList, list.bytes);
	mVideoDeclared = true;
	mVideoCodec = picture.codec;
	return true;
}

void MatroskaWriter::startCluster(uint64_t time) {
	endCluster();
	// What was written so far becomes readable: a reader takes the unfinished file to its last cluster.
	std::fflush(mFile);
	mClusterTime = time;
	const long position = std::ftell(mFile);
	// Cue positions count from the start of the segment's content, not from the start of the file.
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
	// The -1 set below makes a second call harmless, and makes the next block open a new cluster.
	if (mClusterSize < 0) return;
	patch(mClusterSize, sizeBytes(static_cast<uint64_t>(std::ftell(mFile) - mClusterStart)));
	mClusterSize = -1;
}

uint64_t MatroskaWriter::durationMs() const {
	// The two counts run at different rates, so each is converted to milliseconds before
	// subtracting: 16000 samples at 8000 Hz less a pre-skip of 312 is 2000 - 6 = 1994 ms.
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
	// The cluster's size is taken from the current end of the file, so it must be closed before
	// the cues are appended, or they would count as part of it.
	endCluster();

	const long cuesPosition = std::ftell(mFile);
	ebml::Buffer points;
	for (const auto &[time, position] : mCues) {
		ebml::Buffer where;
		where.uint(ebml::CueTrack, kAudioTrack);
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
	// Head and padding together fill the room exactly, so the info element after it stays intact.
	// The head must stay shorter than the room, as the unsigned subtraction would wrap.
	head.padding(kSeekHeadRoom - head.bytes.size());
	patch(mSeekHeadRoom, head.bytes);

	// Pictures can run on past the sound, so the later of the two ends counts.
	const double ms = static_cast<double>(std::max(durationMs(), mLastPictureMs));
	uint64_t bits;
	std::memcpy(&bits, &ms, sizeof bits);
	ebml::Buffer duration;
	duration.raw64(bits);
	patch(mDurationValue, duration.bytes);
	// Comes after the cues are written, so that the segment's size includes them; the earlier
	// patches left the position at the end of the file.
	patch(mSegmentSize, sizeBytes(static_cast<uint64_t>(std::ftell(mFile) - mSegmentStart)));
	std::fclose(mFile);
	mFile = nullptr;
	mEncoder.reset();
}

} // namespace media
} // namespace tessaron
