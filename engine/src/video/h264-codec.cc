/*
 * Wraps openh264's encoder and decoder behind the codec interfaces. Each create() obtains the
 * library table, has it make the C++ object, gives that object to a wrapper and only then
 * initializes it, so that the destructor releases it when setup fails. Encoding gathers a
 * picture's layers in one buffer for the callback; decoding passes on plane pointers without
 * copying. The callback runs before the call returns, and not at all when the library took the
 * input but has no picture to give.
 */
#include "video/h264-codec.hh"

#include <algorithm>
#include <cstring>

#include "video/codec-libraries.hh"
#include "video/video-link.hh"

namespace tessaron {
namespace video {

// mFrame gets its full size here; encode() never grows it and fails on a picture that does not
// fit.
H264Encoder::H264Encoder(const OpenH264Library &api, ISVCEncoder *encoder) :
    mApi(api), mEncoder(encoder), mFrame(kMaxVideoFrame) {}

H264Encoder::~H264Encoder() {
	mEncoder->Uninitialize();
	mApi.WelsDestroySVCEncoder(mEncoder);
}

std::unique_ptr<H264Encoder> H264Encoder::create(int width, int height, int fps, int kbps, std::string &error) {
	const OpenH264Library *api = openH264Library(error);
	if (!api) return nullptr;
	ISVCEncoder *made = nullptr;
	if (api->WelsCreateSVCEncoder(&made) != 0 || !made) {
		error = "no H.264 encoder";
		return nullptr;
	}
	// From here the wrapper owns the encoder: a later return with an error destroys it through the
	// destructor.
	std::unique_ptr<H264Encoder> encoder(new H264Encoder(*api, made));
	SEncParamExt param;
	made->GetDefaultParams(&param);
	param.iUsageType = CAMERA_VIDEO_REAL_TIME;
	param.iPicWidth = width;
	param.iPicHeight = height;
	// The library counts in bits per second: 500 kbps becomes 500000, here and for the single
	// layer below.
	param.iTargetBitrate = kbps * 1000;
	param.iMaxBitrate = UNSPECIFIED_BIT_RATE;
	param.iRCMode = RC_BITRATE_MODE;
	param.fMaxFrameRate = static_cast<float>(fps);
	param.iSpatialLayerNum = 1;
	param.iTemporalLayerNum = 1;
	param.iMultipleThreadIdc = 1;
	param.iEntropyCodingModeFlag = 0; // CAVLC: baseline
	param.bEnableFrameSkip = false;
	// The parameter sets keep the same ids from one key frame to the next.
	param.eSpsPpsIdStrategy = CONSTANT_ID;
	// Key frames come when the peer asks, and now and then for a receiver that joins late.
	param.uiIntraPeriod = static_cast<unsigned>(fps * 10);
	SSpatialLayerConfig &layer = param.sSpatialLayers[0];
	layer.iVideoWidth = width;
	layer.iVideoHeight = height;
	layer.fFrameRate = static_cast<float>(fps);
	layer.iSpatialBitrate = kbps * 1000;
	layer.iMaxSpatialBitrate = UNSPECIFIED_BIT_RATE;
	layer.uiProfileIdc = PRO_BASELINE;
	layer.uiLevelIdc = LEVEL_3_1;
	layer.sSliceArgument.uiSliceMode = SM_SINGLE_SLICE;
	if (made->InitializeExt(&param) != cmResultSuccess) {
		error = "the H.264 encoder refuses " + std::to_string(width) + "x" + std::to_string(height);
		return nullptr;
	}
	int format = videoFormatI420;
	made->SetOption(ENCODER_OPTION_DATAFORMAT, &format);
	encoder->mKbps = kbps;
	return encoder;
}

bool H264Encoder::encode(I420Image &image, int64_t pts, bool keyFrame, Out out) {
	SSourcePicture picture{};
	picture.iColorFormat = videoFormatI420;
	picture.iPicWidth = image.width();
	picture.iPicHeight = image.height();
	picture.iStride[0] = image.width();
	picture.iStride[1] = picture.iStride[2] = image.width() / 2;
	picture.pData[0] = image.y();
	picture.pData[1] = image.u();
	picture.pData[2] = image.v();
	picture.uiTimeStamp = pts;
	if (keyFrame) mEncoder->ForceIntraFrame(true);
	SFrameBSInfo info{};
	if (mEncoder->EncodeFrame(&picture, &info) != cmResultSuccess) return false;
	// A skipped picture is no failure: the call succeeds without output, so a caller must not
	// count on one out per picture.
	if (info.eFrameType == videoFrameTypeSkip || info.eFrameType == videoFrameTypeInvalid) return true;
	size_t size = 0;
	for (int i = 0; i < info.iLayerNum; ++i) {
		const SLayerBSInfo &layer = info.sLayerInfo[i];
		// A layer's NAL units lie one after another in pBsBuf, so their lengths add up to one
		// copy: 12, 8 and 3000 make 3020 bytes.
		size_t bytes = 0;
		for (int nal = 0; nal < layer.iNalCount; ++nal)
			bytes += static_cast<size_t>(layer.pNalLengthInByte[nal]);
		if (size + bytes > mFrame.size()) return false;
		std::memcpy(mFrame.data() + size, layer.pBsBuf, bytes);
		size += bytes;
	}
	if (size) out(mFrame.data(), size, info.eFrameType == videoFrameTypeIDR || info.eFrameType == videoFrameTypeI);
	return true;
}

// mKbps changes only when the encoder accepts the rate, so a refused one is tried again at the
// next call instead of being taken for current.
void H264Encoder::setBitrate(int kbps) {
	if (kbps == mKbps) return;
	SBitrateInfo bitrate{};
	bitrate.iLayer = SPATIAL_LAYER_ALL;
	bitrate.iBitrate = kbps * 1000;
	if (mEncoder->SetOption(ENCODER_OPTION_BITRATE, &bitrate) == cmResultSuccess) mKbps = kbps;
}

H264Decoder::H264Decoder(const OpenH264Library &api, ISVCDecoder *decoder) : mApi(api), mDecoder(decoder) {}

H264Decoder::~H264Decoder() {
	mDecoder->Uninitialize();
	mApi.WelsDestroyDecoder(mDecoder);
}

std::unique_ptr<H264Decoder> H264Decoder::create(std::string &error) {
	const OpenH264Library *api = openH264Library(error);
	if (!api) return nullptr;
	ISVCDecoder *made = nullptr;
	if (api->WelsCreateDecoder(&made) != 0 || !made) {
		error = "no H.264 decoder";
		return nullptr;
	}
	std::unique_ptr<H264Decoder> decoder(new H264Decoder(*api, made));
	SDecodingParam param{};
	param.sVideoProperty.size = sizeof param.sVideoProperty;
	param.sVideoProperty.eVideoBsType = VIDEO_BITSTREAM_AVC;
	// A frame with a missing reference is an error to report (the peer is asked for a key frame), not a picture
	// to patch up.
	param.eEcActiveIdc = ERROR_CON_DISABLE;
	if (made->Initialize(&param) != cmResultSuccess) {
		error = "the H.264 decoder cannot start";
		return nullptr;
	}
	return decoder;
}

bool H264Decoder::decode(const uint8_t *data, size_t size, int64_t timestampMs, Out out) {
	unsigned char *planes[3] = {nullptr, nullptr, nullptr};
	SBufferInfo info{};
	if (mDecoder->DecodeFrameNoDelay(data, static_cast<int>(size), planes, &info) != dsErrorFree) return false;
	if (info.iBufferStatus != 1) return true;
	// The planes point into the decoder's own buffers, which a later decode reuses, so out must
	// use or copy the picture before it returns.
	VideoFrame frame;
	frame.format = VideoFrame::Format::I420;
	frame.width = info.UsrData.sSystemBuffer.iWidth;
	frame.height = info.UsrData.sSystemBuffer.iHeight;
	frame.timestampMs = timestampMs;
	for (int plane = 0; plane < 3; ++plane) {
		frame.planes[plane] = planes[plane];
		// The library gives two strides: one for Y, one shared by U and V.
		frame.strides[plane] = info.UsrData.sSystemBuffer.iStride[plane == 0 ? 0 : 1];
	}
	out(frame);
	return true;
}

} // namespace video
} // namespace tessaron
