// Fuzz target of the audio jitter buffer: packets put in with any sequence numbers and timestamps (wraps, jumps,
// duplicates, late ones) and frames taken out, as the playback thread does, with the measured jitter changing.
#include "fuzz-input.hh"
#include "media/jitter-buffer.hh"

using tessaron::media::JitterBuffer;
using tessaron::media::ReceivedPacket;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	static const int rates[] = {8000, 16000, 48000, 90000, 0, 1};
	JitterBuffer buffer(rates[input.byte() % 6], static_cast<int8_t>(input.byte()) * 10);
	ReceivedPacket packet;
	while (!input.empty()) {
		const uint8_t step = input.byte();
		if (step < 128) {
			packet.seq = static_cast<uint16_t>(packet.seq + static_cast<int8_t>(step << 1) / 2);
			packet.timestamp += (step & 0x40) ? input.u32() : 160u * static_cast<uint8_t>(step & 0x0F);
			packet.size = static_cast<uint16_t>(input.byte());
			buffer.put(packet);
		} else if (step < 250) {
			const ReceivedPacket *played = nullptr, *following = nullptr;
			const auto next = buffer.take(played, following);
			fuzz::check((next == JitterBuffer::Next::Packet) == (played != nullptr),
			            "a packet is given exactly when one plays");
		} else {
			buffer.setJitterMs(static_cast<float>(input.u16()) / 4.0f);
		}
		fuzz::check(buffer.targetMs() >= JitterBuffer::kMinMs && buffer.targetMs() <= JitterBuffer::kMaxMs,
		            "the target depth stays within its bounds");
		fuzz::check(buffer.depthMs() >= 0, "the depth is never negative");
	}
	return 0;
}
