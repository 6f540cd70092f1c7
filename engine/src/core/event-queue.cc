/*
 * Events gather in a deque under a mutex and leave in batches; mSignalled mirrors the eventfd, so
 * one write announces a whole batch and one read clears it.
 */
#include "core/event-queue.hh"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace tessaron {

EventQueue::EventQueue() : mFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

EventQueue::~EventQueue() {
	if (mFd >= 0) close(mFd);
}

void EventQueue::push(std::function<void()> event) {
	std::lock_guard<std::mutex> lock(mMutex);
	mEvents.push_back(std::move(event));
	signal();
}

void EventQueue::wake() {
	std::lock_guard<std::mutex> lock(mMutex);
	signal();
}

void EventQueue::signal() {
	// If eventfd() failed, events still queue, but no descriptor wakes the reader.
	if (mSignalled || mFd < 0) return;
	mSignalled = true;
	const uint64_t one = 1;
	// The counter cannot overflow: it is written once per batch at most.
	[[maybe_unused]] const ssize_t written = write(mFd, &one, sizeof one);
}

std::deque<std::function<void()>> EventQueue::takeBatch() {
	std::lock_guard<std::mutex> lock(mMutex);
	std::deque<std::function<void()>> batch;
	// The swap lets the caller run events without the lock, so they may call push().
	batch.swap(mEvents);
	if (mSignalled) {
		uint64_t count;
		[[maybe_unused]] const ssize_t read = ::read(mFd, &count, sizeof count);
		mSignalled = false;
	}
	return batch;
}

} // namespace tessaron
