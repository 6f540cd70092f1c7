// A thread that runs a callback at a fixed period against absolute deadlines (a re-armed relative sleep drifts
// by about 1 %). Paces the clock of the file and null sound devices (20 ms) and the media-graph ticker (10 ms).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tessaron {
namespace media {

class PeriodicThread {
public:
	// Starts the thread at once; the first tick comes one period later.
	PeriodicThread(const std::string &name, std::chrono::microseconds period, std::function<void()> tick);
	// Stops and joins; a tick in progress finishes first.
	~PeriodicThread();
	PeriodicThread(const PeriodicThread &) = delete;
	PeriodicThread &operator=(const PeriodicThread &) = delete;

private:
	void run(std::string name);

	const std::chrono::microseconds mPeriod;
	std::function<void()> mTick;
	std::mutex mMutex;
	std::condition_variable mWake;
	bool mStop = false;
	std::thread mThread;
};

} // namespace media
} // namespace tessaron
