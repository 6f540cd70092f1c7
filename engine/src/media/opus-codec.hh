// Opus (libopus) at 48 kHz: mono encoding at 32 kbit/s, no DTX, with in-band forward error correction for a peer that
// says it uses it (files are encoded at their own rate, without the redundancy); any Opus stream decoded to mono. A
// lost packet is rebuilt from the redundancy of the next one when it is already here, else concealed by the decoder.
#pragma once

#include "media/audio-codec.hh"

struct OpusEncoder;
struct OpusDecoder;

namespace tessaron {
namespace media {

class OpusAudioEncoder : public AudioEncoder {
public:
	// For a peer whose format parameters are `peerFmtp` (RFC 7587): the redundancy only when it says it uses it
	// (useinbandfec=1), the bitrate within its maxaveragebitrate, the band within its maxplaybackrate. Null when
	// libopus refuses.
	static std::unique_ptr<OpusAudioEncoder> create(const std::string &peerFmtp);
	// For a recording at `rate` (8, 12, 16, 24 or 48 kHz); null when libopus refuses.
	static std::unique_ptr<OpusAudioEncoder> createForFile(int rate);
	~OpusAudioEncoder() override;
	int sampleRate() const override;
	size_t encode(const int16_t *samples, size_t count, uint8_t *out, size_t capacity) override;
	// Samples (at 48 kHz) a decoder gives before the first one encoded: the "pre-skip" of Ogg and Matroska.
	int preSkip() const;

private:
	OpusAudioEncoder(OpusEncoder *encoder, int rate) : mEncoder(encoder), mRate(rate) {}
	OpusEncoder *mEncoder;
	int mRate;
};

class OpusAudioDecoder : public AudioDecoder {
public:
	static std::unique_ptr<OpusAudioDecoder> create();
	~OpusAudioDecoder() override;
	int sampleRate() const override;
	size_t decode(const uint8_t *payload, size_t size, int16_t *out, size_t capacity) override;
	void conceal(const uint8_t *next, size_t nextSize, int16_t *out, size_t count) override;
	void reset() override;

private:
	explicit OpusAudioDecoder(OpusDecoder *decoder) : mDecoder(decoder) {}
	OpusDecoder *mDecoder;
};

} // namespace media
} // namespace tessaron
