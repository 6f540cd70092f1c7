/*
 * Reads the audio of a Matroska or WebM file as mono samples and lists the pictures of its video
 * track. open() walks the elements once, notes where the blocks lie, and builds an index of audio
 * frames with their running start in samples; nothing is decoded yet. seek() picks the frame to
 * start from and how many decoded samples to drop, and read() pulls frames through decodeNext() as
 * it needs them. Reading frames and reading pictures share one file position, so both seek before
 * they read.
 */
#include "media/matroska-reader.hh"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "media/audio-codec.hh"
#include "media/ebml.hh"
#include "media/h264-avc.hh"
#ifdef TESSARON_WITH_OPUS
#include <opus/opus.h>
#endif

namespace tessaron {
namespace media {

namespace {
// Decoding restarts this far (80 ms at 48 kHz) before a seek target, for Opus to settle (RFC 7845).
constexpr uint64_t kOpusPreRoll = 3840;
// The most one Opus packet decodes to (120 ms at 48 kHz).
constexpr size_t kMaxOpusSamples = 5760;
// Bounds on what the file may declare.
constexpr uint64_t kMaxHeaderElement = 1 << 16;
constexpr uint64_t kMaxBlock = 1 << 22;
// Audio and Video elements make trackEntry() call itself; this bounds the recursion whatever the
// file nests.
constexpr int kMaxDepth = 8;
constexpr uint64_t kMaxPixels = 16384;
// Nanoseconds in one time unit: 1 ms by default, 1 s at the most.
constexpr uint64_t kDefaultTimecodeScale = 1000000;
constexpr uint64_t kMaxTimecodeScale = 1000000000;
constexpr uint32_t kReferenceBlock = 0xFB;

// The first audio or video track's description, as the file gives it.
struct Track {
	// The initial values stand when the file leaves an element out.
	uint64_t number = 0;
	uint64_t type = 0;
	std::string codec;
	std::vector<uint8_t> codecPrivate;
	uint64_t codecDelayNs = 0;
	double rate = 8000.0;
	uint64_t channels = 1;
	uint64_t bitDepth = 0;
	uint64_t width = 0, height = 0;
	bool encoded = false;
};

// Where a block's frames are: their track, the offset and size of the data after the block header, lacing.
struct RawBlock {
	uint64_t track;
	uint64_t offset;
	uint64_t size;
	int frames; // more than one with fixed-size lacing
	// The sizes of the single frames are then not known, so open() refuses the file if its audio
	// track has such a block.
	bool unknownLacing;
	int64_t time; // the cluster's time and the block's, in the segment's time units
	bool keyFrame;
};

// A cluster of unknown size states no end: the next element with one of these ids ends it.
bool isTopLevel(uint32_t id) {
	switch (id) {
		case ebml::Cluster:
		case ebml::Cues:
		case ebml::SeekHead:
		case ebml::Info:
		case ebml::Tracks:
		case 0x1941A469: // Attachments
		case 0x1043A770: // Chapters
		case 0x1254C367: // Tags
			return true;
		default:
			return false;
	}
}
} // namespace

// Reads elements from the file, refusing anything that does not fit in it.
struct MatroskaReader::Parser {
	std::FILE *file;
	uint64_t fileSize;

