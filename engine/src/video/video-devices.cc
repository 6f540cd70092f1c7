/*
 * Turns a camera name, or a screen's or window's id, into an open source. camera and screen first
 * ask shared for a capture already in use; failing that they open one and note it in mOpen under a
 * key that begins with its kind. The map holds weak pointers, so it keeps no device open once the
 * last user lets go.
 */
#include "video/video-devices.hh"

#include <algorithm>

#include "video/pattern-source.hh"
#include "video/screen-source.hh"
#include "video/test-pattern.hh"
#include "video/v4l2-camera.hh"

namespace tessaron {
namespace video {

VideoDevices::VideoDevices(std::string cameraFolder) : mCameraFolder(std::move(cameraFolder)) {}

std::list<std::string> VideoDevices::cameras() const {
	std::list<std::string> names{TestPattern::kName};
	for (const auto &device : V4l2Camera::list(mCameraFolder))
		names.push_back(device.name);
	return names;
}

namespace {
// The first camera found, else the test pattern.
std::string firstOf(const std::list<V4l2Camera::Device> &found) {
	return found.empty() ? std::string(TestPattern::kName) : found.front().name;
}
} // namespace

std::string VideoDevices::defaultCamera() const {
	return firstOf(V4l2Camera::list(mCameraFolder));
}

std::shared_ptr<VideoSource> VideoDevices::shared(const std::string &key) {
	const auto found = mOpen.find(key);
	if (found == mOpen.end()) return nullptr;
	auto source = found->second.lock();
	// An ended capture (a window closed) is opened afresh.
	if (source && !source->ended()) return source;
	// The source is gone or has ended; dropping the entry lets the caller open a new one under the
	// same key.
	mOpen.erase(found);
	return nullptr;
}

std::shared_ptr<VideoSource> VideoDevices::camera(const std::string &name, std::string &error) {
	std::list<V4l2Camera::Device> found;
	// Listing opens the video nodes one by one, which the test pattern does not need.
	if (name != TestPattern::kName) found = V4l2Camera::list(mCameraFolder);
	const std::string key = name.empty() ? firstOf(found) : name;
	// The key is the resolved name, so an empty name and the default camera's own name share one
	// capture.
	if (auto source = shared("camera:" + key)) return source;
	std::shared_ptr<VideoSource> source;
	if (key == TestPattern::kName)
		source = std::make_shared<PatternSource>();
	else {
		const auto device =
		    std::find_if(found.begin(), found.end(), [&](const V4l2Camera::Device &d) { return d.name == key; });
		if (device == found.end()) {
			error = "no camera \"" + key + "\"";
			return nullptr;
		}
		source = V4l2Camera::open(*device, error);
		if (!source) return nullptr;
	}
	mOpen["camera:" + key] = source;
	return source;
}

std::shared_ptr<VideoSource> VideoDevices::screen(VideoSourceScreenSharingType type, void *handle, std::string &error) {
	// The pointer's value is itself the number and is not dereferenced: a null handle means id 0.
	const auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
	if (type == VideoSourceScreenSharingType::Area) {
		error = "sharing an area of the screen is not supported";
		return nullptr;
	}
	const bool window = type == VideoSourceScreenSharingType::Window;
	// The prefix keeps screen 1 and window 1 apart.
	const std::string key = (window ? "window:" : "screen:") + std::to_string(id);
	if (auto source = shared(key)) return source;
	auto source = ScreenSource::open(window ? ScreenSource::Kind::Window : ScreenSource::Kind::Screen, id, error);
	if (source) mOpen[key] = source;
	return source;
}

} // namespace video
} // namespace tessaron
