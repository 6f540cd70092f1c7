// The functions of the video codec libraries (libvpx for VP8, OpenH264), loaded when the first video stream starts:
// an audio-only phone never maps them. libvpx's macros (vpx_codec_enc_init, vpx_codec_control) name the functions
// called here with their ABI version or their argument's type.
#pragma once

#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>
#include <wels/codec_api.h>

#include <string>

#include "util/shared-library.hh"

namespace tessaron {
namespace video {

// clang-format off
#define TESSARON_VPX_FUNCTIONS(F) \
	F(vpx_codec_vp8_cx) F(vpx_codec_vp8_dx) F(vpx_codec_enc_config_default) F(vpx_codec_enc_init_ver) \
	F(vpx_codec_enc_config_set) F(vpx_codec_encode) F(vpx_codec_get_cx_data) F(vpx_codec_dec_init_ver) \
	F(vpx_codec_decode) F(vpx_codec_get_frame) F(vpx_codec_control_) F(vpx_codec_destroy) F(vpx_img_wrap)
// clang-format on

struct VpxLibrary {
	TESSARON_VPX_FUNCTIONS(TESSARON_LIBRARY_MEMBER)

	bool resolve(SharedLibrary &library) {
		return TESSARON_VPX_FUNCTIONS(TESSARON_LIBRARY_RESOLVE) true;
	}
};

// clang-format off
#define TESSARON_OPENH264_FUNCTIONS(F) \
	F(WelsCreateSVCEncoder) F(WelsDestroySVCEncoder) F(WelsCreateDecoder) F(WelsDestroyDecoder)
// clang-format on

struct OpenH264Library {
	TESSARON_OPENH264_FUNCTIONS(TESSARON_LIBRARY_MEMBER)

	bool resolve(SharedLibrary &library) {
		return TESSARON_OPENH264_FUNCTIONS(TESSARON_LIBRARY_RESOLVE) true;
	}
};

// nullptr when the library cannot be loaded; error then says why.
const VpxLibrary *vpxLibrary(std::string &error);
const OpenH264Library *openH264Library(std::string &error);

} // namespace video
} // namespace tessaron
