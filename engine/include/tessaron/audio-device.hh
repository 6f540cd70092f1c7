// One sound device in one direction (a microphone, a speaker, the file or the null device), as the core lists
// it. The application chooses its capture, playback and ringing devices among these objects.
#pragma once

#include <memory>
#include <string>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

class AudioDevice : public Object {
public:
	enum class Capabilities { CapabilityRecord = 1, CapabilityPlay = 2, CapabilityAll = 3 };
	enum class Type {
		Unknown = 0,
		Microphone = 1,
		Speaker = 2,
		Headset = 3,
		Headphones = 4,
		Bluetooth = 5,
		File = 6,
		Null = 7
	};

	// Stable across restarts: "pulse:source:<name>", "pulse:sink:<name>", "file:capture", "file:playback",
	// "null:capture", "null:playback".
	std::string getId() const;
	// "PulseAudio", "File" or "Null".
	std::string getDriverName() const;
	// The human name: the PulseAudio description, or the file name.
	std::string getDeviceName() const;
	Capabilities getCapabilities() const;
	bool hasCapability(Capabilities capability) const;
	Type getType() const;
	// The device that rings incoming calls ("sound"/"ringer_dev_id"); setting one device clears the others.
	bool getUseForRinging() const;
	void setUseForRinging(bool use);
	// The backend's own default device.
	bool isDefault() const;

	struct Impl;
	explicit AudioDevice(std::unique_ptr<Impl> impl);
	~AudioDevice() override;
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

TESSARON_FLAG_OPERATORS(AudioDevice::Capabilities)

} // namespace tessaron
