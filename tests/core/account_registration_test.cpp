// Accounts that really register, against a registrar with digest authentication started by the test on a
// loopback port: success with only the digest hash stored, a wrong password, two accounts and the default one,
// a missed call counted until reset, removal that unregisters, and a registrar that never answers while the
// interface goes on.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/account/AccountCore.hpp"
#include "core/account/AccountGui.hpp"
#include "core/account/AccountList.hpp"
#include "core/account/AccountProxy.hpp"

#include <QElapsedTimer>
#include <QTimer>

#include "kamailio.hh"
#include "ports.hh"
#include "sipp.hh"

using accounts::inEngine;
using State = TessaronEnums::RegistrationState;

class AccountRegistrationTest : public QObject {
	Q_OBJECT

	QTemporaryDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;
	AccountProxy *mProxy = nullptr;

	QSharedPointer<AccountCore> account(const QString &user) {
		return App::getInstance()->getAccountList()->findAccountByAddress("sip:" + user + "@test.local");
	}
	// An account of the registrar's, listed once the engine has added it.
	QSharedPointer<AccountCore> addAccount(const std::string &user, const std::string &password) {
		if (!accounts::addAccount(user, mKamailio->uri(), password)) return nullptr;
		const QString name = QString::fromStdString(user);
		if (!QTest::qWaitFor([&]() { return !account(name).isNull(); })) return nullptr;
		return account(name);
	}
	// Whether an OPTIONS to the user through the registrar gets the expected answer: 200 from the registered
	// phone, or 404 from the registrar that knows no location of the user.
	bool optionsAnswered(const std::string &user, const char *scenario) {
		test::Sipp sipp(mServices.path().toStdString(), scenario, "127.0.0.1:" + std::to_string(mKamailio->port()),
		                {"-s", user});
		if (!QTest::qWaitFor([&]() { return sipp.finished(); }, 10000)) return false;
		if (sipp.exitCode() != 0) qWarning().noquote() << QString::fromStdString(sipp.log());
		return sipp.exitCode() == 0;
	}

private slots:
	void initTestCase() {
		mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		mProxy = new AccountProxy(this);
		QTRY_VERIFY(mProxy->isInitialized());
	}

	void registersAndStoresOnlyTheDigestHash() {
		auto alice = addAccount("alice", test::Kamailio::password("alice"));
		QVERIFY(alice);
		QTRY_VERIFY_WITH_TIMEOUT(alice->getRegistrationState() == State::Ok, 10000);
		QCOMPARE(alice->getHumaneReadableRegistrationState(), "Connected");
		QVERIFY(optionsAnswered("alice", "options_to_user.xml"));
		inEngine([]() { accounts::engineCore()->getConfig()->sync(); });
		QFile config(Paths::getConfigFilePath());
		QVERIFY(config.open(QIODevice::ReadOnly));
		const QString text = QString::fromUtf8(config.readAll());
		QVERIFY2(text.contains(QRegularExpression("\\nha1=[0-9a-f]{32}\\n")), qPrintable(text));
		QVERIFY(text.contains("\nalgorithm=MD5\n"));
		QVERIFY(!text.contains("alice-secret"));
		QVERIFY(!text.contains("passwd"));
	}

