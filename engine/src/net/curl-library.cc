/*
 * Binds the CurlLibrary function table to libcurl's soname through the shared-library loader.
 */
#include "net/curl-library.hh"

namespace tessaron {

const CurlLibrary *curlLibrary(std::string *error) {
	return loadLibrary<CurlLibrary>(TESSARON_CURL_SONAME, error);
}

} // namespace tessaron
