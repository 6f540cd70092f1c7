// The audio of a local conference: a thread of its own mixes, every 20 ms at 48 kHz, the decoded audio of each
// member call and the local microphone. Each member's encoder gets the mix of everybody but that member; the
// local speaker gets the mix of the members. The microphone and speaker threads meet the mixer through lock-free
// rings; members are attached and detached by the engine thread like the users of a sound device. Per source,
// a voice activity detector (level over 20 ms above -45 dBFS for 300 ms, held 1 s after) tells who speaks.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "media/audio-card.hh"
#include "media/audio-format.hh"
#include "media/call-recorder.hh"
#include "media/frame-fifo.hh"
#include "media/periodic-thread.hh"

namespace tessaron {
namespace media {

class ConferenceMixer : public AudioCard::CaptureSink, public AudioCard::PlaybackSource {
public:
	static constexpr size_t kMaxMembers = 16;
	// The local user's source, after the members' ones.
	static constexpr size_t kLocal = kMaxMembers;
	static constexpr float kSpeechDb = -45.0f;

	ConferenceMixer();
	~ConferenceMixer() override;
	ConferenceMixer(const ConferenceMixer &) = delete;
	ConferenceMixer &operator=(const ConferenceMixer &) = delete;

	// ---- engine thread
	// The member's decoded audio joins the mix and its encoder gets the mix of the others; the slot index, or -1
	// when the conference is full.
	int addMember(AudioCard::CaptureSink *encoder, AudioCard::PlaybackSource *decoder);
	// Returns once the mixer no longer calls the member.
	void removeMember(AudioCard::CaptureSink *encoder);
	// Out: the members no longer hear the local microphone and the speaker gets silence.
	void setLocalIn(bool in) {
		mLocalIn = in;
	}
	void setLocalMuted(bool muted) {
		mLocalMuted = muted;
	}
	// The local output mix and the microphone go to the recorder too (null: none); it outlives the mixer.
	void setRecorder(CallRecorder *recorder) {
		mRecorder = recorder;
	}
	// Voice activity of a member slot or kLocal, and its level over the last frame (dBFS).
	bool speaking(size_t slot) const {
		return mSources[slot].speaking.load();
	}
	float levelDb(size_t slot) const {
		return mSources[slot].levelDb.load();
	}

	// ---- microphone thread
	void onCaptured(const int16_t *frame, size_t count) override;
	// ---- speaker thread
	void mixInto(int16_t *frame, size_t count) override;

private:
	struct Frame {
		int16_t samples[kFrameSamples];
	};
	struct Source {
		std::atomic<bool> speaking{false};
		std::atomic<float> levelDb{kSilenceDb};
		int loudFrames = 0; // mixer thread
		int quietFrames = 0;
	};
	struct Member {
		AudioCard::CaptureSink *encoder = nullptr;
		AudioCard::PlaybackSource *decoder = nullptr;
	};

	void tick();
	void detect(Source &source, const int16_t *frame);

	std::atomic<bool> mLocalIn{true};
	std::atomic<bool> mLocalMuted{false};
	std::atomic<CallRecorder *> mRecorder{nullptr};
	FrameFifo mMicrophone;
	FrameFifo mSpeaker;
	std::array<Source, kMaxMembers + 1> mSources;
	// Guards the members; held while the mixer thread calls them.
	std::mutex mMembersMutex;
	std::array<Member, kMaxMembers> mMembers{};

	// ---- mixer thread
	std::array<Frame, kMaxMembers> mDecoded{};
	Frame mLocal{};
	std::array<int32_t, kFrameSamples> mSum{};
	Frame mOut{};
	std::unique_ptr<PeriodicThread> mThread;
};

} // namespace media
} // namespace tessaron
