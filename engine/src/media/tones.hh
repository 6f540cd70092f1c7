// Tones the engine generates itself, at the engine rate, with librem's tone generator.
#pragma once

#include "media/audio-format.hh"

namespace tessaron {
namespace media {

// One second of the DTMF tone of digit ('0'-'9', '*', '#', 'A'-'D', letters in either case); false for any
// other character.
bool dtmfTone(char digit, Samples &second);

} // namespace media
} // namespace tessaron
