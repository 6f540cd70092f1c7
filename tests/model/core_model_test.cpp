// The engine core model in the engine thread: creation and start from the configuration files, the wake-ups
// that make it iterate (across restarts), the migration to the current configuration version, the engine paths and the
// normalisation of provisioning addresses.
#include "AccountFixture.hpp"
#include "PrivateFiles.hpp"
#include "TestApplication.hpp"
#include "ThreadSignalSpy.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/Constants.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/auth-info.hh>
#include <tessaron/config.hh>
#include <tessaron/factory.hh>

using accounts::inEngine;

namespace {
// Replaces the whole file. Call it only while the core is stopped, since a stopping core writes
// its own configuration over the content. A failing QVERIFY leaves only this function: the failure
// is recorded, but the caller goes on.
void writeConfig(const QString &content) {
	QFile file(Paths::getConfigFilePath());
	QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
	file.write(content.toUtf8());
}

// Loopback SIP without listening ports, and accounts that do not register.
const QString Offline = "[sip]\nbind_address=127.0.0.1\nsip_udp_port=0\nsip_tcp_port=0\nsip_tls_port=0\n";

// The two-argument arg() fills %2 and %3 in one pass, so a "%" inside the identity is not taken
// for a place marker. Lines in `extra` must end with a line break, because the next section is
// appended directly behind them.
QString account(int index, const QString &identity, const QString &extra = QString()) {
	return QString("[proxy_%1]\nreg_identity=%2\nreg_proxy=<sip:127.0.0.1:5999>\nreg_sendregister=0\n%3")
	    .arg(index)
	    .arg(identity, extra);
}

// One account's migrated values, read in the engine thread.
struct Migrated {
	// `routes` is all routes joined without a separator, so it is searched with contains() or
	// compared with "". `videoFactory` is empty when the account has no such address.
	QString contactParameters, conferenceFactory, videoFactory, routes, vesk;
	int expires = 0, publishExpires = 0;
	bool cpim = false, bundle = false;
};

// Stops the running core (which writes its configuration), writes `content`, starts a new one and waits until
// it has told that it runs.
void restartWith(const QString &content) {
	auto model = CoreModel::getInstance();
	inEngine([&] {
		// The stop comes before writeConfig(), as the core would otherwise overwrite the new
		// content when it ends.
		if (model->getCore()) model->getCore()->stop();
	});
	writeConfig(content);
	// Connected before start(), so that the change to On cannot be missed however quickly it
	// comes.
	ThreadSignalSpy states(model.get(), &CoreModel::globalStateChanged);
	inEngine([&] { model->start(); });
	// Looks through all recorded changes and not just the last one. The new state is the second
	// argument of the signal.
	const auto on = [&states] {
		const auto calls = states.calls();
		return std::any_of(calls.cbegin(), calls.cend(), [](const QVariantList &arguments) {
			return arguments.at(1).value<tessaron::GlobalState>() == tessaron::GlobalState::On;
		});
	};
	QTRY_VERIFY(on());
}

QMap<QString, Migrated> readAccounts() {
	QMap<QString, Migrated> accounts;
	inEngine([&] {
		for (const auto &account : CoreModel::getInstance()->getCore()->getAccountList()) {
			const auto params = account->getParams();
			Migrated m;
			m.contactParameters = QString::fromStdString(params->getContactParameters());
			m.conferenceFactory = QString::fromStdString(params->getConferenceFactoryUri());
			// The address is null when the account has none.
			const auto video = params->getAudioVideoConferenceFactoryAddress();
			m.videoFactory = video ? QString::fromStdString(video->asStringUriOnly()) : QString();
			for (const auto &route : params->getRoutesAddresses())
				m.routes += QString::fromStdString(route->asString());
			m.vesk = QString::fromStdString(params->getVeskAlgo());
			m.expires = params->getExpires();
			m.publishExpires = params->getPublishExpires();
			m.cpim = params->cpimInBasicChatRoomEnabled();
			m.bundle = params->rtpBundleEnabled();
			accounts.insert(QString::fromStdString(params->getIdentityAddress()->asStringUriOnly()), m);
		}
	});
	return accounts;
}
} // namespace

