// The console side of logging: the exact line format, the stream a level goes to, and when Qt messages are
// printed at once.
#include <cstdio>
#include <unistd.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "TestApplication.hpp"
#include "tool/logger/QtLogger.hpp"

namespace {
// Captures what is written to a standard stream while it lives.
class StreamCapture {
public:
	// Flushing first sends text already buffered to the real stream rather than into the capture.
	// The duplicate descriptor keeps the real stream reachable for restore().
	explicit StreamCapture(FILE *stream) : mStream(stream), mFd(fileno(stream)) {
		std::fflush(mStream);
		mSaved = dup(mFd);
		mFile.open();
		dup2(mFile.handle(), mFd);
	}
	~StreamCapture() {
		restore();
	}
	// Ends the capture: the stream is restored first, which also flushes the last buffered text
	// into the file. What is printed afterwards is not captured.
	QByteArray text() {
		restore();
		// The redirected descriptor shares its file offset with mFile, so the writes have left it
		// at the end.
		mFile.seek(0);
		return mFile.readAll();
	}

private:
	// Runs from both text() and the destructor; mSaved at -1 makes the second run do nothing. The
	// flush must precede dup2, or buffered text would land on the real stream.
	void restore() {
		if (mSaved < 0) return;
		std::fflush(mStream);
		dup2(mSaved, mFd);
		close(mSaved);
		mSaved = -1;
	}
	FILE *mStream;
	int mFd;
	int mSaved = -1;
	QTemporaryFile mFile;
};

const QRegularExpression timePattern("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}");
} // namespace

class QtLoggerTest : public QObject {
	Q_OBJECT
private slots:
	// The level picks the main colour (34 for Message and Trace, 32 for Debug, 31 from Warning up)
	// and the domain that of its brackets (35 for app, 33 for tessaron). The level's colour is set
	// again after the brackets, and reset before the text.
	void lineFormat_data() {
		QTest::addColumn<QString>("domain");
		QTest::addColumn<tessaron::LogLevel>("level");
		QTest::addColumn<QString>("text");
		QTest::addColumn<QByteArray>("line");
		QTest::newRow("info of the application")
		    << "app" << tessaron::LogLevel::Message << "hello"
		    << QByteArray("\033[1;34m 2026-01-02 03:04:05:006 \033[1;35m[app]\033[1;34m MESSAGE\033[0m hello\n");
		QTest::newRow("debug") << "app" << tessaron::LogLevel::Debug << "d"
		                       << QByteArray(
		                              "\033[1;32m 2026-01-02 03:04:05:006 \033[1;35m[app]\033[1;32m DEBUG\033[0m d\n");
		QTest::newRow("trace of the engine")
		    << "tessaron" << tessaron::LogLevel::Trace << "t"
		    << QByteArray("\033[1;34m 2026-01-02 03:04:05:006 \033[1;33m[tessaron]\033[1;34m TRACE\033[0m t\n");
		QTest::newRow("warning")
		    << "app" << tessaron::LogLevel::Warning << "w"
		    << QByteArray("\033[1;31m 2026-01-02 03:04:05:006 \033[1;35m[app]\033[1;31m WARNING\033[0m w\n");
		QTest::newRow("error")
		    << "tessaron" << tessaron::LogLevel::Error << "e"
		    << QByteArray("\033[1;31m 2026-01-02 03:04:05:006 \033[1;33m[tessaron]\033[1;31m ERROR\033[0m e\n");
		// Text holding "%1" must come out untouched, which filling a template by successive
		// QString::arg() calls could break.
		QTest::newRow("fatal, placeholder kept")
		    << "app" << tessaron::LogLevel::Fatal << "50%1 %2"
		    << QByteArray("\033[1;31m 2026-01-02 03:04:05:006 \033[1;35m[app]\033[1;31m FATAL\033[0m 50%1 %2\n");
	}
	void lineFormat() {
		QFETCH(QString, domain);
		QFETCH(tessaron::LogLevel, level);
		QFETCH(QString, text);
		QFETCH(QByteArray, line);
		const QDateTime time(QDate(2026, 1, 2), QTime(3, 4, 5, 6));
		QCOMPARE(QtLogger::formatLine(time, domain, level, text), line);
	}

