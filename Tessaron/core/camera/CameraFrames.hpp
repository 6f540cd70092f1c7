// The engine's side of a video item: the sink the engine hands its pictures to (a media thread), keeping the
// latest one (I420, copied once into buffers that grow only when the size does) for the item's renderer to
// upload. A picture that arrives while the renderer reads is dropped, never waited for. Every change counts in a
// serial, by which the renderer uploads only what is new; a new picture is told to the item, once until the item took
// the notice.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include <tessaron/video-frame.hh>

class CameraFrames : public tessaron::VideoSink {
public:
	struct Picture {
		int width = 0;
		int height = 0;
		std::vector<uint8_t> planes[3]; // Y, U, V, tightly packed
	};

	void onVideoFrame(const tessaron::VideoFrame &frame) override;
	// The picture is dropped: the renderer draws nothing until the next one.
	void clear();
	// Render thread: when the picture changed since `serial`, calls read with it (under the lock; an empty
	// picture, width 0, after clear()) and updates serial; false when nothing changed.
	bool readNewer(uint64_t &serial, const std::function<void(const Picture &)> &read);
	// The item's thread: `notify` is called in the media thread after a new picture, once until noticeTaken(); it
	// must not block. Null: nothing is told. Once this returns, the former one is no longer called.
	void setOnPicture(std::function<void()> notify);
	// The item's thread: the notice was taken, the next picture is told again.
	void noticeTaken();

private:
	// Under mMutex.
	void copy(const tessaron::VideoFrame &frame);

	std::mutex mMutex;
	Picture mPicture;
	std::atomic<uint64_t> mSerial{0};
	std::mutex mNotifyMutex;
	std::function<void()> mNotify;
	std::atomic<bool> mNoticePending{false};
};
