/*
 * Mixes a sound into a playback frame by calling a render function, which a file source or a
 * repeated period supplies, until that reports its end.
 */
#include "media/sound-player.hh"

#include "media/sound-file-source.hh"

namespace tessaron {
namespace media {

std::unique_ptr<SoundPlayer> SoundPlayer::forFile(const std::string &path, bool loop, std::string &error) {
	auto source = std::make_shared<SoundFileSource>();
	if (!source->open(path, loop, error)) return nullptr;
	// The render function is a std::function, which must be copyable, so the source is shared.
	return std::make_unique<SoundPlayer>([source](int16_t *frame, size_t count) {
		source->read(frame, count);
		return !source->finished();
	});
}

std::unique_ptr<SoundPlayer> SoundPlayer::forTone(Samples period, size_t total) {
	// An empty period has no sample to repeat, and the modulo below would divide by zero.
	if (period.empty()) return nullptr;
	size_t position = 0;
	size_t played = 0;
	return std::make_unique<SoundPlayer>(
	    [period = std::move(period), total, position, played](int16_t *frame, size_t count) mutable {
		    // A period of 3 with a total of 5 plays samples 0, 1, 2, 0, 1, then silence.
		    for (size_t i = 0; i < count; ++i) {
			    if (total != 0 && played >= total) {
				    frame[i] = 0;
				    continue;
			    }
			    frame[i] = period[position];
			    position = (position + 1) % period.size();
			    ++played;
		    }
		    return total == 0 || played < total;
	    });
}

void SoundPlayer::mixInto(int16_t *frame, size_t count) {
	if (mFinished) return;
	int16_t own[kFrameSamples];
	for (size_t done = 0; done < count;) {
		const size_t n = std::min(count - done, kFrameSamples);
		std::fill_n(own, n, int16_t{0});
		const bool more = mRender(own, n);
		media::mixInto(frame + done, own, n);
		done += n;
		// The last piece is already mixed in, its tail silent.
		if (!more) {
			mFinished = true;
			return;
		}
	}
}

} // namespace media
} // namespace tessaron
