// A PulseAudio source or sink: a record or playback stream (48 kHz mono s16, 20 ms fragments, 40 ms target
// latency) opened on the device while it is in use; the server converts to and from the device's format.
#pragma once

#include <memory>
#include <string>

#include "media/audio-card.hh"
#include "media/pulse-context.hh"

struct pa_stream;

namespace tessaron {
namespace media {

class PulseCard : public AudioCard {
public:
	PulseCard(Description description,
	          std::shared_ptr<const Gains> gains,
	          std::shared_ptr<PulseContext> pulse,
	          std::string deviceName);
	~PulseCard() override;

	static Description describe(const PulseContext::Device &device);

private:
	bool startCapture() override;
	void stopCapture() override;
	bool startPlayback() override;
	void stopPlayback() override;
	bool connectStream(bool record);
	void disconnectStream();
	static void onRead(pa_stream *stream, size_t bytes, void *userData);
	static void onWrite(pa_stream *stream, size_t bytes, void *userData);

	std::shared_ptr<PulseContext> mPulse;
	const std::string mDeviceName;
	pa_stream *mStream = nullptr;
	// Captured samples waiting for a whole frame, or rendered samples waiting for the server's request.
	Samples mCarry;
};

} // namespace media
} // namespace tessaron
