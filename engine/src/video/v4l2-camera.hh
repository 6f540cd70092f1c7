// Cameras through Video4Linux2 (libv4l2): the capture devices found under /dev, each opened as a source that
// streams the camera's own format (YUYV, MJPEG or I420, 640x480 or the nearest size the driver offers, 25 frames
// a second when it can) through memory-mapped buffers, converted to I420 with libv4lconvert.
#pragma once

#include <linux/videodev2.h>

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "video/i420-image.hh"
#include "video/video-source.hh"

struct v4lconvert_data;

namespace tessaron {
namespace video {

// What a camera's pictures are converted with; used by one thread at a time.
class CameraConverter {
public:
	// `fd` is the camera's (libv4lconvert reads its quirks), or -1 for pictures from elsewhere.
	explicit CameraConverter(int fd);
	~CameraConverter();
	CameraConverter(const CameraConverter &) = delete;
	CameraConverter &operator=(const CameraConverter &) = delete;
	// Converts one picture captured in `format` into `image` (of the format's size). False (error set) for a
	// picture that cannot be converted (a truncated JPEG, a format libv4lconvert does not know).
	bool toI420(const v4l2_pix_format &format, const uint8_t *data, size_t size, I420Image &image, std::string &error);

private:
	v4lconvert_data *mConvert;
};

class V4l2Camera : public VideoSource {
public:
	struct Device {
		std::string name; // as listed: "<card> (/dev/videoN)"
		std::string path;
	};
	// The capture devices among the video nodes of `folder`, by node number.
	static std::list<Device> list(const std::string &folder = "/dev");
	// Opens and sets up the camera; null (error set) when it cannot be used.
	static std::shared_ptr<V4l2Camera> open(const Device &device, std::string &error);
	~V4l2Camera() override;

protected:
	bool start(std::string &error) override;
	void stop() override;

private:
	V4l2Camera(const Device &device, int fd, const v4l2_pix_format &format, int fps);
	void run();
	bool takePicture();
	void unmap();

	const int mFd;
	const v4l2_pix_format mFormat;
	CameraConverter mConverter;
	I420Image mImage;
	struct Buffer {
		void *start = nullptr;
		size_t length = 0;
	};
	std::vector<Buffer> mBuffers;
	std::atomic<bool> mStop{false};
	std::thread mThread;
	bool mConversionReported = false;
};

} // namespace video
} // namespace tessaron
