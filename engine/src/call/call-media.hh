// The media of one call (engine thread): its audio stream between the call's devices and the network, started
// when the session agrees on a codec and updated when it agrees again; the microphone and speaker controls and
// levels; the devices, switched during the call; the keys sent (RFC 4733 on the stream, or INFO requests); the
// statistics every second and the call's quality; and the silence of a peer that sends nothing any more.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include <tessaron/audio-device.hh>
#include <tessaron/call-stats.hh>
#include <tessaron/call.hh>

#include "core/timers.hh"
#include "media/audio-stream.hh"
#include "media/call-recorder.hh"
#include "media/conference-mixer.hh"
#include "media/stream-link.hh"
#include "sip/sdp-session.hh"

namespace tessaron {

// A call's statistics (audio and video) are brought up to date this often.
constexpr auto kStatsPeriod = std::chrono::seconds(1);

struct CallQuality {
	// 0 to 5 from one second's measures: 5 - min(4, loss % x 0.25 + max(0, jitter ms - 20) x 0.02 + 0.5 when the
	// round trip passes 300 ms).
	static float of(float lossPercent, float jitterMs, float roundTripSeconds);
};

class CallMedia {
public:
	explicit CallMedia(Call::Impl &call);
	~CallMedia();
	CallMedia(const CallMedia &) = delete;
	CallMedia &operator=(const CallMedia &) = delete;

	// Starts the stream for the agreement, or applies it to the running one; stops it when nothing is agreed.
	void start(const AudioNegotiation &agreed);
	void stop();
	bool running() const {
		return mStream != nullptr;
	}

	// ---- controls, read back at once
	bool microphoneMuted() const;
	void setMicrophoneMuted(bool muted);
	bool speakerMuted() const;
	void setSpeakerMuted(bool muted);
	float microphoneGain() const;
	void setMicrophoneGain(float gain);
	float speakerGain() const;
	void setSpeakerGain(float gain);
	// dB over the last frame; -120 when silent, muted or without media.
	float recordVolume() const;
	float playVolume() const;

	// ---- devices
	std::shared_ptr<AudioDevice> device(AudioDevice::Capabilities direction) const;
	// Moves the stream to the device (false when it cannot serve that direction); notifies onAudioDeviceChanged.
	bool setDevice(AudioDevice::Capabilities direction, const std::shared_ptr<AudioDevice> &device);

	// ---- conference
	// The stream leaves the devices for the mixer of a local conference (it decodes into the mix and encodes the
	// mix of the others), until leaveMixer() brings it back to the devices. The slot in the mixer, -1 when none.
	int joinMixer(media::ConferenceMixer *mixer);
	void leaveMixer();
	int mixerSlot() const {
		return mMixerSlot;
	}

	// ---- keys
	// RFC 4733 when the peer takes events (and "sip"/"use_info" is off), else one INFO every 200 ms. False when
	// a key is not one of 0-9 * # A-D.
	bool sendDtmfs(const std::string &keys);
	void cancelDtmfs();

	// ---- hold
	// We hold the call (or take it up again): the peer hears "sound"/"hold_music" while held, silence when
	// none is set or it cannot be read.
	void setHeld(bool held);

	// ---- recording
	bool startRecording(const std::string &path, std::string &error);
	void stopRecording();
	bool recording() const {
		return mRecorder->isOpen();
	}
	// Outlives the call's video stream, which hands it the pictures received.
	media::CallRecorder &recorder() const {
		return *mRecorder;
	}

	// ---- statistics
	std::shared_ptr<const CallStats> stats() const {
		return mStats;
	}
	float currentQuality() const;
	float averageQuality() const;

private:
	void attach();
	void detach();
	// Echo cancellation and noise suppression as the settings ask, on a microphone that can hear a speaker.
	media::AudioStream::Processing processing() const;
	void tick();
	void sendNextInfoKey();
	media::AudioCard *card(AudioDevice::Capabilities direction) const;

	Call::Impl &mCall;
	media::ConferenceMixer *mMixer = nullptr;
	int mMixerSlot = -1;
	std::shared_ptr<media::StreamLink> mLink = std::make_shared<media::StreamLink>();
	// Outlives every stream of the call, which hold it.
	std::unique_ptr<media::CallRecorder> mRecorder = std::make_unique<media::CallRecorder>();
	// Loaded at the first hold, then kept: the streams read it.
	media::LoopedSound mHoldMusic;
	bool mHoldMusicLoaded = false;
	bool mHeld = false;
	std::unique_ptr<media::AudioStream> mStream;
	AudioNegotiation mAgreed;
	std::shared_ptr<AudioDevice> mInput;
	std::shared_ptr<AudioDevice> mOutput;
	// The cards the stream is attached to (kept: a reload may give the device another card).
	std::shared_ptr<media::AudioCard> mInputCard;
	std::shared_ptr<media::AudioCard> mOutputCard;

	Timers::Id mTicker = 0;
	Timers::Id mInfoTimer = 0;
	std::string mInfoKeys;
	std::chrono::steady_clock::time_point mStartedAt;
	std::chrono::steady_clock::time_point mListeningSince; // since the stream receives (again)

	struct Sample {
		std::chrono::steady_clock::time_point at;
		uint64_t sentBytes, receivedBytes, expected, received;
	};
	std::deque<Sample> mSamples;  // the last 5 s, one a second
	std::deque<float> mQualities; // likewise
	double mQualitySum = 0;
	int mQualityCount = 0;
	std::shared_ptr<const CallStats> mStats;
};

} // namespace tessaron
