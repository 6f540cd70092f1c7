// Screen sharing under X11: a whole X screen (by its number) or one window (by its id), read through the MIT
// shared-memory extension at 15 frames a second at most and converted to I420. A window is read where it stands
// on the screen, at the size it had when the sharing began (cut to the screen, even); when it goes away, the
// source ends. X errors on the source's own connection are taken as failures of the capture, never as fatal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "video/i420-image.hh"
#include "video/video-source.hh"

namespace tessaron {
namespace video {

// Converts 32-bit pixels in memory order blue, green, red, unused into `image` (its size; `bgra` holds at least
// that many rows of `stride` bytes), with ITU-R BT.601 studio-range colours, chroma averaged over 2x2 pixels.
void bgraToI420(const uint8_t *bgra, int stride, I420Image &image);

class ScreenSource : public PacedSource {
public:
	static constexpr int kMaxFps = 15;
	enum class Kind { Screen, Window };
	// Opens the display of $DISPLAY and checks the screen or window; null (error set) when it cannot be shared.
	static std::shared_ptr<ScreenSource> open(Kind kind, uint64_t id, std::string &error);
	~ScreenSource() override;

protected:
	void capture() override;

private:
	struct X11;
	ScreenSource(std::unique_ptr<X11> x11, const std::string &name, int width, int height);

	std::unique_ptr<X11> mX11;
	I420Image mImage;
};

} // namespace video
} // namespace tessaron
