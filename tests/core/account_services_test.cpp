// Account creation, linking and devices against the test account-manager service (tests/fixtures/stub_http.py),
// the browser validation played by the test: creation by e-mail and by phone, field errors and the remembered
// creation token, code linking and its new code, the new account's credentials kept as a hash and its tokens
// kept out of the log, the limit of the wait for the validation, and the device list with its deletion, which
// leaves the service address of later creations alone (an account of another provider is asked nothing); last, a
// service without address.
#include "AccountFixture.hpp"
#include "LogCapture.hpp"
#include "TestApplication.hpp"
#include "core/account-device/AccountDeviceCore.hpp"
#include "core/account-device/AccountDeviceGui.hpp"
#include "core/account-device/AccountDeviceProxy.hpp"
#include "core/account/AccountCore.hpp"
#include "core/account/AccountGui.hpp"
#include "core/account/AccountList.hpp"
#include "core/account/AccountProxy.hpp"
#include "core/register/RegisterPage.hpp"

#include <QAbstractItemModelTester>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <tessaron/config.hh>

#include "stub-server.hh"

using accounts::inEngine;

class AccountServicesTest : public QObject {
	Q_OBJECT

	QTemporaryDir mRoot;
	std::unique_ptr<test::StubServer> mService;
	QNetworkAccessManager mBrowser;
	QList<QUrl> mOpened;
	// False: the test's browser notes the validation page and leaves it unvisited.
	bool mVisit = true;
	RegisterPage *mPage = nullptr;
	QString mApiUrl;

