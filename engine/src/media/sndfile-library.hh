// The functions of libsndfile that the sound file reader calls, loaded when the first sound file made elsewhere is
// opened (a ringtone, hold music, a file played into a call): a start maps neither it nor its codec libraries.
#pragma once

#include <sndfile.h>

#include <string>

#include "util/shared-library.hh"

namespace tessaron {
namespace media {

#define TESSARON_SNDFILE_FUNCTIONS(F) F(sf_open) F(sf_close) F(sf_strerror) F(sf_seek) F(sf_readf_float)

struct SndfileLibrary {
	TESSARON_SNDFILE_FUNCTIONS(TESSARON_LIBRARY_MEMBER)

	bool resolve(SharedLibrary &library) {
		return TESSARON_SNDFILE_FUNCTIONS(TESSARON_LIBRARY_RESOLVE) true;
	}
};

// nullptr when libsndfile cannot be loaded; error then says why.
const SndfileLibrary *sndfileLibrary(std::string &error);

} // namespace media
} // namespace tessaron
