// The pictures the engine sends: the camera list when no camera is plugged in, the conversions of captured
// pictures to I420 (a camera's YUYV, a screen's 32-bit pixels), and the one capture of a device that every
// reader shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "harness.hh"
#include "video/screen-source.hh"
#include "video/test-pattern.hh"
#include "video/v4l2-camera.hh"
#include "video/video-devices.hh"

namespace video_sources_test {

using tessaron::video::I420Image;
using tessaron::video::VideoDevices;
using tessaron::video::VideoSource;

namespace {
// The pattern counters a reader was handed.
class CounterReader : public VideoSource::Reader {
public:
	void onPicture(I420Image &picture, int64_t capturedMs) override {
		const auto counter = tessaron::video::TestPattern::counterOf(picture.frame(capturedMs));
		std::lock_guard<std::mutex> lock(mMutex);
		if (counter) mCounters.push_back(*counter);
		mChanged.notify_all();
	}
	std::vector<uint32_t> waitFor(size_t count) {
		std::unique_lock<std::mutex> lock(mMutex);
		mChanged.wait_for(lock, std::chrono::seconds(5), [&] { return mCounters.size() >= count; });
		return mCounters;
	}

private:
	std::mutex mMutex;
	std::condition_variable mChanged;
	std::vector<uint32_t> mCounters;
};
} // namespace

TEST(VideoDevices, WithoutCamerasOnlyTheTestPatternIsListedAndOtherNamesAreRefused) {
	test::TempDir folder;
	// Nodes that are no capture device are skipped: a plain file named like one.
	test::writeFile(folder.file("video0"), "not a device");
	test::writeFile(folder.file("videoX"), "");
	VideoDevices devices(folder.path());
	EXPECT_EQ(devices.cameras(), std::list<std::string>{"Test pattern"});

	std::string error;
	EXPECT_FALSE(devices.camera("Webcam (/dev/video0)", error));
	EXPECT_EQ(error, "no camera \"Webcam (/dev/video0)\"");
	// No camera chosen, none found: the test pattern.
	auto pattern = devices.camera("", error);
	ASSERT_TRUE(pattern);
	EXPECT_EQ(pattern->name(), "Test pattern");
	EXPECT_EQ(std::make_tuple(pattern->width(), pattern->height(), pattern->fps()), std::make_tuple(640, 480, 25));

	// The engine's own list starts with the pattern, whatever this machine has plugged in.
	test::TestCore core;
	EXPECT_EQ(core->getVideoDevicesList().front(), "Test pattern");
}

TEST(VideoDevices, ThePreviewAndACallShareOneCaptureOfACamera) {
	VideoDevices devices;
	std::string error;
	auto source = devices.camera("Test pattern", error);
	ASSERT_TRUE(source);
	EXPECT_EQ(devices.camera("Test pattern", error), source);

	CounterReader first, second;
	ASSERT_TRUE(source->attach(&first, error)) << error;
	first.waitFor(3);
	ASSERT_TRUE(source->attach(&second, error)) << error;
	const auto seen = second.waitFor(5);
	source->detach(&second);
	source->detach(&first);
	const auto all = first.waitFor(0);
	ASSERT_GE(seen.size(), 5u);
	// The second reader sees the frames the first one sees, with the same numbers, none skipped.
	for (size_t i = 1; i < seen.size(); ++i)
		EXPECT_EQ(seen[i], seen[i - 1] + 1);
	for (const uint32_t counter : seen)
		EXPECT_NE(std::find(all.begin(), all.end(), counter), all.end()) << counter;

	// Let go by everyone, the capture is closed: the next use opens a new one, counting from 0 again.
	source.reset();
	auto again = devices.camera("Test pattern", error);
	CounterReader third;
	ASSERT_TRUE(again->attach(&third, error)) << error;
	const auto fresh = third.waitFor(1);
	again->detach(&third);
	ASSERT_FALSE(fresh.empty());
	EXPECT_EQ(fresh.front(), 0u);
}

TEST(VideoConversion, ACameraPictureInYuyvBecomesI420) {
	// 4x2 pixels: Y0 U Y1 V for each pair; both rows of a 2x2 block have the same colour difference.
	const uint8_t yuyv[] = {16, 90, 50, 240, 100, 200, 235, 20, //
	                        30, 90, 60, 240, 90,  200, 200, 20};
	v4l2_pix_format format{};
	format.width = 4;
	format.height = 2;
	format.pixelformat = V4L2_PIX_FMT_YUYV;
	format.field = V4L2_FIELD_NONE;
	format.bytesperline = 8;
	format.sizeimage = sizeof yuyv;
	tessaron::video::CameraConverter converter(-1);
	I420Image image(4, 2);
	std::string error;
	ASSERT_TRUE(converter.toI420(format, yuyv, sizeof yuyv, image, error)) << error;
	EXPECT_EQ(std::vector<uint8_t>(image.y(), image.y() + 8),
	          (std::vector<uint8_t>{16, 50, 100, 235, 30, 60, 90, 200}));
	EXPECT_EQ(std::vector<uint8_t>(image.u(), image.u() + 2), (std::vector<uint8_t>{90, 200}));
	EXPECT_EQ(std::vector<uint8_t>(image.v(), image.v() + 2), (std::vector<uint8_t>{240, 20}));

	// A picture cut short is refused, not read past its end.
	EXPECT_FALSE(converter.toI420(format, yuyv, 6, image, error));
	EXPECT_FALSE(error.empty());
}

TEST(VideoConversion, ScreenPixelsBecomeStudioRangeI420) {
	struct Case {
		uint8_t b, g, r;
		uint8_t y, u, v;
	};
	// ITU-R BT.601 studio range.
	const Case cases[] = {{255, 255, 255, 235, 128, 128},
	                      {0, 0, 0, 16, 128, 128},
	                      {0, 0, 255, 82, 90, 240},
	                      {0, 255, 0, 145, 54, 34},
	                      {255, 0, 0, 41, 240, 110}};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
		// 2x2 pixels of the colour, in rows longer than the picture (a screen's stride).
		std::vector<uint8_t> bgra(2 * 12, 7);
		for (int row = 0; row < 2; ++row)
			for (int col = 0; col < 2; ++col) {
				uint8_t *pixel = &bgra[row * 12 + col * 4];
				pixel[0] = c.b;
				pixel[1] = c.g;
				pixel[2] = c.r;
			}
		I420Image image(2, 2);
		tessaron::video::bgraToI420(bgra.data(), 12, image);
		for (int i = 0; i < 4; ++i)
			EXPECT_NEAR(image.y()[i], c.y, 1);
		EXPECT_NEAR(image.u()[0], c.u, 1);
		EXPECT_NEAR(image.v()[0], c.v, 1);
	}
}

} // namespace video_sources_test
