#include "logging/log-collection.hh"

#include "logging/dropping-queue.hh"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tessaron {

namespace {
constexpr size_t DefaultMaxFileSize = 10 * 1024 * 1024;

std::string formatNow() {
	using namespace std::chrono;
	const auto now = system_clock::now();
	const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
	const std::time_t t = system_clock::to_time_t(now);
	std::tm tm{};
	localtime_r(&t, &tm);
	char buf[64];
	std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d:%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
	              tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
	return buf;
}
} // namespace

// Two locks: the queue's, taken by every thread that logs and held only to move records in or out, and the
// files', held by the writer while it writes and by the settings. A thread that logs never waits on the disk.
struct LogCollection::Impl {
	// ---- the queue
	mutable std::mutex queueMutex;
	std::condition_variable wake;
	std::condition_variable written;
	DroppingQueue<std::string> queue;
	bool urgent = false;
	bool writing = false;
	std::atomic<bool> enabled{false};

	// ---- the files: settings and writer-side state
	mutable std::mutex fileMutex;
	std::string path;
	std::string prefix = "tessaron";
	size_t maxFileSize = DefaultMaxFileSize;
	int maxFiles = 2;
	FILE *file = nullptr;
	size_t fileSize = 0;
	std::string openedPath;

	std::string fileName(int index) const {
		return (path.empty() || path.back() == '/' ? path : path + "/") + prefix + std::to_string(index) + ".log";
	}

	void closeFile() {
		if (file) std::fclose(file);
		file = nullptr;
		openedPath.clear();
	}

	bool openFile() {
		const std::string name = fileName(1);
		if (file && openedPath == name) return true;
		closeFile();
		file = std::fopen(name.c_str(), "a");
		if (!file) return false;
		openedPath = name;
		struct stat st {};
		fileSize = (::stat(name.c_str(), &st) == 0) ? static_cast<size_t>(st.st_size) : 0;
		return true;
	}

	void rotate() {
		closeFile();
		const int count = maxFiles < 1 ? 1 : maxFiles;
		std::remove(fileName(count).c_str());
		for (int i = count - 1; i >= 1; --i)
			std::rename(fileName(i).c_str(), fileName(i + 1).c_str());
		if (count == 1) std::remove(fileName(1).c_str());
	}

	void writeBatch(const std::deque<std::string> &batch) {
		std::lock_guard<std::mutex> lock(fileMutex);
		for (const auto &line : batch) {
			if (!openFile()) return;
			if (fileSize > 0 && fileSize + line.size() > maxFileSize) {
				rotate();
				if (!openFile()) return;
			}
			std::fwrite(line.data(), 1, line.size(), file);
			fileSize += line.size();
		}
		if (file) std::fflush(file);
	}

	void run() {
		std::unique_lock<std::mutex> lock(queueMutex);
		for (;;) {
			// Asleep while nothing is queued; the first record of a batch starts a second after which the batch
			// is written (at once when a record is urgent or a flush waits).
			wake.wait(lock, [this] { return urgent || !queue.empty(); });
			wake.wait_for(lock, std::chrono::seconds(1), [this] { return urgent; });
			urgent = false;
			if (queue.empty()) continue;
			const auto batch = queue.take([](size_t dropped) {
				return formatNow() + " [tessaron] WARNING [log] " + std::to_string(dropped) +
				       " records were dropped: more came than the log could keep up with\n";
			});
			writing = true;
			lock.unlock();
			writeBatch(batch);
			lock.lock();
			writing = false;
			written.notify_all();
		}
	}
};

LogCollection::LogCollection() : mImpl(new Impl) {
	std::thread([impl = mImpl] { impl->run(); }).detach();
}

// The collection lives for the whole process: records may be written until the very end.
LogCollection::~LogCollection() = default;

LogCollection &LogCollection::instance() {
	static LogCollection *collection = [] {
		auto *c = new LogCollection;
		std::atexit([] { LogCollection::instance().flush(); });
		return c;
	}();
	return *collection;
}

