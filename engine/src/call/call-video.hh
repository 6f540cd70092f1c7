// The video of one call (engine thread): its stream started when the session agrees on a video line and
// updated or stopped when it agrees again, the sink of the received pictures, and the video
// statistics every second (bandwidth, loss) with the sizes and frame rates sent and received.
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
	// What the stream's threads share (its counters, its requests).
	video::VideoLink &link() const {
		return *mLink;
	}

private:
	void tick();

	Call::Impl &mCall;
	std::shared_ptr<video::VideoLink> mLink = std::make_shared<video::VideoLink>();
	std::unique_ptr<video::VideoStream> mStream;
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
