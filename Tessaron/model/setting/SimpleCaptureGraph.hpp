// The microphone test: a small media graph that captures from the chosen microphone, measures the level,
// and feeds the chosen speaker at zero gain so that nothing is heard. SettingsModel owns the one graph,
// built while a media settings view is open and no call runs.
#pragma once

#include <string>

#include <trellisa2/trellisa2.h>

namespace TrellisaUtils {

class SimpleCaptureGraph {
public:
	// Both cards are looked up among the core's audio devices; without either the graph stays empty and can
	// never start.
	SimpleCaptureGraph(const std::string &captureCardId, const std::string &playbackCardId);
	~SimpleCaptureGraph();
	SimpleCaptureGraph(const SimpleCaptureGraph &) = delete;
	SimpleCaptureGraph &operator=(const SimpleCaptureGraph &) = delete;

	void init();
	void destroy();
	void start();
	void stop();
	bool isRunning() const;
	// The measured level as a linear power ratio (10^(dB/10)); 0 without a graph.
	float getCaptureVolume();
	// Gains of the two sound cards; 0 (read) or nothing (write) while the graph does not run.
	float getCaptureGain();
	void setCaptureGain(float gain);
	float getPlaybackGain();
	void setPlaybackGain(float gain);

private:
	static void deviceNotify(void *userData, TSFilter *filter, unsigned int event, void *eventData);
	// The resampler follows the formats of the two cards.
	void configureResampler();
	float readGain(TSFilter *filter, unsigned int method);
	void writeGain(TSFilter *filter, unsigned int method, float gain);

	bool running = false;
	std::string captureCardId;
	std::string playbackCardId;
	TSFilter *audioSink = nullptr;
	TSFilter *audioCapture = nullptr;
	TSFilter *captureVolumeFilter = nullptr;
	TSFilter *playbackVolumeFilter = nullptr;
	TSFilter *resamplerFilter = nullptr;
	TSTicker *ticker = nullptr;
	TSSndCard *playbackCard = nullptr;
	TSSndCard *captureCard = nullptr;
	TSFactory *tsFactory = nullptr;
};

// A linear power ratio in decibels: 10 log10(volume), -120 for a volume of 0.00001 or less.
float linearToDb(float volume);

} // namespace TrellisaUtils
