// The order executor: the order-name and argument grammars, the orders and URIs of every accepted scheme with
// what each one does (Base64 configuration URIs included, and the call orders a URI may not carry), the
// priorities of the queue and the wait for the engine.
#include "LogCapture.hpp"
#include "TestApplication.hpp"
#include "model/cli/CliModel.hpp"
#include "model/core/CoreModel.hpp"

#include <tessaron/core.hh>

namespace {
// Encodes the UTF-8 bytes of the text; Base64 output is plain ASCII, so reading it back as Latin-1
// loses nothing. For instance, "*" becomes "Kg==".
QString base64(const QString &text) {
	return QString::fromLatin1(text.toUtf8().toBase64());
}

// What an order that finds no call to act on writes, and a call order that waits.
QString noCall(const QString &order) {
	return QString("Cannot find a call to %1.").arg(order);
}
// The engine of these tests has no account: a call order waits for one.
QString notCalled(const QString &address) {
	return QString("Call order for `%1`: waiting for the account").arg(address);
}
// Counts the lines of both kinds whatever their order or address, so that a test notices a line it
// did not expect as well as one that is absent.
int callOrderLines(const LogCapture &log) {
	return log.count("Cannot find a call to") + log.count("Call order for");
}
} // namespace

// The slots run in the order they are declared and share the CliModel and CoreModel singletons
// that initTestCase() sets up. Orders are executed in the engine thread through postModelBlock(),
// and the checks that follow rely on the block having run to its end. callsWaitForTheEngine()
// stops and restarts the core, so it stays behind the slots that need a running one.
class CliModelTest : public QObject {
	Q_OBJECT
private slots:
	// The core model has to exist and be started before an order can do anything. The empty
	// remote.xml is created because the "fetch-config" rows name a local file by its path.
	void initTestCase() {
		auto coreModel = CoreModel::create(QString(), App::getTessaronThread());
		App::postModelBlock([coreModel]() { coreModel->start(); });
		QCOMPARE(CliModel::getInstance()->thread(), App::getTessaronThread());
		QFile file(QDir::home().filePath("remote.xml"));
		QVERIFY(file.open(QIODevice::WriteOnly));
	}

	void orderNames_data() {
		QTest::addColumn<QString>("command");
		QTest::addColumn<bool>("optional");
		QTest::addColumn<QString>("name");
		QTest::addColumn<QString>("warning");
		QTest::newRow("upper case, blanks") << "  SHOW  " << false << "show"
		                                    << "";
		QTest::newRow("ended by =") << "fetch-config=abc" << false << "fetch-config"
		                            << "";
		// A name stops at the first character that cannot belong to it, here the digit. "123"
		// below has no name at all, which gives a different warning from "sip", a readable name
		// that is no order.
		QTest::newRow("ended by a digit") << "show2" << false << "show"
		                                  << "";
		QTest::newRow("uri") << "sip:bob" << false << ""
		                     << "This command doesn't exist: `sip`.";
		QTest::newRow("uri, optional") << "sip:bob" << true << ""
		                               << "";
		QTest::newRow("digits") << "123" << false << ""
		                        << "Unable to parse function name of command: `123`.";
		QTest::newRow("empty") << "" << false << ""
		                       << "Unable to parse function name of command: ``.";
	}
	void orderNames() {
		QFETCH(QString, command);
		QFETCH(bool, optional);
		QFETCH(QString, name);
		QFETCH(QString, warning);
		// The expected message must be announced before the call, and the test fails if it does
		// not come. Announced messages are exempt from failOnWarning(), so a row with an empty
		// warning proves that parsing stays silent.
		if (!warning.isEmpty()) QTest::ignoreMessage(QtWarningMsg, warning.toUtf8());
		QTest::failOnWarning(QRegularExpression(".*"));
		QCOMPARE(CliModel::parseFunctionName(command, optional), name);
	}

