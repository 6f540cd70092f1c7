/*
 * Carries a call's audio between the sound devices and the network link. onCaptured() processes a
 * microphone frame, resamples it and publishes encoded frames on the link. mixInto() moves
 * received packets into the jitter buffer, has playNextFrame() decode until the playout holds
 * enough, reads that through readPlayout() and adds it to the device's frame. Each direction has
 * its own buffers, as the two run in different threads; mute, gain and levels pass through the
 * link.
 */
#include "media/audio-stream.hh"

#include <algorithm>
#include <cmath>

namespace tessaron {
namespace media {

namespace {
// The longest frame a peer may send: 120 ms at 48 kHz.
constexpr size_t kMaxDecodedSamples = 48000 * 120 / 1000;
// Room for four of the longest frames: 4 * 5760 = 23040 samples, or 480 ms at 48 kHz.
constexpr size_t kPlayoutCapacity = 4 * kMaxDecodedSamples;
// The playout speed moves by 0.05 % per ms of depth away from the target, within 1 %.
constexpr double kSpeedPerMs = 0.0005;
// At 0.0005 per ms this limit is reached 20 ms away from the target.
constexpr double kMaxSpeedChange = 0.01;
} // namespace

std::unique_ptr<AudioStream> AudioStream::create(std::shared_ptr<StreamLink> link,
                                                 const std::string &codec,
                                                 int clockRate,
                                                 const std::string &peerFmtp,
                                                 int jitterTargetMs,
                                                 Processing processing,
                                                 std::string &error) {
	auto encoder = makeEncoder(codec, clockRate, peerFmtp);
	auto decoder = makeDecoder(codec, clockRate);
	if (!encoder || !decoder) {
		error = "the codec " + codec + " is not available";
		return nullptr;
	}
	return std::make_unique<AudioStream>(std::move(link), std::move(encoder), std::move(decoder), jitterTargetMs,
	                                     processing);
}

// Members are initialised in the order the class declares them, so mEncoder must stay declared
// before mCodecFrame, and mDecoder before mJitter and mLastFrameSamples, which read their rates.
// An encoder at 8000 Hz with 20 ms frames gives an mCodecFrame of 160.
AudioStream::AudioStream(std::shared_ptr<StreamLink> link,
                         std::unique_ptr<AudioEncoder> encoder,
                         std::unique_ptr<AudioDecoder> decoder,
                         int jitterTargetMs,
                         Processing processing) :
    mLink(std::move(link)),
    mEncoder(std::move(encoder)), mCodecFrame(static_cast<size_t>(mEncoder->sampleRate() * mEncoder->frameMs() / 1000)),
    mDecoder(std::move(decoder)), mJitter(mDecoder->sampleRate(), jitterTargetMs),
    mLastFrameSamples(static_cast<size_t>(mDecoder->sampleRate() * kFrameMs / 1000)) {
	mToCodec.setup(kSampleRate, mEncoder->sampleRate());
	mToDevice.setup(mDecoder->sampleRate(), kSampleRate);
	if (processing.cancelEcho || processing.suppressNoise)
		mCanceller = std::make_unique<EchoCanceller>(processing.cancelEcho, processing.suppressNoise);
	// Every buffer gets its full size now: the audio threads never allocate.
	mCaptured.resize(4 * kFrameSamples);
	mHeldFrame.resize(4 * kFrameSamples);
	// Reserved rather than resized, like mFrame: the resampler appends to these two, so they start
	// empty.
	mPending.reserve(8 * kFrameSamples);
	mDecoded.resize(kMaxDecodedSamples);
	mFrame.reserve(2 * kMaxDecodedSamples);
	mPlayout.resize(kPlayoutCapacity);
	mOut.resize(4 * kFrameSamples);
}

void AudioStream::onCaptured(const int16_t *frame, size_t count) {
	StreamLink &link = *mLink;
	const bool muted = link.microphoneMuted.load();
	// A device frame beyond 3840 samples (80 ms) is cut to the buffer.
	count = std::min(count, mCaptured.size());
	std::copy_n(frame, count, mCaptured.begin());
	// The canceller hears the microphone even muted, to stay in step with the speaker.
	if (mCanceller) mCanceller->process(mCaptured.data(), count);
	if (muted) std::fill_n(mCaptured.begin(), count, int16_t{0});
	applyGain(mCaptured.data(), count, link.microphoneGain.load());
	link.recordLevelDb = muted ? kSilenceDb : powerDb(mCaptured.data(), count);
	// The recorder gets the microphone after mute and gain but before the hold sound replaces it.
	// Standing ahead of the mSend check, recording and level go on while nothing is sent.
	if (mRecorder) mRecorder->captured(mCaptured.data(), count);
	if (!mSend) return;

	const int16_t *outgoing = mCaptured.data();
	if (mHeld.load()) {
		if (mHoldSound)
			mHoldSound->read(mHeldFrame.data(), count);
		else
			std::fill_n(mHeldFrame.begin(), count, int16_t{0});
		outgoing = mHeldFrame.data();
	}
	// Samples short of a codec frame wait in mPending for the next call. With an 8 kHz codec, 480
	// device samples become about 80, so two calls fill one frame of 160.
	mToCodec.process(outgoing, count, mPending);
	size_t used = 0;
	bool sent = false;
	// The continue statements still advance used, so a frame that finds no slot or encodes to
	// nothing is consumed and not tried again.
	for (; mPending.size() - used >= mCodecFrame; used += mCodecFrame) {
		EncodedFrame *slot = link.outgoing.writeSlot();
		// The network thread is behind: this frame is dropped rather than waited for.
		if (!slot) continue;
		slot->size = static_cast<uint16_t>(
		    mEncoder->encode(mPending.data() + used, mCodecFrame, slot->payload, sizeof slot->payload));
		slot->samples = static_cast<uint32_t>(mCodecFrame);
		if (slot->size == 0) continue;
		link.outgoing.publish();
		sent = true;
	}
	mPending.erase(mPending.begin(), mPending.begin() + used);
	// One ring covers all the frames published in this call.
	if (sent) link.ringDoorbell();
}

void AudioStream::playNextFrame() {
	const ReceivedPacket *packet = nullptr;
	const ReceivedPacket *following = nullptr;
	// A missing packet does not tell its length, so a gap is taken to be as long as the last frame
	// decoded.
	size_t samples = mLastFrameSamples;
	switch (mJitter.take(packet, following)) {
		case JitterBuffer::Next::Packet:
			samples = mDecoder->decode(packet->payload, packet->size, mDecoded.data(), mDecoded.size());
			// An unreadable payload is treated as a loss, without the help of a following packet,
			// and leaves the remembered length as it was.
			if (samples == 0) {
				samples = mLastFrameSamples;
				mDecoder->conceal(nullptr, 0, mDecoded.data(), samples);
			}
			mLastFrameSamples = samples;
			break;
		case JitterBuffer::Next::Lost:
			// The packet after the gap, if it has arrived, goes along for the redundant data it
			// may carry.
			mDecoder->conceal(following ? following->payload : nullptr, following ? following->size : 0,
			                  mDecoded.data(), samples);
			break;
		case JitterBuffer::Next::Waiting:
			// Silence still fills the playout, so the device gets its samples while the jitter
			// buffer waits.
			std::fill_n(mDecoded.begin(), samples, int16_t{0});
			break;
	}
	mFrame.clear();
	mToDevice.process(mDecoded.data(), samples, mFrame);
	// Room at the end: what was read moves to the front first.
	if (mPlayoutEnd + mFrame.size() > mPlayout.size()) {
		std::copy(mPlayout.begin() + mPlayoutStart, mPlayout.begin() + mPlayoutEnd, mPlayout.begin());
		mPlayoutEnd -= mPlayoutStart;
		// mPosition counts from mPlayoutStart, so it stays valid after the move.
		mPlayoutStart = 0;
	}
	// If the frame still does not fit, its end is cut off.
	const size_t room = std::min(mFrame.size(), mPlayout.size() - mPlayoutEnd);
	std::copy_n(mFrame.begin(), room, mPlayout.begin() + mPlayoutEnd);
	mPlayoutEnd += room;
}

// Interpolates linearly between neighbouring samples and carries the fraction of the position over
// to the next call. From position 0, 960 samples at speed 1.01 advance it to 969.6: the start
// moves by 969 and 0.6 remains.
void AudioStream::readPlayout(int16_t *out, size_t count, double speed) {
	for (size_t i = 0; i < count; ++i) {
		const size_t at = mPlayoutStart + static_cast<size_t>(mPosition);
		const double fraction = mPosition - std::floor(mPosition);
		const double a = mPlayout[at];
		const double b = at + 1 < mPlayoutEnd ? mPlayout[at + 1] : a;
		const double value = a + (b - a) * fraction;
		// The cast truncates toward zero, so half a step outward makes it round to nearest: -2.7
		// becomes -3.2, then -3.
		out[i] = static_cast<int16_t>(value + (value < 0 ? -0.5 : 0.5));
		mPosition += speed;
	}
	const auto whole = static_cast<size_t>(mPosition);
	mPlayoutStart = std::min(mPlayoutEnd, mPlayoutStart + whole);
	mPosition -= static_cast<double>(whole);
}

void AudioStream::mixInto(int16_t *frame, size_t count) {
	StreamLink &link = *mLink;
	const bool receiving = mReceive.load();
	// The queue is emptied even when not receiving, so old packets neither fill it nor play once
	// receiving resumes.
	for (const ReceivedPacket *packet; (packet = link.incoming.readSlot()) != nullptr; link.incoming.release())
		if (receiving) mJitter.put(*packet);
	mJitter.setJitterMs(link.interarrivalJitterMs.load());
	count = std::min(count, mOut.size());

	// Enough decoded for this frame; a frame that gives nothing (a codec that failed) ends the loop.
	for (int frames = 0; frames < 8; ++frames) {
		// At speed 1.01 and position 0.6, 960 samples need ceil(969.6 + 0.6) = 971 in the playout.
		if (static_cast<double>(playoutSize()) >= std::ceil(static_cast<double>(count) * mSpeed + mPosition)) break;
		playNextFrame();
	}
	readPlayout(mOut.data(), count, mSpeed);

	// What is left ahead of the playout decides its next speed: a sender whose clock runs faster than the device
	// fills the buffer, and the playout catches up slowly instead of dropping a frame now and then.
	const double depth = mJitter.depthMs() + static_cast<double>(playoutSize()) * 1000.0 / kSampleRate;
	// A negative average means no measurement yet, so the first depth is taken whole. Later ones
	// move it by 5 %, which keeps single late packets from jerking the speed.
	mAverageDepthMs = mAverageDepthMs < 0 ? depth : mAverageDepthMs + (depth - mAverageDepthMs) * 0.05;
	const double error = mAverageDepthMs - mJitter.targetMs();
	// An average 10 ms above the target gives 1.005, and 10 ms below gives 0.995.
	mSpeed = 1.0 + std::clamp(error * kSpeedPerMs, -kMaxSpeedChange, kMaxSpeedChange);

	const bool muted = link.speakerMuted.load();
	// Muting comes after the playout is read, so decoding and clock tracking go on and unmuting
	// resumes at the current point.
	if (muted) std::fill_n(mOut.begin(), count, int16_t{0});
	applyGain(mOut.data(), count, link.speakerGain.load());
	// The reference is taken after gain and mute, to match what this stream adds to the speaker.
	if (mCanceller) mCanceller->played(mOut.data(), count);
	if (mRecorder) mRecorder->played(mOut.data(), count);
	link.playLevelDb = muted ? kSilenceDb : powerDb(mOut.data(), count);
	link.jitterBufferMs = static_cast<float>(depth);
	link.latePackets = mJitter.latePackets();
	// The qualifier is needed because the member function of the same name hides the free one.
	media::mixInto(frame, mOut.data(), count);
}

} // namespace media
} // namespace tessaron
