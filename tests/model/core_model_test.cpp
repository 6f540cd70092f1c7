// The engine core model in the engine thread: creation and start from the configuration files, the one iterate
// timer across restarts, the migration to the current configuration version, the engine paths and the
// normalisation of provisioning addresses.
#include "TestApplication.hpp"
#include "core/path/Paths.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/Utils.hpp"

#include <tessaron/config.hh>
#include <tessaron/factory.hh>

namespace {
void writeConfig(const QString &content) {
	QFile file(Paths::getConfigFilePath());
	QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
	file.write(content.toUtf8());
}

// Starts the model (again) in the engine thread and reads the configuration there.
template <class Fn> void inEngine(Fn fn) {
	App::postModelBlock(fn);
}
} // namespace

class CoreModelTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		auto model = CoreModel::create(QString(), App::getTessaronThread());
		QVERIFY(model);
		QCOMPARE(model->thread(), App::getTessaronThread());
		QCOMPARE(CoreModel::create("other", nullptr), model);
		QVERIFY(!model->isInitialized());
	}

	void startCreatesIteratesAndMigrates_data() {
		QTest::addColumn<QString>("config");
		QTest::addColumn<int>("accept");
		QTest::addColumn<int>("initiate");
		QTest::addColumn<int>("version");
		QTest::newRow("no version") << "" << 1 << 0 << 7;
		QTest::newRow("version 6, choices kept") << "[ui]\nrc_version=6\n[video]\nautomatically_accept=0\n"
		                                            "automatically_initiate=1\nautomatically_accept_direction=1\n"
		                                         << 0 << 1 << 7;
		// Current: nothing touched (the direction stays as written).
		QTest::newRow("version 7") << "[ui]\nrc_version=7\n" << -1 << -1 << 7;
		QTest::newRow("newer") << "[ui]\nrc_version=9\n" << -1 << -1 << 9;
	}
	void startCreatesIteratesAndMigrates() {
		QFETCH(QString, config);
		QFETCH(int, accept);
		QFETCH(int, initiate);
		QFETCH(int, version);
		auto model = CoreModel::getInstance();
		// As a restart does: the running core is stopped (and writes its configuration) first.
		inEngine([&] {
			if (model->getCore()) model->getCore()->stop();
		});
		writeConfig(config);
		if (version > 7)
			QTest::ignoreMessage(QtWarningMsg, "[CoreModel]: RC file version (9) is more recent than app rc file "
			                                   "version (7)!!!");
		int read[4] = {};
		int timers = 0;
		tessaron::GlobalState state = tessaron::GlobalState::Off;
		std::string userAgent;
		inEngine([&] {
			model->start();
			auto core = model->getCore();
			auto rc = core->getConfig();
			read[0] = rc->getInt("video", "automatically_accept", -1);
			read[1] = rc->getInt("video", "automatically_initiate", -1);
			read[2] = rc->getInt("video", "automatically_accept_direction", -1);
			read[3] = rc->getInt("ui", "rc_version", -1);
			state = core->getGlobalState();
			timers = model->findChildren<QTimer *>().size();
			userAgent = core->getUserAgent();
		});
		QVERIFY(model->isInitialized());
		QCOMPARE(state, tessaron::GlobalState::On);
		QCOMPARE(read[0], accept);
		QCOMPARE(read[1], initiate);
		QCOMPARE(read[2], accept < 0 ? -1 : 2);
		QCOMPARE(read[3], version);
		// Every start, the restarts included, keeps one iterate timer.
		QCOMPARE(timers, 1);
		QVERIFY2(QString::fromStdString(userAgent).contains(
		             QRegularExpression("^Orvane-Desktop/\\S+ \\(.*\\) \\S+/\\S* Qt/6\\.\\S+ TessaronSDK$")),
		         userAgent.c_str());
	}

	void theTimerIteratesTheCore() {
		// A state change notified from iterate() reaches the model's signal in the engine thread.
		auto model = CoreModel::getInstance();
		QSignalSpy states(model.get(), &CoreModel::globalStateChanged);
		inEngine([&] { model->getCore()->stop(); });
		QTRY_VERIFY(states.size() >= 1);
		inEngine([&] { model->start(); });
	}

	void enginePaths() {
		auto model = CoreModel::getInstance();
		QString download, zrtp, certificates;
		inEngine([&] {
			auto core = model->getCore();
			core->getConfig()->setString("ui", "download_folder", "");
			model->setPathsAfterCreation();
			download = QString::fromStdString(tessaron::Factory::get()->getDownloadDir());
			zrtp = QString::fromStdString(core->getZrtpSecretsFile());
			certificates = QString::fromStdString(core->getUserCertificatesPath());
		});
		QCOMPARE(download, Paths::getDownloadDirPath());
		QVERIFY(download.endsWith('/'));
		QCOMPARE(zrtp, Paths::getZrtpSecretsFilePath());
		QCOMPARE(certificates, Paths::getUserCertificatesDirPath());
	}

	void provisioningAddresses() {
		auto model = CoreModel::getInstance();
		QTemporaryDir folder;
		const QString file = folder.filePath("remote.xml");
		QFile(file).open(QIODevice::WriteOnly);
		bool error = true;
		QCOMPARE(model->getFetchConfig("https://example.org/a b.xml", &error), "https://example.org/a b.xml");
		QVERIFY(!error);
		QCOMPARE(model->getFetchConfig(file, &error), "file://" + file);
		QCOMPARE(model->getFetchConfig("", &error), "");
		QVERIFY(!error);
		QTest::ignoreMessage(QtWarningMsg, "Remote provisioning path cannot be retrieved. Command have been cleaned");
		QCOMPARE(model->getFetchConfig("missing-file.xml", &error), "");
		QVERIFY(error);

		// An unusable address reports a failure and asks nothing.
		QSignalSpy failed(model.get(), &CoreModel::fetchConfigFailed);
		QSignalSpy requested(model.get(), &CoreModel::requestFetchConfig);
		QTest::ignoreMessage(QtWarningMsg, "[CoreModel]: Could not get file path for fetching config ");
		inEngine([&] { model->useFetchConfig("", false); });
		QCOMPARE(failed.size(), 1);
		QCOMPARE(requested.size(), 0);
		inEngine([&] { model->useFetchConfig(file, false); });
		QCOMPARE(requested.size(), 1);
		QCOMPARE(requested.first().at(0).toString(), "file://" + file);
		QCOMPARE(requested.first().at(1).toBool(), false);
	}

	void engineThreadEndStopsTheCore() {
		// Last: the engine thread finishes, the core is stopped and the singleton released.
		auto model = CoreModel::getInstance();
		std::shared_ptr<tessaron::Core> core;
		inEngine([&] { core = model->getCore(); });
		App::getTessaronThread()->exit(0);
		QVERIFY(App::getTessaronThread()->wait(5000));
		QCOMPARE(core->getGlobalState(), tessaron::GlobalState::Off);
		QVERIFY(!CoreModel::getInstance());
	}
};

TESSARON_TEST_MAIN(CoreModelTest)
#include "core_model_test.moc"