void LogCollection::setPath(const std::string &path) {
	flush();
	std::lock_guard<std::mutex> lock(mImpl->fileMutex);
	mImpl->path = path;
	mImpl->closeFile();
}

std::string LogCollection::path() const {
	std::lock_guard<std::mutex> lock(mImpl->fileMutex);
	return mImpl->path;
}

void LogCollection::setPrefix(const std::string &prefix) {
	flush();
	std::lock_guard<std::mutex> lock(mImpl->fileMutex);
	mImpl->prefix = prefix;
	mImpl->closeFile();
}

std::string LogCollection::prefix() const {
	std::lock_guard<std::mutex> lock(mImpl->fileMutex);
	return mImpl->prefix;
}

void LogCollection::setMaxFileSize(size_t size) {
	std::lock_guard<std::mutex> lock(mImpl->fileMutex);
	mImpl->maxFileSize = size > 0 ? size : DefaultMaxFileSize;
}

size_t LogCollection::maxFileSize() const {
	std::lock_guard<std::mutex> lock(mImpl->fileMutex);
	return mImpl->maxFileSize;
}

void LogCollection::setMaxFiles(int count) {
	std::lock_guard<std::mutex> lock(mImpl->fileMutex);
	mImpl->maxFiles = count < 1 ? 1 : count;
}

void LogCollection::setEnabled(bool enabled) {
	if (!enabled) {
		mImpl->enabled = false;
		flush();
	}
	std::lock_guard<std::mutex> lock(mImpl->fileMutex);
	if (!enabled) mImpl->closeFile();
	mImpl->enabled = enabled;
}

bool LogCollection::enabled() const {
	return mImpl->enabled;
}

std::list<std::string> LogCollection::files() const {
	std::lock_guard<std::mutex> lock(mImpl->fileMutex);
	std::list<std::string> result;
	for (int i = mImpl->maxFiles; i >= 1; --i) {
		const std::string name = mImpl->fileName(i);
		if (::access(name.c_str(), F_OK) == 0) result.push_back(name);
	}
	return result;
}

void LogCollection::reset() {
	flush();
	std::lock_guard<std::mutex> lock(mImpl->fileMutex);
	mImpl->closeFile();
	const std::string dir = mImpl->path.empty() ? "." : mImpl->path;
	DIR *d = ::opendir(dir.c_str());
	if (!d) return;
	while (dirent *entry = ::readdir(d)) {
		const std::string name = entry->d_name;
		if (name.size() > mImpl->prefix.size() + 4 && name.compare(0, mImpl->prefix.size(), mImpl->prefix) == 0 &&
		    name.compare(name.size() - 4, 4, ".log") == 0)
			std::remove((dir + "/" + name).c_str());
	}
	::closedir(d);
}

std::string LogCollection::levelWord(LogLevel level) {
	switch (level) {
		case LogLevel::Debug:
			return "DEBUG";
		case LogLevel::Trace:
			return "TRACE";
		case LogLevel::Message:
			return "MESSAGE";
		case LogLevel::Warning:
			return "WARNING";
		case LogLevel::Error:
			return "ERROR";
		case LogLevel::Fatal:
			return "FATAL";
	}
	return "MESSAGE";
}

void LogCollection::write(const std::string &domain, LogLevel level, const std::string &message) {
	if (!mImpl->enabled) return;
	std::string line = formatNow() + " [" + domain + "] " + levelWord(level) + " " + message + "\n";
	std::lock_guard<std::mutex> lock(mImpl->queueMutex);
	const bool first = mImpl->queue.empty();
	if (!mImpl->queue.push(std::move(line), level)) return;
	if (level == LogLevel::Error || level == LogLevel::Fatal) mImpl->urgent = true;
	if (first || mImpl->urgent) mImpl->wake.notify_one();
}

void LogCollection::flush() {
	std::unique_lock<std::mutex> lock(mImpl->queueMutex);
	if (mImpl->queue.empty() && !mImpl->writing) return;
	mImpl->urgent = true;
	mImpl->wake.notify_one();
	mImpl->written.wait(lock, [this] { return mImpl->queue.empty() && !mImpl->writing; });
}

} // namespace tessaron
