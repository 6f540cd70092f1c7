// H.264 constrained baseline through openh264: a real-time encoder (one slice per picture, parameter sets before
// every key frame, a key frame on request, the target bit rate changed on the fly) and a decoder that reports a
// frame it cannot decode whole instead of concealing it. Frames go in and out in Annex B form (start codes).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "video/video-codec.hh"

class ISVCEncoder;
class ISVCDecoder;

namespace tessaron {
namespace video {

struct OpenH264Library;

class H264Encoder : public VideoEncoder {
public:
	static std::unique_ptr<H264Encoder> create(int width, int height, int fps, int kbps, std::string &error);
	~H264Encoder() override;
	H264Encoder(const H264Encoder &) = delete;
	H264Encoder &operator=(const H264Encoder &) = delete;

	bool encode(I420Image &image, int64_t pts, bool keyFrame, Out out) override;
	void setBitrate(int kbps) override;

private:
	H264Encoder(const OpenH264Library &api, ISVCEncoder *encoder);

	const OpenH264Library &mApi;
	ISVCEncoder *mEncoder;
	std::vector<uint8_t> mFrame; // the picture's NAL units together, allocated once
	int mKbps = 0;
};

class H264Decoder : public VideoDecoder {
public:
	static std::unique_ptr<H264Decoder> create(std::string &error);
	~H264Decoder() override;
	H264Decoder(const H264Decoder &) = delete;
	H264Decoder &operator=(const H264Decoder &) = delete;

	bool decode(const uint8_t *data, size_t size, int64_t timestampMs, Out out) override;

private:
	H264Decoder(const OpenH264Library &api, ISVCDecoder *decoder);

	const OpenH264Library &mApi;
	ISVCDecoder *mDecoder;
};

} // namespace video
} // namespace tessaron
