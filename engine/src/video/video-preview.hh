// The local camera's preview (its own media thread): while the preview is enabled and a sink is set, the camera
// (the test pattern) is drawn at 25 frames a second and handed to the sink, in or out of calls.
#pragma once

#include <memory>

#include <tessaron/video-frame.hh>

#include "media/periodic-thread.hh"
#include "video/i420-image.hh"
#include "video/video-stream.hh"

namespace tessaron {
namespace video {

class VideoPreview {
public:
	// Engine thread.
	void setEnabled(bool enabled);
	void setSink(VideoSink *sink);
	VideoSink *sink() const {
		return mSink.get();
	}
	~VideoPreview();

private:
	void update();
	void capture();

	bool mEnabled = false;
	SinkSlot mSink;
	I420Image mImage{640, 480};
	uint32_t mCounter = 0;
	std::unique_ptr<media::PeriodicThread> mThread;
};

} // namespace video
} // namespace tessaron
