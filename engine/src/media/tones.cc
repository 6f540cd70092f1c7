#include "media/tones.hh"

#include <re.h>
#include <rem.h>

#include <cctype>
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
		second.resize(buffer->end / sizeof(int16_t));
		std::memcpy(second.data(), buffer->buf, second.size() * sizeof(int16_t));
	}
	mem_deref(buffer);
	return generated && !second.empty();
}

} // namespace media
} // namespace tessaron
