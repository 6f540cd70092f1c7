// A configuration file the program cannot read (mode 000, read permission honoured even for root): the program
// does not start over defaults, says why in its main window, and leaves the file byte for byte as it was, even
// when it is asked to save. On a session bus of its own.
#include "TestApplication.hpp"
#include "file-permissions.hh"
#include "model/core/CoreModel.hpp"

#include <QQuickWindow>

#include <tessaron/config.hh>
#include <tessaron/core.hh>

namespace {
const char kConfiguration[] = "[proxy_0]\nreg_identity=sip:alice@test.local\nreg_proxy=sip:127.0.0.1:5060\n"
                              "[auth_info_0]\nusername=alice\nha1=0123456789abcdef0123456789abcdef\nrealm=test.local\n"
                              "[ui]\nauto_check_for_update_on_start=0\n";
}

class AppUnreadableConfigTest : public QObject {
	Q_OBJECT
public:
	explicit AppUnreadableConfigTest(QSharedPointer<App> app) : mApp(app) {}

private slots:
	void theFileIsLeftAndTheUserTold() {
		QFile file(QDir::homePath() + "/.config/orvane/tessaronrc");
		QVERIFY(file.setPermissions(QFileDevice::Permissions()));
		mApp->initCore();
		mApp->setSelf(mApp);
		QTRY_VERIFY(mApp->getMainWindow());
		QObject *stack = mApp->getMainWindow()->findChild<QObject *>("mainWindowStackView");
		QVERIFY(stack);
		QTRY_COMPARE(stack->property("currentItem").value<QObject *>()->objectName(), "configurationErrorPage");
		QVERIFY(mApp->getConfigurationError().contains("cannot read configuration file"));
		auto *title = mApp->getMainWindow()->findChild<QObject *>("configurationErrorTitle");
		QVERIFY(title);
		QCOMPARE(title->property("text").toString(), "Your configuration cannot be read");
		QVERIFY(!mApp->getCoreStarted());

		App::postModelBlock([]() { CoreModel::getInstance()->getCore()->getConfig()->sync(); });
		QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
		QVERIFY(file.open(QIODevice::ReadOnly));
		QCOMPARE(file.readAll(), QByteArray(kConfiguration));
	}

private:
	QSharedPointer<App> mApp;
};

TEST_MAIN {
	// Taken by the engine thread, which the application starts.
	test::FilePermissionsHonoured permissions;
	if (!permissions.active()) return 1;
	return runInProgram<AppUnreadableConfigTest>(argc, argv, kConfiguration);
}

#include "app_unreadable_config_test.moc"
