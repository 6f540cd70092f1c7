#include "video/video-preview.hh"

#include <chrono>

#include "video/test-pattern.hh"

namespace tessaron {
namespace video {

namespace {
constexpr int kFps = 25;
}

VideoPreview::~VideoPreview() {
	mThread.reset();
}

void VideoPreview::setEnabled(bool enabled) {
	mEnabled = enabled;
	update();
}

void VideoPreview::setSink(VideoSink *sink) {
	mSink.set(sink);
	update();
}

void VideoPreview::update() {
	const bool run = mEnabled && mSink.get();
	if (run == (mThread != nullptr)) return;
	if (!run) {
		mThread.reset();
		return;
	}
	mThread = std::make_unique<media::PeriodicThread>("tsr-preview", std::chrono::microseconds(1000000 / kFps),
	                                                  [this] { capture(); });
}

void VideoPreview::capture() {
	TestPattern::draw(mImage, mCounter++);
	const auto now =
	    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
	        .count();
	mSink.hand(mImage.frame(now));
}

} // namespace video
} // namespace tessaron
