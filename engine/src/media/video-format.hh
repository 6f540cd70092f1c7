// What the media floor knows of video to carry it in files and recordings: the codecs' names, the largest frame, and
// the steady clock the pictures are timed by. The codecs themselves, the RTP payloads and the sources are video/'s.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tessaron {
namespace video {

enum class VideoCodec { Vp8, H264 };

// Larger than any frame the encoder makes at our sizes and bit rates (a key frame at 1.5 Mbit/s is ~100 KB).
constexpr size_t kMaxVideoFrame = 512 * 1024;

// The engine's steady clock in milliseconds (the clock of capture and frame times).
inline int64_t steadyMs() {
	return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
	    .count();
}

} // namespace video
} // namespace tessaron
