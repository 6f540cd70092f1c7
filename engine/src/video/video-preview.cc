/*
 * Reads the chosen camera while the preview is enabled and has a sink. The setters record their
 * value and leave the work to update, which compares the wanted state with mRunning and attaches
 * or detaches on a change.
 */
#include "video/video-preview.hh"

#include "logging/log.hh"

namespace tessaron {
namespace video {

VideoPreview::VideoPreview(VideoDevices &devices, std::function<std::string()> cameraName) :
    mDevices(devices), mCameraName(std::move(cameraName)) {}

VideoPreview::~VideoPreview() {
	if (mSource) mSource->detach(this);
}

void VideoPreview::setEnabled(bool enabled) {
	mEnabled = enabled;
	update();
}

void VideoPreview::setSink(VideoSink *sink) {
	mSink.set(sink);
	update();
}

void VideoPreview::cameraChanged() {
	if (!mRunning) return;
	// Makes update see a change, so that it detaches the old camera and opens the new one.
	mRunning = false;
	update();
}

void VideoPreview::update() {
	const bool run = mEnabled && mSink.get();
	if (run == mRunning) return;
	mRunning = run;
	if (mSource) mSource->detach(this);
	mSource.reset();
	if (!run) return;
	std::string error;
	auto source = mDevices.camera(mCameraName(), error);
	// After a failure mRunning stays true, so later updates do not retry until the preview is
	// switched off or the camera changes.
	if (source && source->attach(this, error))
		mSource = std::move(source);
	else
		log::error("media", "the preview shows no camera: " + error);
}

void VideoPreview::onPicture(I420Image &picture, int64_t capturedMs) {
	mSink.hand(picture.frame(capturedMs));
}

} // namespace video
} // namespace tessaron
