// The pieces of EBML (RFC 8794) and Matroska (RFC 9559) the engine's own Matroska writer and reader use:
// element ids, and the variable-length integers that encode ids and sizes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tessaron {
namespace media {

// Opus in Matroska counts its delays in samples at 48 kHz, whatever rate it was encoded from (RFC 7845).
constexpr int kOpusRate = 48000;
namespace ebml {

enum Id : uint32_t {
	Header = 0x1A45DFA3,
	Version = 0x4286,
	ReadVersion = 0x42F7,
	MaxIdLength = 0x42F2,
	MaxSizeLength = 0x42F3,
	DocType = 0x4282,
	DocTypeVersion = 0x4287,
	DocTypeReadVersion = 0x4285,
	Void = 0xEC,

	Segment = 0x18538067,
	SeekHead = 0x114D9B74,
	Seek = 0x4DBB,
	SeekId = 0x53AB,
	SeekPosition = 0x53AC,
	Info = 0x1549A966,
	TimecodeScale = 0x2AD7B1,
	Duration = 0x4489,
	MuxingApp = 0x4D80,
	WritingApp = 0x5741,
	Tracks = 0x1654AE6B,
	TrackEntry = 0xAE,
	TrackNumber = 0xD7,
	TrackUid = 0x73C5,
	TrackType = 0x83,
	FlagLacing = 0x9C,
	CodecId = 0x86,
	CodecPrivate = 0x63A2,
	CodecDelay = 0x56AA,
	SeekPreRoll = 0x56BB,
	ContentEncodings = 0x6D80,
	Audio = 0xE1,
	SamplingFrequency = 0xB5,
	Channels = 0x9F,
	BitDepth = 0x6264,
	Video = 0xE0,
	PixelWidth = 0xB0,
	PixelHeight = 0xBA,
	Cluster = 0x1F43B675,
	Timecode = 0xE7,
	SimpleBlock = 0xA3,
	BlockGroup = 0xA0,
	Block = 0xA1,
	Cues = 0x1C53BB6B,
	CuePoint = 0xBB,
	CueTime = 0xB3,
	CueTrackPositions = 0xB7,
	CueTrack = 0xF7,
	CueClusterPosition = 0xF1,
};

constexpr uint8_t kTrackAudio = 2;
constexpr uint8_t kTrackVideo = 1;
// A size of all ones: the element runs to the end of its parent (a file whose writer did not finish).
constexpr uint64_t kUnknownSize = 0x00FFFFFFFFFFFFFFull;

// The bytes an id takes: ids keep their length marker, so the highest set byte tells.
inline int idLength(uint32_t id) {
	return id > 0xFFFFFF ? 4 : id > 0xFFFF ? 3 : id > 0xFF ? 2 : 1;
}

// Appends elements to a buffer, big-endian as EBML wants.
class Buffer {
public:
	std::vector<uint8_t> bytes;

	void id(uint32_t value) {
		for (int i = idLength(value) - 1; i >= 0; --i)
			bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
	}
	// The shortest encoding of a size.
	void size(uint64_t value) {
		int length = 1;
		while (length < 8 && value >= (1ull << (7 * length)) - 1)
			++length;
		sizeIn(value, length);
	}
	// A size in exactly `length` bytes (room kept for a later patch).
	void sizeIn(uint64_t value, int length) {
		value |= 1ull << (7 * length);
		for (int i = length - 1; i >= 0; --i)
			bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
	}
	void uint(uint32_t elementId, uint64_t value) {
		int length = 1;
		while (length < 8 && value >> (8 * length))
			++length;
		id(elementId);
		size(static_cast<uint64_t>(length));
		for (int i = length - 1; i >= 0; --i)
			bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
	}
	// Always 8 bytes, so that a value can be patched in place.
	void uint8Bytes(uint32_t elementId, uint64_t value) {
		id(elementId);
		size(8);
		raw64(value);
	}
	void real(uint32_t elementId, double value) {
		uint64_t bits;
		std::memcpy(&bits, &value, sizeof bits);
		id(elementId);
		size(8);
		raw64(bits);
	}
	void binary(uint32_t elementId, const void *data, size_t length) {
		id(elementId);
		size(length);
		const auto *p = static_cast<const uint8_t *>(data);
		bytes.insert(bytes.end(), p, p + length);
	}
	void string(uint32_t elementId, const std::string &value) {
		binary(elementId, value.data(), value.size());
	}
	void master(uint32_t elementId, const Buffer &content) {
		binary(elementId, content.bytes.data(), content.bytes.size());
	}
	// A Void element of `total` bytes (2 to 16384), its header included: room kept for a later patch.
	void padding(size_t total) {
		id(Void);
		if (total - 2 <= 125)
			sizeIn(total - 2, 1);
		else
			sizeIn(total - 3, 2);
		bytes.resize(bytes.size() + (total - 2 <= 125 ? total - 2 : total - 3), 0);
	}
	void raw64(uint64_t value) {
		for (int i = 7; i >= 0; --i)
			bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
	}
};

} // namespace ebml
} // namespace media
} // namespace tessaron
