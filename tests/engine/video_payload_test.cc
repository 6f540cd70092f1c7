// The H.264 RTP payload: a frame of parameter sets and slices cut into packets (small units aggregated, a large
// one fragmented, each packet within the size) and put back together into the same NAL units; packets that
// cannot be read are refused.
#include <gtest/gtest.h>

#include <vector>

#include "video/h264-payload.hh"

namespace video_payload_test {

using namespace tessaron::video;

namespace {
using Bytes = std::vector<uint8_t>;

// A NAL unit of a type and size, with bytes that never form a start code.
Bytes nal(uint8_t header, size_t size) {
	Bytes unit(size);
	unit[0] = header;
	for (size_t i = 1; i < size; ++i)
		unit[i] = static_cast<uint8_t>(1 + i % 250);
	return unit;
}

Bytes annexB(const std::vector<Bytes> &units, bool longCodes) {
	Bytes stream;
	for (const auto &unit : units) {
		if (longCodes) stream.push_back(0);
		stream.insert(stream.end(), {0, 0, 1});
		stream.insert(stream.end(), unit.begin(), unit.end());
	}
	return stream;
}

struct Packet {
	Bytes bytes;
	bool last;
};

std::vector<Packet> packetize(const Bytes &frame, size_t maxPayload) {
	std::vector<Packet> packets;
	Bytes scratch(maxPayload);
	packetizeH264(frame.data(), frame.size(), maxPayload, scratch.data(),
	              [&](const uint8_t *data, size_t size, bool last) {
		              packets.push_back({Bytes(data, data + size), last});
	              });
	return packets;
}
} // namespace

TEST(H264Payload, FramesCutIntoPacketsComeBackWhole) {
	const Bytes sps = nal(0x67, 12), pps = nal(0x68, 4), idr = nal(0x65, 3000), slice = nal(0x41, 700),
	            tiny = nal(0x41, 30);
	const struct {
		const char *name;
		std::vector<Bytes> units;
		std::vector<uint8_t> kinds; // the packets' payload types: 24 STAP-A, 28 FU-A, else a single unit
		bool key;
	} cases[] = {
	    {"key frame", {sps, pps, idr}, {24, 28, 28, 28}, true},
	    {"one slice", {slice}, {1}, false},
	    {"units aggregated while they fit", {tiny, tiny, slice, slice}, {24, 1}, false},
	};
	for (const auto &c : cases)
		for (const bool longCodes : {false, true}) {
			SCOPED_TRACE(std::string(c.name) + (longCodes ? " (4-byte start codes)" : ""));
			const auto packets = packetize(annexB(c.units, longCodes), 1200);
			ASSERT_EQ(packets.size(), c.kinds.size());
			Bytes frame(64 * 1024);
			size_t size = 0;
			bool key = false;
			for (size_t i = 0; i < packets.size(); ++i) {
				const auto &packet = packets[i].bytes;
				EXPECT_LE(packet.size(), 1200u);
				EXPECT_EQ(packet[0] & 0x1F, c.kinds[i]);
				EXPECT_EQ(packets[i].last, i + 1 == packets.size());
				EXPECT_TRUE(beginsH264Nal(packet.data(), packet.size()) == (c.kinds[i] != 28 || packet[1] & 0x80));
				size_t written = 0;
				ASSERT_TRUE(
				    unpackH264(packet.data(), packet.size(), frame.data() + size, frame.size() - size, written, key));
				size += written;
			}
			frame.resize(size);
			EXPECT_EQ(frame, annexB(c.units, true));
			EXPECT_EQ(key, c.key);
		}
}

TEST(H264Payload, UnreadablePacketsAreRefused) {
	const struct {
		const char *name;
		Bytes packet;
		size_t room;
	} cases[] = {
	    {"empty", {}, 100},
	    {"STAP-A unit longer than the packet", {24, 0, 9, 0x41, 1, 2}, 100},
	    {"STAP-A cut in a length", {24, 0, 2, 0x41, 1, 0}, 100},
	    {"FU-A without its header", {28}, 100},
	    {"FU-B (not in mode 1)", {29, 0x85, 1, 2}, 100},
	    {"no room in the frame", {0x41, 1, 2, 3}, 6},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		uint8_t out[128];
		size_t written = 0;
		bool key = false;
		EXPECT_FALSE(unpackH264(c.packet.data(), c.packet.size(), out, c.room, written, key));
	}
}

} // namespace video_payload_test