	std::string accountCreatorUrl() const {
		return inEngine([]() { return accounts::engineCore()->getAccountCreatorUrl(); });
	}
	QString deviceName(AccountDeviceProxy &proxy, int row) {
		std::unique_ptr<AccountDeviceGui> handle(proxy.getAt(row).value<AccountDeviceGui *>());
		return handle ? handle->getCore()->property("deviceName").toString() : QString();
	}

public slots:
	// The system browser, asked from the engine thread: the validation page is visited from the test's thread.
	void openUrl(const QUrl &url) {
		QMetaObject::invokeMethod(
		    this,
		    [this, url]() {
			    mOpened << url;
			    if (!mVisit) return;
			    auto reply = mBrowser.get(QNetworkRequest(url));
			    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
		    },
		    Qt::QueuedConnection);
	}

private slots:
	void initTestCase() {
		mService = std::make_unique<test::StubServer>("stub_http.py",
		                                              std::vector<std::string>{"--root", mRoot.path().toStdString()});
		QVERIFY(mService->port() > 0);
		mApiUrl = QString::fromStdString(mService->url("/api/"));
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig) + "[account_creator]\nurl=" + mApiUrl +
		                    "\n[app]\ndefault_domain=test.local\n");
		QDesktopServices::setUrlHandler("http", this, "openUrl");
		mPage = new RegisterPage(this);
		mPage->setConversionInterval(50);
	}

	void createsAnAccountByEmailAndLinksIt() {
		QSignalSpy converted(mPage, &RegisterPage::tokenConversionSucceed);
		QSignalSpy created(mPage, &RegisterPage::newAccountCreationSucceed);
		LogCapture log;
		mPage->registerNewAccount("newbie", "newbie-pass", "newbie@example.org");
		QTRY_COMPARE_WITH_TIMEOUT(created.size(), 1, 10000);
		QCOMPARE(converted.size(), 1);
		QCOMPARE(mOpened.size(), 1);
		// The request token ends the validation page's address: the log shows neither of the two tokens.
		const QString requestToken = mOpened.first().path().section('/', -1);
		QVERIFY(!requestToken.isEmpty());
		QCOMPARE(log.count(requestToken), 0);
		QCOMPARE(log.lines("[AccountManager] request token succeed"),
		         QStringList{"[AccountManager] request token succeed " + mApiUrl.chopped(5) + "/validate/***"});
		QCOMPARE(log.lines("[AccountManager] request token conversion succeed"),
		         QStringList{"[AccountManager] request token conversion succeed"});
		QCOMPARE(created.first(), (QVariantList{true, "newbie@example.org", "sip:newbie@test.local"}));
		// The credentials are in the engine as a hash of the service's algorithm, never in clear.
		inEngine([]() { accounts::engineCore()->getConfig()->sync(); });
		QFile config(Paths::getConfigFilePath());
		QVERIFY(config.open(QIODevice::ReadOnly));
		const QByteArray text = config.readAll();
		QVERIFY(!text.contains("newbie-pass"));
		QVERIFY(text.contains("username=newbie\n"));
		QVERIFY(text.contains("algorithm=SHA-256\n"));

		QSignalSpy linked(mPage, &RegisterPage::linkingNewAccountWithCodeSucceed);
		QSignalSpy refused(mPage, &RegisterPage::linkingNewAccountWithCodeFailed);
		mPage->linkNewAccountUsingCode("0000", true, "sip:newbie@test.local");
		QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 10000);
		QCOMPARE(refused.first().first().toString(), "The given data was invalid.");
		// A new code, as the user asks for it on the code page.
		QSignalSpy resent(mPage, &RegisterPage::codeResent);
		mPage->resendCode(true, "newbie@example.org", "sip:newbie@test.local");
		QTRY_COMPARE_WITH_TIMEOUT(resent.size(), 1, 10000);
		mPage->linkNewAccountUsingCode("4242", true, "sip:newbie@test.local");
		QTRY_COMPARE_WITH_TIMEOUT(linked.size(), 1, 10000);
	}

	void fieldErrorsKeepTheTokenForTheSameAddress() {
		QSignalSpy fields(mPage, &RegisterPage::errorInField);
		QSignalSpy failed(mPage, &RegisterPage::registerNewAccountFailed);
		QSignalSpy created(mPage, &RegisterPage::newAccountCreationSucceed);
		mOpened.clear();
		mPage->registerNewAccount("newbie", "short", "second@example.org");
		QTRY_COMPARE_WITH_TIMEOUT(fields.size(), 2, 10000);
		QStringList named;
		for (const auto &field : fields) {
			QCOMPARE(field.at(1).toString(), "The given data was invalid.");
			named << field.at(0).toString();
		}
		named.sort();
		QCOMPARE(named, (QStringList{"password", "username"}));
		QCOMPARE(failed.size(), 0);
		QCOMPARE(mOpened.size(), 1);
		// Again for the same address: no browser, the token of the first attempt.
		QSignalSpy converted(mPage, &RegisterPage::tokenConversionSucceed);
		mPage->registerNewAccount("second", "second-pass", "second@example.org");
		QTRY_COMPARE_WITH_TIMEOUT(created.size(), 1, 10000);
		QCOMPARE(converted.size(), 1);
		QCOMPARE(mOpened.size(), 1);
		QCOMPARE(created.first().at(2).toString(), "sip:second@test.local");
	}

	void createsAnAccountByPhone() {
		QSignalSpy created(mPage, &RegisterPage::newAccountCreationSucceed);
		mPage->registerNewAccount("phoney", "phoney-pass", "", "33", "06 12 34 56 78");
		QTRY_COMPARE_WITH_TIMEOUT(created.size(), 1, 10000);
		QCOMPARE(created.first(), (QVariantList{false, "+33612345678", "sip:phoney@test.local"}));
	}

	void cancellingTheValidationWaitEndsTheCreation() {
		QSignalSpy converted(mPage, &RegisterPage::tokenConversionSucceed);
		QSignalSpy created(mPage, &RegisterPage::newAccountCreationSucceed);
		mOpened.clear();
		mVisit = false;
		mPage->registerNewAccount("patient", "patient-pass", "patient@example.org");
		QTRY_COMPARE_WITH_TIMEOUT(mOpened.size(), 1, 10000);
		mPage->cancelRegistration();
		// The page is validated after the user gave up: nothing polls for it any more.
		mVisit = true;
		openUrl(mOpened.first());
		QTest::qWait(500);
		QCOMPARE(converted.size(), 0);
		QCOMPARE(created.size(), 0);
	}

	void validationWaitHasALimit() {
		QSignalSpy failed(mPage, &RegisterPage::registerNewAccountFailed);
		QSignalSpy created(mPage, &RegisterPage::newAccountCreationSucceed);
		mVisit = false;
		mPage->setValidationTimeout(300);
		mPage->registerNewAccount("slow", "slow-pass", "slow@example.org");
		QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
		QCOMPARE(failed.first().first().toString(),
		         "The account was not validated in the browser in time. Please start again.");
		QCOMPARE(created.size(), 0);
		mPage->setValidationTimeout(0);
		mVisit = true;
	}

	void listsAndDeletesTheDevices() {
		letObjectsReadAsText<AccountDeviceGui>();
		QVERIFY(accounts::addAccount("newbie", "", "", false));
		AccountProxy accounts;
		QTRY_VERIFY(App::getInstance()->getAccountList()->findAccountByAddress("sip:newbie@test.local"));
		auto account = App::getInstance()->getAccountList()->findAccountByAddress("sip:newbie@test.local");

		AccountDeviceProxy proxy;
		QAbstractItemModelTester tester(&proxy);
		QSignalSpy set(&proxy, &AccountDeviceProxy::devicesSet);
		QSignalSpy errors(&proxy, &AccountDeviceProxy::requestError);
		QSignalSpy changed(&proxy, &AccountDeviceProxy::accountChanged);
		AccountGui handle(account);
		proxy.setAccount(&handle);
		proxy.setAccount(&handle);
		QCOMPARE(changed.size(), 1);
		QTRY_COMPARE_WITH_TIMEOUT(set.size(), 1, 10000);
		QCOMPARE(errors.size(), 0);
		// The service lists Desk then Laptop: the newest listed comes first.
		QCOMPARE(proxy.rowCount(), 2);
		QCOMPARE(deviceName(proxy, 0), "Laptop");
		QCOMPARE(deviceName(proxy, 1), "Desk");
		std::unique_ptr<AccountDeviceGui> desk(proxy.getAt(1).value<AccountDeviceGui *>());
		QCOMPARE(desk->getCore()->property("lastUpdateTimestamp").toDateTime().toSecsSinceEpoch(), 1714558830);
		// The core's service address stays the one of the creation.
		QCOMPARE(accountCreatorUrl(), mApiUrl.toStdString());

		proxy.deleteDevice(desk.get());
		QTRY_COMPARE_WITH_TIMEOUT(set.size(), 2, 10000);
		QCOMPARE(proxy.rowCount(), 1);
		QCOMPARE(deviceName(proxy, 0), "Laptop");
		// The same device again: the service's own text.
		proxy.deleteDevice(desk.get());
		QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
		QCOMPARE(errors.first().first().toString(), "No such device.");
		QCOMPARE(proxy.rowCount(), 1);
		QCOMPARE(accountCreatorUrl(), mApiUrl.toStdString());

		// An account of another provider, which has no account-manager service: nothing is asked, no error told.
		const bool added = inEngine([] {
			auto core = accounts::engineCore();
			auto params = core->createAccountParams();
			params->setIdentityAddress(tessaron::Factory::get()->createAddress("sip:guest@elsewhere.example"));
			params->enableRegister(false);
			return core->addAccount(core->createAccount(params)) == 0;
		});
		QVERIFY(added);
		QSharedPointer<AccountCore> guest;
		QTRY_VERIFY(
		    (guest = App::getInstance()->getAccountList()->findAccountByAddress("sip:guest@elsewhere.example")));
		QVERIFY(account->getHasDeviceService());
		QVERIFY(!guest->getHasDeviceService());
		AccountDeviceProxy guestDevices;
		QSignalSpy guestSet(&guestDevices, &AccountDeviceProxy::devicesSet);
		QSignalSpy guestErrors(&guestDevices, &AccountDeviceProxy::requestError);
		AccountGui guestHandle(guest);
		guestDevices.setAccount(&guestHandle);
		QTRY_COMPARE_WITH_TIMEOUT(guestSet.size(), 1, 10000);
		QCOMPARE(guestDevices.rowCount(), 0);
		QCOMPARE(guestErrors.size(), 0);
	}

	// An administrator locked the service's address empty: a creation or a new code tells which setting is missing.
	void serviceWithoutAddress() {
		inEngine([]() { accounts::engineCore()->getConfig()->setString("account_creator", "url/readonly", ""); });
		QSignalSpy failed(mPage, &RegisterPage::registerNewAccountFailed);
		QSignalSpy notResent(mPage, &RegisterPage::resendCodeFailed);
		mPage->registerNewAccount("nobody", "nobody-pass", "nobody@example.org");
		mPage->resendCode(true, "newbie@example.org", "sip:newbie@test.local");
		const QString message = "Account creation is not available: no account-manager service address is "
		                        "configured (setting account_creator/url).";
		QTRY_COMPARE(failed.size(), 1);
		QCOMPARE(failed.first().first().toString(), message);
		QTRY_COMPARE(notResent.size(), 1);
		QCOMPARE(notResent.first().first().toString(), message);
	}
};

TESSARON_TEST_MAIN(AccountServicesTest)
#include "account_services_test.moc"
