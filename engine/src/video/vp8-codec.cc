/*
 * Encodes and decodes VP8 through libvpx, whose functions are reached by a table from vpxLibrary()
 * instead of direct calls. Each create() returns an object only once its codec context is
 * initialised, so the other methods need no check for that. Encoded data and decoded planes are
 * passed to the `out` callback as pointers into libvpx's memory, without a copy, and the receiver
 * must use or copy them before the codec's next call.
 */
#include "video/vp8-codec.hh"

#include "video/codec-libraries.hh"

namespace tessaron {
namespace video {

// Holds the codec context and destroys it only if `open` is set, because create() may fail before
// the context was initialised.
struct Vp8Encoder::Libvpx {
	explicit Libvpx(const VpxLibrary &library) : api(library) {}
	~Libvpx() {
		if (open) api.vpx_codec_destroy(&codec);
	}
	const VpxLibrary &api;
	vpx_codec_ctx_t codec{};
	vpx_codec_enc_cfg_t config{};
	vpx_image_t image{};
	bool open = false;
};

Vp8Encoder::Vp8Encoder(std::unique_ptr<Libvpx> vpx) : mVpx(std::move(vpx)) {}

Vp8Encoder::~Vp8Encoder() = default;

std::unique_ptr<Vp8Encoder> Vp8Encoder::create(int width, int height, int fps, int kbps, std::string &error) {
	const VpxLibrary *api = vpxLibrary(error);
	if (!api) return nullptr;
	auto vpx = std::make_unique<Libvpx>(*api);
	vpx_codec_enc_cfg_t &cfg = vpx->config;
	// Fills in every field with libvpx's defaults; the lines below change only what live video
	// needs.
	if (api->vpx_codec_enc_config_default(api->vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK) {
		error = "no VP8 encoder";
		return nullptr;
	}
	cfg.g_w = static_cast<unsigned>(width);
	cfg.g_h = static_cast<unsigned>(height);
	// Makes `pts` a time in milliseconds, the unit VideoStream passes.
	cfg.g_timebase = {1, 1000}; // milliseconds
	cfg.g_threads = 1;
	// No lookahead: a picture's data comes out of the same encode() call that took it.
	cfg.g_lag_in_frames = 0;
	cfg.g_error_resilient = VPX_ERROR_RESILIENT_DEFAULT;
	cfg.g_pass = VPX_RC_ONE_PASS;
	cfg.rc_end_usage = VPX_CBR;
	cfg.rc_target_bitrate = static_cast<unsigned>(kbps);
	cfg.rc_dropframe_thresh = 0;
	cfg.rc_min_quantizer = 2;
	cfg.rc_max_quantizer = 56;
	// Buffer sizes are in milliseconds of data at the target bit rate, not in bytes.
	cfg.rc_buf_initial_sz = 500;
	cfg.rc_buf_optimal_sz = 600;
	cfg.rc_buf_sz = 1000;
	cfg.rc_undershoot_pct = 100;
	cfg.rc_overshoot_pct = 15;
	// Key frames come when the peer asks, and now and then for a receiver that joins late.
	cfg.kf_mode = VPX_KF_AUTO;
	// Counted in frames: at 25 a second, at most 250 frames or about ten seconds pass between key
	// frames.
	cfg.kf_max_dist = static_cast<unsigned>(fps * 10);
	if (api->vpx_codec_enc_init_ver(&vpx->codec, api->vpx_codec_vp8_cx(), &cfg, 0, VPX_ENCODER_ABI_VERSION) !=
	    VPX_CODEC_OK) {
		error = "the VP8 encoder refuses " + std::to_string(width) + "x" + std::to_string(height);
		return nullptr;
	}
	vpx->open = true;
	// Controls need an initialised context, so they follow the init. The call is variadic, so the
	// literals must have the exact type expected, hence the `u`.
	api->vpx_codec_control_(&vpx->codec, VP8E_SET_CPUUSED, -8);
	api->vpx_codec_control_(&vpx->codec, VP8E_SET_STATIC_THRESHOLD, 1u);
	// Caps a key frame at three times the average frame: at 1000 kbps and 25 frames a second,
	// about 15000 bytes instead of 5000.
	api->vpx_codec_control_(&vpx->codec, VP8E_SET_MAX_INTRA_BITRATE_PCT, 300u);
	std::unique_ptr<Vp8Encoder> encoder(new Vp8Encoder(std::move(vpx)));
	encoder->mKbps = kbps;
	return encoder;
}

bool Vp8Encoder::encode(I420Image &image, int64_t pts, bool keyFrame, Out out) {
	// Wraps the picture without copying it. Only the address of Y is given, so the U and V planes
	// must follow it directly, with no padding at the row ends.
	vpx_image_t *img = mVpx->api.vpx_img_wrap(&mVpx->image, VPX_IMG_FMT_I420, static_cast<unsigned>(image.width()),
	                                          static_cast<unsigned>(image.height()), 1, image.y());
	if (!img || mVpx->api.vpx_codec_encode(&mVpx->codec, img, pts, 1, keyFrame ? VPX_EFLAG_FORCE_KF : 0,
	                                       VPX_DL_REALTIME) != VPX_CODEC_OK)
		return false;
	vpx_codec_iter_t iter = nullptr;
	while (const vpx_codec_cx_pkt_t *packet = mVpx->api.vpx_codec_get_cx_data(&mVpx->codec, &iter)) {
		// libvpx can return packets of other kinds, such as statistics, which are not part of the
		// stream.
		if (packet->kind != VPX_CODEC_CX_FRAME_PKT) continue;
		out(static_cast<const uint8_t *>(packet->data.frame.buf), packet->data.frame.sz,
		    (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0);
	}
	return true;
}

void Vp8Encoder::setBitrate(int kbps) {
	if (kbps == mKbps) return;
	mVpx->config.rc_target_bitrate = static_cast<unsigned>(kbps);
	// The new rate is remembered only if libvpx took it, so a refused one is tried again at the
	// next call.
	if (mVpx->api.vpx_codec_enc_config_set(&mVpx->codec, &mVpx->config) == VPX_CODEC_OK) mKbps = kbps;
}

struct Vp8Decoder::Libvpx {
	explicit Libvpx(const VpxLibrary &library) : api(library) {}
	~Libvpx() {
		if (open) api.vpx_codec_destroy(&codec);
	}
	const VpxLibrary &api;
	vpx_codec_ctx_t codec{};
	bool open = false;
};

Vp8Decoder::Vp8Decoder(std::unique_ptr<Libvpx> vpx) : mVpx(std::move(vpx)) {}

Vp8Decoder::~Vp8Decoder() = default;

std::unique_ptr<Vp8Decoder> Vp8Decoder::create(std::string &error) {
	const VpxLibrary *api = vpxLibrary(error);
	if (!api) return nullptr;
	auto vpx = std::make_unique<Libvpx>(*api);
	vpx_codec_dec_cfg_t cfg{};
	cfg.threads = 1;
	if (api->vpx_codec_dec_init_ver(&vpx->codec, api->vpx_codec_vp8_dx(), &cfg, 0, VPX_DECODER_ABI_VERSION) !=
	    VPX_CODEC_OK) {
		error = "no VP8 decoder";
		return nullptr;
	}
	vpx->open = true;
	return std::unique_ptr<Vp8Decoder>(new Vp8Decoder(std::move(vpx)));
}

// False means the data was refused or the picture is damaged, and VideoStream then waits for a key
// frame. True does not promise a picture: `out` is not called when the frame shows none.
bool Vp8Decoder::decode(const uint8_t *data, size_t size, int64_t timestampMs, Out out) {
	if (mVpx->api.vpx_codec_decode(&mVpx->codec, data, static_cast<unsigned>(size), nullptr, 0) != VPX_CODEC_OK)
		return false;
	int corrupt = 0;
	if (mVpx->api.vpx_codec_control_(&mVpx->codec, VP8D_GET_FRAME_CORRUPTED, &corrupt) == VPX_CODEC_OK && corrupt)
		return false;
	vpx_codec_iter_t iter = nullptr;
	const vpx_image_t *img = mVpx->api.vpx_codec_get_frame(&mVpx->codec, &iter);
	if (!img || img->fmt != VPX_IMG_FMT_I420) return true;
	VideoFrame frame;
	frame.format = VideoFrame::Format::I420;
	// The displayed size; the strides can be larger than the width, so rows must be stepped
	// through by stride.
	frame.width = static_cast<int>(img->d_w);
	frame.height = static_cast<int>(img->d_h);
	frame.timestampMs = timestampMs;
	for (int plane = 0; plane < 3; ++plane) {
		frame.planes[plane] = img->planes[plane];
		frame.strides[plane] = img->stride[plane];
	}
	out(frame);
	return true;
}

} // namespace video
} // namespace tessaron
