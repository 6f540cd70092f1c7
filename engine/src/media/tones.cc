/*
 * Fills sample buffers at the engine rate: a keypad digit through librem's DTMF generator, a
 * progress tone as a sum of sines followed by silence. The named tones are cadence() with fixed
 * frequencies and times.
 */
#include "media/tones.hh"

#include <re.h>
#include <rem.h>

#include <cctype>
#include <cmath>
#include <cstring>

namespace tessaron {
namespace media {

bool dtmfTone(char digit, Samples &second) {
	const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
	// librem answers any character, with silence for the ones it does not know.
	if (key == '\0' || !std::strchr("0123456789*#ABCD", key)) return false;
	struct mbuf *buffer = mbuf_alloc(kSampleRate * sizeof(int16_t));
	if (!buffer) return false;
	const bool generated = autone_dtmf(buffer, kSampleRate, key) == 0;
	if (generated) {
		// The buffer counts bytes and the tone is 16-bit samples, so its end is halved.
		second.resize(buffer->end / sizeof(int16_t));
		std::memcpy(second.data(), buffer->buf, second.size() * sizeof(int16_t));
	}
	mem_deref(buffer);
	return generated && !second.empty();
}

Samples cadence(std::initializer_list<int> frequencies, int onMs, int offMs) {
	const size_t on = static_cast<size_t>(kSampleRate) * onMs / 1000;
	Samples period(on + static_cast<size_t>(kSampleRate) * offMs / 1000, 0);
	// -15 dBFS is 32767 x 0.178, about 5827; the two sines of busyTone() together stay under
	// 11654, so saturate() has nothing to cut there.
	const double amplitude = 32767.0 * std::pow(10.0, -15.0 / 20.0);
	for (size_t i = 0; i < on; ++i) {
		double value = 0;
		for (int frequency : frequencies)
			value += amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / kSampleRate);
		period[i] = saturate(static_cast<float>(value));
	}
	return period;
}

Samples busyTone() {
	return cadence({480, 620}, 500, 500);
}

Samples endOfCallTone() {
	return cadence({440}, 100, 100);
}

Samples callWaitingTone() {
	return cadence({440}, 200, 9800);
}

} // namespace media
} // namespace tessaron
