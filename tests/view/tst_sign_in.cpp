// The sign-in road as a user takes it, in the whole program with a fresh profile: the welcome pages, the login page,
// then the SIP account form against a registrar started on a loopback port, SIP over DTLS refused when chosen, a
// refused password (told until the next try) and a good one, and the main page showing the account in its account
// switcher. Each page's picture is saved for review.
#include "TestApplication.hpp"
#include "core/setting/SettingsCore.hpp"

#include <QQuickItem>
#include <QQuickWindow>

#include "kamailio.hh"

class SignInTest : public QObject {
	Q_OBJECT
public:
	explicit SignInTest(QSharedPointer<App> app) : mApp(app) {}

private:
	QQuickWindow *window() const {
		return mApp->getMainWindow();
	}
	QQuickItem *find(const char *name, QObject *in = nullptr) const {
		return (in ? in : window())->findChild<QQuickItem *>(name);
	}
	// The same through the items shown: the rows a repeater makes are not owned by the item they show in.
	static QQuickItem *findShown(const char *name, QQuickItem *in) {
		for (QQuickItem *child : in->childItems()) {
			if (child->objectName() == QLatin1String(name)) return child;
			if (QQuickItem *found = findShown(name, child)) return found;
		}
		return nullptr;
	}
	QQuickItem *topPage() const {
		QQuickItem *stack = find("mainWindowStackView");
		return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
	}
	bool waitForTop(const QString &name) const {
		const bool shown = QTest::qWaitFor(
		    [&]() {
			    QQuickItem *stack = find("mainWindowStackView");
			    return topPage() && topPage()->objectName() == name && !stack->property("busy").toBool();
		    },
		    20000);
		if (!shown) qWarning() << "top page:" << (topPage() ? topPage()->objectName() : QString("none"));
		return shown;
	}
	// A click in the middle of the item, as the pointer gives it.
	void click(QQuickItem *item) const {
		QVERIFY(item);
		QTRY_VERIFY(item->isVisible() && item->isEnabled() && item->width() > 0);
		const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
		QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
	}
	void setText(const char *name, const QString &text) const {
		QQuickItem *field = find(name, topPage());
		QVERIFY2(field, name);
		field->setProperty("text", text);
	}
	void screenshot(const QString &name) const {
		QTest::qWait(400);
		const QString folder = qEnvironmentVariable("SCREENSHOT_DIR", QDir::tempPath());
		QDir().mkpath(folder);
		QVERIFY(window()->grabWindow().save(folder + "/" + name + ".png"));
	}
	// The SIP account form, reached from the login page through the warning screen, filled for the registrar.
	void fillSipForm(const QString &password) {
		setText("usernameEdit", "alice");
		setText("passwordEdit", password);
		setText("domainEdit", test::Kamailio::kRealm);
		setText("registrarUriEdit", QString::fromStdString(mKamailio->uri()));
		QQuickItem *transport = find("transportCbox", topPage());
		QVERIFY(transport);
		// UDP, as the registrar listens.
		transport->setProperty("currentIndex", 1);
		QCOMPARE(transport->property("currentText").toString(), "UDP");
	}

	QSharedPointer<App> mApp;
	QTemporaryDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;

private slots:
	void initTestCase() {
		mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		startProgramCore(mApp);
		if (QTest::currentTestFailed()) return;
		window()->resize(1512, 982);
	}

	void firstStartShowsWelcomeThenLogin() {
		QVERIFY(waitForTop("welcomePage"));
		QVERIFY(mApp->getSettings()->getFirstLaunch());
		screenshot("01-welcome-1");
		QQuickItem *next = find("nextButton", topPage());
		click(next);
		screenshot("02-welcome-2");
		click(next);
		QVERIFY(!find("skipButton", topPage())->isVisible());
		screenshot("03-welcome-3");
		click(next);
		QVERIFY(waitForTop("loginPage"));
		QVERIFY(!mApp->getSettings()->getFirstLaunch());
		screenshot("04-login");
		click(find("aboutButton", topPage()));
		QObject *about = topPage()->findChild<QObject *>("aboutPopup");
		QTRY_VERIFY(about && about->property("opened").toBool());
		screenshot("05-about");
		QMetaObject::invokeMethod(about, "close");
		QTRY_VERIFY(!about->property("opened").toBool());
	}

