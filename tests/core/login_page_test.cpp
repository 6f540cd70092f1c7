// SIP login through the login page's controller against a registrar started by the test: refusals of bad
// input with their texts, a registration that fails, says why and takes its account and the assistant file's
// values away again, a login over the form's transport that registers and becomes the default account (automatic
// download left off), and the same account refused twice.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/account/AccountCore.hpp"
#include "core/account/AccountGui.hpp"
#include "core/account/AccountProxy.hpp"
#include "core/login/LoginPage.hpp"

#include <tessaron/config.hh>

#include "kamailio.hh"

using accounts::inEngine;
using State = TessaronEnums::RegistrationState;
using Transport = TessaronEnums::TransportType;

class LoginPageTest : public QObject {
	Q_OBJECT

	QTemporaryDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;
	AccountProxy *mProxy = nullptr;
	LoginPage *mPage = nullptr;

	QString registrar() const {
		return QString::fromStdString(mKamailio->uri());
	}
	// What the assistant files would leave in the configuration: an entry of a section only they write, and
	// an entry of the test's own configuration they replace.
	static bool configUntouched() {
		return inEngine([]() {
			auto config = accounts::engineCore()->getConfig();
			return !config->hasEntry("assistant", "algorithm") && !config->hasEntry("video", "displaytype") &&
			       config->getInt("sip", "sip_udp_port", 0) == -1;
		});
	}
	QString defaultIdentity() const {
		std::unique_ptr<AccountGui> handle(mProxy->getDefaultAccount());
		return handle->getCore() ? handle->getCore()->getIdentityAddress() : QString();
	}

private slots:
	void initTestCase() {
		mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		mProxy = new AccountProxy(this);
		QTRY_VERIFY(mProxy->isInitialized());
		mPage = new LoginPage(this);
	}

	void refusesBadInputWithoutTrace_data() {
		QTest::addColumn<QString>("domain");
		QTest::addColumn<QString>("registrarUri");
		QTest::addColumn<QString>("outboundProxy");
		QTest::addColumn<QString>("error");
		QTest::newRow("domain") << "bad domain"
		                        << ""
		                        << ""
		                        << "Unable to create proxy address. Please check the domain name.";
		QTest::newRow("registrar") << "test.local"
		                           << "http://registrar"
		                           << ""
		                           << "Registrar uri is invalid. Please make sure it matches the following format : "
		                              "sip:host>:<port>;transport=<transport> (:<port> is optional)";
		QTest::newRow("outbound proxy") << "test.local"
		                                << ""
		                                << "http://proxy"
		                                << "Outbound proxy uri is invalid. Please make sure it matches the following "
		                                   "format : sip:host>:<port>;transport=<transport> (:<port> is optional)";
	}
	void refusesBadInputWithoutTrace() {
		QFETCH(QString, domain);
		QFETCH(QString, registrarUri);
		QFETCH(QString, outboundProxy);
		QFETCH(QString, error);
		QSignalSpy states(mPage, &LoginPage::registrationStateChanged);
		mPage->login("alice", "alice-secret", "", domain, Transport::Udp, registrarUri, outboundProxy);
		QTRY_COMPARE(mPage->getErrorMessage(), error);
		QCOMPARE(mPage->getRegistrationState(), State::None);
		QCOMPARE(states.size(), 0);
		QVERIFY(configUntouched());
		QCOMPARE(mProxy->getCount(), 0);
	}

	// Each failure says why: the credentials refused, or no server answering at the address.
	void aFailedRegistrationSaysWhyAndRemovesTheAccountAndTheAssistantValues_data() {
		QTest::addColumn<QString>("password");
		QTest::addColumn<QString>("registrarUri");
		QTest::addColumn<QString>("error");
		QTest::addColumn<bool>("badIds");
		QTest::newRow("refused") << "not-bobs-password" << registrar() << "Username and password do not match" << true;
		QTest::newRow("no answer") << "bob-secret"
		                           << "sip:127.0.0.1:1;transport=tcp"
		                           << "The server does not answer. Check its address, the transport and your network."
		                           << false;
	}
	void aFailedRegistrationSaysWhyAndRemovesTheAccountAndTheAssistantValues() {
		QFETCH(QString, password);
		QFETCH(QString, registrarUri);
		QFETCH(QString, error);
		QFETCH(bool, badIds);
		mPage->login("bob", password, "Bob", "test.local", Transport::Udp, registrarUri);
		QTRY_COMPARE_WITH_TIMEOUT(mPage->getErrorMessage(), error, 10000);
		QCOMPARE(mPage->getRegistrationState(), State::Failed);
		QCOMPARE(mPage->property("badIds").toBool(), badIds);
		QTRY_COMPARE(mProxy->getCount(), 0);
		QTRY_VERIFY(configUntouched());
		QVERIFY(inEngine([]() { return accounts::engineCore()->getAuthInfoList().empty(); }));
	}

	// The form's transport goes to a registrar address that names none.
	void aLoginRegistersAndBecomesTheDefaultAccount() {
		mPage->login("sip:alice@test.local", "alice-secret", "Alice", "test.local", Transport::Tcp, registrar());
		QTRY_COMPARE_WITH_TIMEOUT(mPage->getRegistrationState(), State::Ok, 10000);
		QCOMPARE(mPage->getErrorMessage(), QString());
		QVERIFY(!mPage->property("badIds").toBool());
		QTRY_COMPARE(defaultIdentity(), "sip:alice@test.local");
		std::unique_ptr<AccountGui> account(mProxy->getDefaultAccount());
		QCOMPARE(account->getCore()->getTransport(), "TCP");
		// The other-service assistant file stays with the account; no password reaches the file, and received
		// files are still downloaded only on request, as the settings say.
		QVERIFY(inEngine([]() {
			auto config = accounts::engineCore()->getConfig();
			config->sync();
			return config->getString("assistant", "algorithm", "") == "MD5";
		}));
		QCOMPARE(inEngine([]() { return accounts::engineCore()->getMaxSizeForAutoDownloadIncomingFiles(); }), -1);
		QVERIFY(!inEngine([]() { return SettingsModel::getInstance()->getAutoDownloadReceivedFiles(); }));
		QFile file(Paths::getConfigFilePath());
		QVERIFY(file.open(QIODevice::ReadOnly));
		QVERIFY(!file.readAll().contains("alice-secret"));
	}

	void theSameAccountIsRefusedInAnyLetterCase() {
		mPage->login("ALICE", "alice-secret", "", "Test.Local", Transport::Udp, registrar());
		QTRY_COMPARE(mPage->getErrorMessage(), "The account is already connected");
		QTRY_COMPARE(mPage->getRegistrationState(), State::None);
		QCOMPARE(mProxy->getCount(), 1);
	}
};

TESSARON_TEST_MAIN(LoginPageTest)
#include "login_page_test.moc"
