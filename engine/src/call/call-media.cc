/*
 * Runs the audio of one call, from the negotiated result to the sound cards or a conference mixer.
 * start() builds a stream when the codec changes, attaches it and hands the network settings to
 * the session; stop() undoes this. The link object outlives each stream and carries counters,
 * levels, mute and gain between the session, the stream and this class. A repeating timer turns
 * those counters into statistics and a quality score, and reports a peer that has gone silent.
 */
#include "call/call-media.hh"

#include <tessaron/call-params.hh>
#include <tessaron/core.hh>

#include <algorithm>
#include <cstring>

#include "call/call-impl.hh"
#include "call/calls-service.hh"
#include "logging/log.hh"
#include "media/audio-device-impl.hh"
#include "media/audio-devices.hh"

namespace tessaron {

namespace {
using Capability = AudioDevice::Capabilities;
using Clock = std::chrono::steady_clock;
constexpr size_t kWindow = 5; // seconds of loss and quality
// Each INFO announces a tone of 100 ms, so this spacing leaves 100 ms of pause before the next
// key.
constexpr auto kInfoKeyPeriod = std::chrono::milliseconds(200);

bool validKey(char key) {
	// strchr also finds the terminating zero of the list, so '\0' must be refused first. Lower
	// case letters are refused too; sendDtmfs() raises them beforehand.
	return key != '\0' && std::strchr("0123456789*#ABCD", key) != nullptr;
}

Core::Impl &coreOf(Call::Impl &call) {
	return call.service->core();
}
} // namespace

// The score runs from 5 down to 1, as the penalty is capped at 4. With 4 % loss, 70 ms jitter and
// a 0.4 s round trip the penalty is 1 + 1 + 0.5, which gives 2.5. Jitter up to 20 ms costs
// nothing.
float CallQuality::of(float lossPercent, float jitterMs, float roundTripSeconds) {
	const float penalty =
	    lossPercent * 0.25f + std::max(0.0f, jitterMs - 20.0f) * 0.02f + (roundTripSeconds > 0.3f ? 0.5f : 0.0f);
	return 5.0f - std::min(4.0f, penalty);
}

CallMedia::CallMedia(Call::Impl &call) : mCall(call) {}

// The timers capture this object and the cards and mixer hold bare pointers to its stream, so all
// of them must be released before the members go.
CallMedia::~CallMedia() {
	stop();
}

media::AudioCard *CallMedia::card(Capability direction) const {
	return (direction == Capability::CapabilityRecord ? mInputCard : mOutputCard).get();
}

std::shared_ptr<AudioDevice> CallMedia::device(Capability direction) const {
	const auto &chosen = direction == Capability::CapabilityRecord ? mInput : mOutput;
	return chosen ? chosen : coreOf(mCall).audio->inUse(direction);
}

// Can be repeated: only what is not yet attached is added. A call in a mixer returns early and
// never touches the sound cards, so it is connected to one or the other.
void CallMedia::attach() {
	if (!mStream) return;
	if (mMixer) {
		if (mMixerSlot < 0) mMixerSlot = mMixer->addMember(mStream.get(), mStream.get());
		if (mMixerSlot < 0) log::warning("media", "the conference has no room for the call");
		return;
	}
	auto &devices = *coreOf(mCall).audio;
	// The device in use is kept as the call's own choice, so a later attach() returns to it even
	// if the core has moved to another.
	if (!mInput) mInput = devices.inUse(Capability::CapabilityRecord);
	if (!mOutput) mOutput = devices.inUse(Capability::CapabilityPlay);
	if (mInput && !mInputCard) {
		mInputCard = mInput->impl().card;
		if (!mInputCard->addCaptureSink(mStream.get())) {
			log::warning("media", "the call cannot capture from " + mInput->getId());
			// Clearing the card keeps "attached" true to the facts: detach() will not remove a
			// sink that was never added, and the next attach() tries again.
			mInputCard.reset();
		}
	}
	if (mOutput && !mOutputCard) {
		mOutputCard = mOutput->impl().card;
		if (!mOutputCard->addPlaybackSource(mStream.get())) {
			log::warning("media", "the call cannot play on " + mOutput->getId());
			mOutputCard.reset();
		}
	}
}

// Must run while mStream still points at the attached stream, since that pointer is what the mixer
// and the cards remove. The mixer and the chosen devices are kept, so attach() can reconnect to
// them.
void CallMedia::detach() {
	if (mMixer && mStream) mMixer->removeMember(mStream.get());
	mMixerSlot = -1;
	if (mInputCard) mInputCard->removeCaptureSink(mStream.get());
	if (mOutputCard) mOutputCard->removePlaybackSource(mStream.get());
	mInputCard.reset();
	mOutputCard.reset();
}

media::AudioStream::Processing CallMedia::processing() const {
	// Files and the null devices have no room between speaker and microphone: nothing to take out there.
	const auto input = device(Capability::CapabilityRecord);
	const bool hears = input && input->getDriverName() != "File" && input->getDriverName() != "Null";
	auto core = coreOf(mCall).core();
	media::AudioStream::Processing processing;
	processing.cancelEcho = hears && core && core->echoCancellationEnabled();
	processing.suppressNoise = hears && core && core->noiseSuppressionEnabled();
	return processing;
}

void CallMedia::start(const AudioNegotiation &agreed) {
	if (!agreed.agreed || !mCall.session) {
		stop();
		return;
	}
	Core::Impl &core = coreOf(mCall);
	// A renegotiation that changes only the direction, address or port keeps the stream, and with
	// it the codec state and jitter buffer.
	const bool codecChanged = !mStream || agreed.codec != mAgreed.codec || agreed.clockRate != mAgreed.clockRate ||
	                          agreed.fmtp != mAgreed.fmtp;
	// The peer's silence counts from when we listen again (after a hold), not from its last packet before.
	if (receives(agreed.direction) && !(mStream && receives(mAgreed.direction))) mListeningSince = Clock::now();
	// Assigned only after the comparisons above, which need the previous agreement.
	mAgreed = agreed;
	if (codecChanged) {
		std::string error;
		auto stream = media::AudioStream::create(mLink, agreed.codec, agreed.clockRate, agreed.fmtp,
		                                         std::max(0, core.cfg().engineInt("rtp", "audio_jitt_comp", 60)),
		                                         processing(), error);
		if (!stream) {
			log::error("media", "no audio in the call: " + error);
			stop();
			return;
		}
		// A stream created in mid-call takes over the recording, the hold sound and the held
		// state, so a codec change does not interrupt them.
		stream->setRecorder(mRecorder.get());
		stream->setHoldSound(&mHoldMusic);
		stream->setHeld(mHeld);
		// The old stream leaves the devices before the new one comes: within one frame.
		detach();
		// The old stream is let go here, after detach() has taken its pointer out of the mixer and
		// the cards.
		mStream = std::move(stream);
	}
	mStream->setDirections(sends(agreed.direction), receives(agreed.direction));
	attach();

	media::RtpStream::Settings settings;
	settings.remoteAddress = agreed.remoteAddress;
	settings.remotePort = agreed.remotePort;
	settings.payloadType = agreed.payloadType;
	settings.clockRate = agreed.clockRate;
	settings.telephoneEvent = agreed.telephoneEvent;
	settings.telephoneEventRate = agreed.telephoneEventRate;
	settings.peerTypes = agreed.peerTypes;
	settings.send = sends(agreed.direction);
	settings.receive = receives(agreed.direction);
	settings.cname = mCall.rtcpName();
	mCall.session->startMedia(mLink, settings);
	// Later negotiations find the ticker running and leave it alone, so mStartedAt remains the
	// starting point for the first sample.
	if (!mTicker) {
		mStartedAt = Clock::now();
		mTicker = core.timers.start(kStatsPeriod, [this] { tick(); });
	}
}

// Harmless when nothing is running, as both the failure paths of start() and the destructor rely
// on. An open recording ends here. The quality sums are kept, so the average can still be read
// after the call.
void CallMedia::stop() {
	detach();
	mStream.reset();
	mRecorder->close();
	// The timers are gone once the call ended (its core may be gone too when the last reference goes).
	for (Timers::Id *timer : {&mTicker, &mInfoTimer})
		if (*timer) {
			// The id is zeroed after cancelling, so a second stop() does not reach for the core
			// and a later start() sets the ticker again.
			coreOf(mCall).timers.cancel(*timer);
			*timer = 0;
		}
	mInfoKeys.clear();
	mLink->recordLevelDb = media::kSilenceDb;
	mLink->playLevelDb = media::kSilenceDb;
}

// Returns the slot, negative when the mixer is full or no stream exists yet; in the latter case
// the attach() in start() joins later. detach() comes before the assignment because it must leave
// the old mixer.
int CallMedia::joinMixer(media::ConferenceMixer *mixer) {
	if (mMixer == mixer) return mMixerSlot;
	detach();
	mMixer = mixer;
	attach();
	return mMixerSlot;
}

void CallMedia::leaveMixer() {
	if (!mMixer) return;
	detach();
	mMixer = nullptr;
	attach();
}

void CallMedia::setHeld(bool held) {
	if (held && !mHoldMusicLoaded) {
		// Once per call: the streams may be reading it afterwards.
		mHoldMusicLoaded = true;
		// The flag is already set, so an empty path or a file that fails to load is not tried
		// again on the next hold.
		const std::string path = coreOf(mCall).cfg().engineString("sound", "hold_music", "");
		std::string error;
		if (!path.empty() && !mHoldMusic.load(path, error))
			log::warning("media", "no hold music, the held peer hears silence: " + error);
	}
	// Remembered even without a stream, so that start() can pass it to the one it creates.
	mHeld = held;
	if (mStream) mStream->setHeld(held);
}

bool CallMedia::startRecording(const std::string &path, std::string &error) {
	// The stream has held this recorder since its creation, so opening the file is enough, and
	// recording can also be requested before the audio starts.
	if (!mRecorder->open(path, error, MediaFileFormat::Unknown, true)) return false;
	log::message("media", "the call is recorded");
	return true;
}

void CallMedia::stopRecording() {
	mRecorder->close();
}

bool CallMedia::microphoneMuted() const {
	return mLink->microphoneMuted;
}

// Stored in the link rather than the stream, so muting survives a codec change and can be set
// before there is a stream.
void CallMedia::setMicrophoneMuted(bool muted) {
	mLink->microphoneMuted = muted;
}

bool CallMedia::speakerMuted() const {
	return mLink->speakerMuted;
}

void CallMedia::setSpeakerMuted(bool muted) {
	mLink->speakerMuted = muted;
}

float CallMedia::microphoneGain() const {
	return mLink->microphoneGain;
}

void CallMedia::setMicrophoneGain(float gain) {
	// A negative gain would invert the signal, so it becomes 0, which is silence.
	mLink->microphoneGain = std::max(0.0f, gain);
}

float CallMedia::speakerGain() const {
	return mLink->speakerGain;
}

void CallMedia::setSpeakerGain(float gain) {
	mLink->speakerGain = std::max(0.0f, gain);
}

float CallMedia::recordVolume() const {
	// In a conference no card is attached, so silence is reported whatever level the link holds.
	return mStream && mInputCard ? mLink->recordLevelDb.load() : media::kSilenceDb;
}

float CallMedia::playVolume() const {
	return mStream && mOutputCard ? mLink->playLevelDb.load() : media::kSilenceDb;
}

// Before the audio starts, or in a conference, only the choice is stored; the attach() that next
// connects the cards picks it up. False means no device or one that lacks the direction.
bool CallMedia::setDevice(Capability direction, const std::shared_ptr<AudioDevice> &device) {
	if (!device || !device->hasCapability(direction)) return false;
	const bool input = direction == Capability::CapabilityRecord;
	auto &chosen = input ? mInput : mOutput;
	if (chosen == device) return true;
	chosen = device;
	if (mStream) {
		// The stream keeps its state (codec, jitter buffer): only the device under it changes.
		auto &attached = input ? mInputCard : mOutputCard;
		if (attached) {
			if (input)
				attached->removeCaptureSink(mStream.get());
			else
				attached->removePlaybackSource(mStream.get());
			attached.reset();
		}
		attach();
	}
	return true;
}

bool CallMedia::sendDtmfs(const std::string &keys) {
	std::string upper;
	// The whole string is checked before anything is sent: "12x" sends no key at all, while "1a"
	// goes out as "1A".
	for (char key : keys) {
		const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
		if (!validKey(k)) return false;
		upper += k;
	}
	const auto &cfg = coreOf(mCall).cfg();
	// Events in the audio stream need a payload type agreed with the peer (negative means none)
	// and both settings in favour; otherwise the keys go out as INFO requests.
	const bool events = mAgreed.telephoneEvent >= 0 && cfg.engineBool("sip", "use_rfc2833", true) &&
	                    !cfg.engineBool("sip", "use_info", false);
	if (events && mCall.session) {
		mCall.session->sendDtmf(upper);
		return true;
	}
	// With a key waiting or the timer running, the new keys only join the queue, which keeps their
	// order and spacing. For "12" on an idle queue, 1 leaves now and 2 after 200 ms.
	const bool idle = mInfoKeys.empty() && !mInfoTimer;
	mInfoKeys += upper;
	if (idle) sendNextInfoKey();
	return true;
}

void CallMedia::sendNextInfoKey() {
	mInfoTimer = 0;
	if (mInfoKeys.empty() || !mCall.session) return;
	const char key = mInfoKeys.front();
	mInfoKeys.erase(0, 1);
	mCall.session->sendInfo("application/dtmf-relay", std::string("Signal=") + key + "\r\nDuration=100\r\n");
	// Started even after the last key, so that a key pressed right afterwards still waits its
	// turn. The next run then finds the queue empty and the chain ends.
	mInfoTimer = coreOf(mCall).timers.start(std::chrono::duration_cast<std::chrono::milliseconds>(kInfoKeyPeriod),
	                                        [this] { sendNextInfoKey(); });
}

void CallMedia::cancelDtmfs() {
	// A running timer is left to expire; it finds no keys and sends nothing.
	mInfoKeys.clear();
	if (mCall.session) mCall.session->cancelDtmf();
}

// Mean of the latest scores, at most five, or -1 before the first tick.
float CallMedia::currentQuality() const {
	if (mQualities.empty()) return -1;
	double sum = 0;
	for (float q : mQualities)
		sum += q;
	return static_cast<float>(sum / mQualities.size());
}

float CallMedia::averageQuality() const {
	return mQualityCount ? static_cast<float>(mQualitySum / mQualityCount) : -1;
}

void CallMedia::tick() {
	Core::Impl &core = coreOf(mCall);
	// Set again before anything else, so that a stop() reached through the callbacks below cancels
	// the new timer too.
	mTicker = core.timers.start(kStatsPeriod, [this] { tick(); });
	const media::StreamLink &link = *mLink;
	const Sample now{Clock::now(), link.sentBytes, link.receivedBytes, link.expectedPackets, link.receivedPackets};
	// The first tick has no earlier sample and measures from zero counters at mStartedAt.
	const Sample previous = mSamples.empty() ? Sample{mStartedAt, 0, 0, 0, 0} : mSamples.back();
	mSamples.push_back(now);
	// Six samples enclose five intervals, so loss is measured across the window while bandwidth
	// uses only the last interval.
	while (mSamples.size() > kWindow + 1)
		mSamples.pop_front();

	CallStats::Values values;
	// The lower bound prevents a division by zero. Bandwidth is in kbit/s: 20000 bytes in one
	// second give 160.
	const double seconds = std::max(0.001, std::chrono::duration<double>(now.at - previous.at).count());
	values.uploadBandwidth = static_cast<float>((now.sentBytes - previous.sentBytes) * 8 / 1000.0 / seconds);
	values.downloadBandwidth = static_cast<float>((now.receivedBytes - previous.receivedBytes) * 8 / 1000.0 / seconds);
	const Sample &oldest = mSamples.size() > 1 ? mSamples.front() : Sample{mStartedAt, 0, 0, 0, 0};
	const double expected = static_cast<double>(now.expected) - static_cast<double>(oldest.expected);
	const double received = static_cast<double>(now.received) - static_cast<double>(oldest.received);
	// With 250 packets expected and 240 received the loss is 4 %. Receiving more than expected
	// counts as 0, as does a window in which nothing was expected.
	values.receiverLossRate = expected > 0 ? static_cast<float>(std::max(0.0, 1.0 - received / expected) * 100) : 0;
	values.senderLossRate = link.senderLossPercent;
	values.jitterBufferSizeMs = link.jitterBufferMs;
	values.receiverInterarrivalJitter = link.interarrivalJitterMs;
	values.senderInterarrivalJitter = link.peerJitterMs;
	values.roundTripDelay = link.roundTripSeconds;
	values.latePacketsCumulativeNumber = link.latePackets;
	values.srtpSuite = mCall.dtls.secure ? mCall.dtls.suite : mAgreed.srtpSuite;
	// ZRTP keys take precedence: its suite replaces the one from DTLS or from the negotiation.
	if (mCall.zrtp.secure) {
		const auto &result = mCall.zrtp.result;
		values.srtpSuite = result.srtpSuite;
		values.zrtpCipher = zrtp::displayName(result.algorithms.cipher);
		values.zrtpKeyAgreement = zrtp::displayName(result.algorithms.keyAgreement);
		values.zrtpHash = zrtp::displayName(result.algorithms.hash);
		values.zrtpAuthTag = zrtp::displayName(result.algorithms.authTag);
		values.zrtpSas = zrtp::displayName(result.algorithms.sasType);
	}
	// A new object each tick, so whoever kept the previous one still reads unchanged values.
	mStats = std::make_shared<CallStats>(values);

	const float quality =
	    CallQuality::of(values.receiverLossRate, values.receiverInterarrivalJitter, values.roundTripDelay);
	mQualities.push_back(quality);
	while (mQualities.size() > kWindow)
		mQualities.pop_front();
	// These totals are never trimmed, unlike the window above, so averageQuality() covers every
	// tick.
	mQualitySum += quality;
	++mQualityCount;

	mCall.statsUpdated(mStats);
	if (!mStream) return;
	// A peer that should send and sends nothing: the call is dead.
	const int timeout = core.cfg().engineInt("rtp", "nortp_timeout", 30);
	const int64_t last = link.lastReceivedMs;
	// The later of the two moments counts: after a 60 s hold the last packet is old, yet the peer
	// gets the full timeout from the resumption.
	const auto lastHeard = std::max(mListeningSince, Clock::time_point(std::chrono::milliseconds(last)));
	// A timeout of 0 or less turns the check off. It applies only while we expect audio and the
	// streams run, so a held call is not ended for its silence.
	if (timeout > 0 && receives(mAgreed.direction) && mCall.state == Call::State::StreamsRunning &&
	    Clock::now() - lastHeard > std::chrono::seconds(timeout))
		mCall.noRtp();
}

} // namespace tessaron
