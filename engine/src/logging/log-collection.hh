// The process-wide log collection: records queued by any thread and written by one writer thread into
// "<prefix>1.log", rotated to "<prefix>2.log" ... when the size limit would be passed. The queue is bounded: records
// past the bound are dropped, and a record says how many.
#pragma once

#include <cstddef>
#include <list>
#include <string>

#include <tessaron/enums.hh>

namespace tessaron {

class LogCollection {
public:
	static LogCollection &instance();

	void setPath(const std::string &path);
	std::string path() const;
	void setPrefix(const std::string &prefix);
	std::string prefix() const;
	void setMaxFileSize(size_t size);
	size_t maxFileSize() const;
	void setMaxFiles(int count);
	void setEnabled(bool enabled);
	bool enabled() const;
	// Deletes "<prefix>*.log" in the path.
	void reset();

	void write(const std::string &domain, LogLevel level, const std::string &message);
	// Waits until every queued record is on disk.
	void flush();

	// Collected files, oldest first.
	std::list<std::string> files() const;

	static std::string levelWord(LogLevel level);

private:
	LogCollection();
	~LogCollection();
	struct Impl;
	Impl *mImpl;
};

} // namespace tessaron