	// A failed ftell turns into the largest value, which ends the loops that run while tell() is
	// below an end.
	uint64_t tell() const {
		return static_cast<uint64_t>(std::ftell(file));
	}
	// The end of the file itself is allowed, so that a walk can finish there; anything beyond it
	// stops the walk.
	bool seekTo(uint64_t position) const {
		return position <= fileSize && std::fseek(file, static_cast<long>(position), SEEK_SET) == 0;
	}
	bool byte(uint8_t &value) const {
		const int c = std::fgetc(file);
		value = static_cast<uint8_t>(c);
		return c != EOF;
	}
	// A variable-length integer: length from the leading zeros of the first byte; ids keep their marker bit.
	bool vint(uint64_t &value, int maxLength, bool keepMarker, bool *allOnes = nullptr) const {
		uint8_t first;
		// A zero first byte has no marker bit, and the loop below would not end.
		if (!byte(first) || first == 0) return false;
		int length = 1;
		while (!(first & (0x80 >> (length - 1))))
			++length;
		if (length > maxLength) return false;
		// The bytes 0x40 0x02 have length 2 and give 2 without the marker, 0x4002 with it.
		value = keepMarker ? first : first & (0xFF >> length);
		// All value bits set means an unknown size in EBML: 0xFF alone, for example, or 0x01
		// followed by seven 0xFF.
		bool ones = (first & (0xFF >> length)) == (0xFF >> length);
		for (int i = 1; i < length; ++i) {
			uint8_t next;
			if (!byte(next)) return false;
			value = (value << 8) | next;
			ones = ones && next == 0xFF;
		}
		if (allOnes) *allOnes = ones;
		return true;
	}
	// An element header; end is where its content ends (the parent's end for an unknown size). The end may lie
	// beyond the file when the file was cut: the callers read no further than the file.
	bool element(uint32_t &id, uint64_t &end, uint64_t parentEnd, bool *unknown = nullptr) const {
		uint64_t rawId, size;
		bool ones = false;
		if (!vint(rawId, 4, true) || !vint(size, 8, false, &ones)) return false;
		id = static_cast<uint32_t>(rawId);
		if (unknown) *unknown = ones;
		// tell() is past the header here, so the size counts from the first content byte. A size
		// has 56 bits at most, so the sum does not overflow.
		end = ones ? parentEnd : tell() + size;
		return true;
	}
	// Big-endian; an empty element gives 0. More than 8 bytes are refused with value untouched,
	// and so is an end before the current position, since the subtraction wraps to a huge size.
	bool uint(uint64_t end, uint64_t &value) const {
		const uint64_t size = end - tell();
		if (size > 8) return false;
		value = 0;
		for (uint64_t i = 0; i < size; ++i) {
			uint8_t b;
			if (!byte(b)) return false;
			value = (value << 8) | b;
		}
		return true;
	}
	// uint() has already put the bytes in host order, so copying the bits gives the IEEE number on
	// either endianness.
	bool real(uint64_t end, double &value) const {
		uint64_t bits;
		const uint64_t size = end - tell();
		if ((size != 4 && size != 8) || !uint(end, bits)) return false;
		if (size == 8) {
			std::memcpy(&value, &bits, sizeof value);
		} else {
			const auto narrow = static_cast<uint32_t>(bits);
			float f;
			std::memcpy(&f, &narrow, sizeof f);
			value = f;
		}
		return true;
	}
	bool bytes(uint64_t end, std::vector<uint8_t> &out) const {
		const uint64_t size = end - tell();
		// Checked before the resize, so a declared size cannot allocate more than 64 KiB.
		if (size > kMaxHeaderElement) return false;
		out.resize(size);
		return std::fread(out.data(), 1, size, file) == size;
	}

	// Without a DocType the type stays empty, which open() refuses. The text is cut at the first
	// zero byte, as strings may be padded.
	bool docType(uint64_t end, std::string &type) const {
		for (uint32_t id; tell() < end;) {
			uint64_t childEnd;
			if (!element(id, childEnd, end)) return false;
			if (id == ebml::DocType) {
				std::vector<uint8_t> raw;
				if (!bytes(childEnd, raw)) return false;
				type.assign(raw.begin(), std::find(raw.begin(), raw.end(), 0));
			}
			// The walk goes on from the child's stated end, however much of the child was read.
			if (!seekTo(childEnd)) return false;
		}
		return true;
	}

	// An unreadable element ends the walk but keeps the tracks found so far.
	void tracks(uint64_t end, std::vector<Track> &out) const {
		for (uint32_t id; tell() < end;) {
			uint64_t entryEnd;
			if (!element(id, entryEnd, end)) return;
			if (id == ebml::TrackEntry) {
				Track track;
				trackEntry(entryEnd, track, 0);
				out.push_back(std::move(track));
			}
			if (!seekTo(entryEnd)) return;
		}
	}
	void trackEntry(uint64_t end, Track &track, int depth) const {
		for (uint32_t id; tell() < end;) {
			uint64_t childEnd;
			if (!element(id, childEnd, end)) return;
			std::vector<uint8_t> raw;
			switch (id) {
				case ebml::TrackNumber:
					uint(childEnd, track.number);
					break;
				case ebml::TrackType:
					uint(childEnd, track.type);
					break;
				case ebml::CodecId:
					if (bytes(childEnd, raw)) track.codec.assign(raw.begin(), std::find(raw.begin(), raw.end(), 0));
					break;
				case ebml::CodecPrivate:
					bytes(childEnd, track.codecPrivate);
					break;
				case ebml::CodecDelay:
					uint(childEnd, track.codecDelayNs);
					break;
				case ebml::ContentEncodings:
					// Only the presence counts: open() refuses such an audio track and videoOf()
					// passes over such a video track.
					track.encoded = true;
					break;
				case ebml::Audio:
				case ebml::Video:
					// The audio and video settings lie one level down but go into the same Track.
					if (depth < kMaxDepth) trackEntry(childEnd, track, depth + 1);
					break;
				case ebml::PixelWidth:
					uint(childEnd, track.width);
					break;
				case ebml::PixelHeight:
					uint(childEnd, track.height);
					break;
				case ebml::SamplingFrequency:
					real(childEnd, track.rate);
					break;
				case ebml::Channels:
					uint(childEnd, track.channels);
					break;
				case ebml::BitDepth:
					uint(childEnd, track.bitDepth);
					break;
				default:
					break;
			}
			if (!seekTo(childEnd)) return;
		}
	}

