// The core's queue of raw events and deferred notifications, filled by any thread and run by iterate().
#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace tessaron {

class EventQueue {
public:
	void push(std::function<void()> event) {
		std::lock_guard<std::mutex> lock(mMutex);
		mEvents.push_back(std::move(event));
	}
	// Events pushed while a batch runs wait for the next batch.
	std::deque<std::function<void()>> takeBatch() {
		std::lock_guard<std::mutex> lock(mMutex);
		std::deque<std::function<void()>> batch;
		batch.swap(mEvents);
		return batch;
	}

private:
	std::mutex mMutex;
	std::deque<std::function<void()>> mEvents;
};

} // namespace tessaron
