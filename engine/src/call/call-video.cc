/*
 * Runs the video of one call: each agreement creates or updates a stream fed by a camera or a
 * shared screen, and passes the RTP settings to the session. The stream and the session meet in a
 * shared link, whose counters a timer turns into statistics every period. start() must come first,
 * since a change of source reuses the last agreement and the timer reads the link. Losing the
 * source does not end the stream, so pictures can still be received.
 */
#include "call/call-video.hh"

#include <algorithm>

#include <tessaron/video-source-descriptor.hh>

#include "call/call-impl.hh"
#include "call/calls-service.hh"
#include "core/core-impl.hh"
#include "logging/log.hh"

namespace tessaron {

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kMinKbps = 300;
constexpr int kMaxKbps = 1500;

} // namespace

CallVideo::CallVideo(Call::Impl &call) : mCall(call) {}

// The timer's callback holds a bare pointer to this object, so it must be cancelled before the
// object goes.
CallVideo::~CallVideo() {
	stop();
}

// Kept even without a stream: start() gives it to each stream it creates.
void CallVideo::setSink(VideoSink *sink) {
	mSink = sink;
	if (mStream) mStream->setSink(sink);
}

void CallVideo::start(const VideoNegotiation &agreed) {
	if (!agreed.agreed || !mCall.session) {
		stop();
		return;
	}
	Core::Impl &core = mCall.service->core();
	const auto codec = video::codecNamed(agreed.codec);
	if (!codec) {
		log::error("media", "no video in the call: no " + agreed.codec + " codec");
		stop();
		return;
	}
	if (!mLink) mLink = std::make_shared<video::VideoLink>();
	// Another codec agreed in a re-INVITE: a new stream.
	if (mStream && mStream->codec() != *codec) mStream.reset();
	if (!mStream) {
		// Our own bit rate within what the peer's b=AS allows.
		const int ceiling = agreed.peerKbps > 0 ? std::clamp(agreed.peerKbps, kMinKbps, kMaxKbps) : kMaxKbps;
		// The setting is raised to at least 300, then capped: a peer allowing 500 with 1000 set
		// gives 500, and a peer allowing 100 is counted as 300. A running stream keeps its target
		// when the agreement is renewed.
		mLink->targetKbps = std::min(ceiling, std::max(kMinKbps, core.cfg().engineInt("video", "kbps", 1000)));
		std::string error;
		bool screen = false;
		auto source = wantedSource(screen, error);
		// Without a source the stream is still made, in the default format, so that the call can
		// receive.
		mStream = video::VideoStream::create(
		    mLink, source ? video::VideoStream::formatOf(*source) : video::VideoStream::Format{}, *codec, error);
		if (!mStream) {
			log::error("media", "no video in the call: " + error);
			return;
		}
		mStream->setSink(mSink);
		mStream->setRecorder(&mCall.audio->recorder());
		log::message("media", "video stream started (" + agreed.codec + ")");
		use(std::move(source), screen, error);
	}
	mAgreed = agreed;
	mCall.currentParams->enableScreenSharing(mScreen);
	mStream->setDirections(sends(agreed.direction), receives(agreed.direction));
	video::VideoRtpStream::Settings settings;
	settings.remoteAddress = agreed.remoteAddress;
	settings.remotePort = agreed.remotePort;
	settings.payloadType = agreed.payloadType;
	settings.codec = *codec;
	settings.send = sends(agreed.direction);
	settings.receive = receives(agreed.direction);
	settings.cname = mCall.rtcpName();
	settings.minKbps = kMinKbps;
	settings.maxKbps = agreed.peerKbps > 0 ? std::clamp(agreed.peerKbps, kMinKbps, kMaxKbps) : kMaxKbps;
	mCall.session->startVideo(mLink, settings);
	// One timer serves all agreements; a renewed one must not start a second or reset the counts.
	if (!mTicker) {
		mLast = Sample{};
		mLast.at = Clock::now();
		mTicker = core.timers.start(kStatsPeriod, [this] { tick(); });
	}
}

// The link and the last agreement are kept; only the stream, the sharing flag and the timer go.
void CallVideo::stop() {
	mStream.reset();
	mScreen = false;
	if (mTicker) {
		mCall.service->core().timers.cancel(mTicker);
		mTicker = 0;
	}
}

