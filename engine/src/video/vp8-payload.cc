#include "video/vp8-payload.hh"

namespace tessaron {
namespace video {

bool readVp8Descriptor(const uint8_t *payload, size_t size, Vp8Descriptor &out) {
	if (size < 1) return false;
	const uint8_t first = payload[0];
	size_t at = 1;
	if (first & 0x80) { // X: an extension byte follows
		if (size < at + 1) return false;
		const uint8_t ext = payload[at++];
		if (ext & 0x80) { // I: picture id, 7 or 15 bits
			if (size < at + 1) return false;
			at += (payload[at] & 0x80) ? 2 : 1;
		}
		if (ext & 0x40) ++at; // L: TL0PICIDX
		if (ext & 0x30) ++at; // T or K: TID/KEYIDX
	}
	if (size < at) return false;
	out.start = (first & 0x10) && (first & 0x07) == 0;
	out.headerSize = at;
	return true;
}

bool isVp8KeyFrame(const uint8_t *data, size_t size) {
	// The frame tag's first bit is 0 for a key frame (RFC 6386, 9.1).
	return size >= 3 && (data[0] & 0x01) == 0;
}

} // namespace video
} // namespace tessaron
