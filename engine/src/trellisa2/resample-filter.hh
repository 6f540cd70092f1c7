// The trellisa2 resampler: converts frames from an input rate and channel count to output ones (set with
// the TS_FILTER_* methods; 48 kHz mono both sides until then). Channels are mixed down to mono before the
// rate conversion and copied out to the output count after it.
#pragma once

#include "media/resampler.hh"
#include "trellisa2/filter.hh"

namespace tessaron {
namespace trellisa2 {

class ResampleFilter : public _TSFilter {
public:
	ResampleFilter() : _TSFilter(1, 1) {}
	int callMethod(unsigned int id, void *arg) override;
	void process() override;

private:
	int mInRate = media::kSampleRate;
	int mOutRate = media::kSampleRate;
	int mInChannels = 1;
	int mOutChannels = 1;
	bool mReady = false;
	media::Resampler mResampler;
};

} // namespace trellisa2
} // namespace tessaron
