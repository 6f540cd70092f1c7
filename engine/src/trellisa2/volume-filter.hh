// The trellisa2 volume filter: passes frames through with a linear gain and keeps the power of the last
// frame it passed, in dB (TS_VOLUME_GET; -120 until a frame passed, and for silence).
#pragma once

#include "trellisa2/filter.hh"

namespace tessaron {
namespace trellisa2 {

class VolumeFilter : public _TSFilter {
public:
	VolumeFilter() : _TSFilter(1, 1) {}
	int callMethod(unsigned int id, void *arg) override;
	void process() override;

private:
	float mGain = 1.0f;
	float mLevelDb = media::kSilenceDb;
};

} // namespace trellisa2
} // namespace tessaron