	void arguments_data() {
		QTest::addColumn<QString>("command");
		QTest::addColumn<QVariantMap>("args");
		QTest::newRow("order alone") << "show" << QVariantMap();
		QTest::newRow("key=value") << "fetch-config=abc" << QVariantMap{{"fetch-config", "abc"}};
		// The word after the order name becomes its value as a whole, even with a "=" inside, so
		// no "sip-address" key results. This is why the rows that need an address put a filler
		// first, as in "call x sip-address=bob".
		QTest::newRow("order word is a key") << "call sip-address=bob" << QVariantMap{{"call", "sip-address=bob"}};
		QTest::newRow("two pairs") << "call x sip-address=bob" << QVariantMap{{"call", "x"}, {"sip-address", "bob"}};
		QTest::newRow("blank separates") << "sip-address bob" << QVariantMap{{"sip-address", "bob"}};
		// Without the C++ escapes the input is k="a b\" c\\d". The outer quotes go, the escaped
		// quote does not end the value, and the backslashes stay in it unresolved.
		QTest::newRow("quoted") << "k=\"a b\\\" c\\\\d\"" << QVariantMap{{"k", "a b\\\" c\\\\d"}};
		QTest::newRow("empty quotes") << "k=\"\"" << QVariantMap{{"k", ""}};
		QTest::newRow("later wins") << "k=1 k=2" << QVariantMap{{"k", "2"}};
	}
	void arguments() {
		QFETCH(QString, command);
		QFETCH(QVariantMap, args);
		QVariantMap parsed;
		const auto hash = CliModel::parseArgs(command);
		for (auto it = hash.cbegin(); it != hash.cend(); ++it)
			parsed.insert(it.key(), it.value());
		QCOMPARE(parsed, args);
	}

	void usage() {
		// createCommand() returns a pair whose second part is the command; the name given as
		// "Show" is stored in lower case. The syntax text includes its surrounding double quotes.
		CliModel::Command show = CliModel::createCommand("Show", "", &CliModel::cliShow, {}, true).second;
		QCOMPARE(show.mFunctionName, "show");
		QCOMPARE(show.getFunctionSyntax(), "\"show\"");
		const auto call = CliModel::createCommand("call", "", &CliModel::cliCall,
		                                          {{"sip-address", CliModel::Argument(CliModel::String, false)}}, true);
		QCOMPARE(call.second.getFunctionSyntax(), "\"call sip-address=<str>\"");
	}

	// Each row gives the order, the number of showMainWindow signals, the addresses asked for in
	// sequence, the log lines of call orders (a line written twice is listed twice) and the number
	// of orders refused because they came in a URI.
	void orders_data() {
		QTest::addColumn<QString>("order");
		QTest::addColumn<int>("shows");
		QTest::addColumn<QStringList>("fetched");
		QTest::addColumn<QStringList>("callOrders");
		QTest::addColumn<int>("refused");
		const QString bob = "sip:bob@example.org";
		const QString file = "file://" + QDir::home().filePath("remote.xml");
		QTest::newRow("show") << "show" << 1 << QStringList() << QStringList() << 0;
		QTest::newRow("show twice") << "SHOW=1" << 2 << QStringList() << QStringList() << 0;
		QTest::newRow("fetch-config") << "fetch-config=" + QDir::home().filePath("remote.xml") << 0 << QStringList{file}
		                              << QStringList() << 0;
		QTest::newRow("bye") << "bye" << 0 << QStringList() << QStringList{noCall("bye")} << 0;
		QTest::newRow("bye all") << "bye x sip-address=*" << 0 << QStringList() << QStringList{noCall("bye")} << 0;
		QTest::newRow("accept") << "accept" << 0 << QStringList() << QStringList{noCall("accept")} << 0;
		QTest::newRow("accept bob") << "accept x sip-address=" + bob << 0 << QStringList()
		                            << QStringList{noCall("accept"), noCall("accept")} << 0;
		QTest::newRow("decline") << "decline sip-address=*" << 0 << QStringList()
		                         << QStringList{noCall("decline"), noCall("decline")} << 0;
		// The address is swallowed as the value of "call", as in arguments_data(), so there is
		// nobody to call and no call order line.
		QTest::newRow("call without address") << "call sip-address=bob" << 0 << QStringList() << QStringList() << 0;
		QTest::newRow("call with address")
		    << "call x sip-address=" + bob << 0 << QStringList() << QStringList{notCalled(bob)} << 0;
		for (const QString scheme : {"sip", "sips", "callto", "sip-orvane", "sips-orvane", "orvane-sip", "orvane-sips"})
			QTest::addRow("%s uri", qPrintable(scheme))
			    << scheme + ":bob@example.org" << 0 << QStringList() << QStringList{notCalled(bob)} << 0;
		QTest::newRow("method show") << bob + "?method=show" << 1 << QStringList() << QStringList() << 0;
		QTest::newRow("unsupported scheme") << "ftp:x" << 0 << QStringList() << QStringList() << 0;
		// With "method" the URI stands for that order alone, so a refusal leaves nothing to do. In
		// the next row "bye" is only an addition to the URI: it is refused, but the call order
		// itself still goes ahead.
		QTest::newRow("method bye refused") << bob + "?method=bye" << 0 << QStringList() << QStringList() << 1;
		QTest::newRow("sub-order refused")
		    << bob + "?bye=" + base64("*") << 0 << QStringList() << QStringList{notCalled(bob)} << 1;
		QTest::newRow("sub-order fetch") << bob + "?fetch-config=" + base64("https://example.org/c.xml") << 0
		                                 << QStringList{"https://example.org/c.xml"} << QStringList{notCalled(bob)}
		                                 << 0;
		// The value is decoded as a whole, including the "=1" at its end. A configuration URI also
		// shows the window, hence one show.
		QTest::newRow("configuration, base64")
		    << "orvane-config:fetch-config=" + base64("https://example.org/a.xml?token=1") << 1
		    << QStringList{"https://example.org/a.xml?token=1"} << QStringList() << 0;
		// Without "fetch-config" the rest of the URI is the address itself, and https is put in
		// front of it.
		QTest::newRow("configuration, no scheme") << "orvane-config://example.org/b.xml" << 1
		                                          << QStringList{"https://example.org/b.xml"} << QStringList() << 0;
	}
	void orders() {
		QFETCH(QString, order);
		QFETCH(int, shows);
		QFETCH(QStringList, fetched);
		QFETCH(QStringList, callOrders);
		QFETCH(int, refused);
		auto cli = CliModel::getInstance();
		QSignalSpy showSpy(cli.get(), &CliModel::showMainWindow);
		QSignalSpy fetchSpy(CoreModel::getInstance().get(), &CoreModel::requestFetchConfig);
		LogCapture log;
		App::postModelBlock([cli, order]() {
			// The singleton outlives the rows, so the queue is reset first; otherwise an order
			// left waiting by an earlier row could be counted in this one.
			cli->resetProcesses();
			cli->executeCommand(order);
			// Whatever waits in the queue runs too.
			for (int i = 0; i < 4; ++i)
				cli->runProcess();
		});
		QCOMPARE(showSpy.size(), shows);
		QCOMPARE(fetchSpy.size(), fetched.size());
		// A wrong number of fetches has already ended the test above, so at(i) stays within range.
		for (int i = 0; i < fetched.size(); ++i) {
			QCOMPARE(fetchSpy.at(i).at(0).toString(), fetched.at(i));
			// An address that comes with an order is confirmed by the user.
			QCOMPARE(fetchSpy.at(i).at(1).toBool(), true);
		}
		// The total is compared first because the loop below only asks for each text at least
		// once: it would miss an extra line, or a repeated one that came only once.
		QCOMPARE(callOrderLines(log), callOrders.size());
		for (const QString &callOrder : callOrders)
			QVERIFY2(log.count(callOrder) >= 1, qPrintable(callOrder));
		QCOMPARE(log.count("is not accepted from a URI"), refused);
		// Addresses of provisioning servers are not written out.
		QCOMPARE(log.count("token=1"), 0);
	}

