/*
 * Compares statistics field by field, so that two values are equal only when all their texts (and
 * the post-quantum flag) are. Each != negates its ==, so a new field has to be added to == alone.
 */
#include "CallStats.hpp"

bool ZrtpStats::operator==(const ZrtpStats &other) const {
	return mCipherAlgorithm == other.mCipherAlgorithm && mKeyAgreementAlgorithm == other.mKeyAgreementAlgorithm &&
	       mHashAlgorithm == other.mHashAlgorithm && mAuthenticationAlgorithm == other.mAuthenticationAlgorithm &&
	       mSasAlgorithm == other.mSasAlgorithm && mIsPostQuantum == other.mIsPostQuantum;
}

bool ZrtpStats::operator!=(const ZrtpStats &other) const {
	return !(*this == other);
}

// The texts are compared as they stand: "1.0" and "1" would count as a change.
bool AudioStats::operator==(const AudioStats &other) const {
	return mCodec == other.mCodec && mBandwidth == other.mBandwidth && mLossRate == other.mLossRate &&
	       mJitterBufferSize == other.mJitterBufferSize;
}

bool AudioStats::operator!=(const AudioStats &other) const {
	return !(*this == other);
}

bool VideoStats::operator==(const VideoStats &other) const {
	return mCodec == other.mCodec && mBandwidth == other.mBandwidth && mResolution == other.mResolution &&
	       mFps == other.mFps && mLossRate == other.mLossRate;
}

bool VideoStats::operator!=(const VideoStats &other) const {
	return !(*this == other);
}
