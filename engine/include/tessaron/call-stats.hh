// One report about a stream of a call: bandwidths, losses, jitter and delay, as measured over the last
// second. A value object; the media streams of a running call make one every second.
#pragma once

#include <cstdint>
#include <string>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

class CallStats : public Object {
public:
	struct Values {
		StreamType type = StreamType::Audio;
		float uploadBandwidth = 0;   // kbit/s, RTP and RTCP sent over the last second
		float downloadBandwidth = 0; // kbit/s received
		float senderLossRate = 0;    // % of what we sent, from the peer's receiver reports
		float receiverLossRate = 0;  // % of what we received
		float jitterBufferSizeMs = 0;
		float receiverInterarrivalJitter = 0; // ms
		float senderInterarrivalJitter = 0;   // ms
		float roundTripDelay = 0;             // s
		uint64_t latePacketsCumulativeNumber = 0;
		std::string srtpSuite; // "" when the stream is in the clear
		// The algorithms of the ZRTP exchange that keyed the stream; "" without ZRTP.
		std::string zrtpCipher, zrtpKeyAgreement, zrtpHash, zrtpAuthTag, zrtpSas;
	};

	explicit CallStats(Values values);
	StreamType getType() const;
	float getUploadBandwidth() const;
	float getDownloadBandwidth() const;
	float getSenderLossRate() const;
	float getReceiverLossRate() const;
	float getJitterBufferSizeMs() const;
	float getReceiverInterarrivalJitter() const;
	float getSenderInterarrivalJitter() const;
	float getRoundTripDelay() const;
	uint64_t getLatePacketsCumulativeNumber() const;
	// The ZRTP exchange's algorithms by their readable names ("AES-128", "X25519", "SHA-256", "HMAC-SHA1-80",
	// "Base32"); "" without ZRTP. No key agreement offered here is post-quantum: always false.
	std::string getZrtpCipherAlgo() const;
	std::string getZrtpKeyAgreementAlgo() const;
	std::string getZrtpHashAlgo() const;
	std::string getZrtpAuthTagAlgo() const;
	std::string getZrtpSasAlgo() const;
	bool isZrtpKeyAgreementAlgoPostQuantum() const;
	// e.g. "AES_CM_128_HMAC_SHA1_80"; "" when the stream is in the clear.
	std::string getSrtpSuite() const;

private:
	Values mValues;
};

} // namespace tessaron
