#include "media/wav-reader.hh"

#include <algorithm>
#include <cmath>

#include "media/sndfile-library.hh"

namespace tessaron {
namespace media {

WavReader::~WavReader() {
	close();
}

void WavReader::close() {
	if (mFile) mApi->sf_close(mFile);
	mFile = nullptr;
	mRate = mChannels = 0;
	mFrames = mPosition = 0;
}

bool WavReader::open(const std::string &path, std::string &error) {
	close();
	std::string why;
	mApi = sndfileLibrary(why);
	if (!mApi) {
		error = path + ": " + why;
		return false;
	}
	SF_INFO info{};
	SNDFILE *file = mApi->sf_open(path.c_str(), SFM_READ, &info);
	if (!file) {
		error = path + ": " + mApi->sf_strerror(nullptr);
		return false;
	}
	if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 384000 ||
	    info.frames < 0) {
		mApi->sf_close(file);
		error = path + ": unsupported rate or channel count";
		return false;
	}
	mFile = file;
	mRate = info.samplerate;
	mChannels = info.channels;
	mFrames = static_cast<uint64_t>(info.frames);
	mPosition = 0;
	return true;
}

size_t WavReader::read(Samples &out, size_t maxFrames) {
	if (!mFile) return 0;
	const size_t wanted = static_cast<size_t>(std::min<uint64_t>(maxFrames, mFrames - mPosition));
	if (wanted == 0) return 0;
	// Every width comes as floats of full scale 1 (integers too), brought to 16 bits here with clipping. The
	// buffer is kept: reading in a device thread allocates nothing once it has grown.
	mFloats.resize(wanted * mChannels);
	const sf_count_t read = mApi->sf_readf_float(mFile, mFloats.data(), static_cast<sf_count_t>(wanted));
	const size_t got = read > 0 ? static_cast<size_t>(read) : 0;
	for (size_t frame = 0; frame < got; ++frame) {
		float sum = 0;
		for (int c = 0; c < mChannels; ++c)
			sum += mFloats[frame * mChannels + c];
		// 16-bit files come back exactly: libsndfile divides their samples by 32768.
		const long sample = std::lround(sum / mChannels * 32768.0f);
		out.push_back(static_cast<int16_t>(std::clamp<long>(sample, -32768, 32767)));
	}
	mPosition += got;
	return got;
}

bool WavReader::seek(uint64_t frame) {
	frame = std::min(frame, mFrames);
	if (!mFile || mApi->sf_seek(mFile, static_cast<sf_count_t>(frame), SEEK_SET) < 0) return false;
	mPosition = frame;
	return true;
}

} // namespace media
} // namespace tessaron
