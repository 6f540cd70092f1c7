/*
 * Passes the library's name and its function table to the shared loader.
 */
#include "media/pulse-library.hh"

namespace tessaron {
namespace media {

const PulseLibrary *pulseLibrary(std::string &error) {
	return loadLibrary<PulseLibrary>(TESSARON_PULSE_SONAME, &error);
}

} // namespace media
} // namespace tessaron
