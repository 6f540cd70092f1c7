// The desktop actions of Utils: the command run through the shell with values that must stay values, what a
// log line may show of an address, the e-mail composer's address, the clipboard, the override cursor and the
// user-agent tokens.
#include "TestApplication.hpp"
#include "tool/Utils.hpp"

#include <QDesktopServices>

class MailHandler : public QObject {
	Q_OBJECT
public slots:
	void open(const QUrl &url) {
		opened = url;
	}

public:
	QUrl opened;
};

class UtilsDesktopTest : public QObject {
	Q_OBJECT
private slots:
	void commandArgumentsAreNeverShellSyntax() {
		QTemporaryDir folder;
		QDir::setCurrent(folder.path());
		const QString output = folder.filePath("out");
		const QStringList values = {";touch injected", "$(touch substituted) `touch quoted` | &"};
		Utils::runCommandLine(QString("printf '%s\\n%s\\n' \"$1\" \"$2\" > '%1'").arg(output), values);
		QTRY_VERIFY(QFileInfo(output).size() > 0);
		QFile file(output);
		QVERIFY(file.open(QIODevice::ReadOnly));
		QCOMPARE(QString::fromUtf8(file.readAll()), values.join("\n") + "\n");
		QTest::qWait(200);
		for (const QString &name : {"injected", "substituted", "quoted"})
			QVERIFY2(!QFile::exists(folder.filePath(name)), qPrintable(name));
	}

	void redactedAddresses_data() {
		QTest::addColumn<QString>("text");
		QTest::addColumn<QString>("redacted");
		QTest::newRow("plain order") << "show"
		                             << "show";
		QTest::newRow("sip uri") << "sip:bob@example.org"
		                         << "sip:bob@example.org";
		QTest::newRow("user info and query") << "fetch-config=https://user:pass@example.org/a.xml?token=1"
		                                     << "fetch-config=https://***@example.org/a.xml?***";
		QTest::newRow("uri headers") << "sip:bob@example.org?fetch-config=aGVsbG8="
		                             << "sip:bob@example.org?***";
		QTest::newRow("encoded configuration") << "orvane-config:fetch-config=aHR0cHM6Ly94"
		                                       << "orvane-config:fetch-config=***";
		QTest::newRow("path") << "fetch-config=/home/a/b.xml"
		                      << "fetch-config=/home/a/b.xml";
	}
	void redactedAddresses() {
		QFETCH(QString, text);
		QFETCH(QString, redacted);
		QCOMPARE(Utils::redactAddresses(text), redacted);
	}

	void mailAddressKeepsEveryField() {
		MailHandler handler;
		QDesktopServices::setUrlHandler("mailto", &handler, "open");
		Utils::shareByEmail("Card & more", "BEGIN:VCARD\nFN:A#B&cc=x\nEND:VCARD", "/tmp/a.vcf");
		QDesktopServices::unsetUrlHandler("mailto");
		const QUrlQuery query(handler.opened);
		QCOMPARE(handler.opened.scheme(), "mailto");
		QCOMPARE(query.queryItemValue("to", QUrl::FullyDecoded), "");
		QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), "Card & more");
		QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded), "BEGIN:VCARD\nFN:A#B&cc=x\nEND:VCARD");
		QVERIFY(!query.hasQueryItem("cc"));
	}

	void clipboardAndCursor() {
		QVERIFY(Utils::copyToClipboard("some text"));
		QCOMPARE(Utils::getClipboardText(), "some text");
		QTest::ignoreMessage(QtDebugMsg, "[Utils] Clipboard is empty!");
		QVERIFY(!Utils::copyToClipboard(""));

		// Each push is taken back by one restore, also for the same shape twice: two holders, two restores.
		Utils::setGlobalCursor(Qt::PointingHandCursor);
		Utils::setGlobalCursor(Qt::PointingHandCursor);
		Utils::restoreGlobalCursor();
		QVERIFY(QGuiApplication::overrideCursor());
		QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
		Utils::restoreGlobalCursor();
		QVERIFY(!QGuiApplication::overrideCursor());
	}

	void smallHelpers() {
		QCOMPARE(Utils::getApplicationProduct(), "Orvane-Desktop/0.1.0");
		QVERIFY(Utils::getOsProduct().contains(QRegularExpression("^\\S+/\\S*$")));
		QCOMPARE(Utils::getRandomIndex(1), 0);
		QCOMPARE(Utils::getRandomIndex(0), 0);
		for (int i = 0; i < 50; ++i)
			QVERIFY(Utils::getRandomIndex(3) < 3);
		QVERIFY(!Utils::isValidURL(""));
		QVERIFY(Utils::isValidURL("https://example.org/provisioning.xml"));
	}
};

TESSARON_TEST_MAIN(UtilsDesktopTest)
#include "utils_desktop_test.moc"
