#include "media/resampler.hh"

#include <re.h>
#include <rem.h>

#include <cmath>

namespace tessaron {
namespace media {

struct Resampler::Filtered {
	struct auresamp state;
	// Downsampling consumes whole groups of `ratio` samples; the rest waits for the next chunk.
	Samples pending;
	// The pending samples and the new chunk, joined (kept to reuse its storage).
	Samples joined;
};

Resampler::Resampler() = default;
Resampler::~Resampler() = default;

bool Resampler::setup(int inRate, int outRate) {
	mFiltered.reset();
	mPosition = 0;
	mLast = 0;
	if (inRate <= 0 || outRate <= 0) {
		mInRate = mOutRate = 0;
		return false;
	}
	mInRate = inRate;
	mOutRate = outRate;
	if (inRate == outRate) return true;
	auto filtered = std::make_unique<Filtered>();
	auresamp_init(&filtered->state);
	if (auresamp_setup(&filtered->state, static_cast<uint32_t>(inRate), 1, static_cast<uint32_t>(outRate), 1) == 0)
		mFiltered = std::move(filtered);
	return true;
}

void Resampler::process(const int16_t *in, size_t count, Samples &out) {
	if (mInRate == 0 || count == 0) return;
	if (mInRate == mOutRate) {
		out.insert(out.end(), in, in + count);
		return;
	}
	if (mFiltered) {
		auto &state = mFiltered->state;
		const int16_t *input = in;
		size_t inputCount = count;
		if (!state.up) {
			Samples &joined = mFiltered->joined;
			joined.assign(mFiltered->pending.begin(), mFiltered->pending.end());
			joined.insert(joined.end(), in, in + count);
			const size_t usable = joined.size() - joined.size() % state.ratio;
			mFiltered->pending.assign(joined.begin() + usable, joined.end());
			input = joined.data();
			inputCount = usable;
			if (inputCount == 0) return;
		}
		// Downsampling filters in the output buffer first: it needs room for the whole input.
		size_t outCount = state.up ? inputCount * state.ratio : inputCount;
		const size_t start = out.size();
		out.resize(start + outCount);
		if (auresamp(&state, out.data() + start, &outCount, input, inputCount) != 0) outCount = 0;
		out.resize(start + outCount);
		return;
	}
	const double step = static_cast<double>(mInRate) / mOutRate;
	auto at = [&](long i) { return i < 0 ? mLast : in[i]; };
	while (mPosition < static_cast<double>(count) - 1) {
		const long base = static_cast<long>(std::floor(mPosition));
		const double fraction = mPosition - base;
		out.push_back(static_cast<int16_t>(std::lround(at(base) * (1 - fraction) + at(base + 1) * fraction)));
		mPosition += step;
	}
	mPosition -= static_cast<double>(count);
	mLast = in[count - 1];
}

} // namespace media
} // namespace tessaron
