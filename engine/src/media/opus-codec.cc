#include "media/opus-codec.hh"

#include <opus/opus.h>
#include <re.h>

#include <algorithm>

namespace tessaron {
namespace media {

namespace {
constexpr int kRate = 48000;
constexpr int kBitrate = 32000;
// The loss the encoder prepares its redundancy for.
constexpr int kExpectedLossPercent = 10;
// Half of libopus's effort: the quality of speech at this rate hardly changes, the processor time halves.
constexpr int kComplexity = 5;
// The lowest bitrate libopus encodes at; a peer's maxaveragebitrate below it is taken as it.
constexpr int kLowestBitrate = 6000;

// The value of a format parameter, or `otherwise` when the peer gives none that is a number.
int fmtpNumber(const std::string &fmtp, const char *name, int otherwise) {
	struct pl parameters, value;
	pl_set_str(&parameters, fmtp.c_str());
	if (!fmt_param_get(&parameters, name, &value) || value.l == 0 || value.l > 9) return otherwise;
	for (size_t i = 0; i < value.l; ++i)
		if (value.p[i] < '0' || value.p[i] > '9') return otherwise;
	return static_cast<int>(pl_u32(&value));
}

// The widest band a receiver that plays at most `rate` hears.
int bandFor(int rate) {
	if (rate <= 8000) return OPUS_BANDWIDTH_NARROWBAND;
	if (rate <= 12000) return OPUS_BANDWIDTH_MEDIUMBAND;
	if (rate <= 16000) return OPUS_BANDWIDTH_WIDEBAND;
	if (rate <= 24000) return OPUS_BANDWIDTH_SUPERWIDEBAND;
	return OPUS_BANDWIDTH_FULLBAND;
}
} // namespace

std::unique_ptr<OpusAudioEncoder> OpusAudioEncoder::create(const std::string &peerFmtp) {
	int error = 0;
	OpusEncoder *encoder = opus_encoder_create(kRate, 1, OPUS_APPLICATION_VOIP, &error);
	if (!encoder || error != OPUS_OK) return nullptr;
	const int bitrate = std::clamp(fmtpNumber(peerFmtp, "maxaveragebitrate", kBitrate), kLowestBitrate, kBitrate);
	opus_encoder_ctl(encoder, OPUS_SET_BITRATE(bitrate));
	opus_encoder_ctl(encoder, OPUS_SET_MAX_BANDWIDTH(bandFor(fmtpNumber(peerFmtp, "maxplaybackrate", kRate))));
	// The redundancy costs the encoder a sixth more and the peer's bandwidth: for a decoder that uses it only.
	const bool redundancy = fmtpNumber(peerFmtp, "useinbandfec", 0) == 1;
	opus_encoder_ctl(encoder, OPUS_SET_INBAND_FEC(redundancy ? 1 : 0));
	opus_encoder_ctl(encoder, OPUS_SET_PACKET_LOSS_PERC(redundancy ? kExpectedLossPercent : 0));
	opus_encoder_ctl(encoder, OPUS_SET_DTX(0));
	opus_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(kComplexity));
	return std::unique_ptr<OpusAudioEncoder>(new OpusAudioEncoder(encoder, kRate));
}

std::unique_ptr<OpusAudioEncoder> OpusAudioEncoder::createForFile(int rate) {
	int error = 0;
	OpusEncoder *encoder = opus_encoder_create(rate, 1, OPUS_APPLICATION_VOIP, &error);
	if (!encoder || error != OPUS_OK) return nullptr;
	opus_encoder_ctl(encoder, OPUS_SET_BITRATE(kBitrate));
	opus_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(kComplexity));
	return std::unique_ptr<OpusAudioEncoder>(new OpusAudioEncoder(encoder, rate));
}

int OpusAudioEncoder::preSkip() const {
	opus_int32 lookahead = 0;
	opus_encoder_ctl(mEncoder, OPUS_GET_LOOKAHEAD(&lookahead));
	return static_cast<int>(lookahead * (kRate / mRate));
}

OpusAudioEncoder::~OpusAudioEncoder() {
	opus_encoder_destroy(mEncoder);
}

int OpusAudioEncoder::sampleRate() const {
	return mRate;
}

size_t OpusAudioEncoder::encode(const int16_t *samples, size_t count, uint8_t *out, size_t capacity) {
	const opus_int32 bytes =
	    opus_encode(mEncoder, samples, static_cast<int>(count), out, static_cast<opus_int32>(capacity));
	return bytes > 0 ? static_cast<size_t>(bytes) : 0;
}

std::unique_ptr<OpusAudioDecoder> OpusAudioDecoder::create() {
	int error = 0;
	OpusDecoder *decoder = opus_decoder_create(kRate, 1, &error);
	if (!decoder || error != OPUS_OK) return nullptr;
	return std::unique_ptr<OpusAudioDecoder>(new OpusAudioDecoder(decoder));
}

OpusAudioDecoder::~OpusAudioDecoder() {
	opus_decoder_destroy(mDecoder);
}

int OpusAudioDecoder::sampleRate() const {
	return kRate;
}

size_t OpusAudioDecoder::decode(const uint8_t *payload, size_t size, int16_t *out, size_t capacity) {
	const int samples =
	    opus_decode(mDecoder, payload, static_cast<opus_int32>(size), out, static_cast<int>(capacity), 0);
	return samples > 0 ? static_cast<size_t>(samples) : 0;
}

void OpusAudioDecoder::conceal(const uint8_t *next, size_t nextSize, int16_t *out, size_t count) {
	// The redundancy rebuilds exactly the frame that is asked; without it the decoder extrapolates.
	const int samples =
	    next ? opus_decode(mDecoder, next, static_cast<opus_int32>(nextSize), out, static_cast<int>(count), 1)
	         : opus_decode(mDecoder, nullptr, 0, out, static_cast<int>(count), 0);
	if (samples < static_cast<int>(count)) std::fill(out + std::max(samples, 0), out + count, int16_t{0});
}

void OpusAudioDecoder::reset() {
	opus_decoder_ctl(mDecoder, OPUS_RESET_STATE);
}

} // namespace media
} // namespace tessaron
