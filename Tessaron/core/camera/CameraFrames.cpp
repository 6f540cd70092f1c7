/*
 * Passes pictures from a media thread to a renderer through one locked slot. The picture and the
 * callback have separate mutexes, so telling of a picture never holds up a reader.
 */
#include "CameraFrames.hpp"

#include <cstring>

void CameraFrames::onVideoFrame(const tessaron::VideoFrame &frame) {
	if (frame.format != tessaron::VideoFrame::Format::I420 || frame.width <= 0 || frame.height <= 0) return;
	{
		std::unique_lock<std::mutex> lock(mMutex, std::try_to_lock);
		if (!lock.owns_lock()) return;
		copy(frame);
	}
	// Two pictures before noticeTaken() give one notice: the second finds the flag already set.
	if (mNoticePending.exchange(true)) return;
	std::lock_guard<std::mutex> lock(mNotifyMutex);
	if (mNotify) mNotify();
}

void CameraFrames::copy(const tessaron::VideoFrame &frame) {
	mPicture.width = frame.width;
	mPicture.height = frame.height;
	for (int plane = 0; plane < 3; ++plane) {
		// Chroma planes are halved, rounding up: a width of 641 gives (641 + 1) / 2 = 321.
		const int width = plane == 0 ? frame.width : (frame.width + 1) / 2;
		const int height = plane == 0 ? frame.height : (frame.height + 1) / 2;
		auto &buffer = mPicture.planes[plane];
		buffer.resize(static_cast<size_t>(width) * height);
		// Copied row by row, since a source stride may differ from the width.
		for (int row = 0; row < height; ++row)
			std::memcpy(buffer.data() + static_cast<size_t>(row) * width,
			            frame.planes[plane] + static_cast<ptrdiff_t>(row) * frame.strides[plane],
			            static_cast<size_t>(width));
	}
	++mSerial;
}

void CameraFrames::clear() {
	std::lock_guard<std::mutex> lock(mMutex);
	// Already empty: the serial stays, so the renderer has nothing to redo.
	if (mPicture.width == 0) return;
	mPicture.width = mPicture.height = 0;
	++mSerial;
}

bool CameraFrames::readNewer(uint64_t &serial, const std::function<void(const Picture &)> &read) {
	std::lock_guard<std::mutex> lock(mMutex);
	if (mSerial == serial) return false;
	serial = mSerial;
	read(mPicture);
	return true;
}

void CameraFrames::setOnPicture(std::function<void()> notify) {
	// Waits for a notice being given, so the former callback has finished on return.
	std::lock_guard<std::mutex> lock(mNotifyMutex);
	mNotify = std::move(notify);
	mNoticePending = false;
}

void CameraFrames::noticeTaken() {
	mNoticePending = false;
}
