/*
 * Carries log records both ways between Qt and the engine. A Qt message arrives queued at
 * onQtLog() and is written to the engine's logging service; a record from that service comes back
 * through the listener to onTessaronLog(), which passes it to QtLogger only if its domain and the
 * two console flags allow. init() has to run first, as Qt messages are dropped while there is no
 * service. applyConfig() then replaces the provisional folder, level and on/off state that init()
 * set.
 */
#include "LoggerModel.hpp"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <tessaron/core.hh>

#include "model/setting/SettingsModel.hpp"
#include "tool/Utils.hpp"
#include "tool/logger/QtLogger.hpp"
#include "tool/path/Paths.hpp"

namespace {
// 50 * 1024 * 1024.
constexpr size_t MaxLogFileSize = 52428800;
constexpr char LogFilesPrefix[] = "orvane";
} // namespace

LoggerModel::LoggerModel(QObject *parent) : QObject(parent) {
	// Queued delivery copies the arguments of a signal, which needs the type registered;
	// logReceived carries this one and may be emitted in another thread than the model's.
	qRegisterMetaType<std::shared_ptr<tessaron::LoggingService>>("std::shared_ptr<tessaron::LoggingService>");
	auto qtLogger = QtLogger::getInstance();
	// Queued, so a message logged while another is being handled waits for the event loop instead
	// of re-entering the slot.
	connect(qtLogger, &QtLogger::qtLogReceived, this, &LoggerModel::onQtLog, Qt::QueuedConnection);
	connect(qtLogger, &QtLogger::requestVerboseEnabled, this, &LoggerModel::enableVerbose, Qt::QueuedConnection);
	connect(qtLogger, &QtLogger::requestQtOnlyEnabled, this, &LoggerModel::enableQtOnly, Qt::QueuedConnection);
	connect(this, &LoggerModel::tessaronLogReceived, qtLogger, &QtLogger::onTessaronLog, Qt::QueuedConnection);
}

LoggerModel::~LoggerModel() {
	// The service is shared and may outlive this model, so the listener is taken off it
	// explicitly.
	if (mLoginService && mListener) mLoginService->removeListener(mListener);
}

void LoggerModel::init() {
	QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.connections.warning=false"));
	mListener = std::make_shared<LoggerListener>();
	// Connected before the listener is added to the service, so that no record arrives while
	// nobody is listening.
	connect(mListener.get(), &LoggerListener::logReceived, this, &LoggerModel::onTessaronLog);
	mLoginService = tessaron::LoggingService::get();
	if (mLoginService) {
		mLoginService->setDomain("app");
		// Starts with debug records included, because the user's choice is known only once
		// applyConfig() has a configuration.
		mLoginService->setLogLevel(tessaron::LogLevel::Debug);
		mLoginService->addListener(mListener);
	}
	// Folder, prefix and size limit are set before the collection is enabled, so that writing
	// starts with them in place.
	tessaron::Core::setLogCollectionPath(Utils::appStringToCoreString(Paths::getLogsDirPath()));
	tessaron::Core::setLogCollectionPrefix(LogFilesPrefix);
	tessaron::Core::setLogCollectionMaxFileSize(MaxLogFileSize);
	enable(true);
}

void LoggerModel::enable(bool status) {
	tessaron::Core::enableLogCollection(status ? tessaron::LogCollectionState::Enabled
	                                           : tessaron::LogCollectionState::Disabled);
}

void LoggerModel::enableFullLogs(bool full) {
	if (mLoginService) mLoginService->setLogLevel(full ? tessaron::LogLevel::Debug : tessaron::LogLevel::Message);
}

void LoggerModel::applyConfig(const std::shared_ptr<tessaron::Config> &config) {
	tessaron::Core::setLogCollectionPath(Utils::appStringToCoreString(SettingsModel::getLogsFolder(config)));
	enableFullLogs(SettingsModel::getFullLogsEnabled(config));
	// A user who turned the log files off gets none, from the start on.
	enable(SettingsModel::getLogsEnabled(config));
}

bool LoggerModel::isVerbose() const {
	return mVerboseEnabled;
}

bool LoggerModel::qtOnlyEnabled() const {
	return mQtOnlyEnabled;
}

QString LoggerModel::getLogText() const {
	const QDir folder(Utils::coreStringToAppString(tessaron::Core::getLogCollectionPath()));
	const QString prefix = Utils::coreStringToAppString(tessaron::Core::getLogCollectionPrefix());
	QString text;
	// Folder and prefix are read back from the engine, so this follows a folder changed by
	// applyConfig(). With the prefix from init() the pattern is "orvane*.log".
	const auto files =
	    folder.entryInfoList({prefix + QStringLiteral("*.log")}, QDir::Files | QDir::Readable | QDir::NoSymLinks,
	                         QDir::Time | QDir::Reversed);
	for (const auto &info : files) {
		QFile file(info.absoluteFilePath());
		// A file that cannot be opened is left out without a sign in the text.
		if (file.open(QIODevice::ReadOnly)) text += QString::fromLatin1(file.readAll());
	}
	return text;
}

void LoggerModel::enableVerbose(bool verbose) {
	if (mVerboseEnabled == verbose) return;
	mVerboseEnabled = verbose;
	emit verboseEnabledChanged();
}

void LoggerModel::enableQtOnly(bool enable) {
	if (mQtOnlyEnabled == enable) return;
	mQtOnlyEnabled = enable;
	if (mLoginService) mLoginService->setDomain(enable ? "app" : "");
	emit qtOnlyEnabledChanged();
}

void LoggerModel::onQtLog(QtMsgType type, const QString &msg) {
	if (!mLoginService) return;
	const std::string text = Utils::appStringToCoreString(msg);
	// The mapping decides what survives enableFullLogs(false): qInfo() becomes a Message record
	// and stays, while qDebug() becomes a Debug record and is filtered out.
	switch (type) {
		case QtDebugMsg:
			mLoginService->debug(text);
			break;
		case QtInfoMsg:
			mLoginService->message(text);
			break;
		case QtWarningMsg:
			mLoginService->warning(text);
			break;
		case QtCriticalMsg:
			mLoginService->error(text);
			break;
		case QtFatalMsg:
			mLoginService->fatal(text);
			break;
	}
}

// Affects the console echo only. With verbose on and Qt-only off, a record from an engine domain
// is emitted; switching Qt-only on stops it whatever the verbose flag says.
void LoggerModel::onTessaronLog(const std::shared_ptr<tessaron::LoggingService> &,
                                const std::string &domain,
                                tessaron::LogLevel level,
                                const std::string &message) {
	// The application's own records are on the console already; only the engine's are echoed.
	if (domain != "app" && mVerboseEnabled && !mQtOnlyEnabled) emit tessaronLogReceived(domain, level, message);
}
