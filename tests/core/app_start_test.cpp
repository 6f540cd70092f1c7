// The whole start of the program inside the test: the engine start sequence, the QML engine with its context,
// singletons and types, the main and call windows with their toasts, the style's colours and icons, and a
// remote provisioning from a local file that the user confirms, with the restart it causes and the event loop
// that runs again. On a session bus of its own, so that no other test hears its orders.
#include "PrivateFiles.hpp"
#include "PrivateSessionBus.hpp"
#include "TestApplication.hpp"
#include "core/call/CallGui.hpp"
#include "core/chat/ChatList.hpp"
#include "core/memory/HeapTrimmer.hpp"
#include "core/setting/SettingsCore.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/core/CoreModel.hpp"
#include "test-paths.hh"
#include "tool/Utils.hpp"

#include <atomic>

#include <QJSEngine>
#include <QJSValue>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/config.hh>
#include <tessaron/factory.hh>

#include "kamailio.hh"

namespace {
QObject *findInMainWindow(const char *name) {
	auto window = App::getInstance()->getMainWindow();
	return window ? window->findChild<QObject *>(name) : nullptr;
}

// The toasts of the main window, the lowest first.
QList<QObject *> toasts() {
	QVariant list = findInMainWindow("popupLayout")->property("popupList");
	if (list.userType() == qMetaTypeId<QJSValue>()) list = list.value<QJSValue>().toVariant();
	QList<QObject *> items;
	for (const QVariant &item : list.toList())
		items << item.value<QObject *>();
	return items;
}

std::unique_ptr<QObject> createQml(const QByteArray &qml, QString *errors = nullptr) {
	QQmlComponent component(App::getInstance()->getEngine());
	component.setData(qml, QUrl("qrc:/tests/Probe.qml"));
	std::unique_ptr<QObject> object(component.create());
	if (errors) *errors = component.errorString();
	return object;
}
} // namespace

class AppStartTest : public QObject {
	Q_OBJECT
public:
	explicit AppStartTest(QSharedPointer<App> app) : mApp(app) {}

private slots:
	void initTestCase() {
		// As a former version, or another program, could have left the configuration and its folder.
		privateFiles::openThemToOthers();
		startProgramCore(mApp);
		if (QTest::currentTestFailed()) return;
		QVERIFY(mApp->getSettings());
	}

	void filesThatMayHoldSecretsAreTheUsersAlone() {
		// Those found open before the start too.
		QCOMPARE(privateFiles::openToOthers(), QStringList());
	}

	void interface() {
		QQmlContext *context = mApp->getEngine()->rootContext();
		QCOMPARE(context->contextProperty("applicationName").toString(), "Orvane");
		QCOMPARE(context->contextProperty("executableName").toString(), "orvane");
		QCOMPARE(context->contextProperty("applicationVendor").toString(), "Vantebrook Communications");
		QVERIFY(context->contextProperty("FocusNavigator").value<QObject *>());
		QVERIFY(mApp->getMainWindow()->isVisible());
		QCOMPARE(mApp->getMainWindow()->title(), "Orvane");

		QString errors;
		auto probe = createQml("import QtQuick\nimport Tessaron\nimport AppCpp\nimport UtilsCpp\nimport ConstantsCpp\n"
		                       "import SettingsCpp\nimport EnumsToStringCpp\nimport AccessibilityHelperCpp\n"
		                       "QtObject {\n"
		                       " property bool started: AppCpp.coreStarted\n"
		                       " property string version: AppCpp.shortApplicationVersion\n"
		                       " property int index: UtilsCpp.getRandomIndex(1)\n"
		                       " property string font: ConstantsCpp.DefaultFont\n"
		                       " property string mode: SettingsCpp.themeMode\n"
		                       " property var enums: EnumsToStringCpp\n"
		                       " property var accessibility: AccessibilityHelperCpp\n"
		                       " property int presence: TessaronEnums.Presence.Away\n"
		                       " property var counter: FPSCounter {}\n"
		                       " property var chats: AppCpp.chats\n"
		                       "}",
		                       &errors);
		QVERIFY2(probe, qPrintable(errors));
		QCOMPARE(probe->property("started").toBool(), true);
		QCOMPARE(probe->property("version").toString(), "0.1.0");
		QCOMPARE(probe->property("index").toInt(), 0);
		QCOMPARE(probe->property("font").toString(), "Public Sans");
		QCOMPARE(probe->property("mode").toString(), mApp->getSettings()->property("themeMode").toString());
		QVERIFY(probe->property("enums").value<QObject *>());
		QVERIFY(probe->property("accessibility").value<QObject *>());
		QCOMPARE(probe->property("presence").toInt(), 5);
		// The conversation list is the application's own, made once the engine runs.
		QVERIFY(mApp->getChats());
		QCOMPARE(probe->property("chats").value<QObject *>(), static_cast<QObject *>(mApp->getChats()));

		QVERIFY(!createQml("import Tessaron\nVariantObject {}", &errors));
		QVERIFY2(errors.contains("Uncreatable"), qPrintable(errors));
	}

