// Implementation side of Recorder: a capture device (chosen at each start: the params' device, else the
// core's input) whose frames go to a recorder thread writing the file, and the level of the last frame.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <tessaron/core.hh>
#include <tessaron/recorder.hh>

#include "media/audio-card.hh"
#include "media/call-recorder.hh"

namespace tessaron {

struct Recorder::Impl {
	class Sink : public media::AudioCard::CaptureSink {
	public:
		void onCaptured(const int16_t *frame, size_t count) override;
		media::CallRecorder writer;
		std::atomic<float> level{0.0f}; // linear RMS of the last frame
	};

	Impl(const std::shared_ptr<Core> &core, std::shared_ptr<const RecorderParams> params);

	std::weak_ptr<Core> core;
	const std::shared_ptr<const RecorderParams> params;
	State state = State::Closed;
	std::string file;
	Sink sink;
	std::shared_ptr<media::AudioCard> card; // while running

	std::shared_ptr<media::AudioCard> findCard() const;
	void detach();
};

} // namespace tessaron
