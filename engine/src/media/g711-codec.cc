// G.711 µ-law and A-law (librem's tables), 8 kHz, one byte per sample. A lost packet is concealed by repeating
// the last frame heard, fading out over three packets.
#include <re.h>
#include <rem.h>

#include <algorithm>

#include "media/g711-codec.hh"

namespace tessaron {
namespace media {

namespace {
constexpr int kG711Rate = 8000;
// The longest frame we repeat: 60 ms.
constexpr size_t kHistory = kG711Rate * 60 / 1000;
} // namespace

G711Encoder::G711Encoder(bool alaw) : mAlaw(alaw) {}

size_t G711Encoder::encode(const int16_t *samples, size_t count, uint8_t *out, size_t capacity) {
	const size_t n = std::min(count, capacity);
	for (size_t i = 0; i < n; ++i)
		out[i] = mAlaw ? g711_pcm2alaw(samples[i]) : g711_pcm2ulaw(samples[i]);
	return n;
}

int G711Encoder::sampleRate() const {
	return kG711Rate;
}

G711Decoder::G711Decoder(bool alaw) : mAlaw(alaw), mConcealer(kHistory) {}

int G711Decoder::sampleRate() const {
	return kG711Rate;
}

size_t G711Decoder::decode(const uint8_t *payload, size_t size, int16_t *out, size_t capacity) {
	const size_t n = std::min(size, capacity);
	for (size_t i = 0; i < n; ++i)
		out[i] = mAlaw ? g711_alaw2pcm(payload[i]) : g711_ulaw2pcm(payload[i]);
	mConcealer.heard(out, n);
	return n;
}

void G711Decoder::conceal(const uint8_t *, size_t, int16_t *out, size_t count) {
	mConcealer.conceal(out, count);
}

} // namespace media
} // namespace tessaron
