/*
 * Passes the engine's log callback on unchanged, keeping no state and filtering nothing; what is
 * shown is decided by the slot connected to the signal.
 */
#include "LoggerListener.hpp"

LoggerListener::LoggerListener() : QObject(nullptr) {}

void LoggerListener::onLogMessageWritten(const std::shared_ptr<tessaron::LoggingService> &logService,
                                         const std::string &domain,
                                         tessaron::LogLevel level,
                                         const std::string &message) {
	emit logReceived(logService, domain, level, message);
}
