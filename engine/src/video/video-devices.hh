// The pictures the engine can send (engine thread): the test pattern, always there, the cameras found now, and
// the screens and windows shared. Each source is opened once and shared while anything uses it: the preview and
// the calls get the same capture of a device.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

#include <tessaron/enums.hh>

#include "video/video-source.hh"

namespace tessaron {
namespace video {

class VideoDevices {
public:
	// `cameraFolder` holds the cameras' device nodes.
	explicit VideoDevices(std::string cameraFolder = "/dev");
	// The camera names, "Test pattern" first.
	std::list<std::string> cameras() const;
	// The camera an empty name opens: the first camera found, or the test pattern when there is none.
	std::string defaultCamera() const;
	// The capture of the camera named `name`; an empty name is the default camera. Null (error set) when the camera is
	// not there or cannot be opened.
	std::shared_ptr<VideoSource> camera(const std::string &name, std::string &error);
	// The capture of a screen (by its number) or a window (by its X11 id). Null (error set) when it cannot be
	// shared.
	std::shared_ptr<VideoSource> screen(VideoSourceScreenSharingType type, void *handle, std::string &error);

private:
	std::shared_ptr<VideoSource> shared(const std::string &key);

	const std::string mCameraFolder;
	std::map<std::string, std::weak_ptr<VideoSource>> mOpen;
};

} // namespace video
} // namespace tessaron
