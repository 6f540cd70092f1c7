#include "media/audio-card.hh"

#include <algorithm>

namespace tessaron {
namespace media {

AudioCard::AudioCard(Description description, std::shared_ptr<const Gains> gains) :
    mDescription(std::move(description)), mGains(std::move(gains)) {}

AudioCard::~AudioCard() = default;

bool AudioCard::canRecord() const {
	return (mDescription.capabilities & AudioDevice::Capabilities::CapabilityRecord) ==
	       AudioDevice::Capabilities::CapabilityRecord;
}

bool AudioCard::canPlay() const {
	return (mDescription.capabilities & AudioDevice::Capabilities::CapabilityPlay) ==
	       AudioDevice::Capabilities::CapabilityPlay;
}

template <class User>
bool AudioCard::attach(std::vector<User *> &users, User *user, bool &running, bool (AudioCard::*startStream)()) {
	std::lock_guard<std::mutex> control(mControlMutex);
	bool added = false;
	{
		// Listed before the stream starts, so that its first frame is already the user's.
		std::lock_guard<std::mutex> lock(mListMutex);
		if (std::find(users.begin(), users.end(), user) == users.end()) {
			users.push_back(user);
			added = true;
		}
	}
	// The stream is started outside the list lock: a backend thread may be delivering under it.
	if (running || (this->*startStream)()) {
		running = true;
		return true;
	}
	if (added) {
		std::lock_guard<std::mutex> lock(mListMutex);
		users.erase(std::remove(users.begin(), users.end(), user), users.end());
	}
	return false;
}

template <class User>
void AudioCard::detach(std::vector<User *> &users, User *user, bool &running, void (AudioCard::*stopStream)()) {
	std::lock_guard<std::mutex> control(mControlMutex);
	bool empty;
	{
		std::lock_guard<std::mutex> lock(mListMutex);
		users.erase(std::remove(users.begin(), users.end(), user), users.end());
		empty = users.empty();
	}
	if (empty && running) {
		(this->*stopStream)();
		running = false;
	}
}

bool AudioCard::addCaptureSink(CaptureSink *sink) {
	return canRecord() && sink && attach(mSinks, sink, mCapturing, &AudioCard::startCapture);
}

void AudioCard::removeCaptureSink(CaptureSink *sink) {
	detach(mSinks, sink, mCapturing, &AudioCard::stopCapture);
}

bool AudioCard::addPlaybackSource(PlaybackSource *source) {
	return canPlay() && source && attach(mSources, source, mPlaying, &AudioCard::startPlayback);
}

void AudioCard::removePlaybackSource(PlaybackSource *source) {
	detach(mSources, source, mPlaying, &AudioCard::stopPlayback);
}

void AudioCard::deliverCaptured(int16_t *frame, size_t count) {
	applyGain(frame, count, mGains->capture.load());
	std::lock_guard<std::mutex> lock(mListMutex);
	for (auto *sink : mSinks)
		sink->onCaptured(frame, count);
}

bool AudioCard::renderPlayback(int16_t *frame, size_t count) {
	std::fill_n(frame, count, int16_t{0});
	bool playing = false;
	{
		std::lock_guard<std::mutex> lock(mListMutex);
		for (auto *source : mSources) {
			playing = playing || !source->finished();
			source->mixInto(frame, count);
		}
	}
	applyGain(frame, count, mGains->playback.load());
	return playing;
}

} // namespace media
} // namespace tessaron
