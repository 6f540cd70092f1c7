/*
 * Maps an SDP encoding name to a codec, and a codec to its encoder or decoder. Both create
 * functions test for H.264 and send anything else to VP8, so a further codec needs a branch of its
 * own in each.
 */
#include "video/video-codec.hh"

#include <strings.h>

#include "video/h264-codec.hh"
#include "video/vp8-codec.hh"

namespace tessaron {
namespace video {

std::optional<VideoCodec> codecNamed(const std::string &name) {
	if (strcasecmp(name.c_str(), "VP8") == 0) return VideoCodec::Vp8;
	if (strcasecmp(name.c_str(), "H264") == 0) return VideoCodec::H264;
	return std::nullopt;
}

std::unique_ptr<VideoEncoder>
VideoEncoder::create(VideoCodec codec, int width, int height, int fps, int kbps, std::string &error) {
	if (codec == VideoCodec::H264) return H264Encoder::create(width, height, fps, kbps, error);
	return Vp8Encoder::create(width, height, fps, kbps, error);
}

std::unique_ptr<VideoDecoder> VideoDecoder::create(VideoCodec codec, std::string &error) {
	if (codec == VideoCodec::H264) return H264Decoder::create(error);
	return Vp8Decoder::create(error);
}

} // namespace video
} // namespace tessaron
