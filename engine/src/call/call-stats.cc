/*
 * Wraps one set of measures taken at a moment, and hands them out through getters that compute
 * nothing. The video ticker builds a new object each period instead of changing the last one, so a
 * holder of an older one keeps consistent figures.
 */
#include <tessaron/call-stats.hh>

namespace tessaron {

// Taken by value and moved in, so the caller's later changes to its own set do not show here.
CallStats::CallStats(Values values) : mValues(std::move(values)) {}

StreamType CallStats::getType() const {
	return mValues.type;
}

// In kbit/s as the video ticker fills it: 125000 bytes sent in one second give 1000.
float CallStats::getUploadBandwidth() const {
	return mValues.uploadBandwidth;
}

float CallStats::getDownloadBandwidth() const {
	return mValues.downloadBandwidth;
}

float CallStats::getSenderLossRate() const {
	return mValues.senderLossRate;
}

float CallStats::getReceiverLossRate() const {
	return mValues.receiverLossRate;
}

float CallStats::getJitterBufferSizeMs() const {
	return mValues.jitterBufferSizeMs;
}

float CallStats::getReceiverInterarrivalJitter() const {
	return mValues.receiverInterarrivalJitter;
}

float CallStats::getSenderInterarrivalJitter() const {
	return mValues.senderInterarrivalJitter;
}

float CallStats::getRoundTripDelay() const {
	return mValues.roundTripDelay;
}

uint64_t CallStats::getLatePacketsCumulativeNumber() const {
	return mValues.latePacketsCumulativeNumber;
}

std::string CallStats::getZrtpCipherAlgo() const {
	return mValues.zrtpCipher;
}

std::string CallStats::getZrtpKeyAgreementAlgo() const {
	return mValues.zrtpKeyAgreement;
}

std::string CallStats::getZrtpHashAlgo() const {
	return mValues.zrtpHash;
}

std::string CallStats::getZrtpAuthTagAlgo() const {
	return mValues.zrtpAuthTag;
}

std::string CallStats::getZrtpSasAlgo() const {
	return mValues.zrtpSas;
}

bool CallStats::isZrtpKeyAgreementAlgoPostQuantum() const {
	return false;
}

std::string CallStats::getSrtpSuite() const {
	return mValues.srtpSuite;
}

} // namespace tessaron
