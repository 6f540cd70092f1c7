/*
 * Writes a test recording of a 1 kHz tone and a drawn pattern, both made in step, one picture and
 * its stretch of sound per loop pass. Encoded pictures reach the writer through a callback, and
 * one flag gathers failures from both tracks.
 */
#include "pattern-recording.hh"

#include <cmath>

#include "media/matroska-writer.hh"
#include "video/i420-image.hh"
#include "video/test-pattern.hh"
#include "video/video-codec.hh"

namespace test {

bool writePatternRecording(const std::string &path, double seconds, std::string &error) {
	using namespace tessaron;
	constexpr int kRate = 16000, kFps = 25, kWidth = 640, kHeight = 480;
	constexpr int kPictureMs = 1000 / kFps;
	media::MatroskaWriter writer;
	if (!writer.open(path, kRate, media::MatroskaWriter::defaultCodec(), error, true)) return false;
	auto encoder = video::VideoEncoder::create(video::VideoCodec::Vp8, kWidth, kHeight, kFps, 1000, error);
	if (!encoder) return false;
	video::I420Image image(kWidth, kHeight);
	// Sound for one picture: 16000 * 40 / 1000 = 640 samples.
	media::Samples sound(kRate * kPictureMs / 1000);
	size_t sample = 0;
	bool written = true;
	// The count is cut to whole pictures: 0.5 s gives 12, not 12.5.
	for (uint32_t n = 0; n < static_cast<uint32_t>(seconds * kFps); ++n) {
		// The sample counter runs on across pictures, so the sine has no phase jump between
		// blocks.
		for (auto &value : sound)
			value = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 1000 * static_cast<double>(sample++) / kRate));
		written = written && writer.write(sound.data(), sound.size());
		video::TestPattern::draw(image, n);
		auto keep = [&](const uint8_t *data, size_t size, bool keyFrame) {
			media::EncodedPicture picture;
			picture.codec = video::VideoCodec::Vp8;
			picture.data = data;
			picture.size = size;
			picture.keyFrame = keyFrame;
			picture.timeMs = n * kPictureMs;
			picture.width = kWidth;
			picture.height = kHeight;
			written = written && writer.writePicture(picture);
		};
		// After a failure, the short-circuit skips further writes and encoding.
		written = written && encoder->encode(image, n * kPictureMs, n == 0, keep);
	}
	writer.close();
	if (!written) error = path + ": the recording could not be written";
	return written;
}

} // namespace test
