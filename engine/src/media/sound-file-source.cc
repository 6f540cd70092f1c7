/*
 * Pulls a file through the resampler into a queue of 48 kHz samples, from which read() fills the
 * caller's buffer. Two atomics, the base of the last seek and the samples handed out since, give
 * the position.
 */
#include "media/sound-file-source.hh"

#include <algorithm>

namespace tessaron {
namespace media {

namespace {
constexpr int kReadMs = 200;
} // namespace

bool SoundFileSource::open(const std::string &path, bool loop, std::string &error) {
	close();
	mReader = SoundFileReader::open(path, error);
	if (!mReader) return false;
	mResampler.setup(mReader->sampleRate(), kSampleRate);
	// An empty file must not loop: read() would get nothing, rewind and try again forever.
	mLoop = loop && mReader->frames() > 0;
	return true;
}

void SoundFileSource::close() {
	mReader.reset();
	mPending.clear();
	mEnded = false;
	mFinished = false;
	mHandedOut = 0;
	mBaseMs = 0;
}

int SoundFileSource::positionMs() const {
	// After a seek to 2000 ms, 24000 samples handed out make 2500 ms.
	return std::min(durationMs(), mBaseMs.load() + static_cast<int>(mHandedOut.load() * 1000 / kSampleRate));
}

bool SoundFileSource::seekMs(int ms) {
	if (!mReader) return false;
	ms = std::clamp(ms, 0, durationMs());
	if (!mReader->seek(static_cast<uint64_t>(ms) * mReader->sampleRate() / 1000)) return false;
	mResampler.setup(mReader->sampleRate(), kSampleRate);
	// Samples queued from the old place would otherwise play first.
	mPending.clear();
	mEnded = false;
	mFinished = false;
	mHandedOut = 0;
	mBaseMs = ms;
	return true;
}

void SoundFileSource::read(int16_t *out, size_t count) {
	// Reads the file by 200 ms of its own rate: one read for ten frames, and what waits in front is moved little.
	const size_t chunk = mReader ? std::max<size_t>(1, static_cast<size_t>(mReader->sampleRate()) * kReadMs / 1000) : 0;
	while (mPending.size() < count && !mEnded && mReader) {
		mRaw.clear();
		if (mReader->read(mRaw, chunk) == 0) {
			// A failed rewind ends a looping file too.
			if (!mLoop || !mReader->seek(0)) mEnded = true;
			continue;
		}
		mResampler.process(mRaw.data(), mRaw.size(), mPending);
	}
	const size_t taken = std::min(count, mPending.size());
	std::copy_n(mPending.begin(), taken, out);
	std::fill(out + taken, out + count, int16_t{0});
	mPending.erase(mPending.begin(), mPending.begin() + taken);
	mHandedOut += taken;
	// The end of the file is not enough: samples still queued must go out first.
	if (mEnded && mPending.empty()) mFinished = true;
}

} // namespace media
} // namespace tessaron
