// A picture in I420 (Y at full size, U and V at half width and height), allocated once for its size.
#pragma once

#include <cstdint>
#include <vector>

#include <tessaron/video-frame.hh>

namespace tessaron {
namespace video {

class I420Image {
public:
	I420Image(int width, int height) :
	    mWidth(width), mHeight(height), mData(static_cast<size_t>(width * height) * 3 / 2) {}
	int width() const {
		return mWidth;
	}
	int height() const {
		return mHeight;
	}
	uint8_t *y() {
		return mData.data();
	}
	uint8_t *u() {
		return mData.data() + mWidth * mHeight;
	}
	uint8_t *v() {
		return u() + (mWidth / 2) * (mHeight / 2);
	}
	// The image as a frame handed to sinks (valid while the image is unchanged).
	VideoFrame frame(int64_t timestampMs) {
		VideoFrame frame;
		frame.width = mWidth;
		frame.height = mHeight;
		frame.timestampMs = timestampMs;
		frame.planes[0] = y();
		frame.planes[1] = u();
		frame.planes[2] = v();
		frame.strides[0] = mWidth;
		frame.strides[1] = frame.strides[2] = mWidth / 2;
		return frame;
	}

private:
	int mWidth;
	int mHeight;
	std::vector<uint8_t> mData;
};

} // namespace video
} // namespace tessaron
