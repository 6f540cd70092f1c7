// The video of one call (engine thread): its stream started when the session agrees on a video line and
// updated or stopped when it agrees again, the pictures it sends (the shared screen or window while the call's
// parameters ask screen sharing and its video source names one, otherwise the chosen camera), the sink of the
// received pictures, and the video statistics every second (bandwidth, loss) with the sizes and frame rates sent
// and received.
#pragma once

#include <chrono>
#include <memory>

#include <tessaron/call-stats.hh>
#include <tessaron/call.hh>
#include <tessaron/video-frame.hh>

#include "core/timers.hh"
#include "sip/sdp-session.hh"
#include "video/video-link.hh"
#include "video/video-stream.hh"

namespace tessaron {

class CallVideo {
public:
	// The pictures' sizes (0 until known) and frames a second over the last second.
	struct Measures {
		int sentWidth = 0, sentHeight = 0;
		int receivedWidth = 0, receivedHeight = 0;
		float sentFramerate = 0, receivedFramerate = 0;
	};

	explicit CallVideo(Call::Impl &call);
	~CallVideo();
	CallVideo(const CallVideo &) = delete;
	CallVideo &operator=(const CallVideo &) = delete;

	void start(const VideoNegotiation &agreed);
	void stop();
	// The call's video source, its screen-sharing parameters or the chosen camera changed: a running stream
	// sends the pictures they ask for now.
	void sourceChanged();
	// The stream sends a shared screen or window.
	bool sharingScreen() const {
		return mScreen;
	}
	// The pictures the stream sends; null when none.
	std::shared_ptr<video::VideoSource> source() const {
		return mStream ? mStream->source() : nullptr;
	}
	bool running() const {
		return mStream != nullptr;
	}
	VideoSink *sink() const {
		return mSink;
	}
	void setSink(VideoSink *sink);
	std::shared_ptr<const CallStats> stats() const {
		return mStats;
	}
	const Measures &measures() const {
		return mMeasures;
	}
	// What the stream's threads share (its counters, its requests): made when video is first agreed, so that an
	// audio call holds none of its rings (some 3 MiB).
	video::VideoLink &link() const {
		return *mLink;
	}

private:
	void tick();
	// What the call should send now (null, error set, when it cannot be opened); `screen` tells a shared screen.
	std::shared_ptr<video::VideoSource> wantedSource(bool &screen, std::string &error);
	// The stream sends the source's pictures, or none when it is null or cannot be read (reported).
	void use(std::shared_ptr<video::VideoSource> source, bool screen, std::string error);
	// The source gives no more pictures: a shared window closed goes back to the camera.
	void sourceEnded();

	Call::Impl &mCall;
	std::shared_ptr<video::VideoLink> mLink;
	std::unique_ptr<video::VideoStream> mStream;
	VideoNegotiation mAgreed;
	bool mScreen = false;
	VideoSink *mSink = nullptr;
	Timers::Id mTicker = 0;
	struct Sample {
		std::chrono::steady_clock::time_point at;
		uint64_t sentBytes = 0, receivedBytes = 0, framesSent = 0, framesDecoded = 0, framesReceived = 0,
		         framesLost = 0;
	} mLast;
	std::shared_ptr<const CallStats> mStats;
	Measures mMeasures;
};

} // namespace tessaron
