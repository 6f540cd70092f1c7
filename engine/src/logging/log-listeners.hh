// The listeners of the process's log records. A thread that logs hands the record over and goes on; one thread of
// the listeners' own delivers the records to them, in order. The queue is bounded as the writer's: records past the
// bound are dropped, and a record says how many.
#pragma once

#include <memory>
#include <string>

#include <tessaron/enums.hh>

namespace tessaron {

class LoggingService;
class LoggingServiceListener;

class LogListeners {
public:
	static LogListeners &instance();

	void add(const std::shared_ptr<LoggingServiceListener> &listener);
	// The listener gets the records logged before, and no call once this returns (unless called by a listener).
	void remove(const std::shared_ptr<LoggingServiceListener> &listener);
	// Nothing to do without a listener.
	void post(const std::string &domain, LogLevel level, const std::string &message);
	// Waits until every record posted so far has been delivered (at once from a listener's own call).
	void flush();

private:
	LogListeners();
	~LogListeners();
	struct Impl;
	Impl *mImpl;
};

} // namespace tessaron
