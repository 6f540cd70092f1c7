// The test-pattern camera as a source: frame n of the pattern every 40 ms, n counting from 0 for the source's
// whole life, so that every reader sees the same numbered frames.
#pragma once

#include <memory>

#include "video/i420-image.hh"
#include "video/video-source.hh"

namespace tessaron {
namespace video {

class PatternSource : public PacedSource {
public:
	PatternSource();
	~PatternSource() override;

protected:
	void capture() override;

private:
	I420Image mImage;
	uint32_t mCounter = 0;
};

} // namespace video
} // namespace tessaron