// A screen is used only when the source describes one and the parameters allow sharing; otherwise
// a camera, the one described or else the one in the settings. The screen flag is set even if
// opening fails, so use() knows which kind failed.
std::shared_ptr<video::VideoSource> CallVideo::wantedSource(bool &screen, std::string &error) {
	Core::Impl &core = mCall.service->core();
	const auto &described = mCall.videoSource;
	screen = described && described->getType() == VideoSourceType::ScreenSharing && mCall.params &&
	         mCall.params->screenSharingEnabled();
	if (screen)
		return core.videoDevices.screen(described->getScreenSharingType(), described->getScreenSharing(), error);
	const bool named = described && described->getType() == VideoSourceType::Camera;
	return core.videoDevices.camera(named ? described->getCameraId() : core.cfg().engineString("video", "device", ""),
	                                error);
}

void CallVideo::use(std::shared_ptr<video::VideoSource> source, bool screen, std::string error) {
	// Read before the source is moved away, as the messages below need it.
	const std::string name = source ? source->name() : "";
	if (source && mStream->setSource(std::move(source), error)) {
		mScreen = screen;
		if (screen) log::message("media", "the call shares " + name);
	} else {
		mStream->setSource(nullptr, error);
		mScreen = false;
		log::error("media", "the call sends no pictures: " + error);
		if (!screen) {
			// The application may say so and offer another camera.
			mCall.cameraNotWorking(name.empty() ? mCall.service->core().cfg().engineString("video", "device", "")
			                                    : name);
		}
	}
	mCall.currentParams->enableScreenSharing(mScreen);
}

// Does nothing when the same source is chosen again. One of the same format is swapped into the
// running stream, and none at all leaves the stream without pictures to send.
void CallVideo::sourceChanged() {
	if (!mStream) return;
	bool screen = false;
	std::string error;
	auto source = wantedSource(screen, error);
	if (source && source == mStream->source()) return;
	if (source && !(video::VideoStream::formatOf(*source) == mStream->format())) {
		// Pictures of another size or rate: the stream is made again for them.
		mStream.reset();
		start(mAgreed);
		return;
	}
	use(std::move(source), screen, error);
}

// Needs a stream with a source, which tick() checks before calling.
void CallVideo::sourceEnded() {
	const std::string name = mStream->source()->name();
	if (mScreen) {
		log::message("media", "screen sharing ended: " + name + " is gone");
		// With the description gone, wantedSource() falls back to the camera in the settings.
		mCall.videoSource.reset();
		sourceChanged();
	} else
		use(nullptr, false, name + " stopped");
}

void CallVideo::tick() {
	Core::Impl &core = mCall.service->core();
	// Armed again before the work, so that a stop() reached from this tick cancels the new timer,
	// and a start() finds it running.
	mTicker = core.timers.start(kStatsPeriod, [this] { tick(); });
	if (mStream && mStream->source() && mStream->source()->ended()) sourceEnded();
	const video::VideoLink &link = *mLink;
	Sample now;
	now.at = Clock::now();
	now.sentBytes = link.sentBytes;
	now.receivedBytes = link.receivedBytes;
	now.framesSent = link.framesSent;
	now.framesDecoded = link.framesDecoded;
	now.framesReceived = link.framesReceived;
	now.framesLost = link.framesLost;
	// Never zero, because the rates below divide by it; the time really elapsed is used, as a tick
	// may come late.
	const double seconds = std::max(0.001, std::chrono::duration<double>(now.at - mLast.at).count());

	CallStats::Values values;
	values.type = StreamType::Video;
	values.uploadBandwidth = static_cast<float>((now.sentBytes - mLast.sentBytes) * 8 / 1000.0 / seconds);
	values.downloadBandwidth = static_cast<float>((now.receivedBytes - mLast.receivedBytes) * 8 / 1000.0 / seconds);
	const double arrived = static_cast<double>(now.framesReceived - mLast.framesReceived);
	const double lost = static_cast<double>(now.framesLost - mLast.framesLost);
	// In percent of the frames due in this period: 95 received and 5 lost give 5. When nothing was
	// due the rate is 0, not a division by zero.
	values.receiverLossRate = arrived + lost > 0 ? static_cast<float>(lost / (arrived + lost) * 100) : 0;
	values.senderLossRate = link.senderLossPercent;
	values.roundTripDelay = link.roundTripSeconds;
	mStats = std::make_shared<CallStats>(values);

	mMeasures.sentWidth = link.sentWidth;
	mMeasures.sentHeight = link.sentHeight;
	mMeasures.receivedWidth = link.receivedWidth;
	mMeasures.receivedHeight = link.receivedHeight;
	mMeasures.sentFramerate = static_cast<float>((now.framesSent - mLast.framesSent) / seconds);
	mMeasures.receivedFramerate = static_cast<float>((now.framesDecoded - mLast.framesDecoded) / seconds);
	// Replaced only after all the differences are taken, as the start of the next period.
	mLast = now;
	mCall.statsUpdated(mStats);
}

} // namespace tessaron
