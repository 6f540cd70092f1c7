/*
 * Converts H.264 between start-code and length-prefixed form. nextH264Nal() is the cursor over
 * Annex B input: annexBToAvc() and avcConfiguration() call it in a loop from position 0 until it
 * returns false. The other way, avcLengthSize() reads from the record the size avcToAnnexB()
 * needs, and also serves annexBParameterSets() as its first check.
 */
#include "media/h264-avc.hh"

#include <cstring>

namespace tessaron {
namespace video {

namespace {
constexpr uint8_t kAvcSps = 7;
constexpr uint8_t kAvcPps = 8;
constexpr uint8_t kAvcStartCode[4] = {0, 0, 0, 1};
// The configuration's fixed part (version, profile, compatibility, level, length size) and its SPS count.
constexpr size_t kAvcConfigurationHead = 6;

void putAvcLength16(std::vector<uint8_t> &out, size_t value) {
	out.push_back(static_cast<uint8_t>(value >> 8));
	out.push_back(static_cast<uint8_t>(value));
}

// The position of the next three-byte start code from `from` on, or size.
size_t startCodeAt(const uint8_t *stream, size_t size, size_t from) {
	for (size_t i = from; i + 3 <= size; ++i)
		if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1) return i;
	return size;
}
} // namespace

bool nextH264Nal(const uint8_t *stream, size_t size, size_t &from, const uint8_t *&nal, size_t &nalSize) {
	for (;;) {
		const size_t code = startCodeAt(stream, size, from);
		if (code >= size) {
			from = size;
			return false;
		}
		const size_t start = code + 3;
		size_t end = startCodeAt(stream, size, start);
		from = end;
		// Zeros before the next start code are padding or the first byte of a four-byte code. In
		// 00 00 00 01 65 88 00 00 00 01 41 the unit starts at 4 and the next code is found at 7;
		// dropping the zero at 6 leaves 65 88.
		while (end > start && stream[end - 1] == 0)
			--end;
		// An empty unit, as between two adjacent start codes, is skipped, so callers may read
		// nal[0] without checking nalSize.
		if (end > start) {
			nal = stream + start;
			nalSize = end - start;
			return true;
		}
	}
}

size_t annexBToAvc(const uint8_t *frame, size_t size, uint8_t *out, size_t room) {
	size_t from = 0, written = 0;
	const uint8_t *nal = nullptr;
	size_t nalSize = 0;
	while (nextH264Nal(frame, size, from, nal, nalSize)) {
		// written never exceeds room, so the subtraction cannot wrap.
		if (room - written < 4 + nalSize) return 0;
		for (int i = 3; i >= 0; --i)
			out[written++] = static_cast<uint8_t>(nalSize >> (8 * i));
		std::memcpy(out + written, nal, nalSize);
		written += nalSize;
	}
	return written;
}

std::vector<uint8_t> avcConfiguration(const uint8_t *frame, size_t size) {
	const uint8_t *sps = nullptr, *pps = nullptr;
	size_t spsSize = 0, ppsSize = 0;
	size_t from = 0;
	const uint8_t *nal = nullptr;
	size_t nalSize = 0;
	while (nextH264Nal(frame, size, from, nal, nalSize)) {
		const uint8_t type = nal[0] & 0x1F;
		// The record copies sps[1] to sps[3], hence at least four bytes, and stores the size in 16
		// bits, hence the upper bound.
		if (type == kAvcSps && !sps && nalSize >= 4 && nalSize <= 0xFFFF) {
			sps = nal;
			spsSize = nalSize;
		} else if (type == kAvcPps && !pps && nalSize <= 0xFFFF) {
			pps = nal;
			ppsSize = nalSize;
		}
	}
	if (!sps || !pps) return {};
	// Version 1, the SPS's profile, compatibility and level, four-byte lengths, one SPS, one PPS.
	std::vector<uint8_t> out{1, sps[1], sps[2], sps[3], 0xFF, 0xE1};
	putAvcLength16(out, spsSize);
	out.insert(out.end(), sps, sps + spsSize);
	out.push_back(1);
	putAvcLength16(out, ppsSize);
	out.insert(out.end(), pps, pps + ppsSize);
	return out;
}

int avcLengthSize(const std::vector<uint8_t> &configuration) {
	if (configuration.size() < kAvcConfigurationHead || configuration[0] != 1) return 0;
	// The low two bits hold the size minus one: the 0xFF that avcConfiguration() writes gives 4.
	return (configuration[4] & 3) + 1;
}

std::vector<uint8_t> annexBParameterSets(const std::vector<uint8_t> &configuration) {
	if (!avcLengthSize(configuration)) return {};
	std::vector<uint8_t> out;
	// The SPS count is the last byte of the head, which avcLengthSize() has already found to be
	// present.
	size_t at = kAvcConfigurationHead - 1;
	// The SPS count (5 bits), then after the SPSs the PPS count (a byte).
	for (const uint8_t mask : {uint8_t{0x1F}, uint8_t{0xFF}}) {
		if (at >= configuration.size()) return {};
		const int count = configuration[at++] & mask;
		for (int i = 0; i < count; ++i) {
			// at never passes the end of the record, so this difference cannot wrap.
			if (configuration.size() - at < 2) return {};
			const size_t length = (configuration[at] << 8) | configuration[at + 1];
			at += 2;
			if (configuration.size() - at < length) return {};
			out.insert(out.end(), kAvcStartCode, kAvcStartCode + 4);
			out.insert(out.end(), configuration.begin() + static_cast<long>(at),
			           configuration.begin() + static_cast<long>(at + length));
			at += length;
		}
	}
	return out;
}

size_t avcToAnnexB(const uint8_t *frame, size_t size, int lengthSize, uint8_t *out, size_t room) {
	if (lengthSize < 1 || lengthSize > 4) return 0;
	size_t at = 0, written = 0;
	while (at < size) {
		if (size - at < static_cast<size_t>(lengthSize)) return 0;
		size_t length = 0;
		for (int i = 0; i < lengthSize; ++i)
			length = (length << 8) | frame[at++];
		// One bad length gives up the whole frame: 0 is returned even if earlier units already
		// stand in out.
		if (length == 0 || size - at < length || room - written < 4 + length) return 0;
		std::memcpy(out + written, kAvcStartCode, 4);
		std::memcpy(out + written + 4, frame + at, length);
		written += 4 + length;
		at += length;
	}
	return written;
}

} // namespace video
} // namespace tessaron
