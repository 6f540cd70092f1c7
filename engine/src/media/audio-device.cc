/*
 * Answers the public questions about a device from its current card, so the answers follow when a
 * reload swaps the card. The ringing choice is a single id in the core's configuration, so
 * choosing one device replaces another; once the core is gone it reads as false and cannot be set.
 */
#include "media/audio-device-impl.hh"

#include "core/core-impl.hh"

namespace tessaron {

AudioDevice::AudioDevice(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

AudioDevice::~AudioDevice() = default;

AudioDevice::Impl &AudioDevice::impl() const {
	return *mImpl;
}

std::string AudioDevice::getId() const {
	return mImpl->card->description().id;
}

std::string AudioDevice::getDriverName() const {
	return mImpl->card->description().driver;
}

std::string AudioDevice::getDeviceName() const {
	return mImpl->card->description().name;
}

AudioDevice::Capabilities AudioDevice::getCapabilities() const {
	return mImpl->card->description().capabilities;
}

bool AudioDevice::hasCapability(Capabilities capability) const {
	// A combined mask matches only when every bit in it is present.
	return (getCapabilities() & capability) == capability;
}

AudioDevice::Type AudioDevice::getType() const {
	return mImpl->card->description().type;
}

bool AudioDevice::getUseForRinging() const {
	auto core = mImpl->core.lock();
	return core && core->impl().cfg().engineString("sound", "ringer_dev_id", "") == getId();
}

void AudioDevice::setUseForRinging(bool use) {
	auto core = mImpl->core.lock();
	// Passing false for a device that is not the ringer ends here, so it cannot clear another
	// device's choice.
	if (!core || use == getUseForRinging()) return;
	if (core->impl().cfg().engineSet("sound", "ringer_dev_id", use ? getId() : "")) core->impl().markConfigChanged();
}

bool AudioDevice::isDefault() const {
	return mImpl->card->description().isDefault;
}

} // namespace tessaron
