// Calls that ring this phone: the user's command run for an incoming call with the caller's values as its
// arguments only, and the command-line orders that answer, decline and hang up the ringing call.
#include "SettingsFixture.hpp"
#include "TestApplication.hpp"
#include "model/cli/CliModel.hpp"
#include "ports.hh"
#include "sipp.hh"

#include <tessaron/call.hh>
#include <tessaron/core.hh>

namespace {
// Lets a scripted SIP caller ring the engine over the loopback interface and answers it with
// command-line orders run on the engine's side. The tests poll the state of the first call to know
// when to give the next order, and judge the end by the caller's exit code, so both ends have to
// agree. Engine and port are shared, so a test has to end its call before the next one looks at
// the first call.
std::string callerTarget(int port) {
	return "127.0.0.1:" + std::to_string(port);
}

// Gives Idle when there is no call, so polling can begin before the caller's first message
// arrives.
tessaron::Call::State firstCallState() {
	return inEngine([]() {
		const auto calls = CoreModel::getInstance()->getCore()->getCalls();
		return calls.empty() ? tessaron::Call::State::Idle : calls.front()->getState();
	});
}
} // namespace

class IncomingCallTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		// Chosen at run time and given to both the engine and the caller.
		mPort = test::freePort();
		startSettingsEngine(testFile("capture.wav"), QStringLiteral("[sip]\nsip_udp_port=%1\n"
		                                                            "[proxy_0]\nreg_identity=sip:alice@test.local\n"
		                                                            "reg_sendregister=0\n")
		                                                 .arg(mPort));
	}

	void commandGetsTheCallerAsArgumentsThenDecline() {
		const QString output = testFile("caller.txt");
		inEngine([output]() {
			SettingsModel::getInstance()->setDisableCommandLine(false);
			// The caller's values arrive as $1 and $2.
			SettingsModel::getInstance()->setCommandLine(QStringLiteral("printf '%s|%s' \"$1\" \"$2\" > ") + output);
		});
		test::Sipp caller(QDir::homePath().toStdString(), "uac_declined.xml", callerTarget(mPort), {"-s", "alice"});
		QTRY_COMPARE(firstCallState(), tessaron::Call::State::IncomingReceived);
		// The command runs in its own time, so the test waits for its output.
		QTRY_VERIFY(QFileInfo(output).size() > 0);
		QFile file(output);
		QVERIFY(file.open(QIODevice::ReadOnly));
		// The substitutions must come through as plain text; had a shell run them, a file "pwned"
		// would exist.
		QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("eve$(id)|Eve $(touch pwned) `touch pwned`"));
		QVERIFY(!QFile::exists(QDir::current().filePath("pwned")));
		QVERIFY(!QFile::exists(QDir::home().filePath("pwned")));

		inEngine([]() { CliModel::getInstance()->executeCommand("decline"); });
		QTRY_VERIFY(caller.finished());
		QCOMPARE(caller.exitCode(), 0);
		// Otherwise the next test's call would run the command too.
		inEngine([]() { SettingsModel::getInstance()->setCommandLine(QString()); });
	}

	void acceptThenBye() {
		test::Sipp caller(QDir::homePath().toStdString(), "uac_answered.xml", callerTarget(mPort), {"-s", "alice"});
		QTRY_COMPARE(firstCallState(), tessaron::Call::State::IncomingReceived);
		inEngine([]() { CliModel::getInstance()->executeCommand("accept"); });
		QTRY_COMPARE(firstCallState(), tessaron::Call::State::StreamsRunning);
		inEngine([]() { CliModel::getInstance()->executeCommand("bye"); });
		QTRY_VERIFY(caller.finished());
		QCOMPARE(caller.exitCode(), 0);
	}

private:
	int mPort = 0;
};

TESSARON_TEST_MAIN(IncomingCallTest)
#include "incoming_call_test.moc"
