// The camera that is always there: colour bars moving sideways and a square moving across them, with the
// frame's number written along the top as 32 black or white blocks (most significant bit first), readable back
// from a decoded frame so that the order and the loss of frames can be checked.
#pragma once

#include <cstdint>
#include <optional>

#include <tessaron/video-frame.hh>

#include "video/i420-image.hh"

namespace tessaron {
namespace video {

class TestPattern {
public:
	static constexpr const char *kName = "Test pattern";
	// Draws frame number `counter` into the image (of any even size of at least 64x64).
	static void draw(I420Image &image, uint32_t counter);
	// The number written in a frame (I420), or nothing when the blocks are not clearly black or white.
	static std::optional<uint32_t> counterOf(const VideoFrame &frame);
};

} // namespace video
} // namespace tessaron