	void configurationRunsFirst() {
		auto cli = CliModel::getInstance();
		QSignalSpy showSpy(cli.get(), &CliModel::showMainWindow);
		QSignalSpy fetchSpy(CoreModel::getInstance().get(), &CoreModel::requestFetchConfig);
		App::postModelBlock([cli]() {
			cli->resetProcesses();
			// One "show" runs, the other waits.
			cli->executeCommand("SHOW=1");
			// By now the first "show" has given one signal. This URI adds the second and its
			// fetch, while the waiting "show" needs the runProcess() below to give the third.
			cli->executeCommand("orvane-config:fetch-config=" + base64("https://example.org/d.xml"));
		});
		// The configuration URI shows at once and its fetch went before the waiting "show".
		QCOMPARE(showSpy.size(), 2);
		QCOMPARE(fetchSpy.size(), 1);
		App::postModelBlock([cli]() { cli->runProcess(); });
		QCOMPARE(showSpy.size(), 3);
	}

	void callsWaitForTheEngine() {
		auto cli = CliModel::getInstance();
		auto coreModel = CoreModel::getInstance();
		LogCapture log;
		App::postModelBlock([cli, coreModel]() {
			// With the core stopped the order can only be queued, so no call order line may appear
			// until the core is started again.
			coreModel->getCore()->stop();
			cli->resetProcesses();
			cli->executeCommand("accept");
		});
		QCOMPARE(callOrderLines(log), 0);
		App::postModelBlock([coreModel]() { coreModel->start(); });
		// Startup, then On: the order runs once.
		QTRY_COMPARE(log.count(noCall("accept")), 1);
		// QTRY_COMPARE returns at the first match, so a second run of the order would go unseen
		// without this extra time.
		QTest::qWait(100);
		QCOMPARE(log.count(noCall("accept")), 1);
	}
};

// The .moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
TESSARON_TEST_MAIN(CliModelTest)
#include "cli_model_test.moc"
