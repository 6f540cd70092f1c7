/*
 * Resamples the file chunk by chunk until the caller's count is met, and keeps the surplus in
 * mPending for the next read.
 */
#include "media/wav-source.hh"

#include <algorithm>

namespace tessaron {
namespace media {

bool WavSource::open(const std::string &path, bool loop, std::string &error) {
	close();
	if (!mReader.open(path, error)) return false;
	mResampler.setup(mReader.sampleRate(), kSampleRate);
	// An empty file is not looped: each rewind would again give 0 frames and read would never
	// return.
	mLoop = loop && mReader.frames() > 0;
	return true;
}

void WavSource::close() {
	mReader.close();
	mPending.clear();
	mEnded = false;
	mFinished = false;
}

void WavSource::read(int16_t *out, size_t count) {
	// Reads the file by 20 ms of its own rate.
	const size_t chunk = std::max<size_t>(1, static_cast<size_t>(mReader.sampleRate()) * kFrameMs / 1000);
	while (mPending.size() < count && !mEnded && mReader.isOpen()) {
		mRaw.clear();
		if (mReader.read(mRaw, chunk) == 0) {
			if (!mLoop || !mReader.rewind()) mEnded = true;
			continue;
		}
		mResampler.process(mRaw.data(), mRaw.size(), mPending);
	}
	const size_t taken = std::min(count, mPending.size());
	std::copy_n(mPending.begin(), taken, out);
	std::fill(out + taken, out + count, int16_t{0});
	mPending.erase(mPending.begin(), mPending.begin() + taken);
	// The file can end while resampled samples still wait, so finished is reported only once those
	// are handed out too.
	if (mEnded && mPending.empty()) mFinished = true;
}

} // namespace media
} // namespace tessaron
