/*
 * Turns received H.264 packets back into NAL units with start codes, one packet per call. No state
 * is kept between fragments: the first writes the start code and the rebuilt header, the later
 * ones only their bytes, so the caller must pass them in order and append each result to the last.
 */
#include "video/h264-payload.hh"

namespace tessaron {
namespace video {

namespace {
constexpr uint8_t kStartCode[4] = {0, 0, 0, 1};
constexpr uint8_t kIdrSlice = 5;
constexpr uint8_t kSequenceParameters = 7;

bool isKey(uint8_t header) {
	const uint8_t type = header & 0x1F;
	return type == kIdrSlice || type == kSequenceParameters;
}
} // namespace

bool beginsH264Nal(const uint8_t *payload, size_t size) {
	if (size < 1) return false;
	if ((payload[0] & 0x1F) != kH264FuA) return true;
	return size >= 2 && (payload[1] & 0x80);
}

// keyFrame is only ever raised, so it can gather over a frame's packets; after a false return, out
// and written may hold part of the packet.
bool unpackH264(const uint8_t *payload, size_t size, uint8_t *out, size_t room, size_t &written, bool &keyFrame) {
	written = 0;
	auto put = [&](const uint8_t *bytes, size_t count) {
		if (written + count > room) return false;
		std::memcpy(out + written, bytes, count);
		written += count;
		return true;
	};
	if (size < 1) return false;
	const uint8_t type = payload[0] & 0x1F;
	if (type >= 1 && type <= 23) {
		keyFrame = keyFrame || isKey(payload[0]);
		return put(kStartCode, sizeof kStartCode) && put(payload, size);
	}
	if (type == kH264StapA) {
		for (size_t at = 1; at < size;) {
			if (at + 2 > size) return false;
			const size_t length = static_cast<size_t>(payload[at] << 8 | payload[at + 1]);
			at += 2;
			if (length == 0 || at + length > size) return false;
			keyFrame = keyFrame || isKey(payload[at]);
			if (!put(kStartCode, sizeof kStartCode) || !put(payload + at, length)) return false;
			at += length;
		}
		return true;
	}
	if (type == kH264FuA) {
		if (size < 2) return false;
		const uint8_t fu = payload[1];
		if (fu & 0x80) {
			// The NAL header is split over two bytes: 0x7C and 0x85 give 0x60 | 0x05 = 0x65, an
			// IDR slice.
			const uint8_t header = static_cast<uint8_t>((payload[0] & 0xE0) | (fu & 0x1F));
			keyFrame = keyFrame || isKey(header);
			if (!put(kStartCode, sizeof kStartCode) || !put(&header, 1)) return false;
		}
		return put(payload + 2, size - 2);
	}
	return false;
}

} // namespace video
} // namespace tessaron
