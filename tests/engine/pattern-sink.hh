// A video sink that keeps the counters of the test-pattern frames it was handed, in the order they came. A test
// declares its sinks before its phones: a call's video thread hands frames to its sink until the phone goes, also
// when the test stops early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include <tessaron/video-frame.hh>

namespace test {

class PatternSink : public tessaron::VideoSink {
public:
	PatternSink();
	void onVideoFrame(const tessaron::VideoFrame &frame) override;
	std::vector<uint32_t> counters() const;
	size_t count() const;
	int unreadable() const;
	std::pair<int, int> size() const;

private:
	mutable std::mutex mMutex;
	std::vector<uint32_t> mCounters;
	int mUnreadable = 0;
	int mWidth = 0, mHeight = 0;
};

} // namespace test
