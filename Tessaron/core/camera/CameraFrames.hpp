// The engine's side of a video item: the sink the engine hands its pictures to (a media thread), keeping the
// latest one (I420, copied once into buffers that grow only when the size does) for the item's renderer to
// upload. A picture that arrives while the renderer reads is dropped, never waited for.
#pragma once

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
	// Render thread: when a picture newer than `serial` came, calls read with it (under the lock) and updates
	// serial; false when nothing new came.
	bool readNewer(uint64_t &serial, const std::function<void(const Picture &)> &read);

private:
	std::mutex mMutex;
	Picture mPicture;
	uint64_t mSerial = 0;
};
