// A run of the program inside the test, from its start to its end: a remote provisioning that fails, with its
// error toast and the settings changed after it; the same failure told when it comes after the restart's window;
// then the end of the run with work still queued for the main window, after which nothing reaches the engine
// thread any more. On a session bus of its own.
#include "TestApplication.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"

#include <QJSValue>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

#include <tessaron/config.hh>
#include <tessaron/core.hh>

namespace {
// The descriptions of the main window's toasts.
QStringList toastDescriptions() {
	auto window = App::getInstance()->getMainWindow();
	auto layout = window ? window->findChild<QObject *>("popupLayout") : nullptr;
	QVariant list = layout ? layout->property("popupList") : QVariant();
	if (list.userType() == qMetaTypeId<QJSValue>()) list = list.value<QJSValue>().toVariant();
	QStringList descriptions;
	for (const QVariant &item : list.toList())
		descriptions << item.value<QObject *>()->property("description").toString();
	return descriptions;
}
} // namespace

class AppLifecycleTest : public QObject {
	Q_OBJECT
public:
	explicit AppLifecycleTest(QSharedPointer<App> app) : mApp(app) {}

private:
	// Gives the engine a provisioning address, which restarts the program, and runs it until the restart has ended,
	// with the new main window handled, and `ready` holds; the run's exit code.
	int runProvisioningRestart(
	    const QString &address, const std::function<bool()> &ready = [] { return true; }) {
		QSignalSpy restarting(mApp.get(), &App::isRestartingChanged);
		QTimer::singleShot(0, mApp.get(), [address]() {
			App::postModelAsync([address]() { CoreModel::getInstance()->setFetchConfig(address); });
		});
		QTimer driver;
		connect(&driver, &QTimer::timeout, this, [&]() {
			if (restarting.size() >= 2 && !mApp->isRestarting() && mApp->getMainWindow() && ready())
				QCoreApplication::quit();
		});
		driver.start(50);
		QTimer giveUp;
		giveUp.setSingleShot(true);
		connect(&giveUp, &QTimer::timeout, this, []() { QCoreApplication::exit(-5); });
		giveUp.start(30000);
		return mApp->run();
	}
	// The main window's toasts tell the failure with the engine's reason, as text.
	static void verifyFailureToast(const QString &reason) {
		QTRY_VERIFY(!toastDescriptions().isEmpty());
		for (const QString &description : toastDescriptions())
			QCOMPARE(description, "Remote provisioning failed : " + reason.toHtmlEscaped());
	}

private slots:
	void initTestCase() {
		startProgramCore(mApp);
		if (QTest::currentTestFailed()) return;
	}

	void settingsChangedAfterAFailedProvisioningAreKept() {
		// A document that cannot be read, with markup in its name.
		QCOMPARE(runProvisioningRestart("file://" + QDir::home().filePath("<b>gone.rc")), 0);
		QCOMPARE(CoreModel::getInstance()->getConfigStatus(), tessaron::ConfiguringState::Failed);

		// The engine's reason names the document: its markup is shown as text.
		const QString reason = CoreModel::getInstance()->getConfigMessage();
		QVERIFY2(reason.contains("<b>gone.rc"), qPrintable(reason));
		verifyFailureToast(reason);
		if (QTest::currentTestFailed()) return;

		// A change of the user's goes to the configuration that the running engine saves.
		bool kept = false;
		App::postModelBlock([&kept]() {
			// Shown: the default hides it.
			SettingsModel::getInstance()->setHideFps(false);
			auto config = CoreModel::getInstance()->getCore()->getConfig();
			kept = !config->getBool("ui", "hide_fps", true);
			config->sync();
		});
		QVERIFY(kept);
		QFile file(QDir::home().filePath(".config/orvane/tessaronrc"));
		QVERIFY(file.open(QIODevice::ReadOnly));
		QVERIFY(file.readAll().contains("hide_fps=0"));
	}

	// The engine fetches the configuration while the new main window is made: an outcome that comes after the
	// window is told all the same.
	void aProvisioningThatFailsAfterTheRestartIsTold() {
		QTcpServer server;
		QVERIFY(server.listen(QHostAddress::LocalHost));
		// The request is held, unanswered, until the restart has ended.
		QList<QTcpSocket *> held;
		connect(&server, &QTcpServer::newConnection, this, [&]() {
			while (server.hasPendingConnections())
				held << server.nextPendingConnection();
		});
		const QString address = QStringLiteral("http://127.0.0.1:%1/held.rc").arg(server.serverPort());
		QCOMPARE(runProvisioningRestart(address, [&] { return !held.isEmpty(); }), 0);
		QCOMPARE(CoreModel::getInstance()->getConfigStatus(), std::nullopt);
		QVERIFY(toastDescriptions().isEmpty());

		// The server goes away without an answer.
		for (QTcpSocket *socket : held)
			socket->abort();
		QTRY_COMPARE(CoreModel::getInstance()->getConfigStatus(), tessaron::ConfiguringState::Failed);
		verifyFailureToast(CoreModel::getInstance()->getConfigMessage());
	}

	// Last: the end of the run.
	void endOfTheRunWithQueuedWork() {
		QPointer<QQuickWindow> window = mApp->getMainWindow();
		QVERIFY(window);
		// Work for the main window, queued now and run by the last pass of the end: a toast to show...
		App::postModelBlock([]() { emit CoreModel::getInstance()->fetchConfigFailed("late"); });
		// ...and a look at the window.
		bool looked = false;
		QQuickWindow *seen = window;
		QMetaObject::invokeMethod(
		    mApp.get(),
		    [&]() {
			    looked = true;
			    seen = mApp->getMainWindow();
		    },
		    Qt::QueuedConnection);
		mApp->clean();
		QVERIFY(looked);
		QVERIFY(window.isNull());
		QCOMPARE(seen, nullptr);

		// No engine thread any more: work posted to it is refused, and said so.
		bool ran = false;
		const char *refused = "[App]: No engine thread runs: the work posted to it is refused.";
		QTest::ignoreMessage(QtWarningMsg, refused);
		App::postModelAsync([&ran]() { ran = true; });
		QTest::ignoreMessage(QtWarningMsg, refused);
		App::postModelSync([&ran]() { ran = true; });
		QTest::ignoreMessage(QtWarningMsg, refused);
		App::postModelBlock([&ran]() { ran = true; });
		QVERIFY(!ran);
	}

private:
	QSharedPointer<App> mApp;
};

TEST_MAIN {
	return runInProgram<AppLifecycleTest>(
	    argc, argv,
	    "[ui]\nauto_check_for_update_on_start=0\n"
	    "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=0\nsip_tls_port=0\n");
}

#include "app_lifecycle_test.moc"
