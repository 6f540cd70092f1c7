#include "video/file-pictures.hh"

#include <algorithm>
#include <cstring>

#include "media/h264-avc.hh"

namespace tessaron {
namespace video {

namespace {
// How often the thread looks at the clock: within half a frame at 25 pictures a second.
constexpr std::chrono::milliseconds kPicturePeriod(10);
} // namespace

FilePictures::~FilePictures() {
	stop();
}

bool FilePictures::open(const std::string &path, std::string &error) {
	close();
	if (!mReader.open(path, error)) return false;
	const auto &track = mReader.video();
	if (!track || track->pictures.empty()) {
		error = path + ": no pictures this engine decodes";
		return false;
	}
	auto decoder = VideoDecoder::create(track->codec, error);
	if (!decoder) return false;
	mPicture.resize(track->largest);
	if (track->codec == VideoCodec::H264) {
		mParameterSets = annexBParameterSets(track->configuration);
		mLengthSize = avcLengthSize(track->configuration);
		// Each NAL unit (a byte at least after its length) grows to a four-byte start code.
		const size_t units = track->largest / (mLengthSize + 1);
		mAnnexB.resize(mParameterSets.size() + track->largest + units * (4 - mLengthSize));
	} else {
		mLengthSize = 0;
	}
	mDecoder = std::move(decoder);
	seek(0);
	return true;
}

void FilePictures::close() {
	stop();
	mDecoder.reset();
}

void FilePictures::start(Clock clock) {
	if (!mDecoder || mThread) return;
	mClock = std::move(clock);
	mThread = std::make_unique<media::PeriodicThread>("tsr-pictures", kPicturePeriod, [this] { tick(); });
}

void FilePictures::stop() {
	if (!mThread) return;
	mThread.reset();
	// The pictures the clock reached since the thread last looked (the last ones, at the end of the sound).
	tick();
}

void FilePictures::seek(int ms) {
	if (!mDecoder) return;
	const auto &pictures = mReader.video()->pictures;
	// The last key frame at or before the place (the first picture when none is).
	mNext = 0;
	for (size_t i = 0; i < pictures.size() && pictures[i].timeMs <= ms; ++i)
		if (pictures[i].keyFrame) mNext = i;
	mShowFrom = ms;
	mWaitingKeyFrame = true;
}

void FilePictures::tick() {
	const auto &pictures = mReader.video()->pictures;
	const int64_t now = mClock();
	for (; mNext < pictures.size() && pictures[mNext].timeMs <= now; ++mNext) {
		const auto &picture = pictures[mNext];
		if (mWaitingKeyFrame && !picture.keyFrame) continue;
		mWaitingKeyFrame = !decode(picture, picture.timeMs >= mShowFrom);
	}
}

bool FilePictures::decode(const media::MatroskaReader::Picture &picture, bool show) {
	if (!mReader.readPicture(picture, mPicture.data())) return false;
	const uint8_t *data = mPicture.data();
	size_t size = picture.size;
	if (mLengthSize > 0) {
		size_t prefix = 0;
		if (picture.keyFrame) {
			std::memcpy(mAnnexB.data(), mParameterSets.data(), mParameterSets.size());
			prefix = mParameterSets.size();
		}
		size = avcToAnnexB(data, size, mLengthSize, mAnnexB.data() + prefix, mAnnexB.size() - prefix);
		if (size == 0) return false;
		data = mAnnexB.data();
		size += prefix;
	}
	auto hand = [&](const VideoFrame &frame) {
		if (show) mSink.hand(frame);
	};
	return mDecoder->decode(data, size, picture.timeMs, hand);
}

} // namespace video
} // namespace tessaron
