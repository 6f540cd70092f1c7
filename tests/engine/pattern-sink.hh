// A video sink that keeps the counters of the test-pattern frames it was handed, in the order they came, and
// when asked how far their colours stray from the pattern's. A test declares its sinks before its phones: a
// call's video thread hands frames to its sink until the phone goes, also when the test stops early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <tessaron/video-frame.hh>

#include "video/i420-image.hh"

namespace test {

class PatternSink : public tessaron::VideoSink {
public:
	explicit PatternSink(bool checkColours = false);
	void onVideoFrame(const tessaron::VideoFrame &frame) override;
	std::vector<uint32_t> counters() const;
	size_t count() const;
	int unreadable() const;
	std::pair<int, int> size() const;
	// The largest mean difference of a frame's colour planes (U and V) from the pattern its counter names.
	double worstColourError() const;

private:
	const bool mCheckColours;
	mutable std::mutex mMutex;
	std::vector<uint32_t> mCounters;
	int mUnreadable = 0;
	int mWidth = 0, mHeight = 0;
	std::unique_ptr<tessaron::video::I420Image> mPattern;
	double mWorstColourError = 0;
};

} // namespace test