	void warningsAndWorseGoToStandardError() {
		QString message;
		StreamCapture out(stdout), err(stderr);
		QtLogger::printLog(&message, "app", tessaron::LogLevel::Message, "to out");
		QtLogger::printLog(&message, "app", tessaron::LogLevel::Error, "to err");
		// Both captures are read before any check, so the streams are back in place if one fails.
		const QString printedOut = QString::fromLocal8Bit(out.text());
		const QString printedErr = QString::fromLocal8Bit(err.text());
		// Both calls were given the same string, which keeps the text of the last one, without the
		// line's prefix.
		QCOMPARE(message, QString("to err"));
		QVERIFY(printedOut.endsWith(" MESSAGE\033[0m to out\n"));
		QVERIFY(printedOut.contains(timePattern));
		QVERIFY(!printedOut.contains("to err"));
		QVERIFY(printedErr.endsWith(" ERROR\033[0m to err\n"));
	}

	void qtMessagesPrintedWhileNoEngineSideListensOrInVerboseMode() {
		const QMessageLogContext context("file.cpp", 12, "f", "default");
		// Each call has a capture of its own, so the returned text holds only what that one
		// message printed.
		const auto printedBy = [&context](const QString &text) {
			StreamCapture err(stderr);
			QtLogger::onQtLog(QtWarningMsg, context, text);
			return QString::fromLocal8Bit(err.text());
		};
		// No source file or line on the console.
		QVERIFY(printedBy("alone").endsWith("\033[1;35m[app]\033[1;31m WARNING\033[0m alone\n"));

		// The spy's connection is itself the listener: from here on a message is relayed instead
		// of printed, unless verbose mode is on.
		QSignalSpy relayed(QtLogger::getInstance(), &QtLogger::qtLogReceived);
		QCOMPARE(printedBy("heard"), QString());
		QtLogger::enableVerbose(true);
		QVERIFY(printedBy("verbose").endsWith(" verbose\n"));
		// The verbose setting outlives this test, so it is put back.
		QtLogger::enableVerbose(false);
		// "heard" and "verbose" were both relayed, so verbose mode prints in addition to relaying;
		// "alone" came before the spy.
		QCOMPARE(relayed.count(), 2);
		QCOMPARE(relayed.at(0).at(1).toString(), QString("heard"));
	}

	// The box of a fatal engine record: its text stays plain (a peer's markup is not drawn), and it returns once
	// OK is pressed.
	void theCriticalBoxShowsItsTextPlainAndReturnsOnOk() {
		const QString text = QStringLiteral("<b>bold</b> & <a href=\"x\">link</a>");
		QString shown, title;
		// Queued before the box opens, because showCriticalBox() blocks: the lambda runs from the
		// event loop turning while the box is up.
		QTimer::singleShot(0, [&]() {
			QTRY_VERIFY(!QGuiApplication::topLevelWindows().isEmpty());
			for (QWindow *window : QGuiApplication::topLevelWindows()) {
				auto quick = qobject_cast<QQuickWindow *>(window);
				if (!quick || !quick->isVisible() || quick->title() != QStringLiteral("orvane will crash")) continue;
				title = quick->title();
				auto message = quick->findChild<QObject *>("message");
				auto ok = quick->findChild<QObject *>("ok");
				// The text is taken only when the format is plain, so the final comparison of
				// shown checks the format too.
				if (message && message->property("textFormat").toInt() == int(Qt::PlainText))
					shown = message->property("text").toString();
				// Without an OK button the window is closed instead, so that the blocked call can
				// still return.
				if (ok)
					QMetaObject::invokeMethod(ok, "clicked");
				else
					quick->close();
			}
		});
		QtLogger::showCriticalBox(QStringLiteral("orvane will crash"), text);
		QCOMPARE(title, QStringLiteral("orvane will crash"));
		QCOMPARE(shown, text);
	}
};

TESSARON_TEST_MAIN(QtLoggerTest)
#include "qt_logger_test.moc"
