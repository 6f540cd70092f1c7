/*
 * Draws consecutive numbered test pictures into one reused image, stamped with the time before
 * drawing.
 */
#include "video/pattern-source.hh"

#include "video/test-pattern.hh"

namespace tessaron {
namespace video {

PatternSource::PatternSource() : PacedSource(TestPattern::kName, kWidth, kHeight, kFps), mImage(width(), height()) {}

PatternSource::~PatternSource() {
	// Before mImage goes, since capture() draws into it.
	stop();
}

void PatternSource::capture() {
	const int64_t now = steadyMs();
	TestPattern::draw(mImage, mCounter++);
	deliver(mImage, now);
}

} // namespace video
} // namespace tessaron
