#include "media/echo-canceller.hh"

#include <speex/speex_echo.h>
#include <speex/speex_preprocess.h>

#include <algorithm>

namespace tessaron {
namespace media {

namespace {
// The reference may lead the microphone by this many frames; more (a device that started late, or stalled)
// would put the echo before its reference, out of the canceller's reach.
constexpr size_t kMaxLeadFrames = 3;
} // namespace

EchoCanceller::EchoCanceller(bool cancelEcho, bool suppressNoise) {
	if (cancelEcho) {
		mEcho = speex_echo_state_init(static_cast<int>(kFrame), kRate * kTailMs / 1000);
		int rate = kRate;
		speex_echo_ctl(mEcho, SPEEX_ECHO_SET_SAMPLING_RATE, &rate);
	}
	if (cancelEcho || suppressNoise) {
		mPreprocess = speex_preprocess_state_init(static_cast<int>(kFrame), kRate);
		int denoise = suppressNoise ? 1 : 0;
		speex_preprocess_ctl(mPreprocess, SPEEX_PREPROCESS_SET_DENOISE, &denoise);
		if (mEcho) speex_preprocess_ctl(mPreprocess, SPEEX_PREPROCESS_SET_ECHO_STATE, mEcho);
	}
	mNearDown.setup(kSampleRate, kRate);
	mCleanUp.setup(kRate, kSampleRate);
	mNearPending.reserve(8 * kFrameSamples);
	mCleanPending.reserve(8 * kFrameSamples);
	mCleaned.resize(kFrame);
	mSilence.assign(kFrame, 0);
}

EchoCanceller::~EchoCanceller() {
	if (mPreprocess) speex_preprocess_state_destroy(mPreprocess);
	if (mEcho) speex_echo_state_destroy(mEcho);
}

void EchoCanceller::played(const int16_t *frame, size_t count) {
	if (mEcho) mReferences.push(frame, count);
}

void EchoCanceller::cleanOneFrame(const int16_t *near) {
	if (!mEcho) {
		std::copy_n(near, kFrame, mCleaned.begin());
	} else {
		auto &references = mReferences.ring;
		while (references.readable() > kMaxLeadFrames)
			references.release();
		const auto *reference = references.readSlot();
		speex_echo_cancellation(mEcho, near, reference ? reference->samples : mSilence.data(), mCleaned.data());
		if (reference) references.release();
	}
	if (mPreprocess) speex_preprocess_run(mPreprocess, mCleaned.data());
}

void EchoCanceller::process(int16_t *frame, size_t count) {
	if (!mPreprocess) return;
	mNearDown.process(frame, count, mNearPending);
	size_t used = 0;
	for (; mNearPending.size() - used >= kFrame; used += kFrame) {
		cleanOneFrame(mNearPending.data() + used);
		mCleanUp.process(mCleaned.data(), kFrame, mCleanPending);
	}
	mNearPending.erase(mNearPending.begin(), mNearPending.begin() + used);
	// Device frames of 20 ms come out as they went in; other sizes wait up to one frame (silence at first).
	const size_t ready = std::min(count, mCleanPending.size());
	std::fill_n(frame, count - ready, int16_t{0});
	std::copy_n(mCleanPending.begin(), ready, frame + (count - ready));
	mCleanPending.erase(mCleanPending.begin(), mCleanPending.begin() + ready);
}

} // namespace media
} // namespace tessaron
