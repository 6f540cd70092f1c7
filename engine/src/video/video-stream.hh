// The media side of a call's video stream. It reads the pictures of its source (a camera or a shared screen) in
// the source's thread, encodes each one with the stream's codec (a key frame when the peer asked for one) at the
// bit rate the network side sets, and hands the packets to the network thread. The decoding thread decodes the frames
// the network thread assembled, waits for a key frame after a loss (asking the peer for one), and hands each picture to
// the sink of the call's window. Neither thread allocates per frame or waits on a lock: a sink being replaced misses a
// frame instead.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <tessaron/video-frame.hh>

#include "media/call-recorder.hh"
#include "video/i420-image.hh"
#include "video/video-codec.hh"
#include "video/video-link.hh"
#include "video/video-source.hh"

namespace tessaron {
namespace video {

// A sink that can be replaced while a media thread hands it frames.
class SinkSlot {
public:
	// Engine thread: waits for a frame being handed to the old sink.
	void set(VideoSink *sink);
	VideoSink *get() const {
		return mSink;
	}
	// Media thread: hands the frame unless the sink is being replaced.
	void hand(const VideoFrame &frame);

private:
	std::mutex mMutex;
	VideoSink *mSink = nullptr;
};

class VideoStream : public VideoSource::Reader {
public:
	// What the encoder takes: the size and rate of the source's pictures.
	struct Format {
		int width = VideoSource::kWidth;
		int height = VideoSource::kHeight;
		int fps = VideoSource::kFps;
		bool operator==(const Format &other) const {
			return width == other.width && height == other.height && fps == other.fps;
		}
	};
	static Format formatOf(const VideoSource &source) {
		return {source.width(), source.height(), source.fps()};
	}
	// Null (error set) when a codec cannot be made.
	static std::unique_ptr<VideoStream>
	create(std::shared_ptr<VideoLink> link, const Format &format, VideoCodec codec, std::string &error);
	~VideoStream() override;
	VideoStream(const VideoStream &) = delete;
	VideoStream &operator=(const VideoStream &) = delete;

	// What the negotiated direction lets through; the threads pick it up at their next frame.
	void setDirections(bool send, bool receive) {
		mSend = send;
		mReceive = receive;
	}
	VideoCodec codec() const {
		return mCodec;
	}
	// The sink of the received pictures (null: none).
	void setSink(VideoSink *sink) {
		mSink.set(sink);
	}
	// The call's recorder, which keeps the received pictures while it records (it outlives the stream).
	void setRecorder(media::CallRecorder *recorder) {
		mRecorder = recorder;
	}
	const Format &format() const {
		return mFormat;
	}
	// Engine thread: the pictures sent, of the stream's format (null: none). False (error set, nothing sent)
	// when the source's device cannot be opened.
	bool setSource(std::shared_ptr<VideoSource> source, std::string &error);
	const std::shared_ptr<VideoSource> &source() const {
		return mSource;
	}

	// The source's thread.
	void onPicture(I420Image &picture, int64_t capturedMs) override;

private:
	VideoStream(std::shared_ptr<VideoLink> link,
	            const Format &format,
	            VideoCodec codec,
	            std::unique_ptr<VideoEncoder> encoder,
	            std::unique_ptr<VideoDecoder> decoder);
	void decodeLoop();
	void decodeWaiting();

	std::shared_ptr<VideoLink> mLink;
	const Format mFormat;
	const VideoCodec mCodec;
	std::atomic<bool> mSend{true};
	std::atomic<bool> mReceive{true};
	SinkSlot mSink;
	std::atomic<media::CallRecorder *> mRecorder{nullptr};

	std::shared_ptr<VideoSource> mSource;

	// ---- the source's thread
	std::unique_ptr<VideoEncoder> mEncoder;
	uint32_t mTimestampBase;
	VideoPacket mScratch;

	// ---- decoding thread
	std::unique_ptr<VideoDecoder> mDecoder;
	bool mWaitingKeyFrame = true;
	std::atomic<bool> mStop{false};
	media::Eventfd mStopBell;

	std::thread mDecoding;
};

} // namespace video
} // namespace tessaron
