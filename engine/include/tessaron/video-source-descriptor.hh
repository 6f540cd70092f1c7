// Which video a call sends: a camera, or a screen or window shared (an area is refused).
#pragma once

#include <memory>
#include <string>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

class VideoSourceDescriptor : public Object {
public:
	VideoSourceDescriptor();
	std::shared_ptr<VideoSourceDescriptor> clone() const;
	// Unknown until a source is set.
	VideoSourceType getType() const;
	VideoSourceScreenSharingType getScreenSharingType() const;
	// The display index or the X11 window id, as given.
	void *getScreenSharing() const;
	// Makes the source a shared screen, window or area (type ScreenSharing).
	void setScreenSharing(VideoSourceScreenSharingType type, void *handle);
	std::string getCameraId() const;
	// Makes the source a camera (type Camera).
	void setCameraId(const std::string &id);

private:
	VideoSourceType mType = VideoSourceType::Unknown;
	VideoSourceScreenSharingType mScreenSharingType = VideoSourceScreenSharingType::Display;
	void *mScreenSharing = nullptr;
	std::string mCameraId;
};

} // namespace tessaron
