// The video codecs of this engine (VP8, H.264) behind one encoder and one decoder interface, made by codec for a
// stream. Each encoder or decoder is used by one media thread and allocates nothing per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <tessaron/video-frame.hh>

#include "media/video-format.hh"
#include "util/function-ref.hh"
#include "video/i420-image.hh"

namespace tessaron {
namespace video {

// The codec of an SDP encoding name ("VP8", "H264", any case); none for a codec this engine does not carry.
std::optional<VideoCodec> codecNamed(const std::string &name);

class VideoEncoder {
public:
	// A compressed frame: its bytes (valid during the call) and whether it is a key frame.
	using Out = FunctionRef<void(const uint8_t *, size_t, bool)>;

	// Null (error set) when the codec library refuses the settings.
	static std::unique_ptr<VideoEncoder>
	create(VideoCodec codec, int width, int height, int fps, int kbps, std::string &error);
	virtual ~VideoEncoder() = default;

	// Encodes one picture (a key frame when asked); out gets the compressed frame, unless the encoder skipped
	// it. False on an encoder error.
	virtual bool encode(I420Image &image, int64_t pts, bool keyFrame, Out out) = 0;
	// The target bit rate, changed on the fly.
	virtual void setBitrate(int kbps) = 0;
};

class VideoDecoder {
public:
	// A decoded picture, valid during the call.
	using Out = FunctionRef<void(const VideoFrame &)>;

	static std::unique_ptr<VideoDecoder> create(VideoCodec codec, std::string &error);
	virtual ~VideoDecoder() = default;

	// Decodes one compressed frame; out gets the picture when there is one. False when the frame cannot be
	// decoded (corrupt, or its reference is missing).
	virtual bool decode(const uint8_t *data, size_t size, int64_t timestampMs, Out out) = 0;
};

} // namespace video
} // namespace tessaron
