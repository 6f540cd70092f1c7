// The clock of the sound devices that keep time themselves (file and null): one thread hands every started device
// one 20 ms frame per period, the capture devices before the playback ones, so that a call with a file microphone
// and a file speaker wakes one thread per frame, as one sound card's callback would. Shared while a device uses it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "media/periodic-thread.hh"

namespace tessaron {
namespace media {

class DeviceClock {
public:
	using Clock = std::chrono::steady_clock;

	// The running clock, or a new one.
	static std::shared_ptr<DeviceClock> acquire();
	DeviceClock(const DeviceClock &) = delete;
	DeviceClock &operator=(const DeviceClock &) = delete;

	// Ticks `tick` from the next period on; returns the time one period before that first tick.
	Clock::time_point add(const void *owner, bool capture, std::function<void()> tick);
	// Once it returns, no tick of the owner runs or will run.
	void remove(const void *owner);

private:
	DeviceClock();
	void tick();

	struct Device {
		const void *owner;
		bool capture;
		std::function<void()> tick;
	};
	const Clock::time_point mStart = Clock::now();
	std::mutex mMutex;
	std::vector<Device> mDevices;
	// Last: it stops, and its tick ends, before the devices go.
	std::unique_ptr<PeriodicThread> mThread;
};

} // namespace media
} // namespace tessaron
