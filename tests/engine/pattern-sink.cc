/*
 * Turns each frame into a counter or an unreadable mark, and keeps the worst colour error seen.
 * One thread may deliver frames while another reads the results, so the changing members are
 * touched under mMutex and the getters return copies. A frame without a readable counter still
 * sets the size, but there is no pattern to compare it with.
 */
#include "pattern-sink.hh"

#include <algorithm>
#include <cstdlib>

#include "video/test-pattern.hh"

namespace test {

PatternSink::PatternSink(bool checkColours) : mCheckColours(checkColours) {
	mCounters.reserve(4096);
}

void PatternSink::onVideoFrame(const tessaron::VideoFrame &frame) {
	const auto counter = tessaron::video::TestPattern::counterOf(frame);
	std::lock_guard<std::mutex> lock(mMutex);
	mWidth = frame.width;
	mHeight = frame.height;
	if (counter)
		mCounters.push_back(*counter);
	else
		++mUnreadable;
	if (!counter || !mCheckColours) return;
	// The image is kept between frames and allocated again only when the frame size changes.
	if (!mPattern || mPattern->width() != frame.width || mPattern->height() != frame.height)
		mPattern = std::make_unique<tessaron::video::I420Image>(frame.width, frame.height);
	tessaron::video::TestPattern::draw(*mPattern, *counter);
	const int width = frame.width / 2, height = frame.height / 2;
	long difference = 0;
	for (int plane = 1; plane <= 2; ++plane) {
		const uint8_t *drawn = plane == 1 ? mPattern->u() : mPattern->v();
		// Rows of the frame lie strides[plane] bytes apart, those of the drawn image exactly
		// width.
		for (int row = 0; row < height; ++row)
			for (int col = 0; col < width; ++col)
				difference +=
				    std::abs(frame.planes[plane][row * frame.strides[plane] + col] - drawn[row * width + col]);
	}
	// The mean over both planes: at 640x480 the sum is divided by 2 * 320 * 240 = 153600.
	mWorstColourError = std::max(mWorstColourError, static_cast<double>(difference) / (2.0 * width * height));
}

double PatternSink::worstColourError() const {
	std::lock_guard<std::mutex> lock(mMutex);
	return mWorstColourError;
}

std::vector<uint32_t> PatternSink::counters() const {
	std::lock_guard<std::mutex> lock(mMutex);
	return mCounters;
}

size_t PatternSink::count() const {
	std::lock_guard<std::mutex> lock(mMutex);
	return mCounters.size();
}

int PatternSink::unreadable() const {
	std::lock_guard<std::mutex> lock(mMutex);
	return mUnreadable;
}

std::pair<int, int> PatternSink::size() const {
	std::lock_guard<std::mutex> lock(mMutex);
	return {mWidth, mHeight};
}

} // namespace test