	// A SimpleBlock or Block whose content runs to end, in a cluster of that time; a Block tells no key frame.
	void block(uint64_t end, uint64_t clusterTime, bool simple, std::vector<RawBlock> &out) const {
		uint64_t track;
		uint8_t header[3];
		if (!vint(track, 8, false) || std::fread(header, 1, sizeof header, file) != sizeof header) return;
		// The block's time is a signed offset from its cluster's: 0xFF 0xF6 is -10.
		const auto relative = static_cast<int16_t>((header[0] << 8) | header[1]);
		// The cluster time is capped at half the range, so adding the offset cannot overflow.
		const int64_t time = static_cast<int64_t>(std::min<uint64_t>(clusterTime, INT64_MAX / 2)) + relative;
		RawBlock block{track, tell(), 0, 1, false, time, simple && (header[2] & 0x80) != 0};
		// 0 is no lacing, 2 is fixed-size lacing; 1 (Xiph) and 3 (EBML) store frame sizes that are
		// not read here.
		const int lacing = (header[2] >> 1) & 3;
		if (lacing == 2) {
			uint8_t count;
			if (!byte(count)) return;
			// The byte holds the number of frames less one, and the data starts after it.
			block.frames = count + 1;
			block.offset = tell();
		} else if (lacing != 0) {
			block.unknownLacing = true;
		}
		// A block too short for its own header would make the size below wrap.
		if (end < block.offset) return;
		block.size = end - block.offset;
		// Fixed-size lacing needs equal shares: 300 bytes make 3 frames of 100, while 301 bytes
		// drop the block.
		if (block.size > kMaxBlock || block.size % block.frames != 0) return;
		out.push_back(block);
	}

