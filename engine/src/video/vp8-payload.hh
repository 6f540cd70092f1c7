// The VP8 RTP payload (RFC 7741): a frame cut into packets, each behind a one-byte payload descriptor (S on the
// first packet of the frame, partition 0), and the descriptors of received packets read back, whatever
// extensions the sender used.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessaron {
namespace video {

struct Vp8Descriptor {
	bool start = false;    // S set and partition 0: the first packet of a frame
	size_t headerSize = 0; // the descriptor's bytes before the VP8 data
};

// Reads the descriptor in front of a packet's payload; false when the packet is too short for it.
bool readVp8Descriptor(const uint8_t *payload, size_t size, Vp8Descriptor &out);

// Whether a frame's first bytes (after the descriptor of its first packet) start a key frame.
bool isVp8KeyFrame(const uint8_t *data, size_t size);

// Cuts a frame into payloads of at most maxPayload bytes (descriptor included): calls emit(payload, size, last)
// once per packet, with the packet's bytes in a buffer of the packetizer.
template <class Emit>
void packetizeVp8(const uint8_t *frame, size_t size, size_t maxPayload, uint8_t *scratch, Emit emit) {
	const size_t room = maxPayload - 1;
	const size_t packets = (size + room - 1) / room;
	// Equal packets rather than full ones and a small tail.
	const size_t each = packets ? (size + packets - 1) / packets : 0;
	for (size_t offset = 0, index = 0; offset < size; offset += each, ++index) {
		const size_t chunk = size - offset < each ? size - offset : each;
		scratch[0] = index == 0 ? 0x10 : 0x00; // S bit on the first packet, partition 0
		for (size_t i = 0; i < chunk; ++i)
			scratch[1 + i] = frame[offset + i];
		emit(scratch, chunk + 1, offset + chunk >= size);
	}
}

} // namespace video
} // namespace tessaron
