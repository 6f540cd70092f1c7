/*
 * Carries audio between a PulseAudio device and the fixed-size frames of AudioCard.
 * connectStream() opens the stream and blocks until it is ready or has failed; from then on
 * onRead() and onWrite() run on the mainloop thread. The server's block sizes need not be whole
 * frames, so mCarry holds the samples left over between callbacks. Starting and stopping take the
 * mainloop lock and must therefore happen outside the mainloop thread.
 */
#include "media/pulse-card.hh"

#include <cstring>

#include "logging/log.hh"
#include "media/pulse-library.hh"

namespace tessaron {
namespace media {

namespace {
constexpr size_t kFrameBytes = kFrameSamples * sizeof(int16_t);
} // namespace

PulseCard::PulseCard(Description description,
                     std::shared_ptr<const Gains> gains,
                     std::shared_ptr<PulseContext> pulse,
                     std::string deviceName) :
    AudioCard(std::move(description), std::move(gains)),
    mPulse(std::move(pulse)), mDeviceName(std::move(deviceName)) {}

// The callbacks hold a plain pointer to this object, so the stream must go first.
PulseCard::~PulseCard() {
	disconnectStream();
}

AudioCard::Description PulseCard::describe(const PulseContext::Device &device) {
	Description d;
	// The prefix keeps a source and a sink of the same name apart.
	d.id = std::string(device.source ? "pulse:source:" : "pulse:sink:") + device.name;
	d.driver = "PulseAudio";
	d.name = device.description.empty() ? device.name : device.description;
	d.capabilities =
	    device.source ? AudioDevice::Capabilities::CapabilityRecord : AudioDevice::Capabilities::CapabilityPlay;
	// The bus is tested first, so a Bluetooth headset is reported as Bluetooth.
	if (device.bus == "bluetooth")
		d.type = AudioDevice::Type::Bluetooth;
	else if (device.formFactor == "headset")
		d.type = AudioDevice::Type::Headset;
	else if (device.formFactor == "headphone")
		d.type = AudioDevice::Type::Headphones;
	else
		d.type = device.source ? AudioDevice::Type::Microphone : AudioDevice::Type::Speaker;
	d.isDefault = device.isDefault;
	// UINT32_MAX is PulseAudio's invalid index: no card. The source and the sink of card 3 share
	// "pulse:card:3"; a device without a card is keyed by its own id.
	d.cardKey = device.card == UINT32_MAX ? d.id : "pulse:card:" + std::to_string(device.card);
	return d;
}

bool PulseCard::startCapture() {
	return connectStream(true);
}

void PulseCard::stopCapture() {
	disconnectStream();
}

bool PulseCard::startPlayback() {
	return connectStream(false);
}

void PulseCard::stopPlayback() {
	disconnectStream();
}

bool PulseCard::connectStream(bool record) {
	const PulseLibrary &pa = mPulse->api();
	pa_threaded_mainloop *loop = mPulse->loop();
	const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<uint32_t>(kSampleRate), 1};
	pa_buffer_attr attr;
	// The value -1 leaves a size to the server. Playback aims at two buffered frames, refilled by
	// at least one; recording uses fragsize, one frame per fragment.
	attr.maxlength = static_cast<uint32_t>(-1);
	attr.tlength = static_cast<uint32_t>(2 * kFrameBytes);
	attr.prebuf = static_cast<uint32_t>(-1);
	attr.minreq = static_cast<uint32_t>(kFrameBytes);
	attr.fragsize = static_cast<uint32_t>(kFrameBytes);
	pa.pa_threaded_mainloop_lock(loop);
	// Leftovers of an earlier stream must not be heard in this one.
	mCarry.clear();
	mStream = pa.pa_stream_new(mPulse->context(), record ? "tessaron capture" : "tessaron playback", &spec, nullptr);
	if (!mStream) {
		pa.pa_threaded_mainloop_unlock(loop);
		return false;
	}
	// Wakes the wait below; without the signal it could sleep on after the stream is ready.
	pa.pa_stream_set_state_callback(
	    mStream,
	    [](pa_stream *, void *userData) {
		    const auto *pulse = static_cast<const PulseContext *>(userData);
		    pulse->api().pa_threaded_mainloop_signal(pulse->loop(), 0);
	    },
	    mPulse.get());
	int result;
	if (record) {
		pa.pa_stream_set_read_callback(mStream, &PulseCard::onRead, this);
		result = pa.pa_stream_connect_record(mStream, mDeviceName.c_str(), &attr, PA_STREAM_ADJUST_LATENCY);
	} else {
		pa.pa_stream_set_write_callback(mStream, &PulseCard::onWrite, this);
		result = pa.pa_stream_connect_playback(mStream, mDeviceName.c_str(), &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
		                                       nullptr);
	}
	// If connecting fails at once, this value skips the wait and leads to the failure path.
	pa_stream_state_t state = PA_STREAM_FAILED;
	// The wait releases the lock while it sleeps, so the mainloop can make progress. The state is
	// read again after each wake-up, as a signal need not mean that this stream is ready.
	if (result == 0)
		while ((state = pa.pa_stream_get_state(mStream)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(state))
			pa.pa_threaded_mainloop_wait(loop);
	pa.pa_threaded_mainloop_unlock(loop);
	if (state == PA_STREAM_READY) return true;
	log::warning("media", "PulseAudio: cannot open " + description().id + ": " +
	                          pa.pa_strerror(pa.pa_context_errno(mPulse->context())));
	// A failed stream is released too, which leaves mStream null and makes a later stop do
	// nothing.
	disconnectStream();
	return false;
}

void PulseCard::disconnectStream() {
	if (!mStream) return;
	const PulseLibrary &pa = mPulse->api();
	// While the lock is held no callback runs, and once they are cleared none can reach this
	// object again, even if the library keeps the stream a little longer.
	pa.pa_threaded_mainloop_lock(mPulse->loop());
	pa.pa_stream_set_state_callback(mStream, nullptr, nullptr);
	pa.pa_stream_set_read_callback(mStream, nullptr, nullptr);
	pa.pa_stream_set_write_callback(mStream, nullptr, nullptr);
	pa.pa_stream_disconnect(mStream);
	pa.pa_stream_unref(mStream);
	mStream = nullptr;
	pa.pa_threaded_mainloop_unlock(mPulse->loop());
}

void PulseCard::onRead(pa_stream *stream, size_t, void *userData) {
	auto *self = static_cast<PulseCard *>(userData);
	const PulseLibrary &pa = self->mPulse->api();
	while (pa.pa_stream_readable_size(stream) > 0) {
		const void *data = nullptr;
		size_t bytes = 0;
		// Zero bytes means an empty buffer with nothing to drop; samples already carried wait for
		// the next call.
		if (pa.pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) return;
		const size_t count = bytes / sizeof(int16_t);
		// A hole in the stream is heard as silence.
		if (data) {
			const size_t start = self->mCarry.size();
			self->mCarry.resize(start + count);
			std::memcpy(self->mCarry.data() + start, data, count * sizeof(int16_t));
		} else {
			self->mCarry.insert(self->mCarry.end(), count, int16_t{0});
		}
		// Needed for a hole as well: without it the next peek would return the same fragment.
		pa.pa_stream_drop(stream);
	}
	// With two and a half frames carried, two are delivered and the half stays at the front.
	size_t used = 0;
	for (; self->mCarry.size() - used >= kFrameSamples; used += kFrameSamples)
		self->deliverCaptured(self->mCarry.data() + used, kFrameSamples);
	self->mCarry.erase(self->mCarry.begin(), self->mCarry.begin() + used);
}

void PulseCard::onWrite(pa_stream *stream, size_t bytes, void *userData) {
	auto *self = static_cast<PulseCard *>(userData);
	const size_t wanted = bytes / sizeof(int16_t);
	// Only whole frames are rendered: a request for one and a half with nothing carried renders
	// two and keeps the last half.
	while (self->mCarry.size() < wanted) {
		int16_t frame[kFrameSamples];
		self->renderPlayback(frame, kFrameSamples);
		self->mCarry.insert(self->mCarry.end(), frame, frame + kFrameSamples);
	}
	// With no free callback given, PulseAudio copies the samples, so they can be erased right
	// after.
	self->mPulse->api().pa_stream_write(stream, self->mCarry.data(), wanted * sizeof(int16_t), nullptr, 0,
	                                    PA_SEEK_RELATIVE);
	self->mCarry.erase(self->mCarry.begin(), self->mCarry.begin() + wanted);
}

} // namespace media
} // namespace tessaron
