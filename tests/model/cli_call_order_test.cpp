// A call order given as a bare user name ("bob") calls that user at the default account's domain: the
// scripted callee, registered as bob at the test registrar, rings and answers alice's call. A call order (a
// "sip:" link) takes the configured encryption: with SRTP mandatory it offers keys on RTP/SAVP.
#include "AccountFixture.hpp"
#include "SettingsFixture.hpp"
#include "TestApplication.hpp"
#include "kamailio.hh"
#include "model/cli/CliModel.hpp"
#include "sipp.hh"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/call.hh>
#include <tessaron/core.hh>

using accounts::engineCore;

namespace {
// The remote address and state of the first call, "" and Idle without one.
std::pair<QString, tessaron::Call::State> firstCall() {
	return inEngine([]() {
		const auto calls = engineCore()->getCalls();
		if (calls.empty()) return std::make_pair(QString(), tessaron::Call::State::Idle);
		return std::make_pair(QString::fromStdString(calls.front()->getRemoteAddress()->asStringUriOnly()),
		                      calls.front()->getState());
	});
}
} // namespace

class CliCallOrderTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		mKamailio = std::make_unique<test::Kamailio>(QDir::homePath().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		startSettingsEngine(testFile("capture.wav"),
		                    QString("[sip]\ndefault_proxy=0\n[proxy_0]\nreg_identity=sip:alice@test.local\n"
		                            "reg_proxy=<%1>\nreg_route=<%1>\nreg_sendregister=1\n"
		                            "[auth_info_0]\nusername=alice\npasswd=alice-secret\nrealm=test.local\n"
		                            "domain=test.local\n")
		                        .arg(QString::fromStdString(mKamailio->uri())));
		QTRY_VERIFY(inEngine([]() {
			const auto account = engineCore()->getDefaultAccount();
			return account && account->getState() == tessaron::RegistrationState::Ok;
		}));
	}

	void bareUserNameIsCalledAtTheAccountsDomain() {
		const std::string folder = QDir::homePath().toStdString();
		test::Sipp bob(folder, "uas_answer.xml", "");
		registerBob(bob);
		if (QTest::currentTestFailed()) return;

		inEngine([]() { CliModel::getInstance()->executeCommand("bob"); });
		QTRY_COMPARE_WITH_TIMEOUT(
		    firstCall(), std::make_pair(QString("sip:bob@test.local"), tessaron::Call::State::StreamsRunning), 10000);
		inEngine([]() { CliModel::getInstance()->executeCommand("bye"); });
		QTRY_VERIFY(bob.finished());
		QVERIFY2(bob.exitCode() == 0, bob.log().c_str());
	}

	void aLinkOffersTheMandatorySrtpKeys() {
		const std::string folder = QDir::homePath().toStdString();
		test::Sipp bob(folder, "uas_decline_srtp.xml", "");
		registerBob(bob);
		if (QTest::currentTestFailed()) return;
		inEngine([]() {
			engineCore()->setMediaEncryption(tessaron::MediaEncryption::SRTP);
			engineCore()->setMediaEncryptionMandatory(true);
			CliModel::getInstance()->executeCommand("sip:bob@test.local");
		});
		QTRY_VERIFY_WITH_TIMEOUT(bob.finished(), 10000);
		QVERIFY2(bob.exitCode() == 0, bob.log().c_str());
		inEngine([]() {
			// The registrar may still try the earlier binding of bob.
			engineCore()->terminateAllCalls();
			engineCore()->setMediaEncryptionMandatory(false);
			engineCore()->setMediaEncryption(tessaron::MediaEncryption::None);
		});
	}

private:
	// Registers the scripted callee as bob at the registrar.
	void registerBob(test::Sipp &bob) {
		test::Sipp binding(QDir::homePath().toStdString(), "register_contact.xml",
		                   "127.0.0.1:" + std::to_string(mKamailio->port()),
		                   {"-s", "bob", "-ap", test::Kamailio::password("bob"), "-key", "contact", bob.uri("bob")});
		QTRY_VERIFY(binding.finished());
		QVERIFY2(binding.exitCode() == 0, binding.log().c_str());
	}

	std::unique_ptr<test::Kamailio> mKamailio;
};

TESSARON_TEST_MAIN(CliCallOrderTest)
#include "cli_call_order_test.moc"
