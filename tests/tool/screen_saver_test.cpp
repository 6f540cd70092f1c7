// Holding the screen saver off while a window asks for it, against a screen-saver service of the test's own on a
// session bus of its own: the inhibition asked and lifted with the service's cookie, once per change and when the
// tools go; held while any window holds it; a refusal or a missing service leaves the screen saver free; a refused
// lifting is tried again when the tools go. The desktop tool's reset runs the "xdg-screensaver" found on the path,
// and a missing tool is told once.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QMutex>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <atomic>

#include "PrivateSessionBus.hpp"
#include "TestPrograms.hpp"
#include "tool/native/DesktopTools.hpp"
#include "tool/native/ScreenSaverXdg.hpp"

namespace {
const QString ServiceName = QStringLiteral("org.freedesktop.ScreenSaver");
constexpr uint Cookie = 4242;
} // namespace

// The freedesktop.org screen-saver service, answering from a thread of its own on a connection of its own.
class ScreenSaverService : public QObject, protected QDBusContext {
	Q_OBJECT
	Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
	std::atomic<bool> refuse{false};

	QStringList calls() {
		QMutexLocker locker(&mMutex);
		return mCalls;
	}
	void clear() {
		QMutexLocker locker(&mMutex);
		mCalls.clear();
	}

public slots:
	uint Inhibit(const QString &application, const QString &reason) {
		record(QStringLiteral("Inhibit %1: %2").arg(application, reason));
		return Cookie;
	}
	void UnInhibit(uint cookie) {
		record(QStringLiteral("UnInhibit %1").arg(cookie));
	}

private:
	void record(const QString &call) {
		if (refuse) {
			sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not now"));
			return;
		}
		QMutexLocker locker(&mMutex);
		mCalls << call;
	}
	QMutex mMutex;
	QStringList mCalls;
};

class ScreenSaverTest : public QObject {
	Q_OBJECT

	QThread mThread;
	ScreenSaverService *mService = nullptr;
	QDBusConnection mConnection{QDBusConnection::connectToBus(QDBusConnection::SessionBus, "screen-saver-service")};

	bool offer(bool on) {
		return on ? mConnection.registerService(ServiceName) : mConnection.unregisterService(ServiceName);
	}

private slots:
	void initTestCase() {
		QVERIFY(mConnection.isConnected());
		mService = new ScreenSaverService;
		mService->moveToThread(&mThread);
		connect(&mThread, &QThread::finished, mService, &QObject::deleteLater);
		mThread.start();
		QVERIFY(mConnection.registerObject(QStringLiteral("/ScreenSaver"), mService, QDBusConnection::ExportAllSlots));
	}
	void init() {
		QVERIFY(offer(true));
		mService->refuse = false;
		mService->clear();
	}
	void cleanupTestCase() {
		mThread.quit();
		mThread.wait();
	}

	void heldOffOncePerChangeAndLiftedWithTheCookie() {
		const QString inhibit = QStringLiteral("Inhibit Orvane: Inhibit asked for video stream");
		const QString uninhibit = QStringLiteral("UnInhibit %1").arg(Cookie);
		{
			DesktopTools tools;
			QSignalSpy changes(&tools, &DesktopTools::screenSaverStatusChanged);
			tools.setScreenSaverStatus(false);
			tools.setScreenSaverStatus(false);
			QCOMPARE(tools.getScreenSaverStatus(), false);
			QCOMPARE(mService->calls(), QStringList{inhibit});
			tools.setScreenSaverStatus(true);
			QCOMPARE(tools.getScreenSaverStatus(), true);
			QCOMPARE(mService->calls(), (QStringList{inhibit, uninhibit}));
			QCOMPARE(changes.size(), 2);
			QCOMPARE(changes.at(0).at(0).toBool(), false);
			QCOMPARE(changes.at(1).at(0).toBool(), true);
			// Held when the tools go (the program's end, a restart): lifted on the way out.
			tools.setScreenSaverStatus(false);
		}
		QCOMPARE(mService->calls(), (QStringList{inhibit, uninhibit, inhibit, uninhibit}));
	}

