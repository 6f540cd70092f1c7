/*
 * Decodes a whole file into memory once, then serves it from a position that wraps at the end.
 */
#include "media/looped-sound.hh"

#include <algorithm>

#include "media/sound-file-source.hh"

namespace tessaron {
namespace media {

bool LoopedSound::load(const std::string &path, std::string &error) {
	SoundFileSource source;
	if (!source.open(path, false, error)) return false;
	const int ms = std::min(source.durationMs(), kMaxSeconds * 1000);
	// Zeros first: if the file gives fewer samples than its duration says, the rest is silence.
	mSamples.assign(static_cast<size_t>(ms) * kSampleRate / 1000, 0);
	mPosition = 0;
	if (mSamples.empty()) {
		error = path + " holds no sound";
		return false;
	}
	source.read(mSamples.data(), mSamples.size());
	return true;
}

void LoopedSound::read(int16_t *out, size_t count) {
	if (mSamples.empty()) {
		std::fill_n(out, count, int16_t{0});
		return;
	}
	while (count > 0) {
		// With 100 samples held, position 90 and count 30, it copies 10, wraps to 0, then copies
		// 20.
		const size_t taken = std::min(count, mSamples.size() - mPosition);
		std::copy_n(mSamples.begin() + mPosition, taken, out);
		out += taken;
		count -= taken;
		mPosition = (mPosition + taken) % mSamples.size();
	}
}

} // namespace media
} // namespace tessaron
