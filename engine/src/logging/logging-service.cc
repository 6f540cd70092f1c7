#include <tessaron/logging.hh>

#include <cstdio>
#include <mutex>

#include "logging/log-collection.hh"
#include "logging/log-listeners.hh"

namespace tessaron {

namespace {
constexpr unsigned int levelsFrom(LogLevel level) {
	unsigned int mask = 0;
	for (unsigned int bit = static_cast<unsigned int>(level); bit <= static_cast<unsigned int>(LogLevel::Fatal);
	     bit <<= 1)
		mask |= bit;
	return mask;
}
} // namespace

struct LoggingService::Impl {
	mutable std::mutex mutex;
	std::string domain;
	unsigned int mask = levelsFrom(LogLevel::Message);
	bool standardOutput = false;
};

LoggingService::LoggingService() : mImpl(new Impl) {}

LoggingService::~LoggingService() = default;

std::shared_ptr<LoggingService> LoggingService::get() {
	// Never destroyed: records may be written from any thread until the process ends.
	static auto *service = new std::shared_ptr<LoggingService>(new LoggingService);
	return *service;
}

void LoggingService::addListener(const std::shared_ptr<LoggingServiceListener> &listener) {
	LogListeners::instance().add(listener);
}

void LoggingService::removeListener(const std::shared_ptr<LoggingServiceListener> &listener) {
	LogListeners::instance().remove(listener);
}

void LoggingService::setDomain(const std::string &domain) {
	std::lock_guard<std::mutex> lock(mImpl->mutex);
	mImpl->domain = domain;
}

std::string LoggingService::getDomain() const {
	std::lock_guard<std::mutex> lock(mImpl->mutex);
	return mImpl->domain;
}

void LoggingService::setLogLevel(LogLevel level) {
	std::lock_guard<std::mutex> lock(mImpl->mutex);
	mImpl->mask = levelsFrom(level);
}

void LoggingService::setLogLevelMask(unsigned int mask) {
	std::lock_guard<std::mutex> lock(mImpl->mutex);
	mImpl->mask = mask;
}

unsigned int LoggingService::getLogLevelMask() const {
	std::lock_guard<std::mutex> lock(mImpl->mutex);
	return mImpl->mask;
}

void LoggingService::setStandardOutputEnabled(bool enable) {
	std::lock_guard<std::mutex> lock(mImpl->mutex);
	mImpl->standardOutput = enable;
}

void LoggingService::log(const std::string &domain, LogLevel level, const std::string &message) {
	bool echo;
	{
		std::lock_guard<std::mutex> lock(mImpl->mutex);
		if (!(mImpl->mask & static_cast<unsigned int>(level))) return;
		echo = mImpl->standardOutput;
	}
	LogCollection::instance().write(domain, level, message);
	if (echo)
		std::fprintf(stderr, "[%s] %s %s\n", domain.c_str(), LogCollection::levelWord(level).c_str(), message.c_str());
	LogListeners::instance().post(domain, level, message);
}

void LoggingService::debug(const std::string &message) {
	log(getDomain(), LogLevel::Debug, message);
}
void LoggingService::trace(const std::string &message) {
	log(getDomain(), LogLevel::Trace, message);
}
void LoggingService::message(const std::string &message) {
	log(getDomain(), LogLevel::Message, message);
}
void LoggingService::warning(const std::string &message) {
	log(getDomain(), LogLevel::Warning, message);
}
void LoggingService::error(const std::string &message) {
	log(getDomain(), LogLevel::Error, message);
}
void LoggingService::fatal(const std::string &message) {
	log(getDomain(), LogLevel::Fatal, message);
}

} // namespace tessaron
