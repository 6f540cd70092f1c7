// G.711 µ-law (PCMU) and A-law (PCMA) at 8 kHz.
#pragma once

#include "media/audio-codec.hh"

namespace tessaron {
namespace media {

// Both classes fix the law at construction and turn one sample into one byte or back, up to the
// smaller of input and capacity.
class G711Encoder : public AudioEncoder {
public:
	explicit G711Encoder(bool alaw);
	int sampleRate() const override;
	size_t encode(const int16_t *samples, size_t count, uint8_t *out, size_t capacity) override;

private:
	const bool mAlaw;
};

class G711Decoder : public AudioDecoder {
public:
	explicit G711Decoder(bool alaw);
	int sampleRate() const override;
	size_t decode(const uint8_t *payload, size_t size, int16_t *out, size_t capacity) override;
	void conceal(const uint8_t *next, size_t nextSize, int16_t *out, size_t count) override;

private:
	const bool mAlaw;
	// Fed by decode() with the samples it returns, so conceal() needs nothing from the next
	// packet.
	RepeatConcealer mConcealer;
};

} // namespace media
} // namespace tessaron
