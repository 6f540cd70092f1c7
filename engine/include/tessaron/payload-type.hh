// One codec as the SDP names it: a value object describing the payload type a call uses.
#pragma once

#include <string>

#include "object.hh"

namespace tessaron {

class PayloadType : public Object {
public:
	PayloadType(const std::string &mimeType, int clockRate, int channels, int number);
	// "PCMU", "PCMA", "opus", "telephone-event".
	std::string getMimeType() const;
	// The RTP clock: 8000, 48000.
	int getClockRate() const;
	int getChannels() const;
	// The RTP payload number; -1 when dynamic and unassigned.
	int getNumber() const;
	// "<mime>/<clock rate>/<channels>".
	std::string getDescription() const;

private:
	std::string mMimeType;
	int mClockRate;
	int mChannels;
	int mNumber;
};

} // namespace tessaron
