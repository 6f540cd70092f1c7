// Fuzz target of the VP8 and H.264 depacketisers and the receiving window of a video stream: the input either as
// RTP packets (sequence and timestamp steps, marker, payload) pushed into the frame assembler as they would arrive,
// or as a frame cut into packets by our own packetiser, which must come out of the assembler whole and unchanged.
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz-input.hh"
#include "video/frame-assembler.hh"
#include "video/h264-payload.hh"
#include "video/vp8-payload.hh"

using namespace tessaron::video;

namespace {
// The assembled frames handed to the decoding thread, taken out of the link.
std::vector<std::vector<uint8_t>> takeFrames(VideoLink &link) {
	std::vector<std::vector<uint8_t>> frames;
	for (const AssembledFrame *frame; (frame = link.incoming.readSlot()) != nullptr; link.incoming.release()) {
		fuzz::check(frame->size <= sizeof frame->data, "an assembled frame fits its slot");
		frames.emplace_back(frame->data, frame->data + frame->size);
	}
	return frames;
}

std::vector<std::vector<uint8_t>> nalUnits(const std::vector<uint8_t> &stream) {
	std::vector<std::vector<uint8_t>> units;
	size_t from = 0;
	const uint8_t *nal = nullptr;
	size_t size = 0;
	while (nextH264Nal(stream.data(), stream.size(), from, nal, size))
		units.emplace_back(nal, nal + size);
	return units;
}

void pushPackets(fuzz::Input &input, FrameAssembler &assembler, VideoLink &link) {
	uint16_t seq = input.u16();
	uint32_t timestamp = input.u32();
	uint64_t nowMs = 1000;
	while (!input.empty()) {
		const uint8_t flags = input.byte();
		seq = static_cast<uint16_t>(seq + static_cast<int8_t>(input.byte()));
		if (flags & 0x02) timestamp += 3000u * input.byte();
		nowMs += input.byte();
		const std::string payload = input.bytes(input.u16() % (kMaxVideoPayload + 300));
		assembler.push(seq, timestamp, flags & 0x01, reinterpret_cast<const uint8_t *>(payload.data()), payload.size(),
		               nowMs);
		takeFrames(link);
	}
}

void roundTrip(fuzz::Input &input, VideoCodec codec, FrameAssembler &assembler, VideoLink &link) {
	const size_t maxPayload = 40 + input.byte() * 4;
	const std::string text = input.rest();
	const std::vector<uint8_t> frame(text.begin(), text.end());
	if (codec == VideoCodec::H264)
		for (const auto &unit : nalUnits(frame))
			if ((unit[0] & 0x1F) == 0 || (unit[0] & 0x1F) > 23) return; // no encoder makes those
	uint16_t seq = 1000;
	std::vector<uint8_t> scratch(maxPayload);
	auto emit = [&](const uint8_t *payload, size_t size, bool last) {
		fuzz::check(size <= maxPayload, "a packet fits the payload size");
		assembler.push(seq++, 90000, last, payload, size, 1000);
	};
	if (codec == VideoCodec::Vp8)
		packetizeVp8(frame.data(), frame.size(), maxPayload, scratch.data(), emit);
	else
		packetizeH264(frame.data(), frame.size(), maxPayload, scratch.data(), emit);
	const auto frames = takeFrames(link);
	if (codec == VideoCodec::Vp8) {
		fuzz::check(frame.empty() ? frames.empty() : frames.size() == 1 && frames.front() == frame,
		            "a VP8 frame cut into packets is assembled unchanged");
	} else {
		const auto units = nalUnits(frame);
		fuzz::check(units.empty() ? frames.empty() : frames.size() == 1 && nalUnits(frames.front()) == units,
		            "an H.264 frame cut into packets is assembled with the same NAL units");
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	// The link is large (its rings hold whole frames): one for the run, emptied after each input.
	static auto *link = new VideoLink;
	fuzz::Input input(data, size);
	const uint8_t mode = input.byte();
	const VideoCodec codec = mode & 0x01 ? VideoCodec::H264 : VideoCodec::Vp8;
	auto assembler = std::make_unique<FrameAssembler>(*link, codec, [](uint16_t, uint16_t) {});
	if (mode & 0x02)
		roundTrip(input, codec, *assembler, *link);
	else
		pushPackets(input, *assembler, *link);
	takeFrames(*link);
	return 0;
}
