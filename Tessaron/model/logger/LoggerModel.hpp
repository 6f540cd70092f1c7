// The engine side of logging: configures the engine's logging service and its log collection (the log files
// in the logs folder), writes the Qt messages into the engine log, and sends engine messages back to the
// console in verbose mode. Owned by the engine core model; lives in the engine thread once started.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include <tessaron/config.hh>
#include <tessaron/logging.hh>

#include "LoggerListener.hpp"

class LoggerModel : public QObject {
	Q_OBJECT
public:
	explicit LoggerModel(QObject *parent = nullptr);
	~LoggerModel() override;

	void init();
	// Switches the engine's log collection (the log files) on or off.
	void enable(bool status);
	// Debug records pass when full, Message and above otherwise.
	void enableFullLogs(bool full);
	// The logs folder, the level and whether the log files are written, as the settings read them from the
	// configuration.
	void applyConfig(const std::shared_ptr<tessaron::Config> &config);

	bool isVerbose() const;
	bool qtOnlyEnabled() const;
	// The collected log files, oldest first, as one text.
	QString getLogText() const;

public slots:
	void enableVerbose(bool verbose);
	void enableQtOnly(bool enable);
	void onQtLog(QtMsgType type, const QString &msg);
	void onTessaronLog(const std::shared_ptr<tessaron::LoggingService> &logService,
	                   const std::string &domain,
	                   tessaron::LogLevel level,
	                   const std::string &message);

signals:
	void tessaronLogReceived(const std::string &domain, tessaron::LogLevel level, const std::string &message);
	void verboseEnabledChanged();
	void qtOnlyEnabledChanged();

private:
	bool mVerboseEnabled = false;
	bool mQtOnlyEnabled = false;
	std::shared_ptr<LoggerListener> mListener;
	std::shared_ptr<tessaron::LoggingService> mLoginService;
};
