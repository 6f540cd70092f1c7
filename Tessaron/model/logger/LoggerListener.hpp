// Listener of the engine's logging service: turns each engine log record into a Qt signal, emitted in the
// thread that wrote the record.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include <tessaron/logging.hh>

class LoggerListener : public QObject, public tessaron::LoggingServiceListener {
	Q_OBJECT
public:
	LoggerListener();

	void onLogMessageWritten(const std::shared_ptr<tessaron::LoggingService> &logService,
	                         const std::string &domain,
	                         tessaron::LogLevel level,
	                         const std::string &message) override;

signals:
	void logReceived(const std::shared_ptr<tessaron::LoggingService> &logService,
	                 const std::string &domain,
	                 tessaron::LogLevel level,
	                 const std::string &message);
};
