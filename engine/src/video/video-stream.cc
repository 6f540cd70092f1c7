/*
 * Encodes the source's pictures into the link's outgoing queue and decodes the frames waiting in
 * its incoming one. onPicture() runs in the source's thread and decodeLoop() in the stream's own;
 * they meet the network thread only through the link's queues, flags and bells. A loss on either
 * side ends in a key frame: keyFrameWanted makes our encoder produce one, pictureLost has the
 * network thread ask the peer.
 */
#include "video/video-stream.hh"

#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <random>

#include "video/h264-payload.hh"
#include "video/vp8-payload.hh"

namespace tessaron {
namespace video {

void SinkSlot::set(VideoSink *sink) {
	std::lock_guard<std::mutex> lock(mMutex);
	mSink = sink;
}

// Skips the frame if the lock is taken. The lock is held during onVideoFrame(), so a sink must not
// call set() from there.
void SinkSlot::hand(const VideoFrame &frame) {
	std::unique_lock<std::mutex> lock(mMutex, std::try_to_lock);
	if (lock.owns_lock() && mSink) mSink->onVideoFrame(frame);
}

std::unique_ptr<VideoStream>
VideoStream::create(std::shared_ptr<VideoLink> link, const Format &format, VideoCodec codec, std::string &error) {
	// Both codecs are made before the stream, whose constructor already starts the decoding
	// thread.
	auto encoder = VideoEncoder::create(codec, format.width, format.height, format.fps, link->targetKbps, error);
	if (!encoder) return nullptr;
	auto decoder = VideoDecoder::create(codec, error);
	if (!decoder) return nullptr;
	return std::unique_ptr<VideoStream>(
	    new VideoStream(std::move(link), format, codec, std::move(encoder), std::move(decoder)));
}

VideoStream::VideoStream(std::shared_ptr<VideoLink> link,
                         const Format &format,
                         VideoCodec codec,
                         std::unique_ptr<VideoEncoder> encoder,
                         std::unique_ptr<VideoDecoder> decoder) :
    mLink(std::move(link)),
    mFormat(format), mCodec(codec), mEncoder(std::move(encoder)), mTimestampBase(std::random_device{}()),
    mDecoder(std::move(decoder)) {
	mLink->keyFrameWanted = true;
	// Started last, when the members the thread uses are initialised.
	mDecoding = std::thread([this] { decodeLoop(); });
}

// Detaching first ends the calls to onPicture(). mStop is set before the bell rings, so the woken
// loop sees it and the join can finish.
VideoStream::~VideoStream() {
	if (mSource) mSource->detach(this);
	mStop = true;
	mStopBell.ring();
	mDecoding.join();
}

// The old source is let go before the new one is checked, so a false return leaves the stream
// without a source.
bool VideoStream::setSource(std::shared_ptr<VideoSource> source, std::string &error) {
	if (source == mSource) return true;
	if (mSource) mSource->detach(this);
	mSource.reset();
	if (!source) return true;
	if (!(formatOf(*source) == mFormat)) {
		error = "the stream was made for other pictures than those of " + source->name();
		return false;
	}
	if (!source->attach(this, error)) return false;
	// The peer's decoder starts on a key frame of the new pictures.
	mLink->keyFrameWanted = true;
	mSource = std::move(source);
	return true;
}

void VideoStream::onPicture(I420Image &picture, int64_t now) {
	if (!mSend) {
		mLink->keyFrameWanted = true; // the peer starts again on a key frame
		return;
	}
	mEncoder->setBitrate(mLink->targetKbps);
	// Taken and cleared in one step before encoding: a request arriving during the encoding stays
	// for the next picture.
	const bool key = mLink->keyFrameWanted.exchange(false);
	// 90 ticks a millisecond: pictures 40 ms apart differ by 3600. The sum wraps at 32 bits, as
	// RTP timestamps do.
	const uint32_t timestamp = mTimestampBase + static_cast<uint32_t>(now * 90);
	VideoLink &link = *mLink;
	bool published = false;
	bool whole = true;
	auto packet = [&](const uint8_t *payload, size_t bytes, bool last) {
		VideoPacket *slot = link.outgoing.writeSlot();
		// A full queue never blocks the capture; the packet is dropped and the frame marked
		// incomplete.
		if (!slot) {
			whole = false;
			return;
		}
		slot->timestamp = timestamp;
		slot->marker = last;
		slot->size = static_cast<uint16_t>(bytes);
		std::copy_n(payload, bytes, slot->payload);
		link.outgoing.publish();
		published = true;
	};
	auto frame = [&](const uint8_t *data, size_t size, bool keyFrame) {
		whole = true;
		if (mCodec == VideoCodec::H264)
			packetizeH264(data, size, kMaxVideoPayload, mScratch.payload, packet);
		else
			packetizeVp8(data, size, kMaxVideoPayload, mScratch.payload, packet);
		if (!whole) {
			// The network thread is behind: the peer misses part of this frame, the next one starts afresh.
			link.keyFrameWanted = true;
			return;
		}
		link.framesSent.fetch_add(1, std::memory_order_relaxed);
		if (keyFrame) link.keyFramesSent.fetch_add(1, std::memory_order_relaxed);
		link.sentWidth = mFormat.width;
		link.sentHeight = mFormat.height;
	};
	mEncoder->encode(picture, now, key, frame);
	// One ring for all of a picture's packets, after they are published.
	if (published) link.networkBell.ring();
}

void VideoStream::decodeLoop() {
	pthread_setname_np(pthread_self(), "tsr-video-out");
	struct pollfd fds[2] = {{mLink->decoderBell.fd(), POLLIN, 0}, {mStopBell.fd(), POLLIN, 0}};
	while (!mStop) {
		// An interrupted poll() returns to the check of mStop.
		if (poll(fds, 2, -1) < 0) continue;
		// Cleared before the queue is read, so a frame queued later rings again.
		mLink->decoderBell.clear();
		decodeWaiting();
	}
}

void VideoStream::decodeWaiting() {
	VideoLink &link = *mLink;
	for (const AssembledFrame *frame; (frame = link.incoming.readSlot()) != nullptr; link.incoming.release()) {
		// `continue` still releases the slot, so frames are discarded while receiving is off.
		if (!mReceive) continue;
		if (frame->afterLoss) mWaitingKeyFrame = true;
		// Delta frames build on earlier pictures and are useless after a gap. Each one skipped
		// repeats the request, which the network thread limits to its interval.
		if (mWaitingKeyFrame && !frame->keyFrame) {
			link.framesLost.fetch_add(1, std::memory_order_relaxed);
			link.pictureLost = true;
			link.networkBell.ring();
			continue;
		}
		auto picture = [&](const VideoFrame &decoded) {
			link.receivedWidth = decoded.width;
			link.receivedHeight = decoded.height;
			mSink.hand(decoded);
		};
		const bool decoded = mDecoder->decode(frame->data, frame->size, steadyMs(), picture);
		if (!decoded) {
			mWaitingKeyFrame = true;
			link.framesLost.fetch_add(1, std::memory_order_relaxed);
			link.pictureLost = true;
			link.networkBell.ring();
			continue;
		}
		mWaitingKeyFrame = false;
		link.framesDecoded.fetch_add(1, std::memory_order_relaxed);
		media::CallRecorder *recorder = mRecorder.load();
		if (recorder && !recorder->pictureReceived(mCodec, frame->data, frame->size, frame->keyFrame, frame->timestamp,
		                                           link.receivedWidth, link.receivedHeight)) {
			// The recording starts on a key frame.
			link.pictureLost = true;
			link.networkBell.ring();
		}
	}
}

} // namespace video
} // namespace tessaron
