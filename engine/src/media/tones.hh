// Tones the engine generates itself, at the engine rate: DTMF with librem's tone generator, and the call
// progress tones (busy, end of call, call waiting).
#pragma once

#include <initializer_list>

#include "media/audio-format.hh"

namespace tessaron {
namespace media {

// One second of the DTMF tone of digit ('0'-'9', '*', '#', 'A'-'D', letters in either case); false for any
// other character.
bool dtmfTone(char digit, Samples &second);

// One period of a progress tone: onMs of the frequencies summed (-15 dBFS each), then offMs of silence.
Samples cadence(std::initializer_list<int> frequencies, int onMs, int offMs);
// Busy: 480 + 620 Hz, 0.5 s on and off, three times (one period; play it for 3 s).
Samples busyTone();
// End of a call: three short 440 Hz pips (one period; play it for 3 periods).
Samples endOfCallTone();
// A call waiting: one 440 Hz beep every 10 s (one period; loop it).
Samples callWaitingTone();

} // namespace media
} // namespace tessaron