	// Returns false when the rest of the file cannot be read.
	bool cluster(uint64_t end, bool unknownSize, std::vector<RawBlock> &out) const {
		// Blocks take the last Timecode read before them, or 0 without one.
		uint64_t time = 0;
		for (uint32_t id; tell() < end;) {
			const uint64_t start = tell();
			uint64_t childEnd;
			if (!element(id, childEnd, end)) return false;
			// Back to the start of this element's header, so that open() reads it as the next one
			// of the segment.
			if (unknownSize && isTopLevel(id)) return seekTo(start);
			if (childEnd > fileSize) return false; // cut short: its last block is lost
			if (id == ebml::Timecode) {
				uint(childEnd, time);
			} else if (id == ebml::SimpleBlock) {
				block(childEnd, time, true, out);
			} else if (id == ebml::BlockGroup) {
				// A block that refers to no other is a key frame.
				const size_t first = out.size();
				bool refers = false;
				for (uint32_t inner; tell() < childEnd;) {
					uint64_t innerEnd;
					if (!element(inner, innerEnd, childEnd)) break;
					if (inner == ebml::Block) block(innerEnd, time, false, out);
					refers = refers || inner == kReferenceBlock;
					if (!seekTo(innerEnd)) break;
				}
				// Set only once the group is read, because the reference may follow the block. The
				// blocks from index first on are this group's.
				for (size_t i = first; i < out.size(); ++i)
					out[i].keyFrame = !refers;
			}
			if (!seekTo(childEnd)) return false;
		}
		return true;
	}
};

namespace {
// The first video track of a codec the engine decodes, with its pictures; none when the file has no such track.
std::optional<MatroskaReader::VideoTrack>
videoOf(const std::vector<Track> &tracks, const std::vector<RawBlock> &blocks, uint64_t timecodeScale) {
	for (const Track &track : tracks) {
		if (track.type != ebml::kTrackVideo || track.encoded) continue;
		MatroskaReader::VideoTrack found;
		// A track whose codec is not handled, or an H.264 one without parameter sets, gives way to
		// the next.
		if (track.codec == "V_VP8") {
			found.codec = video::VideoCodec::Vp8;
		} else if (track.codec == "V_MPEG4/ISO/AVC" && !video::annexBParameterSets(track.codecPrivate).empty()) {
			found.codec = video::VideoCodec::H264;
			found.configuration = track.codecPrivate;
		} else {
			continue;
		}
		found.width = static_cast<int>(std::min(track.width, kMaxPixels));
		found.height = static_cast<int>(std::min(track.height, kMaxPixels));
		for (const RawBlock &block : blocks) {
			// One picture a block: lacing is for sound.
			if (block.track != track.number || block.frames != 1 || block.unknownLacing || block.size == 0) continue;
			// Units times nanoseconds, to ms: 1500 units at a scale of 500000 are 750 ms. Computed
			// in double, where the product cannot overflow as an integer could.
			const auto ms =
			    static_cast<int64_t>(static_cast<double>(block.time) * static_cast<double>(timecodeScale) / 1e6);
			const auto size = static_cast<uint32_t>(block.size);
			found.pictures.push_back({block.offset, size, ms, block.keyFrame});
			// readPicture() writes picture.size bytes, so a buffer this large takes any picture of
			// the track.
			found.largest = std::max(found.largest, size);
		}
		return found;
	}
	return std::nullopt;
}
} // namespace

MatroskaReader::MatroskaReader() = default;

MatroskaReader::~MatroskaReader() {
	if (mFile) std::fclose(mFile);
}

// May be called again: the file open before is closed first. After a failure mFile is null, and
// seek() and readPicture() return false.
bool MatroskaReader::open(const std::string &path, std::string &error) {
	if (mFile) std::fclose(mFile);
	mFile = std::fopen(path.c_str(), "rb");
	if (!mFile) {
		error = "cannot open " + path + ": " + std::strerror(errno);
		return false;
	}
	mVideo.reset();
	auto fail = [&](const std::string &why) {
		std::fclose(mFile);
		mFile = nullptr;
		error = path + ": " + why;
		return false;
	};
	std::fseek(mFile, 0, SEEK_END);
	const Parser parser{mFile, static_cast<uint64_t>(std::max(0L, std::ftell(mFile)))};
	std::fseek(mFile, 0, SEEK_SET);

	uint32_t id;
	uint64_t end;
	std::string docType;
	if (!parser.element(id, end, parser.fileSize) || id != ebml::Header || !parser.docType(end, docType) ||
	    (docType != "matroska" && docType != "webm") || !parser.seekTo(end))
		return fail("not a Matroska file");
	bool unknown = false;
	if (!parser.element(id, end, parser.fileSize, &unknown) || id != ebml::Segment) return fail("not a Matroska file");
	// A segment of unknown size, or one cut short, ends where the file does.
	const uint64_t segmentEnd = std::min(end, parser.fileSize);

	std::vector<Track> tracks;
	std::vector<RawBlock> blocks;
	uint64_t timecodeScale = kDefaultTimecodeScale;
	while (parser.tell() < segmentEnd) {
		uint64_t childEnd;
		// A header that cannot be read ends the walk, and what was found until then is used.
		if (!parser.element(id, childEnd, segmentEnd, &unknown)) break;
		if (id == ebml::Info) {
			const uint64_t infoEnd = std::min(childEnd, segmentEnd);
			for (uint32_t inner; parser.tell() < infoEnd;) {
				uint64_t innerEnd;
				if (!parser.element(inner, innerEnd, infoEnd)) break;
				if (inner == ebml::TimecodeScale) parser.uint(innerEnd, timecodeScale);
				if (!parser.seekTo(innerEnd)) break;
			}
			if (timecodeScale == 0 || timecodeScale > kMaxTimecodeScale) timecodeScale = kDefaultTimecodeScale;
		} else if (id == ebml::Tracks) {
			parser.tracks(std::min(childEnd, segmentEnd), tracks);
		} else if (id == ebml::Cluster) {
			if (!parser.cluster(std::min(childEnd, segmentEnd), unknown, blocks)) break;
			// cluster() has left the file at the next element. For an unknown size childEnd is the
			// segment's end, and seeking there would skip the remaining clusters.
			continue;
		} else if (unknown) {
			// Only a cluster's end can be found without its size.
			break;
		}
		if (!parser.seekTo(childEnd)) break;
	}

	// True for a video track of any codec, whereas mVideo is set only for one that videoOf()
	// accepts.
	mHasVideo = std::any_of(tracks.begin(), tracks.end(), [](const Track &t) { return t.type == ebml::kTrackVideo; });
	const auto audio =
	    std::find_if(tracks.begin(), tracks.end(), [](const Track &t) { return t.type == ebml::kTrackAudio; });
	if (audio == tracks.end()) return fail("no audio track");
	if (audio->encoded) return fail("compressed or encrypted tracks are not supported");
	mOpus = audio->codec == "A_OPUS";
	mPreSkip = 0;
	if (mOpus) {
#ifdef TESSARON_WITH_OPUS
		const auto &head = audio->codecPrivate;
		if (head.size() >= 19 && std::memcmp(head.data(), "OpusHead", 8) == 0) {
			if (head[18] != 0) return fail("multichannel Opus is not supported");
			// Little-endian: 0x38 0x01 is 312 samples to skip.
			mPreSkip = head[10] | (head[11] << 8);
		} else {
			// Without a usable OpusHead the track's delay serves: 6500000 ns are 312 samples at 48
			// kHz.
			mPreSkip = audio->codecDelayNs * kOpusRate / 1000000000ull;
		}
		mRate = kOpusRate;
		mChannels = 1; // the decoder down-mixes
		mDecoder = makeDecoder("opus");
		if (!mDecoder) return fail("cannot decode Opus");
#else
		return fail("this engine is built without Opus");
#endif
	} else if (audio->codec == "A_PCM/INT/LIT") {
		if (audio->bitDepth != 16) return fail("only 16-bit PCM is supported");
		// At least one channel is needed because the frame length and the down-mix divide by
		// mChannels.
		if (audio->channels < 1 || audio->channels > 8 || audio->rate < 1000 || audio->rate > 384000)
			return fail("unsupported rate or channel count");
		mRate = static_cast<int>(audio->rate);
		mChannels = static_cast<int>(audio->channels);
		mDecoder.reset();
	} else {
		return fail("unsupported audio codec " + audio->codec);
	}

	mIndex.clear();
	uint64_t total = 0;
	size_t largest = 0;
	for (const RawBlock &block : blocks) {
		if (block.track != audio->number) continue;
		if (block.unknownLacing) return fail("laced blocks (Xiph or EBML lacing) are not supported");
		const uint64_t size = block.size / block.frames;
		for (int i = 0; i < block.frames; ++i) {
			// Each laced frame gets its own entry: a 300-byte block of 3 at offset 5000 gives
			// 5000, 5100 and 5200. Its start is the total of the samples before it.
			Frame frame{block.offset + size * i, static_cast<uint32_t>(size), 0, total};
			if (mOpus) {
#ifdef TESSARON_WITH_OPUS
				uint8_t toc[2] = {};
				// The first two bytes are enough to tell an Opus packet's duration. A packet
				// without a valid one is left out and adds nothing to the total.
				if (!parser.seekTo(frame.offset) || std::fread(toc, 1, std::min<size_t>(2, size), mFile) == 0) continue;
				const int samples =
				    opus_packet_get_nb_samples(toc, static_cast<opus_int32>(std::min<size_t>(2, size)), kOpusRate);
				if (samples <= 0) continue;
				frame.samples = static_cast<uint32_t>(samples);
#endif
			} else {
				// Two bytes a sample and channel: 1920 bytes of stereo are 480 samples.
				frame.samples = static_cast<uint32_t>(size / (2u * mChannels));
			}
			total += frame.samples;
			largest = std::max<size_t>(largest, size);
			mIndex.push_back(frame);
		}
	}
	// The index counts the skipped samples at the start; the length offered to callers does not.
	mFrames = total > mPreSkip ? total - mPreSkip : 0;
	mVideo = videoOf(tracks, blocks, timecodeScale);
	// Reading allocates nothing once open.
	mPacket.resize(largest);
	// Room for the longest Opus packet or the largest PCM frame, which has at most one mono sample
	// for every two bytes.
	mDecoded.reserve(std::max<size_t>(kMaxOpusSamples, largest / 2));
	return seek(0);
}

// out must hold picture.size bytes.
bool MatroskaReader::readPicture(const Picture &picture, uint8_t *out) {
	return mFile && std::fseek(mFile, static_cast<long>(picture.offset), SEEK_SET) == 0 &&
	       std::fread(out, 1, picture.size, mFile) == picture.size;
}

bool MatroskaReader::seek(uint64_t frame) {
	if (!mFile) return false;
	mPosition = std::min(frame, mFrames);
	// The index starts include the pre-skip, so the target must as well.
	const uint64_t target = mPosition + mPreSkip;
	const uint64_t from = mOpus ? (target > kOpusPreRoll ? target - kOpusPreRoll : 0) : target;
	// Finds the last frame starting at or before from. With Opus frames of 960 samples and target
	// 10000, from is 6160, the frame starts at 5760 and mDrop becomes 4240.
	const auto after = std::upper_bound(mIndex.begin(), mIndex.end(), from,
	                                    [](uint64_t value, const Frame &f) { return value < f.start; });
	mNext = after == mIndex.begin() ? 0 : static_cast<size_t>(after - mIndex.begin()) - 1;
	mDrop = mNext < mIndex.size() ? target - mIndex[mNext].start : 0;
	mDecoded.clear();
	mDecodedUsed = 0;
	// No allocation here: a looped file seeks from a device thread.
	if (mDecoder) mDecoder->reset();
	return true;
}

// False at the end of the index or when the file gives too few bytes. Either way mDecoded holds
// nothing that read() has not used.
bool MatroskaReader::decodeNext() {
	if (mNext >= mIndex.size()) return false;
	const Frame &frame = mIndex[mNext++];
	mDecoded.clear();
	mDecodedUsed = 0;
	if (std::fseek(mFile, static_cast<long>(frame.offset), SEEK_SET) != 0 ||
	    std::fread(mPacket.data(), 1, frame.size, mFile) != frame.size)
		return false;
	if (mDecoder) {
		mDecoded.resize(kMaxOpusSamples);
		const size_t got = mDecoder->decode(mPacket.data(), frame.size, mDecoded.data(), mDecoded.size());
		// A frame that does not decode keeps its length, in silence, so positions stay true.
		if (got == 0) std::fill_n(mDecoded.begin(), frame.samples, int16_t{0});
		mDecoded.resize(got == 0 ? frame.samples : got);
		return true;
	}
	for (uint32_t i = 0; i < frame.samples; ++i) {
		// Channels are averaged, low byte first: 1000 and 3000 give 2000. The int sum has room for
		// the 8 channels open() allows.
		int sum = 0;
		for (int c = 0; c < mChannels; ++c) {
			const uint8_t *p = &mPacket[(i * mChannels + c) * 2];
			sum += static_cast<int16_t>(p[0] | (p[1] << 8));
		}
		mDecoded.push_back(static_cast<int16_t>(sum / mChannels));
	}
	return true;
}

// Appends to out without clearing it. Fewer than maxFrames come back at the end of the sound or
// when a frame cannot be read.
size_t MatroskaReader::read(Samples &out, size_t maxFrames) {
	size_t produced = 0;
	while (produced < maxFrames && mPosition < mFrames) {
		if (mDecodedUsed == mDecoded.size()) {
			if (!decodeNext()) break;
			continue;
		}
		const size_t available = mDecoded.size() - mDecodedUsed;
		// The drop may span several frames: 4240 samples take four whole frames of 960 and 400 of
		// the fifth. Dropped samples do not move mPosition, which seek() has already set to the
		// target.
		if (mDrop > 0) {
			const size_t dropped = static_cast<size_t>(std::min<uint64_t>(available, mDrop));
			mDecodedUsed += dropped;
			mDrop -= dropped;
			continue;
		}
		const size_t taken =
		    static_cast<size_t>(std::min<uint64_t>({available, maxFrames - produced, mFrames - mPosition}));
		out.insert(out.end(), mDecoded.begin() + mDecodedUsed, mDecoded.begin() + mDecodedUsed + taken);
		mDecodedUsed += taken;
		produced += taken;
		mPosition += taken;
	}
	return produced;
}

} // namespace media
} // namespace tessaron
