/*
 * Loads libsndfile by its soname and hands out its function table.
 */
#include "media/sndfile-library.hh"

namespace tessaron {
namespace media {

const SndfileLibrary *sndfileLibrary(std::string &error) {
	return loadLibrary<SndfileLibrary>(TESSARON_SNDFILE_SONAME, &error);
}

} // namespace media
} // namespace tessaron
