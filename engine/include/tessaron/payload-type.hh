// One audio payload type the core can offer in calls (a codec, or the RFC 4733 telephone events), as listed by
// Core::getAudioPayloadTypes() in offer order. Enabling or disabling one is kept in the configuration.
#pragma once

#include <memory>
#include <string>

#include "object.hh"

namespace tessaron {

class PayloadType : public Object {
public:
	~PayloadType() override;

	// "PCMU", "PCMA", "opus", "telephone-event", or the name a codec plug-in gives ("L16").
	std::string getMimeType() const;
	// RTP clock: 8000, 48000.
	int getClockRate() const;
	int getChannels() const;
	// RTP payload number: the static one, the one offered, or the peer's for a negotiated type.
	int getNumber() const;
	// Format parameters we receive with, and those the peer asked for (negotiated types only).
	std::string getRecvFmtp() const;
	std::string getSendFmtp() const;
	// e.g. "ITU-T G.711 µ-law".
	std::string getEncoderDescription() const;
	// Offered and accepted in calls.
	bool enabled() const;
	// 0, stored in the "audio_codec_<n>" sections; -1 for the telephone events (always offered) and for a
	// negotiated type (a copy, not one of the core's).
	int enable(bool enabled);
	// The engine can encode and decode it.
	bool isUsable() const;
	bool isVbr() const;
	// "opus/48000/2".
	std::string getDescription() const;

	struct Impl;
	explicit PayloadType(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

} // namespace tessaron
