/*
 * Each function names its library's file and leaves loading and the error text to the shared
 * loadLibrary() template.
 */
#include "video/codec-libraries.hh"

namespace tessaron {
namespace video {

const VpxLibrary *vpxLibrary(std::string &error) {
	return loadLibrary<VpxLibrary>(TESSARON_VPX_SONAME, &error);
}

const OpenH264Library *openH264Library(std::string &error) {
	return loadLibrary<OpenH264Library>(TESSARON_OPENH264_SONAME, &error);
}

} // namespace video
} // namespace tessaron
