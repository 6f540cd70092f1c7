// The process-wide logging service: level filter, domains, listeners and the log collection files.
// Thread-safe; listeners are called synchronously in the thread that wrote the record.
#pragma once

#include <memory>
#include <string>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

class LoggingService;

class LoggingServiceListener : public Listener {
public:
	virtual void onLogMessageWritten(const std::shared_ptr<LoggingService> &logService, const std::string &domain,
	                                 LogLevel level, const std::string &message) {
	}
};

class LoggingService : public Object {
public:
	static std::shared_ptr<LoggingService> get();

	void addListener(const std::shared_ptr<LoggingServiceListener> &listener);
	void removeListener(const std::shared_ptr<LoggingServiceListener> &listener);

	void setDomain(const std::string &domain);
	std::string getDomain() const;
	// Threshold: this level and the more severe ones pass.
	void setLogLevel(LogLevel level);
	// Exact set of levels that pass.
	void setLogLevelMask(unsigned int mask);
	unsigned int getLogLevelMask() const;

	void debug(const std::string &message);
	void trace(const std::string &message);
	void message(const std::string &message);
	void warning(const std::string &message);
	void error(const std::string &message);
	// Logs only; never aborts the process.
	void fatal(const std::string &message);

	// Writes a record of any domain (the engine's own records use "tessaron").
	void log(const std::string &domain, LogLevel level, const std::string &message);
	void setStandardOutputEnabled(bool enable);

	~LoggingService() override;

private:
	LoggingService();
	struct Impl;
	std::unique_ptr<Impl> mImpl;
};

} // namespace tessaron