	void aWrongPasswordFailsWithTheServersReason() {
		auto bob = addAccount("bob", "not-bobs-password");
		QVERIFY(bob);
		QSignalSpy states(bob.get(), &AccountCore::registrationStateChanged);
		QTRY_VERIFY_WITH_TIMEOUT(bob->getRegistrationState() == State::Failed, 10000);
		// The answer may have come before the account was listed: a new attempt fails the same way.
		if (states.isEmpty()) {
			inEngine([]() {
				for (const auto &account : accounts::engineCore()->getAccountList())
					if (account->getParams()->getIdentityAddress()->getUsername() == "bob") account->refreshRegister();
			});
			QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty() && bob->getRegistrationState() == State::Failed, 10000);
		}
		QCOMPARE(states.last().first().toString(), "Unauthorized");
		QCOMPARE(bob->getHumaneReadableRegistrationState(), "Error");
		bob->removeAccount();
		QTRY_VERIFY(!account("bob"));
	}

	void twoAccountsAndTheDefaultOne() {
		auto carol = addAccount("carol", test::Kamailio::password("carol"));
		QVERIFY(carol);
		QTRY_VERIFY_WITH_TIMEOUT(carol->getRegistrationState() == State::Ok, 10000);
		QTRY_VERIFY(account("alice") && account("alice")->getRegistrationState() == State::Ok);
		QCOMPARE(mProxy->getCount(), 2);
		const auto defaultIdentity = [this]() {
			std::unique_ptr<AccountGui> handle(mProxy->getDefaultAccount());
			return handle->getCore() ? handle->getCore()->getIdentityAddress() : QString();
		};
		QTRY_COMPARE(defaultIdentity(), "sip:alice@test.local");
		emit account("carol")->lSetDefaultAccount();
		QTRY_COMPARE(defaultIdentity(), "sip:carol@test.local");
		QTRY_VERIFY(account("carol")->getIsDefaultAccount());
		QVERIFY(!account("alice")->getIsDefaultAccount());
		emit account("alice")->lSetDefaultAccount();
		QTRY_COMPARE(defaultIdentity(), "sip:alice@test.local");
	}

	void aMissedCallCountsUntilReset() {
		auto carol = account("carol");
		QVERIFY(carol);
		QSignalSpy calls(carol.get(), &AccountCore::unreadCallNotificationsChanged);
		// A caller that gives up while carol's phone rings; what counts here is the missed call it leaves.
		test::Sipp caller(mServices.path().toStdString(), "uac_cancel.xml",
		                  "127.0.0.1:" + std::to_string(mKamailio->port()), {"-s", "carol"});
		QVERIFY(QTest::qWaitFor([&]() { return caller.finished(); }, 10000));
		// The call is logged once the engine has released it: the counts are asked for again until then.
		const auto missedCalls = [&carol]() {
			emit carol->lRefreshNotifications();
			accounts::settle();
			return carol->getUnreadCallNotifications();
		};
		QTRY_COMPARE_WITH_TIMEOUT(missedCalls(), 1, 5000);
		QCOMPARE(carol->getUnreadNotifications(), 1);
		QCOMPARE(calls.last().first().toInt(), 1);
		emit account("alice")->lRefreshNotifications();
		accounts::settle();
		QCOMPARE(account("alice")->getUnreadCallNotifications(), 0);
		emit carol->lResetMissedCalls();
		QTRY_COMPARE(carol->getUnreadCallNotifications(), 0);
		QCOMPARE(carol->getUnreadNotifications(), 0);
	}

	void removalUnregisters() {
		auto carol = account("carol");
		QVERIFY(optionsAnswered("carol", "options_to_user.xml"));
		QSignalSpy removed(carol.get(), &AccountCore::removed);
		carol->removeAccount();
		QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, 10000);
		QTRY_VERIFY(!account("carol"));
		QVERIFY(optionsAnswered("carol", "options_not_found.xml"));
		QVERIFY(optionsAnswered("alice", "options_to_user.xml"));
	}

	void aSilentRegistrarFailsAfterTheTimeOutWithoutStoppingTheInterface() {
		test::SilentUdpPort silent;
		QVERIFY(accounts::addAccount("dave", "sip:127.0.0.1:" + std::to_string(silent.port()), "dave-secret"));
		QTRY_VERIFY(account("dave"));
		auto dave = account("dave");
		QVector<State> seen{dave->getRegistrationState()};
		connect(dave.get(), &AccountCore::registrationStateChanged, this,
		        [&]() { seen.append(dave->getRegistrationState()); });
		// The interface keeps turning while the engine waits for the registrar.
		QElapsedTimer clock;
		qint64 last = 0, longestPause = 0;
		QTimer ticks;
		connect(&ticks, &QTimer::timeout, this, [&]() {
			longestPause = qMax(longestPause, clock.elapsed() - last);
			last = clock.elapsed();
		});
		clock.start();
		ticks.start(20);
		QTRY_VERIFY_WITH_TIMEOUT(dave->getRegistrationState() == State::Failed, 15000);
		QVERIFY2(clock.elapsed() >= 1000, "failed only once the registrar's time-out has passed");
		QVERIFY(seen.contains(State::Progress));
		QVERIFY2(longestPause < 1000, qPrintable(QString::number(longestPause)));
		QCOMPARE(dave->getHumaneReadableRegistrationStateExplained(), "Connection error, check your settings.");
	}
};

TESSARON_TEST_MAIN(AccountRegistrationTest)
#include "account_registration_test.moc"
