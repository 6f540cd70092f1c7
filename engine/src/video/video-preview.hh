// The local camera's preview: while the preview is enabled and a sink is set, the pictures of the chosen camera
// (shared with the calls that send it) are handed to the sink, in or out of calls.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <tessaron/video-frame.hh>

#include "video/video-devices.hh"
#include "video/video-source.hh"
#include "video/video-stream.hh"

namespace tessaron {
namespace video {

class VideoPreview : public VideoSource::Reader {
public:
	// `cameraName` tells the chosen camera when the preview starts.
	VideoPreview(VideoDevices &devices, std::function<std::string()> cameraName);
	~VideoPreview() override;
	// Engine thread.
	void setEnabled(bool enabled);
	void setSink(VideoSink *sink);
	VideoSink *sink() const {
		return mSink.get();
	}
	// Another camera was chosen: a running preview moves to it.
	void cameraChanged();
	// The camera shown; null while the preview is off or its camera cannot be opened.
	const std::shared_ptr<VideoSource> &source() const {
		return mSource;
	}

	void onPicture(I420Image &picture, int64_t capturedMs) override;

private:
	void update();

	VideoDevices &mDevices;
	const std::function<std::string()> mCameraName;
	bool mEnabled = false;
	SinkSlot mSink;
	std::shared_ptr<VideoSource> mSource;
	bool mRunning = false;
};

} // namespace video
} // namespace tessaron
