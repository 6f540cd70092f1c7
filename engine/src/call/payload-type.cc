/*
 * Describes one codec by the values given at construction, which are stored unchecked and which
 * the methods here only read.
 */
#include <tessaron/payload-type.hh>

namespace tessaron {

PayloadType::PayloadType(const std::string &mimeType, int clockRate, int channels, int number) :
    mMimeType(mimeType), mClockRate(clockRate), mChannels(channels), mNumber(number) {}

std::string PayloadType::getMimeType() const {
	return mMimeType;
}

int PayloadType::getClockRate() const {
	return mClockRate;
}

int PayloadType::getChannels() const {
	return mChannels;
}

int PayloadType::getNumber() const {
	return mNumber;
}

// The channel count is written even for mono: PCMU at 8000 Hz gives "PCMU/8000/1".
std::string PayloadType::getDescription() const {
	return mMimeType + "/" + std::to_string(mClockRate) + "/" + std::to_string(mChannels);
}

} // namespace tessaron
