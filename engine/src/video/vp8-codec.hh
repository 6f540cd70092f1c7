// VP8 through libvpx: a real-time encoder (error resilient, constant bit rate, a key frame on request, the target
// bit rate changed on the fly) and a decoder. Both are made once per stream and used by one media thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <tessaron/video-frame.hh>

#include "video/i420-image.hh"

namespace tessaron {
namespace video {

class Vp8Encoder {
public:
	// Null (error set) when libvpx refuses the settings.
	static std::unique_ptr<Vp8Encoder> create(int width, int height, int fps, int kbps, std::string &error);
	~Vp8Encoder();
	Vp8Encoder(const Vp8Encoder &) = delete;
	Vp8Encoder &operator=(const Vp8Encoder &) = delete;

	// Encodes one picture; calls out(data, size, keyFrame) for the compressed frame (none when the encoder
	// dropped it). False on an encoder error.
	template <class Out> bool encode(I420Image &image, int64_t pts, bool keyFrame, Out out) {
		if (!encodeImage(image, pts, keyFrame)) return false;
		const uint8_t *data;
		size_t size;
		bool key;
		while (nextPacket(data, size, key))
			out(data, size, key);
		return true;
	}
	void setBitrate(int kbps);
	int bitrate() const {
		return mKbps;
	}

private:
	struct Libvpx;
	explicit Vp8Encoder(std::unique_ptr<Libvpx> vpx);
	bool encodeImage(I420Image &image, int64_t pts, bool keyFrame);
	bool nextPacket(const uint8_t *&data, size_t &size, bool &keyFrame);

	std::unique_ptr<Libvpx> mVpx;
	int mKbps = 0;
};

class Vp8Decoder {
public:
	static std::unique_ptr<Vp8Decoder> create(std::string &error);
	~Vp8Decoder();
	Vp8Decoder(const Vp8Decoder &) = delete;
	Vp8Decoder &operator=(const Vp8Decoder &) = delete;

	// Decodes one compressed frame; the picture (valid until the next call) goes to out. False when the frame
	// cannot be decoded (corrupt, or its reference is missing).
	template <class Out> bool decode(const uint8_t *data, size_t size, int64_t timestampMs, Out out) {
		VideoFrame frame;
		if (!decodeFrame(data, size, timestampMs, frame)) return false;
		if (frame.width > 0) out(frame);
		return true;
	}

private:
	struct Libvpx;
	explicit Vp8Decoder(std::unique_ptr<Libvpx> vpx);
	bool decodeFrame(const uint8_t *data, size_t size, int64_t timestampMs, VideoFrame &frame);

	std::unique_ptr<Libvpx> mVpx;
};

} // namespace video
} // namespace tessaron
