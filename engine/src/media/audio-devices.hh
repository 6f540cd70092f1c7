// The core's sound devices: built from the backends named in "sound"/"backends" when they are first asked for
// while the core is started (PulseAudio when a server answers, the file devices when their paths are set, the null
// devices always), so that a start which needs no sound neither loads PulseAudio's client nor connects to its server;
// one AudioDevice object per device id (the same object across reloads), the default and in-use devices,
// the engine-wide device gains and the core's local sounds. Engine thread only.
#pragma once

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tessaron/audio-device.hh>

#include "core/core-service.hh"
#include "core/service-context.hh"
#include "media/audio-card.hh"
#include "media/local-sounds.hh"

namespace tessaron {
namespace media {

class PulseContext;

class AudioDevices : public CoreService {
public:
	explicit AudioDevices(const ServiceContext &context);
	~AudioDevices() override;

	bool start(std::string &error) override;
	void stop() override;

	// Lists the devices again; true when the list (ids, names, defaults) changed.
	bool reload();
	// PulseAudio sources, sinks, then the file devices, then the null devices. These accessors list the devices
	// when they have not been listed since the start.
	const std::list<std::shared_ptr<AudioDevice>> &devices();
	std::shared_ptr<AudioDevice> find(const std::string &id);
	// The configured device ("sound"/"capture_dev_id", "playback_dev_id") when it is listed with the
	// capability, else the default device of the first backend of "sound"/"backends" that has one.
	std::shared_ptr<AudioDevice> defaultDevice(AudioDevice::Capabilities direction);
	// The device chosen for calls with setInUse, else the default one.
	std::shared_ptr<AudioDevice> inUse(AudioDevice::Capabilities direction);
	void setInUse(AudioDevice::Capabilities direction, const std::shared_ptr<AudioDevice> &device);
	std::shared_ptr<AudioCard> card(const std::string &id);
	// The card of the device with the capability whose id or "<driver>: <name>" is `name`, else of the device in
	// use in that direction; null when there is none.
	std::shared_ptr<AudioCard> cardFor(const std::string &name, AudioDevice::Capabilities direction);

	// Reads "sound"/"mic_gain_db" and "playback_gain_db" into the devices.
	void applyGains();
	LocalSounds &sounds() {
		return mSounds;
	}

private:
	// Lists the devices once while started.
	void listOnce();
	// The accessors above on the devices as listed.
	std::shared_ptr<AudioDevice> listed(const std::string &id) const;
	std::shared_ptr<AudioCard> listedCard(const std::string &id) const;
	std::shared_ptr<AudioDevice> listedDefault(AudioDevice::Capabilities direction) const;
	std::vector<std::string> backends() const;
	std::vector<std::shared_ptr<AudioCard>> listCards();
	void warnAboutMissing(const char *key, AudioDevice::Capabilities direction) const;
	// A change reported by PulseAudio (in its thread): reload and notify from the event queue.
	void onPulseChange();

	const ServiceContext &mContext;
	bool mStarted = false;
	bool mListed = false;
	bool mPulseMissingLogged = false;
	std::shared_ptr<AudioCard::Gains> mGains = std::make_shared<AudioCard::Gains>();
	std::shared_ptr<PulseContext> mPulse;
	// A PulseAudio change report waits in the event queue.
	std::shared_ptr<std::atomic<bool>> mReloadQueued = std::make_shared<std::atomic<bool>>(false);
	std::list<std::shared_ptr<AudioDevice>> mDevices;
	std::shared_ptr<AudioDevice> mInput;
	std::shared_ptr<AudioDevice> mOutput;
	LocalSounds mSounds;
};

} // namespace media
} // namespace tessaron