	void wrongPasswordIsRefused() {
		click(find("sipAccountButton", topPage()));
		QVERIFY(waitForTop("sipLoginPage"));
		screenshot("06-sip-warning");
		click(find("continueButton", topPage()));
		QTRY_VERIFY(find("usernameEdit", topPage()));
		QTRY_VERIFY(!find("rootStackView", topPage())->property("busy").toBool());
		// SIP over DTLS, which the engine has not, is refused as soon as it is chosen: the form says why, and does
		// not sign in with it.
		find("transportCbox", topPage())->setProperty("currentIndex", 3);
		QQuickItem *transportError = find("errorText", find("transport", topPage()));
		QTRY_COMPARE(transportError->property("text").toString(),
		             QString("SIP over DTLS is not supported: choose UDP, TCP or TLS"));
		QMetaObject::invokeMethod(find("connectionButton", topPage()), "trigger");
		QTRY_VERIFY(!topPage()->findChild<QObject *>("loginDelay")->property("running").toBool());
		QVERIFY(find("connectionButton", topPage())->isEnabled());
		screenshot("06-sip-dtls-refused");
		fillSipForm("not-the-password");
		QCOMPARE(transportError->property("text").toString(), QString());
		click(find("connectionButton", topPage()));
		QQuickItem *error = find("errorText", topPage());
		// The registrar's new challenge to a wrong password is a refusal of the credentials, told until the user
		// tries again.
		QTRY_COMPARE_WITH_TIMEOUT(error->property("text").toString(), QString("Username and password do not match"),
		                          20000);
		QVERIFY(find("usernameEdit", topPage())->property("isError").toBool());
		QVERIFY(!error->findChild<QObject *>("clearTimer")->property("running").toBool());
		QVERIFY(find("connectionButton", topPage())->isEnabled());
		screenshot("07-sip-wrong-password");
		QCOMPARE(topPage()->objectName(), "sipLoginPage");
	}

	void goodPasswordSignsIn() {
		fillSipForm(QString::fromStdString(test::Kamailio::password("alice")));
		click(find("connectionButton", topPage()));
		QVERIFY(waitForTop("mainPage"));
		screenshot("08-main-page");
		QQuickItem *layout = topPage();
		click(find("avatarButton", layout));
		QQuickItem *list = find("accountListView", layout);
		QVERIFY(list);
		QTRY_VERIFY(list->isVisible());
		QQuickItem *address = nullptr;
		QTRY_VERIFY((address = findShown("identityAddress", list)));
		QCOMPARE(address->property("text").toString(), "sip:alice@test.local");
		// The account card's status pill says that the account is registered (it publishes no presence).
		QTRY_COMPARE_WITH_TIMEOUT(findShown("stateLabel", list)->property("text").toString(), "Connected", 20000);
		QVERIFY(findShown("statusPill", list)->isVisible());
		screenshot("09-account-switcher");
		click(find("avatarButton", layout));
		click(find("settingsMenuButton", layout));
		QTRY_VERIFY(find("helpButton", layout)->isVisible());
		screenshot("10-application-menu");
		click(find("helpButton", layout));
		QTRY_VERIFY(find("privacyEntry", layout));
		screenshot("11-help");
	}
};

TEST_MAIN {
	return runInProgram<SignInTest>(argc, argv,
	                                "[ui]\nauto_check_for_update_on_start=0\n"
	                                "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\nsip_tls_port=0\n"
	                                "transaction_timeout_ms=1500\n[sound]\nbackends=file,null\n");
}

#include "tst_sign_in.moc"
