// The audio side of a call's stream, attached to the call's devices. In the capture device's thread: echo
// cancellation and noise suppression when asked, the call's microphone gain and mute, the record level, resampling to
// the codec's rate, encoding in 20 ms frames handed to the network thread. In the playback device's thread: the
// received packets into the jitter buffer, decoding (or concealing a loss), resampling to the device rate, a playout
// that follows the sender's clock by running up to 1 % faster or slower than real time (no skipped or repeated frames),
// the call's speaker gain and mute, the play level, and what was played as the echo canceller's reference. Both sides
// run without locks or allocation.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "media/audio-card.hh"
#include "media/audio-codec.hh"
#include "media/call-recorder.hh"
#include "media/echo-canceller.hh"
#include "media/jitter-buffer.hh"
#include "media/looped-sound.hh"
#include "media/resampler.hh"
#include "media/stream-link.hh"

namespace tessaron {
namespace media {

class AudioStream : public AudioCard::CaptureSink, public AudioCard::PlaybackSource {
public:
	struct Processing {
		bool cancelEcho = false;
		bool suppressNoise = false;
	};
	// Null (error set) when the codec is not one of ours; peerFmtp: the peer's format parameters for it.
	static std::unique_ptr<AudioStream> create(std::shared_ptr<StreamLink> link,
	                                           const std::string &codec,
	                                           int clockRate,
	                                           const std::string &peerFmtp,
	                                           int jitterTargetMs,
	                                           Processing processing,
	                                           std::string &error);
	AudioStream(std::shared_ptr<StreamLink> link,
	            std::unique_ptr<AudioEncoder> encoder,
	            std::unique_ptr<AudioDecoder> decoder,
	            int jitterTargetMs,
	            Processing processing);

	// Hands both directions to the recorder from now on; before the stream is attached to its devices (the
	// recorder outlives it).
	void setRecorder(CallRecorder *recorder) {
		mRecorder = recorder;
	}
	// What a held peer hears instead of the microphone (silence when it holds nothing); before the stream is
	// attached to its devices (the sound outlives it).
	void setHoldSound(LoopedSound *sound) {
		mHoldSound = sound;
	}
	// We hold the call: the hold sound goes out from the next frame on.
	void setHeld(bool held) {
		mHeld = held;
	}
	// What the negotiated direction lets through; either thread picks it up at its next frame.
	void setDirections(bool send, bool receive) {
		mSend = send;
		mReceive = receive;
	}

	void onCaptured(const int16_t *frame, size_t count) override;
	void mixInto(int16_t *frame, size_t count) override;

private:
	// Appends one codec frame (decoded, concealed or silent) at the device rate to the playout.
	void playNextFrame();
	// Reads count samples from the playout at the given speed.
	void readPlayout(int16_t *out, size_t count, double speed);
	size_t playoutSize() const {
		return mPlayoutEnd - mPlayoutStart;
	}

	std::shared_ptr<StreamLink> mLink;
	std::atomic<bool> mSend{true};
	std::atomic<bool> mReceive{true};
	std::atomic<bool> mHeld{false};
	// Null when neither the echo nor the noise is taken out.
	std::unique_ptr<EchoCanceller> mCanceller;
	CallRecorder *mRecorder = nullptr;
	LoopedSound *mHoldSound = nullptr; // read by the capture thread while held

	// ---- capture thread
	std::unique_ptr<AudioEncoder> mEncoder;
	Resampler mToCodec;
	size_t mCodecFrame; // samples of one frame at the codec's rate
	Samples mCaptured;  // the device frame, gain and mute applied
	Samples mHeldFrame; // what goes out instead while held
	Samples mPending;   // resampled samples waiting for a whole codec frame

	// ---- playback thread
	std::unique_ptr<AudioDecoder> mDecoder;
	JitterBuffer mJitter;
	Resampler mToDevice;
	Samples mDecoded; // one decoded frame at the codec's rate
	Samples mFrame;   // the same at the device rate
	size_t mLastFrameSamples;
	// The playout: samples at the device rate, read with a fractional position.
	Samples mPlayout;
	size_t mPlayoutStart = 0;
	size_t mPlayoutEnd = 0;
	double mPosition = 0;
	double mSpeed = 1.0;
	double mAverageDepthMs = -1;
	Samples mOut;
};

} // namespace media
} // namespace tessaron
