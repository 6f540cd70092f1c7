#include "pattern-sink.hh"

#include "video/test-pattern.hh"

namespace test {

PatternSink::PatternSink() {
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
