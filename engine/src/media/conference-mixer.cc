/*
 * Mixes by adding all sources into one 32-bit sum, then subtracting each listener's own samples
 * from it. Hence each tick decodes every member before it calls the first encoder. The device
 * callbacks touch only the two FIFOs, while adding or removing a member waits on the mutex that
 * tick holds for its member work.
 */
#include "media/conference-mixer.hh"

#include <algorithm>

namespace tessaron {
namespace media {

namespace {
// Speech starts after 300 ms above the threshold and ends 1 s after the last loud frame.
constexpr int kSpeechStartFrames = 300 / kFrameMs;
constexpr int kHangOverFrames = 1000 / kFrameMs;
} // namespace

ConferenceMixer::ConferenceMixer() {
	mThread =
	    std::make_unique<PeriodicThread>("tsr-conference", std::chrono::milliseconds(kFrameMs), [this] { tick(); });
}

ConferenceMixer::~ConferenceMixer() {
	// The thread goes first, while everything tick uses still exists.
	mThread.reset();
}

int ConferenceMixer::addMember(AudioCard::CaptureSink *encoder, AudioCard::PlaybackSource *decoder) {
	std::lock_guard<std::mutex> lock(mMembersMutex);
	for (size_t slot = 0; slot < kMaxMembers; ++slot) {
		// A null encoder marks a free slot, so a member must bring a non-null one.
		if (mMembers[slot].encoder) continue;
		mMembers[slot] = {encoder, decoder};
		Source &source = mSources[slot];
		// removeMember leaves these counts behind, so a reused slot must start afresh.
		source.loudFrames = source.quietFrames = 0;
		source.speaking = false;
		source.levelDb = kSilenceDb;
		return static_cast<int>(slot);
	}
	return -1;
}

void ConferenceMixer::removeMember(AudioCard::CaptureSink *encoder) {
	std::lock_guard<std::mutex> lock(mMembersMutex);
	for (size_t slot = 0; slot < kMaxMembers; ++slot)
		if (mMembers[slot].encoder == encoder) {
			mMembers[slot] = {};
			mSources[slot].speaking = false;
			mSources[slot].levelDb = kSilenceDb;
		}
}

void ConferenceMixer::onCaptured(const int16_t *frame, size_t count) {
	mMicrophone.push(frame, count);
}

void ConferenceMixer::mixInto(int16_t *frame, size_t count) {
	// The speaker thread reads what the mixer made, whatever its device's frame size.
	int16_t chunk[kFrameSamples];
	// Goes in pieces that fit chunk: with 960 samples to a frame, 2000 are taken as 960, 960 and
	// 80.
	while (count > 0) {
		const size_t take = std::min(count, kFrameSamples);
		mSpeaker.read(chunk, take);
		media::mixInto(frame, chunk, take);
		frame += take;
		count -= take;
	}
}

void ConferenceMixer::detect(Source &source, const int16_t *frame) {
	const float level = powerDb(frame, kFrameSamples);
	source.levelDb = level;
	// At 20 ms a frame, 15 loud frames in a row start speech and one quiet frame restarts that
	// count. Once speaking, it takes 50 quiet frames in a row to end it.
	if (level > kSpeechDb) {
		source.quietFrames = 0;
		if (source.loudFrames < kSpeechStartFrames) ++source.loudFrames;
		if (source.loudFrames >= kSpeechStartFrames) source.speaking = true;
	} else {
		source.loudFrames = 0;
		if (source.quietFrames < kHangOverFrames) ++source.quietFrames;
		if (source.quietFrames >= kHangOverFrames) source.speaking = false;
	}
}

void ConferenceMixer::tick() {
	const bool in = mLocalIn.load();
	// pop stands first so that it runs on every tick: the queue keeps draining while muted or out,
	// and no old audio is heard on return.
	if (!mMicrophone.pop(mLocal.samples) || !in || mLocalMuted.load())
		std::fill(std::begin(mLocal.samples), std::end(mLocal.samples), int16_t{0});
	detect(mSources[kLocal], mLocal.samples);
	std::copy(std::begin(mLocal.samples), std::end(mLocal.samples), mSum.begin());

	std::lock_guard<std::mutex> lock(mMembersMutex);
	for (size_t slot = 0; slot < kMaxMembers; ++slot) {
		const Member &member = mMembers[slot];
		if (!member.decoder) continue;
		Frame &decoded = mDecoded[slot];
		std::fill(std::begin(decoded.samples), std::end(decoded.samples), int16_t{0});
		member.decoder->mixInto(decoded.samples, kFrameSamples);
		detect(mSources[slot], decoded.samples);
		for (size_t i = 0; i < kFrameSamples; ++i)
			mSum[i] += decoded.samples[i];
	}
	// Everybody but the member itself.
	for (size_t slot = 0; slot < kMaxMembers; ++slot) {
		const Member &member = mMembers[slot];
		if (!member.encoder) continue;
		const Frame &own = mDecoded[slot];
		// With local 100, A 200 and B 300 the sum is 600: A gets 400, B gets 300 and the local
		// speaker 500. Clamping waits until after the subtraction, or the member's own share would
		// not come out exactly.
		for (size_t i = 0; i < kFrameSamples; ++i)
			mOut.samples[i] = saturate(static_cast<float>(mSum[i] - own.samples[i]));
		member.encoder->onCaptured(mOut.samples, kFrameSamples);
	}
	// The local user hears the members only, and nothing while out of the conference.
	for (size_t i = 0; i < kFrameSamples; ++i)
		mOut.samples[i] = in ? saturate(static_cast<float>(mSum[i] - mLocal.samples[i])) : int16_t{0};
	mSpeaker.pushFrame(mOut.samples);
	if (CallRecorder *recorder = mRecorder.load()) {
		recorder->captured(mLocal.samples, kFrameSamples);
		recorder->played(mOut.samples, kFrameSamples);
	}
}

} // namespace media
} // namespace tessaron