	// From the first start on, what only the script heap still holds goes before the trimmer hands the free pages
	// back: the trimmer made with the program collects the program's QML engine's garbage.
	void theTrimmerCollectsTheScriptGarbageFromTheStart() {
		HeapTrimmer *trimmer = HeapTrimmer::instance();
		QVERIFY(trimmer);
		// Pages the script heap takes, so that a pass is due; their garbage is collected as they are taken.
		mApp->getEngine()->evaluate("(function () { let a = []; for (let i = 0; i < 200000; ++i) a.push({n: i}); })()");
		auto object = new QObject;
		mApp->getEngine()->newQObject(object);
		const QPointer<QObject> held = object;
		trimmer->noteActivity();
		QTRY_VERIFY_WITH_TIMEOUT(held.isNull(), 10000);
	}

	void toastsAndWindows() {
		QObject *toasts = findInMainWindow("popupLayout");
		QVERIFY(toasts);
		const int before = toasts->property("popupCount").toInt();
		AppUtils::showInformationPopup("Title", "<b>text</b>", false);
		QTRY_COMPARE(toasts->property("popupCount").toInt(), before + 1);

		QQuickWindow *calls = mApp->getOrCreateCallsWindow();
		QVERIFY(calls);
		// The window shows a call handle; this one is the test's to delete.
		auto handle = std::make_unique<CallGui>(nullptr);
		QJSEngine::setObjectOwnership(handle.get(), QJSEngine::CppOwnership);
		QCOMPARE(mApp->getOrCreateCallsWindow(QVariant::fromValue<QObject *>(handle.get())), calls);
		QCOMPARE(calls->property("call").value<QObject *>(), handle.get());
		QCOMPARE(mApp->getOrCreateCallsWindow(QVariant()), calls);
		QCOMPARE(calls->property("call").value<QObject *>(), handle.get());

		AppUtils::smartShowWindow(calls);
		QCOMPARE(AppUtils::getLastActiveWindow(), calls);
		QVERIFY(calls->isVisible());
		calls->close();
	}

