/*
 * Drives the registered sound devices from one shared periodic thread, captures ahead of
 * playbacks. The global pointer is weak, so the clock lasts only while somebody holds what acquire
 * returned, and a later acquire makes a new one.
 */
#include "media/device-clock.hh"

#include <algorithm>

#include "media/audio-format.hh"

namespace tessaron {
namespace media {

namespace {
constexpr std::chrono::milliseconds kPeriod(kFrameMs);
std::mutex gClockMutex;
std::weak_ptr<DeviceClock> gClock;
} // namespace

std::shared_ptr<DeviceClock> DeviceClock::acquire() {
	std::lock_guard<std::mutex> lock(gClockMutex);
	auto clock = gClock.lock();
	if (!clock) {
		clock.reset(new DeviceClock);
		gClock = clock;
	}
	return clock;
}

DeviceClock::DeviceClock() :
    mThread(std::make_unique<PeriodicThread>("tsr-sound-clock", kPeriod, [this] { tick(); })) {}

DeviceClock::Clock::time_point DeviceClock::add(const void *owner, bool capture, std::function<void()> tick) {
	std::lock_guard<std::mutex> lock(mMutex);
	// The ticks come at mStart plus whole periods.
	const auto periods = (Clock::now() - mStart) / kPeriod;
	const auto captures = std::count_if(mDevices.begin(), mDevices.end(), [](const Device &d) { return d.capture; });
	// A new capture goes after the existing captures and before the first playback.
	mDevices.insert(capture ? mDevices.begin() + captures : mDevices.end(), {owner, capture, std::move(tick)});
	// The last period boundary: 50 ms after mStart, with 20 ms periods, this gives mStart plus 40
	// ms.
	return mStart + periods * kPeriod;
}

void DeviceClock::remove(const void *owner) {
	// Waits for a running tick, so a device must not remove itself from inside its own callback.
	std::lock_guard<std::mutex> lock(mMutex);
	mDevices.erase(
	    std::remove_if(mDevices.begin(), mDevices.end(), [owner](const Device &d) { return d.owner == owner; }),
	    mDevices.end());
}

void DeviceClock::tick() {
	std::lock_guard<std::mutex> lock(mMutex);
	for (const auto &device : mDevices)
		device.tick();
}

} // namespace media
} // namespace tessaron
