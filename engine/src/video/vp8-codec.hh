// VP8 through libvpx: a real-time encoder (error resilient, constant bit rate, a key frame on request, the target
// bit rate changed on the fly) and a decoder.
#pragma once

#include <memory>
#include <string>

#include "video/video-codec.hh"

namespace tessaron {
namespace video {

class Vp8Encoder : public VideoEncoder {
public:
	// Null (error set) when libvpx refuses the settings.
	static std::unique_ptr<Vp8Encoder> create(int width, int height, int fps, int kbps, std::string &error);
	~Vp8Encoder() override;
	Vp8Encoder(const Vp8Encoder &) = delete;
	Vp8Encoder &operator=(const Vp8Encoder &) = delete;

	bool encode(I420Image &image, int64_t pts, bool keyFrame, Out out) override;
	void setBitrate(int kbps) override;

private:
	struct Libvpx;
	explicit Vp8Encoder(std::unique_ptr<Libvpx> vpx);

	std::unique_ptr<Libvpx> mVpx;
	int mKbps = 0;
};

class Vp8Decoder : public VideoDecoder {
public:
	static std::unique_ptr<Vp8Decoder> create(std::string &error);
	~Vp8Decoder() override;
	Vp8Decoder(const Vp8Decoder &) = delete;
	Vp8Decoder &operator=(const Vp8Decoder &) = delete;

	bool decode(const uint8_t *data, size_t size, int64_t timestampMs, Out out) override;

private:
	struct Libvpx;
	explicit Vp8Decoder(std::unique_ptr<Libvpx> vpx);

	std::unique_ptr<Libvpx> mVpx;
};

} // namespace video
} // namespace tessaron
