// One capture of a picture source (the test pattern, a camera, a screen or a window), shared by everything that
// shows or sends it: the preview and the calls attach their readers, the source's own thread takes the pictures
// at the source's pace and hands each one to every reader in turn. The device is open only while a reader is
// attached: a camera cannot be opened twice, so the preview and a call share the one capture.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/periodic-thread.hh"
#include "media/video-format.hh"
#include "video/i420-image.hh"

namespace tessaron {
namespace video {

class VideoSource {
public:
	class Reader {
	public:
		virtual ~Reader() = default;
		// In the source's thread, for every picture (I420, the source's size, to be read only); `capturedMs` is
		// the engine's steady clock when it was taken.
		virtual void onPicture(I420Image &picture, int64_t capturedMs) = 0;
	};

	// The size and rate cameras and the test pattern are asked for (and an encoder assumes without a source).
	static constexpr int kWidth = 640;
	static constexpr int kHeight = 480;
	static constexpr int kFps = 25;

	VideoSource(std::string name, int width, int height, int fps);
	virtual ~VideoSource();
	VideoSource(const VideoSource &) = delete;
	VideoSource &operator=(const VideoSource &) = delete;

	const std::string &name() const {
		return mName;
	}
	// The pictures' size (even) and rate, the same for the source's whole life.
	int width() const {
		return mWidth;
	}
	int height() const {
		return mHeight;
	}
	int fps() const {
		return mFps;
	}

	// Engine thread. The first reader opens the device and starts the capture; false (error set, nothing
	// attached) when the device cannot be opened.
	bool attach(Reader *reader, std::string &error);
	// Engine thread. Waits for a picture being handed to the reader; the last reader stops the capture.
	void detach(Reader *reader);
	// The source gives no more pictures (the camera was unplugged, the shared window closed).
	bool ended() const {
		return mEnded;
	}

protected:
	// Engine thread: opens the device and starts the source's thread (false, error set, when it cannot)...
	virtual bool start(std::string &error) = 0;
	// ...and stops and joins that thread, then closes the device.
	virtual void stop() = 0;
	// The source's thread: hands a picture to the readers.
	void deliver(I420Image &picture, int64_t capturedMs);
	// The source's thread: no more pictures will come.
	void end(const std::string &why);

private:
	const std::string mName;
	const int mWidth, mHeight, mFps;
	std::mutex mMutex;
	std::vector<Reader *> mReaders;
	std::atomic<bool> mEnded{false};
};

// A source whose thread takes a picture at a fixed pace (the test pattern, a screen). A subclass stops the
// thread in its destructor, before its own members go.
class PacedSource : public VideoSource {
public:
	using VideoSource::VideoSource;

protected:
	bool start(std::string &error) override;
	void stop() override;
	// The source's thread, once a period: takes a picture and delivers it.
	virtual void capture() = 0;

private:
	std::unique_ptr<media::PeriodicThread> mThread;
};

} // namespace video
} // namespace tessaron
