#include "media/resampler.hh"

#include <speex/speex_resampler.h>

namespace tessaron {
namespace media {

struct Resampler::Speex {
	explicit Speex(SpeexResamplerState *state) : state(state) {}
	~Speex() {
		speex_resampler_destroy(state);
	}
	Speex(const Speex &) = delete;
	Speex &operator=(const Speex &) = delete;
	SpeexResamplerState *state;
};

Resampler::Resampler() = default;
Resampler::~Resampler() = default;

bool Resampler::setup(int inRate, int outRate) {
	mSpeex.reset();
	if (inRate <= 0 || outRate <= 0) {
		mInRate = mOutRate = 0;
		return false;
	}
	mInRate = inRate;
	mOutRate = outRate;
	if (inRate == outRate) return true;
	int error = 0;
	SpeexResamplerState *state =
	    speex_resampler_init(1, static_cast<spx_uint32_t>(inRate), static_cast<spx_uint32_t>(outRate),
	                         SPEEX_RESAMPLER_QUALITY_DEFAULT, &error);
	if (!state) {
		mInRate = mOutRate = 0;
		return false;
	}
	// The filter's delay is not added in front of the sound: the output starts with the input's first sample.
	speex_resampler_skip_zeros(state);
	mSpeex = std::make_unique<Speex>(state);
	return true;
}

void Resampler::process(const int16_t *in, size_t count, Samples &out) {
	if (mInRate == 0 || count == 0) return;
	if (mInRate == mOutRate) {
		out.insert(out.end(), in, in + count);
		return;
	}
	if (!mSpeex) return;
	// Room for every sample the chunk can give, and a little more for what the filter held back.
	size_t done = 0;
	while (done < count) {
		const size_t room = (count - done) * static_cast<size_t>(mOutRate) / static_cast<size_t>(mInRate) + 64;
		const size_t start = out.size();
		out.resize(start + room);
		spx_uint32_t inCount = static_cast<spx_uint32_t>(count - done);
		spx_uint32_t outCount = static_cast<spx_uint32_t>(room);
		const int error =
		    speex_resampler_process_int(mSpeex->state, 0, in + done, &inCount, out.data() + start, &outCount);
		out.resize(start + outCount);
		if (error != RESAMPLER_ERR_SUCCESS || inCount == 0) return;
		done += inCount;
	}
}

} // namespace media
} // namespace tessaron
