/*
 * Builds and drives a chain of media filters: microphone reader, volume meter, resampler, muted
 * volume, speaker writer. The constructor looks up both cards and calls init() when both are
 * found; start() then attaches the reader to the ticker and stop() detaches it. The running flag
 * they set gates the card gains, while the level comes from the meter. A format change reported by
 * a card returns through deviceNotify() and sets the resampler again. destroy(), which the
 * destructor calls, stops, unlinks and frees the filters and the ticker.
 */
#include "SimpleCaptureGraph.hpp"

#include <QDebug>
#include <cmath>

#include <tessaron/core.hh>
#include <tessaron/tessaron.h>

#include "model/core/CoreModel.hpp"

namespace TrellisaUtils {

SimpleCaptureGraph::SimpleCaptureGraph(const std::string &captureCardId, const std::string &playbackCardId) :
    captureCardId(captureCardId), playbackCardId(playbackCardId) {
	auto model = CoreModel::getInstance();
	auto core = model ? model->getCore() : nullptr;
	// Each step of the lookup passes a null on, so without a model or a core both cards stay null
	// and init() is not called.
	tsFactory = core ? tessaron_core_get_ts_factory(core->cPtr()) : nullptr;
	TSSndCardManager *manager = tsFactory ? ts_factory_get_snd_card_manager(tsFactory) : nullptr;
	if (manager) {
		playbackCard = ts_snd_card_manager_get_card(manager, playbackCardId.c_str());
		captureCard = ts_snd_card_manager_get_card(manager, captureCardId.c_str());
	}
	if (!playbackCard) qWarning("Cannot get playback card from TSFactory with : %s", playbackCardId.c_str());
	if (!captureCard) qWarning("Cannot get capture card from TSFactory with : %s", captureCardId.c_str());
	if (playbackCard && captureCard) init();
}

SimpleCaptureGraph::~SimpleCaptureGraph() {
	destroy();
}

void SimpleCaptureGraph::init() {
	if (!audioCapture) {
		audioCapture = ts_snd_card_create_reader(captureCard);
		// The callback gets a raw pointer to this object, so the filters must not outlive it;
		// destroy() frees them from the destructor.
		ts_filter_add_notify_callback(audioCapture, &SimpleCaptureGraph::deviceNotify, this, false);
	}
	if (!audioSink) {
		audioSink = ts_snd_card_create_writer(playbackCard);
		ts_filter_add_notify_callback(audioSink, &SimpleCaptureGraph::deviceNotify, this, false);
	}
	if (!captureVolumeFilter) captureVolumeFilter = ts_factory_create_filter(tsFactory, TS_VOLUME_ID);
	if (!playbackVolumeFilter) playbackVolumeFilter = ts_factory_create_filter(tsFactory, TS_VOLUME_ID);
	if (!resamplerFilter) resamplerFilter = ts_factory_create_filter(tsFactory, TS_RESAMPLE_ID);
	// Needs both card filters and the resampler to exist, which is why it comes after their
	// creation.
	configureResampler();
	ts_filter_link(audioCapture, 0, captureVolumeFilter, 0);
	ts_filter_link(captureVolumeFilter, 0, resamplerFilter, 0);
	ts_filter_link(resamplerFilter, 0, playbackVolumeFilter, 0);
	ts_filter_link(playbackVolumeFilter, 0, audioSink, 0);
	// The microphone is measured, never heard.
	float mute = 0.0f;
	ts_filter_call_method(playbackVolumeFilter, TS_VOLUME_SET_GAIN, &mute);
	if (!ticker) ticker = ts_ticker_new();
	running = false;
}

void SimpleCaptureGraph::configureResampler() {
	int captureRate = 0, playbackRate = 0, captureChannels = 0, playbackChannels = 0;
	ts_filter_call_method(audioCapture, TS_FILTER_GET_SAMPLE_RATE, &captureRate);
	ts_filter_call_method(audioSink, TS_FILTER_GET_SAMPLE_RATE, &playbackRate);
	ts_filter_call_method(audioCapture, TS_FILTER_GET_NCHANNELS, &captureChannels);
	ts_filter_call_method(audioSink, TS_FILTER_GET_NCHANNELS, &playbackChannels);
	// The microphone's format goes to the input side and the speaker's to the output side. A 16000
	// Hz mono microphone with a 48000 Hz stereo speaker gives 16000 to 48000 and 1 to 2 channels.
	ts_filter_call_method(resamplerFilter, TS_FILTER_SET_SAMPLE_RATE, &captureRate);
	ts_filter_call_method(resamplerFilter, TS_FILTER_SET_OUTPUT_SAMPLE_RATE, &playbackRate);
	ts_filter_call_method(resamplerFilter, TS_FILTER_SET_NCHANNELS, &captureChannels);
	ts_filter_call_method(resamplerFilter, TS_FILTER_SET_OUTPUT_NCHANNELS, &playbackChannels);
}

void SimpleCaptureGraph::deviceNotify(void *userData, TSFilter *, unsigned int event, void *) {
	if (event == TS_FILTER_OUTPUT_FMT_CHANGED) static_cast<SimpleCaptureGraph *>(userData)->configureResampler();
}

void SimpleCaptureGraph::destroy() {
	// The reader has to leave the ticker before its links are cut, or the ticker would still be
	// running a chain being taken apart.
	if (running) stop();
	if (audioSink) ts_filter_unlink(playbackVolumeFilter, 0, audioSink, 0);
	if (captureVolumeFilter && resamplerFilter) ts_filter_unlink(captureVolumeFilter, 0, resamplerFilter, 0);
	if (resamplerFilter && playbackVolumeFilter) ts_filter_unlink(resamplerFilter, 0, playbackVolumeFilter, 0);
	if (audioCapture) ts_filter_unlink(audioCapture, 0, captureVolumeFilter, 0);
	for (TSFilter **filter :
	     {&playbackVolumeFilter, &captureVolumeFilter, &resamplerFilter, &audioSink, &audioCapture}) {
		// Each pointer is cleared after its filter is freed, so a second destroy(), such as the
		// destructor's after an explicit one, finds nothing left to do.
		if (*filter) ts_filter_destroy(*filter);
		*filter = nullptr;
	}
	if (ticker) ts_ticker_destroy(ticker);
	ticker = nullptr;
}

void SimpleCaptureGraph::start() {
	// audioCapture is null when a card was missing, so such a graph stays stopped. A second start
	// does not attach the reader twice.
	if (running || !audioCapture) return;
	running = true;
	ts_ticker_attach(ticker, audioCapture);
}

void SimpleCaptureGraph::stop() {
	if (!running || !audioCapture) return;
	ts_ticker_detach(ticker, audioCapture);
	running = false;
}

bool SimpleCaptureGraph::isRunning() const {
	return running;
}

float SimpleCaptureGraph::getCaptureVolume() {
	if (!captureVolumeFilter) return 0.0f;
	float level = 0.0f;
	ts_filter_call_method(captureVolumeFilter, TS_VOLUME_GET, &level);
	// The meter reports decibels: -30 dB becomes 10^(-3) = 0.001.
	return static_cast<float>(std::pow(10.0, level / 10.0));
}

float linearToDb(float volume) {
	// The reverse of the conversion above, 0.01 giving -20. The floor keeps a zero volume from
	// becoming minus infinity.
	return std::fabs(volume) <= 0.00001f ? -120.0f : 10.0f * std::log10(volume);
}

float SimpleCaptureGraph::readGain(TSFilter *filter, unsigned int method) {
	float gain = 0.0f;
	// A stopped graph reads as 0, so a caller cannot tell that from a real gain of 0 without
	// isRunning().
	if (running && filter) ts_filter_call_method(filter, method, &gain);
	return gain;
}

void SimpleCaptureGraph::writeGain(TSFilter *filter, unsigned int method, float gain) {
	if (running && filter) ts_filter_call_method(filter, method, &gain);
}

float SimpleCaptureGraph::getCaptureGain() {
	return readGain(audioCapture, TS_AUDIO_CAPTURE_GET_VOLUME_GAIN);
}

void SimpleCaptureGraph::setCaptureGain(float gain) {
	writeGain(audioCapture, TS_AUDIO_CAPTURE_SET_VOLUME_GAIN, gain);
}

float SimpleCaptureGraph::getPlaybackGain() {
	return readGain(audioSink, TS_AUDIO_PLAYBACK_GET_VOLUME_GAIN);
}

void SimpleCaptureGraph::setPlaybackGain(float gain) {
	writeGain(audioSink, TS_AUDIO_PLAYBACK_SET_VOLUME_GAIN, gain);
}

} // namespace TrellisaUtils
