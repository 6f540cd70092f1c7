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

bool AudioCard::addCaptureSink(CaptureSink *sink) {
	if (!canRecord() || !sink) return false;
	std::lock_guard<std::mutex> control(mControlMutex);
	if (!mCapturing) {
		// The stream is started outside the list lock: a backend thread may be delivering under it.
		if (!startCapture()) return false;
		mCapturing = true;
	}
	std::lock_guard<std::mutex> lock(mListMutex);
	if (std::find(mSinks.begin(), mSinks.end(), sink) == mSinks.end()) mSinks.push_back(sink);
	return true;
}

void AudioCard::removeCaptureSink(CaptureSink *sink) {
	std::lock_guard<std::mutex> control(mControlMutex);
	bool empty;
	{
		std::lock_guard<std::mutex> lock(mListMutex);
		mSinks.erase(std::remove(mSinks.begin(), mSinks.end(), sink), mSinks.end());
		empty = mSinks.empty();
	}
	if (empty && mCapturing) {
		stopCapture();
		mCapturing = false;
	}
}

bool AudioCard::addPlaybackSource(PlaybackSource *source) {
	if (!canPlay() || !source) return false;
	std::lock_guard<std::mutex> control(mControlMutex);
	if (!mPlaying) {
		if (!startPlayback()) return false;
		mPlaying = true;
	}
	std::lock_guard<std::mutex> lock(mListMutex);
	if (std::find(mSources.begin(), mSources.end(), source) == mSources.end()) mSources.push_back(source);
	return true;
}

void AudioCard::removePlaybackSource(PlaybackSource *source) {
	std::lock_guard<std::mutex> control(mControlMutex);
	bool empty;
	{
		std::lock_guard<std::mutex> lock(mListMutex);
		mSources.erase(std::remove(mSources.begin(), mSources.end(), source), mSources.end());
		empty = mSources.empty();
	}
	if (empty && mPlaying) {
		stopPlayback();
		mPlaying = false;
	}
}

void AudioCard::deliverCaptured(int16_t *frame, size_t count) {
	applyGain(frame, count, mGains->capture.load());
	std::lock_guard<std::mutex> lock(mListMutex);
	for (auto *sink : mSinks)
		sink->onCaptured(frame, count);
}

void AudioCard::renderPlayback(int16_t *frame, size_t count) {
	std::fill_n(frame, count, int16_t{0});
	{
		std::lock_guard<std::mutex> lock(mListMutex);
		for (auto *source : mSources)
			source->mixInto(frame, count);
	}
	applyGain(frame, count, mGains->playback.load());
}

} // namespace media
} // namespace tessaron
