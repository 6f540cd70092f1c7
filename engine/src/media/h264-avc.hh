// H.264 as Matroska (and MP4) keep it, the AVC form of ISO/IEC 14496-15: each NAL unit after its length in four
// bytes (big-endian) instead of a start code, and the parameter sets (SPS, PPS) in the track's decoder
// configuration record. The engine's codec and RTP payload speak Annex B: these turn one into the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaron {
namespace video {

// The next NAL unit of an Annex B stream from `from` on (start codes and trailing zeros left out); `from` moves
// past it. False when none is left.
bool nextH264Nal(const uint8_t *stream, size_t size, size_t &from, const uint8_t *&nal, size_t &nalSize);

// An Annex B frame in AVC form, into out (room bytes); the bytes written, 0 when it holds no NAL unit or does
// not fit.
size_t annexBToAvc(const uint8_t *frame, size_t size, uint8_t *out, size_t room);
// The decoder configuration record of the first SPS and PPS of an Annex B frame; empty when it lacks either.
std::vector<uint8_t> avcConfiguration(const uint8_t *frame, size_t size);
// The parameter sets of a configuration record in Annex B form, to put before a key frame; empty when the record
// is malformed.
std::vector<uint8_t> annexBParameterSets(const std::vector<uint8_t> &configuration);
// An AVC frame (lengths of `lengthSize` bytes, 1 to 4) in Annex B form, into out (room bytes); the bytes
// written, 0 when it is malformed or does not fit.
size_t avcToAnnexB(const uint8_t *frame, size_t size, int lengthSize, uint8_t *out, size_t room);
// The length size a configuration record declares (1 to 4), 0 when it is malformed.
int avcLengthSize(const std::vector<uint8_t> &configuration);

} // namespace video
} // namespace tessaron