	// Each window holds for itself: one letting go (the main window leaving full screen) leaves the other's hold
	// (the call window's during a call); a window destroyed lets go.
	void heldWhileOneWindowHoldsIt() {
		DesktopTools tools;
		QObject callsWindow;
		auto mainWindow = std::make_unique<QObject>();
		tools.holdScreenSaver(&callsWindow, true);
		tools.holdScreenSaver(mainWindow.get(), true);
		tools.holdScreenSaver(mainWindow.get(), false);
		QCOMPARE(tools.getScreenSaverStatus(), false);
		tools.holdScreenSaver(mainWindow.get(), true);
		tools.holdScreenSaver(&callsWindow, false);
		QCOMPARE(tools.getScreenSaverStatus(), false);
		mainWindow.reset();
		QCOMPARE(tools.getScreenSaverStatus(), true);
		QCOMPARE(mService->calls().size(), 2);
	}

	void aRefusalOrNoServiceLeavesTheScreenSaverFree() {
		{
			DesktopTools tools;
			QSignalSpy changes(&tools, &DesktopTools::screenSaverStatusChanged);
			QVERIFY(offer(false));
			QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
			tools.setScreenSaverStatus(false);
			QCOMPARE(tools.getScreenSaverStatus(), true);

			QVERIFY(offer(true));
			mService->refuse = true;
			QTest::ignoreMessage(QtWarningMsg, "Inhibit screen saver failed: "
			                                   "`org.freedesktop.DBus.Error.AccessDenied: not now`.");
			tools.setScreenSaverStatus(false);
			QCOMPARE(tools.getScreenSaverStatus(), true);
			QCOMPARE(changes.size(), 0);

			// Granted, then refused its lifting: said so, and lifted again when the tools go.
			mService->refuse = false;
			tools.setScreenSaverStatus(false);
			QCOMPARE(tools.getScreenSaverStatus(), false);
			mService->refuse = true;
			QTest::ignoreMessage(QtWarningMsg, "Uninhibit screen saver failed: "
			                                   "`org.freedesktop.DBus.Error.AccessDenied: not now`.");
			tools.setScreenSaverStatus(true);
			mService->refuse = false;
			mService->clear();
		}
		QCOMPARE(mService->calls(), QStringList{QStringLiteral("UnInhibit %1").arg(Cookie)});
	}

	void theResetRunsTheDesktopToolOnThePath() {
		QTemporaryDir folder;
		const QString tool = folder.filePath(QStringLiteral("xdg-screensaver"));
		QFile script(tool);
		QVERIFY(script.open(QIODevice::WriteOnly));
		script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(folder.filePath("ran")).toUtf8());
		script.close();
		QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
		const QByteArray path = qgetenv("PATH");
		const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
		qputenv("PATH", folder.path().toUtf8() + ':' + path);

		ScreenSaverXdg resets;
		QVERIFY(resets.reset());
		QVERIFY(resets.reset());
		const auto ran = [&] {
			QFile file(folder.filePath(QStringLiteral("ran")));
			return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
		};
		QTRY_COMPARE(ran(), QByteArray("reset\nreset\n"));

		qputenv("PATH", folder.filePath(QStringLiteral("nothing")).toUtf8());
		QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
		                                       "^The screen saver could not be reset: xdg-screensaver did not start")));
		QVERIFY(!resets.reset());
		QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
		QVERIFY(!resets.reset());
	}
};

TEST_MAIN {
	PrivateSessionBus bus;
	bus.makeDefault();
	QCoreApplication application(argc, argv);
	application.setApplicationName(QStringLiteral("Orvane"));
	ScreenSaverTest test;
	return QTest::qExec(&test, argc, argv);
}

#include "screen_saver_test.moc"
