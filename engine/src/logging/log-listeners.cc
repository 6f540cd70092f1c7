#include "logging/log-listeners.hh"

#include <tessaron/logging.hh>

#include "logging/dropping-queue.hh"

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace tessaron {

struct LogListeners::Impl {
	struct Record {
		std::string domain;
		LogLevel level;
		std::string message;
	};

	std::mutex mutex;
	std::condition_variable wake;
	std::condition_variable delivered;
	std::list<std::shared_ptr<LoggingServiceListener>> listeners;
	DroppingQueue<Record> queue;
	bool delivering = false;
	std::thread::id thread;

	void run() {
		std::unique_lock<std::mutex> lock(mutex);
		thread = std::this_thread::get_id();
		for (;;) {
			wake.wait(lock, [this] { return !queue.empty(); });
			const auto batch = queue.take([](size_t dropped) {
				return Record{"tessaron", LogLevel::Warning,
				              "[log] " + std::to_string(dropped) +
				                  " records were dropped: more came than the log listeners could keep up with"};
			});
			// One copy of the list for the whole batch.
			const auto receivers = listeners;
			delivering = true;
			lock.unlock();
			const auto service = LoggingService::get();
			for (const auto &record : batch)
				for (const auto &listener : receivers)
					listener->onLogMessageWritten(service, record.domain, record.level, record.message);
			lock.lock();
			delivering = false;
			delivered.notify_all();
		}
	}

	bool idle() const {
		return queue.empty() && !delivering;
	}
};

LogListeners::LogListeners() : mImpl(new Impl) {
	std::thread([impl = mImpl] { impl->run(); }).detach();
}

// The listeners' thread lives for the whole process: records may be logged until the very end.
LogListeners::~LogListeners() = default;

LogListeners &LogListeners::instance() {
	static auto *listeners = new LogListeners;
	return *listeners;
}

void LogListeners::add(const std::shared_ptr<LoggingServiceListener> &listener) {
	std::lock_guard<std::mutex> lock(mImpl->mutex);
	if (!listener) return;
	for (const auto &l : mImpl->listeners)
		if (l == listener) return;
	mImpl->listeners.push_back(listener);
}

void LogListeners::remove(const std::shared_ptr<LoggingServiceListener> &listener) {
	flush();
	std::unique_lock<std::mutex> lock(mImpl->mutex);
	mImpl->listeners.remove(listener);
	// A batch under way may still hold it.
	if (std::this_thread::get_id() != mImpl->thread) mImpl->delivered.wait(lock, [this] { return !mImpl->delivering; });
}

void LogListeners::post(const std::string &domain, LogLevel level, const std::string &message) {
	std::lock_guard<std::mutex> lock(mImpl->mutex);
	if (mImpl->listeners.empty()) return;
	const bool first = mImpl->queue.empty();
	if (mImpl->queue.push({domain, level, message}, level) && first) mImpl->wake.notify_one();
}

void LogListeners::flush() {
	std::unique_lock<std::mutex> lock(mImpl->mutex);
	if (std::this_thread::get_id() == mImpl->thread) return;
	mImpl->delivered.wait(lock, [this] { return mImpl->idle(); });
}

} // namespace tessaron
