/*
 * Records a capture device into a file, with the state deciding what each call may do. open()
 * readies the writer and leaves the recorder paused, start() hangs the sink on a card, and from
 * then on the card's frames go through the sink to the writer. pause() takes the sink off but
 * keeps the file open, so a later start() goes on in it; close() also ends the file.
 */
#include "media/recorder.hh"

#include <cmath>

#include "core/core-impl.hh"
#include "logging/log.hh"
#include "media/audio-devices.hh"

namespace tessaron {

namespace {
using Capability = AudioDevice::Capabilities;
} // namespace

RecorderParams::RecorderParams() = default;

MediaFileFormat RecorderParams::getFileFormat() const {
	return mFormat;
}

void RecorderParams::setFileFormat(MediaFileFormat format) {
	mFormat = format;
}

std::string RecorderParams::getVideoCodec() const {
	return mVideoCodec;
}

void RecorderParams::setVideoCodec(const std::string &mime) {
	mVideoCodec = mime;
}

std::shared_ptr<const AudioDevice> RecorderParams::getAudioDevice() const {
	return mDevice;
}

void RecorderParams::setAudioDevice(const std::shared_ptr<const AudioDevice> &device) {
	mDevice = device;
}

void Recorder::Impl::Sink::onCaptured(const int16_t *frame, size_t count) {
	writer.captured(frame, count);
	// The power in dB becomes a linear level: -20 dB gives a power of 0.01 and a level of 0.1.
	level = std::sqrt(std::pow(10.0f, media::powerDb(frame, count) / 10.0f));
}

Recorder::Impl::Impl(const std::shared_ptr<Core> &owner, std::shared_ptr<const RecorderParams> recorderParams) :
    core(owner), params(std::move(recorderParams)) {}

// Null when the core is gone or has no sound devices; start() then fails as it does without a
// card.
std::shared_ptr<media::AudioCard> Recorder::Impl::findCard() const {
	const auto owner = core.lock();
	media::AudioDevices *devices = owner ? owner->impl().audio : nullptr;
	const auto wanted = params->getAudioDevice();
	return devices ? devices->cardFor(wanted ? wanted->getId() : "", Capability::CapabilityRecord) : nullptr;
}

// Can be called with no card attached. The sink goes before the card's reference, as the card
// holds a plain pointer to it, and the level is cleared last so that a frame arriving before the
// removal does not leave its own.
void Recorder::Impl::detach() {
	if (card) card->removeCaptureSink(&sink);
	card.reset();
	sink.level = 0.0f;
}

Recorder::Recorder(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

Recorder::~Recorder() {
	close();
}

Recorder::Impl &Recorder::impl() const {
	return *mImpl;
}

int Recorder::open(const std::string &file) {
	// Ends a recording still open; the -1 for a closed recorder does not matter here. If the new
	// file then fails to open, the recorder stays closed.
	close();
	std::string error;
	if (!mImpl->sink.writer.open(file, error, mImpl->params->getFileFormat())) {
		log::warning("media", "recorder: " + error);
		return -1;
	}
	mImpl->file = file;
	mImpl->state = State::Paused;
	return 0;
}

int Recorder::start() {
	Impl &impl = *mImpl;
	if (impl.state == State::Closed) return -1;
	if (impl.state == State::Running) return 0;
	auto card = impl.findCard();
	if (!card || !card->addCaptureSink(&impl.sink)) {
		log::warning("media", "recorder: no capture device");
		return -1;
	}
	// Kept only once the card has taken the sink, so a failed start leaves the recorder paused and
	// can be tried again.
	impl.card = std::move(card);
	impl.state = State::Running;
	return 0;
}

int Recorder::pause() {
	if (mImpl->state == State::Closed) return -1;
	mImpl->detach();
	mImpl->state = State::Paused;
	return 0;
}

int Recorder::close() {
	if (mImpl->state == State::Closed) return -1;
	// The sink is taken off first, so that frames stop coming before the writer closes.
	mImpl->detach();
	mImpl->sink.writer.close();
	mImpl->state = State::Closed;
	return 0;
}

Recorder::State Recorder::getState() const {
	return mImpl->state;
}

int Recorder::getDuration() const {
	return mImpl->sink.writer.durationMs();
}

float Recorder::getCaptureVolume() const {
	return mImpl->state == State::Running ? mImpl->sink.level.load() : 0.0f;
}

std::string Recorder::getFile() const {
	return mImpl->file;
}

std::shared_ptr<const RecorderParams> Recorder::getParams() const {
	return mImpl->params;
}

} // namespace tessaron