// All slots work on the one CoreModel singleton and run in the order they are declared. Most begin
// by stopping the core and starting it with a configuration of their own; enginePaths() and
// provisioningAddresses() use the core as the slots before them left it. Engine objects are used
// inside inEngine(), which must have finished before the captured locals are checked.
// engineThreadEndStopsTheCore() has to stay last, since no engine thread is left after it.
class CoreModelTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		auto model = CoreModel::create(QString(), App::getTessaronThread());
		QVERIFY(model);
		QCOMPARE(model->thread(), App::getTessaronThread());
		// A second create() ignores its arguments and hands back the existing model, even with
		// another path and no thread.
		QCOMPARE(CoreModel::create("other", nullptr), model);
		QVERIFY(!model->isInitialized());
	}

	// An expected -1 means that the key is absent from the configuration after the start, which
	// shows that the migration did not write it.
	void startCreatesIteratesAndMigrates_data() {
		QTest::addColumn<QString>("config");
		QTest::addColumn<int>("accept");
		QTest::addColumn<int>("initiate");
		QTest::addColumn<int>("version");
		QTest::newRow("no version") << "" << 1 << 0 << 7;
		// The user's choices 0 and 1 survive, where a file without a version gets 1 and 0. Only
		// the direction is changed, from 1 to 2.
		QTest::newRow("version 6, choices kept") << "[ui]\nrc_version=6\n[video]\nautomatically_accept=0\n"
		                                            "automatically_initiate=1\nautomatically_accept_direction=1\n"
		                                         << 0 << 1 << 7;
		// Current: nothing touched (the direction stays as written).
		QTest::newRow("version 7") << "[ui]\nrc_version=7\n" << -1 << -1 << 7;
		// A file from a later version keeps its 9 and is not brought down to 7; the start only
		// warns about it.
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
		// The values are copied out and checked later in the test's thread. A check inside the
		// lambda would, on failure, return from the lambda only and let the test go on.
		int read[4] = {};
		int timers = 0, notifiers = 0;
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
			// Read directly after start() in the same block, so On must be reached before start()
			// returns.
			state = core->getGlobalState();
			timers = model->findChildren<QTimer *>().size();
			notifiers = model->findChildren<QSocketNotifier *>().size();
			userAgent = core->getUserAgent();
		});
		QVERIFY(model->isInitialized());
		QCOMPARE(state, tessaron::GlobalState::On);
		QCOMPARE(read[0], accept);
		QCOMPARE(read[1], initiate);
		// Both migrated rows end with 2, whether the key was absent or 1 before; the rows without
		// migration have no such key.
		QCOMPARE(read[2], accept < 0 ? -1 : 2);
		QCOMPARE(read[3], version);
		// Every start, the restarts included, keeps one deadline timer and one watch of the core's descriptor.
		QCOMPARE(timers, 1);
		QCOMPARE(notifiers, 1);
		// The pattern is anchored at both ends, so nothing may precede or follow the listed parts.
		// The part before "Qt/6." may have an empty version, as in "X/".
		QVERIFY2(QString::fromStdString(userAgent).contains(
		             QRegularExpression("^Orvane-Desktop/\\S+ \\(.*\\) \\S+/\\S* Qt/6\\.\\S+ TessaronSDK$")),
		         userAgent.c_str());
	}

	void filesThatMayHoldSecretsAreTheUsersAlone() {
		// Made so at the first start from an empty home.
		const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
		// Existence is checked first, because a file that was never made could not show up as open
		// to others and the next check would pass for nothing.
		for (const QString &path : {Paths::getConfigFilePath(QString(), false), data + "/zidcache",
		                            data + "/tessaron.db", data + "/dtls-certificate.pem"})
			QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
		QCOMPARE(privateFiles::openToOthers(), QStringList());

		// Brought back to it by the next start when found open; the configuration then holds a password.
		const QString withPassword =
		    Offline + "[ui]\nrc_version=7\n[auth_info_0]\nusername=bob\npasswd=secret\ndomain=example.org\n";
		restartWith(withPassword);
		privateFiles::openThemToOthers();
		// Truncating an existing file keeps its permissions, so writing the configuration again
		// does not close it to others; that is left to the restart of the core.
		restartWith(withPassword);
		QCOMPARE(privateFiles::openToOthers(), QStringList());
	}

	void accountsMigration_data() {
		QTest::addColumn<int>("version");
		// Here rc_version=0 is written out and stands for a file that no migration has touched.
		QTest::newRow("no version") << 0;
		QTest::newRow("version 6") << 6;
	}
	void accountsMigration() {
		QFETCH(int, version);
		// The three accounts cover three cases: alice has nothing set, bob has his own route and
		// conference factory, and carol belongs to another domain.
		restartWith(Offline +
		            QString("[ui]\nrc_version=%1\n[misc]\nlog_collection_upload_server_url=%2\n")
		                .arg(version)
		                .arg(Constants::RetiredUploadLogsServer) +
		            account(0, "sip:alice@sip.orvane.org") +
		            account(1, "sip:bob@sip.orvane.org",
		                    "reg_route=<sip:proxy.example.org;transport=tcp>\nconference_factory_uri=sip:f@x.org\n") +
		            account(2, "sip:carol@example.org", "contact_parameters=kept=1\nreg_expires=1234\n"));
		const auto accounts = readAccounts();
		QCOMPARE(accounts.size(), 3);
		// value() gives an empty Migrated for an unknown address, so an account stored under
		// another key would show up as wrong values below.
		const Migrated alice = accounts.value("sip:alice@sip.orvane.org");
		const Migrated bob = accounts.value("sip:bob@sip.orvane.org");
		const Migrated carol = accounts.value("sip:carol@example.org");
		// This setting reaches every account, carol's included, unlike the steps for the service's
		// own domain.
		for (const Migrated &m : {alice, bob, carol})
			QCOMPARE(m.vesk, "c25519");
		// The service's own accounts: every step from the stored version on.
		QVERIFY2(alice.routes.contains("sip:sip.orvane.org;transport=tls"), qPrintable(alice.routes));
		// The default route is only for accounts without one: bob keeps his proxy, where alice
		// gets the TLS route.
		QVERIFY2(bob.routes.contains("sip:proxy.example.org;transport=tcp"), qPrintable(bob.routes));
		// Each condition names the version below which a step runs. From 0 alice gets 120, the
		// contact parameter, 600 and both factories; from 6 those steps are skipped and the values
		// stay those of an account that sets none.
		QCOMPARE(alice.publishExpires, version < 6 ? 120 : 600);
		QCOMPARE(alice.contactParameters, version < 1 ? "message-expires=2419200" : "");
		QCOMPARE(alice.expires, version < 1 ? 600 : 3600);
		QCOMPARE(alice.conferenceFactory, version < 2 ? Constants::DefaultConferenceFactoryUri : "");
		// A conference factory that is already set is not replaced, even from version 0, where
		// alice gets the default one.
		QCOMPARE(bob.conferenceFactory, "sip:f@x.org");
		QCOMPARE(alice.videoFactory, version < 5 ? Constants::DefaultVideoConferenceFactoryUri : "");
		// Checked only where the step runs; for version 6 nothing is asserted about this value.
		if (version < 3) QVERIFY(alice.cpim);
		QCOMPARE(alice.bundle, version < 4);
		// Another service's account keeps its values.
		QCOMPARE(carol.contactParameters, "kept=1");
		QCOMPARE(carol.expires, 1234);
		QCOMPARE(carol.routes, "");
		QCOMPARE(carol.publishExpires, 600);
		std::string uploadUrl;
		inEngine([&] { uploadUrl = CoreModel::getInstance()->getCore()->getLogCollectionUploadServerUrl(); });
		// The retired server written above is replaced from both stored versions.
		QCOMPARE(QString::fromStdString(uploadUrl), Constants::DefaultUploadLogsServer);
	}

	void accountsSurviveAProvisioningRestart() {
		auto model = CoreModel::getInstance();
		const QString alice = account(0, "sip:alice@example.org");
		const QString bob = account(1, "sip:bob@example.org");
		restartWith(Offline + "[ui]\nrc_version=7\n" + alice + bob +
		            "[auth_info_0]\nusername=bob\npasswd=secret\ndomain=example.org\n");
		// Must happen while the old core still has its accounts, since the restart below replaces
		// the configuration that holds them.
		inEngine([&] { model->saveAccountsForRestore(); });

		// The provisioned configuration holds alice (named differently) but not bob.
		ThreadSignalSpy added(model.get(), &CoreModel::bearerAccountAdded);
		restartWith(Offline + "[ui]\nrc_version=7\n" + account(0, "\"Alice\" <sip:alice@example.org>"));
		// One signal, for bob alone: alice is recognised by her address although her display name
		// differs, so she is not added twice.
		QTRY_COMPARE(added.size(), 1);
		// QMap keeps its keys sorted, which makes the order of this list certain.
		QCOMPARE(readAccounts().keys(), QStringList({"sip:alice@example.org", "sip:bob@example.org"}));
		std::string password;
		inEngine([&] {
			// The provisioned configuration has no [auth_info_0], so the password can only come
			// from what was saved. It stays empty, and the comparison fails, if nothing is found.
			if (auto info = model->getCore()->findAuthInfo("", "bob", "example.org")) password = info->getPassword();
		});
		QCOMPARE(password, "secret");

		// Nothing missing: nothing created, nothing told; the saved list was used up.
		inEngine([&] { model->saveAccountsForRestore(); });
		restartWith(Offline + "[ui]\nrc_version=7\n" + alice + bob);
		// There is no signal to wait for when nothing should happen, so a late one is given 200 ms
		// to arrive. The expected 1 is bob's signal from the first restart.
		QTest::qWait(200);
		QCOMPARE(added.size(), 1);
		QCOMPARE(readAccounts().size(), 2);
	}

	void removedDefaultAccountIsReplaced() {
		auto model = CoreModel::getInstance();
		// Offline ends inside its [sip] section, so default_proxy=0 directly behind it still
		// belongs there and makes alice the default.
		restartWith(Offline + "default_proxy=0\n[ui]\nrc_version=7\n" + account(0, "sip:alice@example.org") +
		            account(1, "sip:bob@example.org"));
		ThreadSignalSpy removed(model.get(), &CoreModel::accountRemoved);
		QString defaultAccount;
		inEngine([&] {
			auto core = model->getCore();
			core->removeAccount(core->getDefaultAccount());
		});
		// The new default is read only once the removal has been reported, as the replacement may
		// not be in place before that.
		QTRY_COMPARE(removed.size(), 1);
		inEngine([&] {
			auto account = model->getCore()->getDefaultAccount();
			if (account)
				defaultAccount = QString::fromStdString(account->getParams()->getIdentityAddress()->asStringUriOnly());
		});
		// With alice gone, bob is the only account that can take her place.
		QCOMPARE(defaultAccount, "sip:bob@example.org");
	}

	void anEngineCallWakesTheModel() {
		// A state change notified by a call made outside iterate() reaches the model's signal in the engine thread.
		auto model = CoreModel::getInstance();
		ThreadSignalSpy states(model.get(), &CoreModel::globalStateChanged);
		inEngine([&] { model->getCore()->stop(); });
		QTRY_VERIFY(states.size() >= 1);
		// Leaves a started core to the tests that follow.
		inEngine([&] { model->start(); });
	}

	void anAnswerFromAnotherThreadWakesTheModel() {
		// Nothing polls an idle core: with no engine timer armed the model's timer is stopped, yet an answer from
		// the HTTP worker's thread (a refused connection) reaches the model's signal.
		auto model = CoreModel::getInstance();
		// Port 1 on the loopback address is expected to refuse the connection, so the check fails
		// quickly without any outside server.
		restartWith(Offline + "[ui]\nrc_version=7\n[misc]\nversion_check_url_root=http://127.0.0.1:1\n");
		ThreadSignalSpy results(model.get(), &CoreModel::versionUpdateCheckResultReceived);
		// Idle means both that the core has no timer due (a negative delay) and that the model's
		// only timer is stopped. Both are read in the engine thread in one step, so they belong to
		// the same moment.
		const auto idle = [&] {
			bool idle = false;
			inEngine([&] {
				idle = model->getCore()->getNextTimerDelayMs() < 0 && !model->findChild<QTimer *>()->isActive();
			});
			return idle;
		};
		// Work left over from the start may still have timers armed, so the idle state is waited
		// for before the check begins.
		QTRY_VERIFY(idle());
		inEngine([&] { model->getCore()->checkForUpdate("1.0"); });
		QTRY_COMPARE(results.size(), 1);
		// Still idle after the answer: the check left no timer running that could have fetched the
		// result by polling.
		QVERIFY(idle());
		QCOMPARE(results.calls().first().at(1).value<tessaron::VersionUpdateCheckResult>(),
		         tessaron::VersionUpdateCheckResult::Error);
	}

	void enginePaths() {
		auto model = CoreModel::getInstance();
		QString download, zrtp, certificates;
		inEngine([&] {
			auto core = model->getCore();
			// An empty folder setting makes setPathsAfterCreation() fall back to the default
			// download folder, whatever was configured before.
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
		// Creates the empty file, because a local path is only accepted when it exists. The
		// temporary QFile closes it at the end of the statement.
		QFile(file).open(QIODevice::WriteOnly);
		// Starts as true so that the first check proves the call clears the flag.
		bool error = true;
		QCOMPARE(model->getFetchConfig("https://example.org/a b.xml", &error), "https://example.org/a b.xml");
		QVERIFY(!error);
		QCOMPARE(model->getFetchConfig(file, &error), "file://" + file);
		// An empty address and a missing file both give "", and only the flag tells them apart:
		// empty is no error here, a missing file is.
		QCOMPARE(model->getFetchConfig("", &error), "");
		QVERIFY(!error);
		QTest::ignoreMessage(QtWarningMsg, "Remote provisioning path cannot be retrieved. Command have been cleaned");
		QCOMPARE(model->getFetchConfig("missing-file.xml", &error), "");
		QVERIFY(error);

		// An unusable address reports a failure and asks nothing.
		ThreadSignalSpy failed(model.get(), &CoreModel::fetchConfigFailed);
		ThreadSignalSpy requested(model.get(), &CoreModel::requestFetchConfig);
		QTest::ignoreMessage(QtWarningMsg, "[CoreModel]: Could not get file path for fetching config ");
		// useFetchConfig() is stricter than getFetchConfig(): an empty address counts as a failure
		// and no request is sent.
		inEngine([&] { model->useFetchConfig("", false); });
		QCOMPARE(failed.size(), 1);
		QCOMPARE(requested.size(), 0);
		inEngine([&] { model->useFetchConfig(file, false); });
		QCOMPARE(requested.size(), 1);
		QCOMPARE(requested.calls().first().at(0).toString(), "file://" + file);
		// The flag given to useFetchConfig() is passed on unchanged as the second argument of the
		// signal.
		QCOMPARE(requested.calls().first().at(1).toBool(), false);
	}

	void engineThreadEndStopsTheCore() {
		// Last: the engine thread finishes, the core is stopped and the singleton released.
		auto model = CoreModel::getInstance();
		// This reference keeps the core alive after the model is released, so that its final state
		// can still be read.
		std::shared_ptr<tessaron::Core> core;
		inEngine([&] { core = model->getCore(); });
		App::getTessaronThread()->exit(0);
		// Only after the thread has ended may the core be read from here, as nothing else uses it
		// any more.
		QVERIFY(App::getTessaronThread()->wait(5000));
		QCOMPARE(core->getGlobalState(), tessaron::GlobalState::Off);
		QVERIFY(!CoreModel::getInstance());
	}
};

TESSARON_TEST_MAIN(CoreModelTest)
#include "core_model_test.moc"
