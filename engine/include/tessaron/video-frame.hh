// Video frames as the engine hands them to the application, and the sinks that take them. The window ids of the
// video calls and of the players (Call::setNativeVideoWindowId, Core::setNativePreviewWindowId,
// Player::setWindowId) are VideoSink pointers: the application gives its own sink (its video item's), the engine
// calls it from a media thread with every frame decoded (or captured, for the preview) until the id is replaced
// or set to null. Replacing it waits for a call in progress to end, so the application may destroy its old sink
// afterwards.
#pragma once

#include <cstdint>

namespace tessaron {

struct VideoFrame {
	enum class Format { I420 = 0, Rgba = 1 };
	Format format = Format::I420;
	int width = 0;
	int height = 0;
	int64_t timestampMs = 0; // steady clock of the engine's process, when the frame was captured or decoded
	// I420: Y, U and V planes (U and V at half width and height); Rgba: one plane of 4 bytes a pixel. Valid only
	// during the call that hands the frame.
	const uint8_t *planes[3] = {nullptr, nullptr, nullptr};
	int strides[3] = {0, 0, 0};
};

class VideoSink {
public:
	virtual ~VideoSink() = default;
	// In a media thread: copy what is needed, never block.
	virtual void onVideoFrame(const VideoFrame &frame) = 0;
};

} // namespace tessaron
