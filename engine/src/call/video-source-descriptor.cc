/*
 * Describes where video comes from, a camera or a shared screen. The setter called last decides
 * the type.
 */
#include <tessaron/video-source-descriptor.hh>

namespace tessaron {

VideoSourceDescriptor::VideoSourceDescriptor() = default;

// The screen-sharing handle is copied as a bare pointer, so both descriptors refer to the same
// object and neither owns it.
std::shared_ptr<VideoSourceDescriptor> VideoSourceDescriptor::clone() const {
	auto copy = std::make_shared<VideoSourceDescriptor>();
	copy->mType = mType;
	copy->mScreenSharingType = mScreenSharingType;
	copy->mScreenSharing = mScreenSharing;
	copy->mCameraId = mCameraId;
	return copy;
}

VideoSourceType VideoSourceDescriptor::getType() const {
	return mType;
}

VideoSourceScreenSharingType VideoSourceDescriptor::getScreenSharingType() const {
	return mScreenSharingType;
}

void *VideoSourceDescriptor::getScreenSharing() const {
	return mScreenSharing;
}

// The camera id is kept, so it can still be read while the type says screen sharing.
void VideoSourceDescriptor::setScreenSharing(VideoSourceScreenSharingType type, void *handle) {
	mType = VideoSourceType::ScreenSharing;
	mScreenSharingType = type;
	mScreenSharing = handle;
}

std::string VideoSourceDescriptor::getCameraId() const {
	return mCameraId;
}

void VideoSourceDescriptor::setCameraId(const std::string &id) {
	mType = VideoSourceType::Camera;
	mCameraId = id;
}

} // namespace tessaron
