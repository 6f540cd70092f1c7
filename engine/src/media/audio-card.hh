// A sound device in one direction, shared by everything that uses it: each capture frame goes to every
// attached sink, each playback frame is the mix of every attached source. The device stream runs while at
// least one user is attached. Backends (PulseAudio, file, null) derive from it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <tessaron/audio-device.hh>

#include "media/audio-format.hh"

namespace tessaron {
namespace media {

class AudioCard {
public:
	// Receives each captured frame (kFrameSamples at kSampleRate, mono) in the device's thread.
	class CaptureSink {
	public:
		virtual ~CaptureSink() = default;
		virtual void onCaptured(const int16_t *frame, size_t count) = 0;
	};
	// Adds its next frame into the playback frame, in the device's thread.
	class PlaybackSource {
	public:
		virtual ~PlaybackSource() = default;
		virtual void mixInto(int16_t *frame, size_t count) = 0;
		// Everything it had is played (a sound at its end, still attached until its owner notices).
		virtual bool finished() const {
			return false;
		}
	};
	// The engine-wide device gains ("sound"/"mic_gain_db", "playback_gain_db"), as linear factors.
	struct Gains {
		std::atomic<float> capture{1.0f};
		std::atomic<float> playback{1.0f};
	};
	struct Description {
		std::string id;
		std::string driver;
		std::string name;
		AudioDevice::Capabilities capabilities = AudioDevice::Capabilities::CapabilityRecord;
		AudioDevice::Type type = AudioDevice::Type::Unknown;
		bool isDefault = false;
		// Devices of one physical card share this key (one entry per card in Core::getAudioDevices).
		std::string cardKey;
	};

	AudioCard(Description description, std::shared_ptr<const Gains> gains);
	virtual ~AudioCard();
	AudioCard(const AudioCard &) = delete;
	AudioCard &operator=(const AudioCard &) = delete;

	// Read and updated in the engine thread only.
	const Description &description() const {
		return mDescription;
	}
	void setDescription(const Description &description) {
		mDescription = description;
	}
	bool canRecord() const;
	bool canPlay() const;

	// False when the device cannot record or its stream cannot start (the sink is then not attached). A
	// removal returns once the sink is no longer called.
	bool addCaptureSink(CaptureSink *sink);
	void removeCaptureSink(CaptureSink *sink);
	bool addPlaybackSource(PlaybackSource *source);
	void removePlaybackSource(PlaybackSource *source);

protected:
	virtual bool startCapture() {
		return false;
	}
	virtual void stopCapture() {}
	virtual bool startPlayback() {
		return false;
	}
	virtual void stopPlayback() {}
	// For the device's thread: hands one captured frame (gain applied in place) to the sinks.
	void deliverCaptured(int16_t *frame, size_t count);
	// For the device's thread: fills the frame with the mix of the sources, gain applied; false when none was
	// left to play (the last one going, or every one at its end).
	bool renderPlayback(int16_t *frame, size_t count);

private:
	template <class User>
	bool attach(std::vector<User *> &users, User *user, bool &running, bool (AudioCard::*startStream)());
	template <class User>
	void detach(std::vector<User *> &users, User *user, bool &running, void (AudioCard::*stopStream)());

	Description mDescription;
	std::shared_ptr<const Gains> mGains;
	// Serialises attaching and detaching (and so starting and stopping the streams).
	std::mutex mControlMutex;
	// Guards the two lists; held while the device thread calls them.
	std::mutex mListMutex;
	std::vector<CaptureSink *> mSinks;
	std::vector<PlaybackSource *> mSources;
	bool mCapturing = false;
	bool mPlaying = false;
};

} // namespace media
} // namespace tessaron
