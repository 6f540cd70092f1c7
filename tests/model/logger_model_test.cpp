// The engine side of logging: log files through the engine's log collection, the configuration it applies
// (a user who turned the log files off gets none) and which engine records go back to the console.
#include "TestApplication.hpp"
#include "model/logger/LoggerModel.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"

#include <tessaron/core.hh>
#include <tessaron/factory.hh>

namespace {
// Sends records through a logger model and reads back the files they end in. Each test makes its
// own LoggerModel and calls init() before anything else. The log collection and the level mask are
// reached through static calls and a shared service, so what one test sets lasts until init() or
// applyConfig() sets it anew. A record may reach the disk after the call that logged it, so files
// are polled.
QString readAll(const QString &path) {
	QFile file(path);
	return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A configuration file in `folder` holding `content`.
std::shared_ptr<tessaron::Config> configWith(const QTemporaryDir &folder, const QString &content) {
	// Gives each configuration a file of its own, as two made in the same folder would otherwise
	// overwrite each other.
	static int count = 0;
	const QString path = folder.filePath(QString("tessaronrc%1").arg(++count));
	QFile file(path);
	file.open(QIODevice::WriteOnly);
	file.write(content.toUtf8());
	// Closing writes out the buffered text, which has to be on disk before the configuration is
	// loaded from it.
	file.close();
	return tessaron::Factory::get()->createConfig(Utils::appStringToCoreString(path));
}
} // namespace

class LoggerModelTest : public QObject {
	Q_OBJECT
private slots:
	void qtMessagesReachTheLogFiles() {
		LoggerModel logger;
		logger.init();
		QCOMPARE(Utils::coreStringToAppString(tessaron::Core::getLogCollectionPath()), Paths::getLogsDirPath());
		QCOMPARE(tessaron::Core::getLogCollectionPrefix(), std::string("orvane"));
		// 50 × 1024 × 1024 bytes, or 50 MiB.
		QCOMPARE(tessaron::Core::getLogCollectionMaxFileSize(), size_t(52428800));
		QCOMPARE(tessaron::Core::logCollectionEnabled(), tessaron::LogCollectionState::Enabled);

		logger.onQtLog(QtDebugMsg, "first line");
		logger.onQtLog(QtWarningMsg, "second line");
		const QString file = Paths::getLogsDirPath() + "orvane1.log";
		// Waits for the later record; the earlier one is then in the file too and can be checked
		// without waiting.
		QTRY_VERIFY(readAll(file).contains("second line"));
		QVERIFY(readAll(file).contains(QRegularExpression("\\[app\\] DEBUG first line\n")));
		QVERIFY(logger.getLogText().contains("second line"));
	}

	void applyConfigHonoursTheLogsSetting() {
		LoggerModel logger;
		logger.init();
		QTemporaryDir folder;
		const QString logs = folder.filePath("logs");
		QDir().mkpath(logs);
		// The folder is applied even while the files are turned off, so the path changes and the
		// state becomes Disabled.
		logger.applyConfig(configWith(folder, QString("[ui]\nlogs_enabled=0\nlogs_folder=%1\n").arg(logs)));
		QCOMPARE(tessaron::Core::logCollectionEnabled(), tessaron::LogCollectionState::Disabled);
		QCOMPARE(Utils::coreStringToAppString(tessaron::Core::getLogCollectionPath()), logs);
		logger.onQtLog(QtWarningMsg, "must not be written");

		// Without the key the log files are on; records are written in order, so the first one would be there.
		logger.applyConfig(configWith(folder, QString("[ui]\nfull_logs_enabled=1\nlogs_folder=%1\n").arg(logs)));
		QCOMPARE(tessaron::Core::logCollectionEnabled(), tessaron::LogCollectionState::Enabled);
		logger.onQtLog(QtWarningMsg, "written");
		QTRY_VERIFY(readAll(logs + "/orvane1.log").contains("written"));
		QVERIFY(!readAll(logs + "/orvane1.log").contains("must not be written"));

		// Full logs let debug records through; without them only messages and above.
		const auto mask = [] { return tessaron::LoggingService::get()->getLogLevelMask(); };
		// The mask holds one bit per level, hence the bitwise test.
		QVERIFY(mask() & unsigned(tessaron::LogLevel::Debug));
		// Without a folder in this configuration, the path returns to the default logs folder, as
		// checked at the end.
		logger.applyConfig(configWith(folder, "[ui]\nfull_logs_enabled=0\n"));
		QVERIFY(!(mask() & unsigned(tessaron::LogLevel::Debug)));
		QVERIFY(mask() & unsigned(tessaron::LogLevel::Message));
		QCOMPARE(Utils::coreStringToAppString(tessaron::Core::getLogCollectionPath()), Paths::getLogsDirPath());
	}

	void engineRecordsEchoedOnlyInVerboseMode_data() {
		QTest::addColumn<QString>("domain");
		QTest::addColumn<bool>("verbose");
		QTest::addColumn<bool>("qtOnly");
		QTest::addColumn<bool>("echoed");
		// A record is echoed when three things hold together: it comes from the engine's domain,
		// verbose is on and Qt-only is off. The other rows each break one of them; application
		// records stay out even in verbose mode, as they came in from Qt's own log.
		QTest::newRow("engine, quiet") << "tessaron" << false << false << false;
		QTest::newRow("engine, verbose") << "tessaron" << true << false << true;
		QTest::newRow("engine, verbose, qt only") << "tessaron" << true << true << false;
		QTest::newRow("application, verbose") << "app" << true << false << false;
	}
	void engineRecordsEchoedOnlyInVerboseMode() {
		QFETCH(QString, domain);
		QFETCH(bool, verbose);
		QFETCH(bool, qtOnly);
		QFETCH(bool, echoed);
		LoggerModel logger;
		logger.init();
		logger.enableVerbose(verbose);
		logger.enableQtOnly(qtOnly);
		QSignalSpy echoes(&logger, &LoggerModel::tessaronLogReceived);
		// Called directly in the test's thread, so the signal has been counted by the next line
		// and no wait is needed.
		logger.onTessaronLog(tessaron::LoggingService::get(), Utils::appStringToCoreString(domain),
		                     tessaron::LogLevel::Message, "record");
		QCOMPARE(echoes.count(), echoed ? 1 : 0);
		QCOMPARE(logger.isVerbose(), verbose);
		QCOMPARE(logger.qtOnlyEnabled(), qtOnly);
	}
};

TESSARON_TEST_MAIN(LoggerModelTest)
#include "logger_model_test.moc"
