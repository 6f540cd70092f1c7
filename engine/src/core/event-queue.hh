// The core's queue of raw events and deferred notifications, filled by any thread and run by iterate(). An
// eventfd becomes readable when the queue holds events, so that the engine thread can sleep until there is
// work instead of polling.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace tessaron {

class EventQueue {
public:
	EventQueue();
	~EventQueue();
	EventQueue(const EventQueue &) = delete;
	EventQueue &operator=(const EventQueue &) = delete;

	void push(std::function<void()> event);
	// Makes the descriptor readable without an event: the engine thread runs iterate() and reads the timers'
	// next deadline again.
	void wake();
	// Events pushed while a batch runs wait for the next batch (and make the descriptor readable again).
	std::deque<std::function<void()>> takeBatch();
	// Readable while events wait.
	int fd() const {
		return mFd;
	}

private:
	// Under the lock.
	void signal();

	std::mutex mMutex;
	std::deque<std::function<void()>> mEvents;
	int mFd = -1;
	bool mSignalled = false;
};

} // namespace tessaron
