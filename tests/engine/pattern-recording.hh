// A video recording made the way the engine records a video call: a 1 kHz tone beside the test pattern (frames
// numbered from 0, 640x480, 25 a second, VP8) in a Matroska file, for the players and views that show one.
#pragma once

#include <string>

namespace test {

// False (error set) when the file cannot be written.
bool writePatternRecording(const std::string &path, double seconds, std::string &error);

} // namespace test
