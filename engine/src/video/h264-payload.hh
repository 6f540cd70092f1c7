// The H.264 RTP payload (RFC 6184, packetization mode 1): a frame in Annex B form cut into packets (NAL units
// that fit together aggregated in a STAP-A, one too large for a packet cut into FU-A fragments, any other
// alone), and received packets turned back into Annex B.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "media/h264-avc.hh"

namespace tessaron {
namespace video {

constexpr uint8_t kH264StapA = 24;
constexpr uint8_t kH264FuA = 28;

// Whether a packet starts a NAL unit (anything but a fragment after the first).
bool beginsH264Nal(const uint8_t *payload, size_t size);

// Appends the NAL units of a packet to a frame in Annex B form, within `room` bytes; `written` gets the bytes
// added, and keyFrame is set when they hold an IDR slice or a sequence parameter set. False when the packet is
// malformed, of a kind packetization mode 1 does not use, or too large for the room.
bool unpackH264(const uint8_t *payload, size_t size, uint8_t *out, size_t room, size_t &written, bool &keyFrame);

// Cuts an Annex B frame into payloads of at most maxPayload bytes: calls emit(payload, size, last) once per
// packet, the bytes in the frame or in scratch (maxPayload bytes).
template <class Emit>
void packetizeH264(const uint8_t *frame, size_t size, size_t maxPayload, uint8_t *scratch, Emit emit) {
	size_t stapSize = 0; // a STAP-A being filled in scratch: its bytes and NAL units
	int stapCount = 0;
	auto flush = [&](bool last) {
		if (stapCount == 1)
			emit(scratch + 3, stapSize - 3, last); // alone: a single NAL unit packet
		else if (stapCount > 1)
			emit(scratch, stapSize, last);
		stapSize = 0;
		stapCount = 0;
	};
	size_t from = 0;
	const uint8_t *nal = nullptr;
	size_t nalSize = 0;
	bool more = nextH264Nal(frame, size, from, nal, nalSize);
	while (more) {
		const uint8_t *next = nullptr;
		size_t nextSize = 0;
		more = nextH264Nal(frame, size, from, next, nextSize);
		const bool last = !more;
		if (stapCount && stapSize + 2 + nalSize > maxPayload) flush(false);
		if (1 + 2 + nalSize <= maxPayload) {
			if (!stapCount) {
				scratch[0] = kH264StapA;
				stapSize = 1;
			}
			scratch[0] = static_cast<uint8_t>(scratch[0] | (nal[0] & 0x60)); // the highest NRI of its units
			scratch[stapSize] = static_cast<uint8_t>(nalSize >> 8);
			scratch[stapSize + 1] = static_cast<uint8_t>(nalSize);
			std::memcpy(scratch + stapSize + 2, nal, nalSize);
			stapSize += 2 + nalSize;
			++stapCount;
			if (last) flush(true);
		} else if (nalSize <= maxPayload) {
			emit(nal, nalSize, last);
		} else {
			// Fragments of equal size after the NAL header, which their two header bytes carry.
			const size_t body = nalSize - 1;
			const size_t room = maxPayload - 2;
			const size_t parts = (body + room - 1) / room;
			const size_t each = (body + parts - 1) / parts;
			for (size_t offset = 0; offset < body; offset += each) {
				const size_t chunk = body - offset < each ? body - offset : each;
				const bool end = offset + chunk >= body;
				scratch[0] = static_cast<uint8_t>((nal[0] & 0xE0) | kH264FuA);
				scratch[1] = static_cast<uint8_t>((offset == 0 ? 0x80 : 0) | (end ? 0x40 : 0) | (nal[0] & 0x1F));
				std::memcpy(scratch + 2, nal + 1 + offset, chunk);
				emit(scratch, chunk + 2, last && end);
			}
		}
		nal = next;
		nalSize = nextSize;
	}
}

} // namespace video
} // namespace tessaron