	void styleColoursAndIcons() {
		const QColor online = AppUtils::getPresenceColor(TessaronEnums::Presence::Online);
		QVERIFY(online.isValid());
		QCOMPARE(online, AppUtils::getDefaultStyleColor("success_500_main"));
		QCOMPARE(AppUtils::getPresenceColor(TessaronEnums::Presence::Busy),
		         AppUtils::getPresenceColor(TessaronEnums::Presence::DoNotDisturb));
		QVERIFY(!AppUtils::getPresenceColor(TessaronEnums::Presence::Undefined).isValid());
		QCOMPARE(AppUtils::getPresenceColor(static_cast<TessaronEnums::Presence>(9)).alpha(), 0);
		QVERIFY(!AppUtils::getDefaultStyleColor("no_such_token").isValid());

		QCOMPARE(AppUtils::getPresenceStatus(TessaronEnums::Presence::Online), "Available");
		QVERIFY(AppUtils::getPresenceStatus(TessaronEnums::Presence::Undefined).isEmpty());
		QCOMPARE(AppUtils::getPresenceIcon(TessaronEnums::Presence::Away), QUrl("image://internal/presence_away.svg"));
		QVERIFY(AppUtils::getPresenceIcon(TessaronEnums::Presence::Undefined).isEmpty());
		QVERIFY(AppUtils::getRegistrationStateIcon(TessaronEnums::RegistrationState::Ok).isEmpty());
		QCOMPARE(AppUtils::getRegistrationStateIcon(TessaronEnums::RegistrationState::None),
		         AppUtils::getRegistrationStateIcon(TessaronEnums::RegistrationState::Cleared));
		QCOMPARE(AppUtils::getRegistrationStateIcon(TessaronEnums::RegistrationState::Progress),
		         AppUtils::getRegistrationStateIcon(TessaronEnums::RegistrationState::Refreshing));

		// One file per icon and size, in the user's cache folder.
		const QString logo = AppUtils::getAppIcon("logo").toString();
		const QString big = AppUtils::getIconAsPng(logo, QSize(64, 64));
		QVERIFY(big.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/"));
		QCOMPARE(QImage(big).size(), QSize(64, 64));
		const QString small = AppUtils::getIconAsPng(logo, QSize(32, 32));
		QVERIFY(small != big);
		QCOMPARE(QImage(small).size(), QSize(32, 32));
		QCOMPARE(AppUtils::getIconAsPng(logo, QSize(64, 64)), big);
		QVERIFY(AppUtils::getIconAsPng(QDir::home().filePath("not-an-icon.txt"), QSize(16, 16)).isNull());
	}

	void updateCheck() {
		QTemporaryDir root;
		QProcess stub;
		stub.start("python3", {TESTS_SOURCE_DIR "/fixtures/stub_http.py", "--root", root.path()});
		QVERIFY(stub.waitForReadyRead(30000));
		const QString port = QString::fromUtf8(stub.readLine()).trimmed();
		App::postModelBlock([port]() {
			CoreModel::getInstance()->getCore()->getConfig()->setString("misc", "version_check_url_root",
			                                                            "http://127.0.0.1:" + port.toStdString());
		});
		// Toasts go away after a while: each is read as it comes.
		QStringList shown;
		// Counted in the engine thread that emits, read here: a signal spy would be written from both threads.
		auto answers = std::make_shared<std::atomic<int>>(0);
		QObject receiver;
		connect(
		    CoreModel::getInstance().get(), &CoreModel::versionUpdateCheckResultReceived, &receiver,
		    [answers](const std::shared_ptr<tessaron::Core> &, tessaron::VersionUpdateCheckResult, const std::string &,
		              const std::string &) { ++*answers; },
		    Qt::DirectConnection);
		// The answer is heard in the engine thread; its toast comes after a hop to the interface.
		auto check = [&](const QByteArray &feedLine, bool requestedByUser, bool toastExpected) {
			QFile file(root.filePath("latest.txt"));
			file.open(QIODevice::WriteOnly);
			file.write(feedLine);
			file.close();
			const int before = answers->load();
			const QList<QObject *> earlier = toasts();
			auto newToasts = [&]() {
				QStringList texts;
				for (QObject *toast : toasts())
					if (!earlier.contains(toast))
						texts << toast->property("title").toString() + "|" + toast->property("description").toString();
				return texts;
			};
			mApp->checkForUpdate(requestedByUser);
			QTRY_COMPARE(answers->load(), before + 1);
			if (toastExpected) {
				QTRY_VERIFY(!newToasts().isEmpty());
			} else {
				QCoreApplication::processEvents();
			}
			shown << newToasts();
		};

		// The release server's texts are shown as text, and only a web address becomes a link.
		check("9.0.0<b>x javascript:alert(1)\n", false, true);
		QCOMPARE(shown.size(), 1);
		QCOMPARE(shown.last(), "New version available !|A new version of Orvane (9.0.0&lt;b&gt;x) is available. ");
		check("9.0.0 https://example.org/get?a=1&b=2\n", false, true);
		QCOMPARE(shown.size(), 2);
		QVERIFY2(shown.last().contains("<a href='https://example.org/get?a=1&amp;b=2'>"), qPrintable(shown.last()));

		// Nothing new: told only when the user asked.
		check("0.1.0 https://example.org/get\n", false, false);
		QCOMPARE(shown.size(), 2);
		check("0.1.0 https://example.org/get\n", true, true);
		QCOMPARE(shown.size(), 3);
		QVERIFY(shown.last().startsWith("Up to date|"));

		// A failed check is told only when the user asked: the background one's toast would come before.
		check("", false, false);
		check("", true, true);
		QCOMPARE(shown.size(), 4);
		QVERIFY2(shown.last().startsWith("Error|"), qPrintable(shown.last()));
		stub.kill();
		stub.waitForFinished();
	}

	void passwordRequestThroughTheMainWindow() {
		QTemporaryDir services;
		test::Kamailio kamailio(services.path().toStdString());
		QVERIFY(kamailio.isRunning());
		// Seen in the engine thread that emits, read here (the account's removal below still reports states).
		auto registered = std::make_shared<std::atomic<bool>>(false);
		QObject receiver;
		connect(
		    CoreModel::getInstance().get(), &CoreModel::accountRegistrationStateChanged, &receiver,
		    [registered](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::Account> &,
		                 tessaron::RegistrationState state, const std::string &) {
			    if (state == tessaron::RegistrationState::Ok) *registered = true;
		    },
		    Qt::DirectConnection);
		// An account of the user's without credentials: the registrar's challenge becomes a question.
		App::postModelBlock([&kamailio]() {
			auto core = CoreModel::getInstance()->getCore();
			auto params = core->createAccountParams();
			params->setIdentityAddress(tessaron::Factory::get()->createAddress("sip:alice@test.local"));
			params->setServerAddress(tessaron::Factory::get()->createAddress(kamailio.uri()));
			core->addAccount(core->createAccount(params));
		});
		QObject *popup = nullptr;
		QTRY_VERIFY_WITH_TIMEOUT(
		    (popup = findInMainWindow("authenticationPopup")) && popup->property("opened").toBool(), 10000);
		QCOMPARE(popup->property("identity").toString(), "alice");
		QCOMPARE(popup->property("domain").toString(), "test.local");
		popup->findChild<QObject *>("passwordEdit")
		    ->setProperty("text", QString::fromStdString(test::Kamailio::password("alice")));
		QMetaObject::invokeMethod(popup, "accepted");
		QTRY_VERIFY_WITH_TIMEOUT(registered->load(), 10000);
		App::postModelBlock([]() {
			auto core = CoreModel::getInstance()->getCore();
			for (const auto &account : core->getAccountList())
				core->removeAccount(account);
		});
	}

	void refusedProvisioningAppliesNothing() {
		const QString file = writeProvisioning("refused");
		emit mApp->receivedMessage(0, ("fetch-config=" + file).toLocal8Bit());
		QObject *popup = nullptr;
		QTRY_VERIFY((popup = findInMainWindow("confirmationPopup")) && popup->property("opened").toBool());
		auto request = popup->property("requestDialog").value<QObject *>();
		QVERIFY(request);
		QCOMPARE(request->property("details").toString(), "file://" + file);
		QMetaObject::invokeMethod(popup, "answer", Q_ARG(QVariant, 0));
		QTest::qWait(300);
		QVERIFY(!mApp->isRestarting());
		std::string uri;
		App::postModelBlock([&] { uri = CoreModel::getInstance()->getCore()->getProvisioningUri(); });
		QVERIFY(uri.empty());
	}

	// Last: the loop of the program runs again after the restart and ends on a quit.
	void confirmedProvisioningRestarts() {
		const QString file = writeProvisioning("confirmed");
		QSignalSpy restarting(mApp.get(), &App::isRestartingChanged);
		QSignalSpy windows(mApp.get(), &App::mainWindowChanged);
		auto *chats = mApp->getChats();
		// The restarted engine's report (on the model thread). The status kept before it is the first start's,
		// which had nothing to provision.
		std::atomic<int> provisioned{0};
		connect(
		    CoreModel::getInstance().get(), &CoreModel::configuringStatus, this,
		    [&provisioned](const std::shared_ptr<tessaron::Core> &, tessaron::ConfiguringState status) {
			    if (status == tessaron::ConfiguringState::Successful) ++provisioned;
		    },
		    Qt::DirectConnection);
		QTimer::singleShot(0, mApp.get(),
		                   [this, file]() { emit mApp->receivedMessage(0, ("fetch-config=" + file).toLocal8Bit()); });
		QTimer driver;
		bool answered = false;
		connect(&driver, &QTimer::timeout, this, [&]() {
			QObject *popup = findInMainWindow("confirmationPopup");
			if (!answered && popup && popup->property("opened").toBool()) {
				answered = true;
				QMetaObject::invokeMethod(popup, "answer", Q_ARG(QVariant, 1));
			}
			// Restarted, with the new main window handled and the provisioning's outcome told by the restarted
			// engine (maybe after the window came): done.
			if (restarting.size() >= 2 && !mApp->isRestarting() && mApp->getMainWindow() && provisioned > 0)
				QCoreApplication::quit();
		});
		driver.start(50);
		// A guard against a restart that never ends; sanitizer builds under load take a minute.
		QTimer::singleShot(120000, mApp.get(), []() { QCoreApplication::exit(-5); });
		QCOMPARE(mApp->run(), 0);
		QVERIFY(answered);
		QCOMPARE(restarting.first().first().toBool(), true);
		// The old window went, a new one came.
		QVERIFY(windows.size() >= 2);
		// The views keep their conversation list: the same object, emptied and filled again.
		QCOMPARE(mApp->getChats(), chats);
		QCOMPARE(CoreModel::getInstance()->getConfigStatus(), tessaron::ConfiguringState::Successful);
		std::string value;
		App::postModelBlock(
		    [&] { value = CoreModel::getInstance()->getCore()->getConfig()->getString("misc", "provisioned", ""); });
		QCOMPARE(value, "confirmed");
	}

private:
	QString writeProvisioning(const QString &value) {
		const QString path = QDir::home().filePath(value + ".rc");
		QFile file(path);
		file.open(QIODevice::WriteOnly);
		file.write(("[misc]\nprovisioned=" + value + "\n").toUtf8());
		return path;
	}

	QSharedPointer<App> mApp;
};

TEST_MAIN {
	return runInProgram<AppStartTest>(
	    argc, argv,
	    "[ui]\nauto_check_for_update_on_start=0\n"
	    "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=0\nsip_tls_port=0\n");
}

#include "app_start_test.moc"
