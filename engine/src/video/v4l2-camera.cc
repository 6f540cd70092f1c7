/*
 * Finds capture devices, sets one up and streams it from a thread of its own. open settles format
 * and rate and gives the descriptor to the new object; start maps and queues the driver's buffers,
 * turns the stream on and launches run. run polls and calls takePicture, which takes a filled
 * buffer, converts it into the one mImage, delivers that and queues the buffer again. stop joins
 * the thread before unmapping, because the thread reads from the mappings.
 */
#include "video/v4l2-camera.hh"

#include <dirent.h>
#include <fcntl.h>
#include <libv4l-plugin.h>
#include <libv4l2.h>
#include <libv4lconvert.h>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "logging/log.hh"

namespace tessaron {
namespace video {

namespace {
constexpr unsigned kBuffers = 4;
// The formats we take from a camera, in order of preference (cheapest to convert first).
constexpr uint32_t kFormats[] = {V4L2_PIX_FMT_YUV420, V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_JPEG};

// Repeats a call that a signal interrupted; other failures return with errno set, which
// systemError turns into text.
int xioctl(int fd, unsigned long request, void *arg) {
	int result;
	do
		result = v4l2_ioctl(fd, request, arg);
	while (result < 0 && errno == EINTR);
	return result;
}

std::string systemError(const std::string &what) {
	return what + ": " + std::strerror(errno);
}

// The node's number in "videoN", or -1.
int nodeNumber(const std::string &name) {
	if (name.size() <= 5 || name.compare(0, 5, "video") != 0) return -1;
	// Digits only, so that "video0x" is not taken for node 0.
	if (!std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
	return std::stoi(name.substr(5));
}

bool capturesVideo(const v4l2_capability &caps) {
	// device_caps describes this node alone, while capabilities covers the whole device, whose
	// other nodes may carry no pictures. It is only filled in when the flag says so.
	const uint32_t device = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
	return (device & V4L2_CAP_VIDEO_CAPTURE) && (device & V4L2_CAP_STREAMING);
}

// The first format of ours the camera offers; 0 when none.
uint32_t pickFormat(int fd) {
	std::vector<uint32_t> offered;
	v4l2_fmtdesc description{};
	description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	// The driver ends the list by failing for the first index past its last format.
	for (description.index = 0; xioctl(fd, VIDIOC_ENUM_FMT, &description) == 0; ++description.index)
		offered.push_back(description.pixelformat);
	// The order of kFormats decides, not the driver's: a camera that lists MJPEG before YUYV still
	// gives YUYV.
	for (uint32_t format : kFormats)
		if (std::find(offered.begin(), offered.end(), format) != offered.end()) return format;
	return 0;
}
// What libv4lconvert asks of a device when there is none: a capture device without quirks or controls.
int noDeviceIoctl(void *, int, unsigned long request, void *arg) {
	if (request != VIDIOC_QUERYCAP) {
		// ENOTTY is how a driver answers a request it does not implement.
		errno = ENOTTY;
		return -1;
	}
	auto *caps = static_cast<v4l2_capability *>(arg);
	*caps = v4l2_capability{};
	caps->capabilities = V4L2_CAP_VIDEO_CAPTURE;
	return 0;
}
ssize_t noDeviceRead(void *, int, void *, size_t) {
	errno = ENODEV;
	return -1;
}
ssize_t noDeviceWrite(void *, int, const void *, size_t) {
	errno = ENODEV;
	return -1;
}
// Every other member, the reserved ones included, must stay null.
libv4l_dev_ops noDeviceOps() {
	libv4l_dev_ops ops{};
	ops.ioctl = noDeviceIoctl;
	ops.read = noDeviceRead;
	ops.write = noDeviceWrite;
	return ops;
}
// Static storage, since the converters are given its address.
libv4l_dev_ops kNoDevice = noDeviceOps();
} // namespace

// When creation fails mConvert is null, which toI420 reports as an error and the destructor skips.
CameraConverter::CameraConverter(int fd) :
    mConvert(fd >= 0 ? v4lconvert_create(fd) : v4lconvert_create_with_dev_ops(fd, nullptr, &kNoDevice)) {}

CameraConverter::~CameraConverter() {
	if (mConvert) v4lconvert_destroy(mConvert);
}

bool CameraConverter::toI420(
    const v4l2_pix_format &format, const uint8_t *data, size_t size, I420Image &image, std::string &error) {
	if (!mConvert) {
		error = "no picture converter";
		return false;
	}
	if (static_cast<int>(format.width) < image.width() || static_cast<int>(format.height) < image.height()) {
		error = "the picture is smaller than the image";
		return false;
	}
	v4l2_format source{};
	source.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	source.fmt.pix = format;
	v4l2_format target{};
	target.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	target.fmt.pix.width = static_cast<uint32_t>(image.width());
	target.fmt.pix.height = static_cast<uint32_t>(image.height());
	target.fmt.pix.pixelformat = V4L2_PIX_FMT_YUV420;
	target.fmt.pix.field = V4L2_FIELD_NONE;
	target.fmt.pix.bytesperline = static_cast<uint32_t>(image.width());
	// A full luma plane and two quarter-size chroma planes: 640x480 gives 460800 bytes. They are
	// written in one run from image.y(), so the image's planes must follow one another in memory.
	const int bytes = image.width() * image.height() * 3 / 2;
	target.fmt.pix.sizeimage = static_cast<uint32_t>(bytes);
	const int written = v4lconvert_convert(mConvert, &source, &target, const_cast<uint8_t *>(data),
	                                       static_cast<int>(size), image.y(), bytes);
	// A count that is short but not negative is a failure too, so a partly filled image is not
	// reported as converted.
	if (written != bytes) {
		error = written < 0 ? v4lconvert_get_error_message(mConvert) : "a short picture";
		return false;
	}
	return true;
}

std::list<V4l2Camera::Device> V4l2Camera::list(const std::string &folder) {
	std::vector<std::pair<int, std::string>> nodes;
	if (DIR *dir = ::opendir(folder.c_str())) {
		while (const dirent *entry = ::readdir(dir)) {
			const int number = nodeNumber(entry->d_name);
			if (number >= 0) nodes.emplace_back(number, folder + "/" + entry->d_name);
		}
		::closedir(dir);
	}
	// Pairs compare by number first, so video2 comes before video10, which sorting by name would
	// reverse.
	std::sort(nodes.begin(), nodes.end());
	std::list<Device> devices;
	for (const auto &node : nodes) {
		const int fd = v4l2_open(node.second.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
		// A node that cannot be opened is left out of the list without an error.
		if (fd < 0) continue;
		v4l2_capability caps{};
		if (xioctl(fd, VIDIOC_QUERYCAP, &caps) == 0 && capturesVideo(caps) && pickFormat(fd)) {
			// strnlen stops at the end of the array if the name fills it without a terminator.
			const std::string card(reinterpret_cast<const char *>(caps.card),
			                       strnlen(reinterpret_cast<const char *>(caps.card), sizeof caps.card));
			devices.push_back({card + " (" + node.second + ")", node.second});
		}
		v4l2_close(fd);
	}
	return devices;
}

std::shared_ptr<V4l2Camera> V4l2Camera::open(const Device &device, std::string &error) {
	const int raw = ::open(device.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
	if (raw < 0) {
		error = systemError("cannot open " + device.path);
		return nullptr;
	}
	// We convert ourselves: libv4l2 only passes the calls on.
	const int fd = v4l2_fd_open(raw, V4L2_DISABLE_CONVERSION);
	// After a successful v4l2_fd_open the later failures close only fd, with v4l2_close; here raw
	// is still a plain descriptor and is closed as such.
	if (fd < 0) {
		error = systemError(device.path + " is not a Video4Linux2 device");
		::close(raw);
		return nullptr;
	}
	v4l2_capability caps{};
	// Zero stands both for a node that does not capture video and for one without a known format;
	// the check below refuses either.
	const uint32_t pixelFormat = xioctl(fd, VIDIOC_QUERYCAP, &caps) == 0 && capturesVideo(caps) ? pickFormat(fd) : 0;
	v4l2_format format{};
	format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	format.fmt.pix.width = kWidth;
	format.fmt.pix.height = kHeight;
	format.fmt.pix.pixelformat = pixelFormat;
	format.fmt.pix.field = V4L2_FIELD_NONE;
	// VIDIOC_S_FMT writes back what the driver granted. Another pixel format is refused, another
	// size is accepted from 64x64 up.
	if (!pixelFormat || xioctl(fd, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != pixelFormat ||
	    format.fmt.pix.width < 64 || format.fmt.pix.height < 64) {
		error = device.path + " offers no picture format we can take";
		v4l2_close(fd);
		return nullptr;
	}
	v4l2_streamparm rate{};
	rate.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	rate.parm.capture.timeperframe = {1, kFps};
	int fps = kFps;
	// The rate is only a wish: when the call fails, kFps stays the declared rate. Otherwise the
	// granted interval counts: 1/30 s gives 30, 2/15 s gives 7, and 2/1 s gives 0, raised to 1.
	if (xioctl(fd, VIDIOC_S_PARM, &rate) == 0 && rate.parm.capture.timeperframe.numerator > 0) {
		const auto &frame = rate.parm.capture.timeperframe;
		fps = std::clamp(static_cast<int>(frame.denominator / frame.numerator), 1, 60);
	}
	return std::shared_ptr<V4l2Camera>(new V4l2Camera(device, fd, format.fmt.pix, fps));
}

V4l2Camera::V4l2Camera(const Device &device, int fd, const v4l2_pix_format &format, int fps) :
    VideoSource(device.name, static_cast<int>(format.width), static_cast<int>(format.height), fps), mFd(fd),
    mFormat(format), mConverter(fd), mImage(width(), height()) {}

V4l2Camera::~V4l2Camera() {
	// The thread polls and reads mFd, so it must have ended before the descriptor closes.
	stop();
	v4l2_close(mFd);
}

bool V4l2Camera::start(std::string &error) {
	v4l2_requestbuffers request{};
	request.count = kBuffers;
	request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	request.memory = V4L2_MEMORY_MMAP;
	if (xioctl(mFd, VIDIOC_REQBUFS, &request) < 0 || request.count == 0) {
		error = systemError(name() + ": no capture buffers");
		return false;
	}
	// The driver may grant another number than kBuffers, so the loop follows request.count. Each
	// buffer is queued as soon as it is mapped, since the driver fills only queued ones.
	for (unsigned i = 0; i < request.count; ++i) {
		v4l2_buffer buffer{};
		buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
		buffer.memory = V4L2_MEMORY_MMAP;
		buffer.index = i;
		void *start = MAP_FAILED;
		if (xioctl(mFd, VIDIOC_QUERYBUF, &buffer) == 0)
			start = v4l2_mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, mFd, buffer.m.offset);
		if (start == MAP_FAILED || xioctl(mFd, VIDIOC_QBUF, &buffer) < 0) {
			// This buffer is not in mBuffers yet, so unmap would miss it.
			if (start != MAP_FAILED) v4l2_munmap(start, buffer.length);
			error = systemError(name() + ": capture buffer " + std::to_string(i));
			unmap();
			return false;
		}
		mBuffers.push_back({start, buffer.length});
	}
	v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	if (xioctl(mFd, VIDIOC_STREAMON, &type) < 0) {
		// The message is made before unmap, whose calls can change errno.
		error = systemError(name() + ": the capture does not start");
		unmap();
		return false;
	}
	// Cleared before the thread starts; after an earlier stop the flag is still set and run would
	// leave at once.
	mStop = false;
	mThread = std::thread([this] { run(); });
	return true;
}

void V4l2Camera::stop() {
	// Makes a second stop harmless, such as the destructor's. A thread that returned by itself
	// after an error is still joinable, so its buffers are released below as well.
	if (!mThread.joinable()) return;
	mStop = true;
	mThread.join();
	v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	xioctl(mFd, VIDIOC_STREAMOFF, &type);
	unmap();
}

void V4l2Camera::unmap() {
	for (const Buffer &buffer : mBuffers)
		v4l2_munmap(buffer.start, buffer.length);
	mBuffers.clear();
	// A count of zero asks the driver to free its buffers, which it may refuse while they are
	// mapped; hence the unmapping first.
	v4l2_requestbuffers release{};
	release.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	release.memory = V4L2_MEMORY_MMAP;
	xioctl(mFd, VIDIOC_REQBUFS, &release);
}

void V4l2Camera::run() {
	pthread_setname_np(pthread_self(), "tsr-camera");
	pollfd ready{mFd, POLLIN, 0};
	while (!mStop) {
		// A short wait, so that stopping never waits long for a silent camera.
		const int polled = ::poll(&ready, 1, 100);
		if (polled < 0 && errno != EINTR) {
			end(systemError("poll"));
			return;
		}
		// poll also reports errors and hang-ups unasked; these come here too, and the failing
		// ioctl in takePicture then ends the source. A timeout gives 0 and only leads back to
		// mStop.
		if (polled > 0 && !takePicture()) return;
	}
}

bool V4l2Camera::takePicture() {
	v4l2_buffer buffer{};
	buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
	buffer.memory = V4L2_MEMORY_MMAP;
	if (xioctl(mFd, VIDIOC_DQBUF, &buffer) < 0) {
		// The descriptor does not block: no buffer is filled yet, and the loop goes on.
		if (errno == EAGAIN) return true;
		end(systemError("the camera stopped"));
		return false;
	}
	// Taken before the conversion, so that its duration does not count into the capture time.
	const int64_t now = steadyMs();
	std::string error;
	const bool whole = !(buffer.flags & V4L2_BUF_FLAG_ERROR) && buffer.index < mBuffers.size();
	if (whole) {
		const auto *data = static_cast<const uint8_t *>(mBuffers[buffer.index].start);
		if (mConverter.toI420(mFormat, data, buffer.bytesused, mImage, error))
			deliver(mImage, now);
		else if (!mConversionReported) {
			// Once: a camera that sends broken pictures would fill the log.
			mConversionReported = true;
			log::warning("media", name() + ": a picture cannot be converted: " + error);
		}
	}
	// Broken and unconvertible pictures come here too: a buffer not given back is lost to the
	// driver, which would run out of them.
	if (xioctl(mFd, VIDIOC_QBUF, &buffer) < 0) {
		end(systemError("the camera takes no more buffers"));
		return false;
	}
	return true;
}

} // namespace video
} // namespace tessaron
