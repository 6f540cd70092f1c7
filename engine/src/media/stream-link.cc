/*
 * Builds the link its threads share, and tears it down.
 */
#include "media/stream-link.hh"

#include "media/audio-format.hh"

namespace tessaron {
namespace media {

// Levels read as silence, not 0 dB, until first measured.
StreamLink::StreamLink() : recordLevelDb(kSilenceDb), playLevelDb(kSilenceDb) {}

StreamLink::~StreamLink() = default;

} // namespace media
} // namespace tessaron
