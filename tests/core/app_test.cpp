// The application object's posting operations, the guards once the engine thread runs, its event guard, the
// main window's activity, the tray menu's actions when it is rebuilt, the desktop entry that cannot be written and
// the C library's UTF-8 without a UTF-8 locale.
#include "TestApplication.hpp"
#include "core/tray/DBusMenu.hpp"
#include "core/tray/SystemTrayIcon.hpp"

#include <QAction>
#include <langinfo.h>

namespace {
class Thrower : public QObject {
public:
	bool event(QEvent *event) override {
		if (event->type() == QEvent::User) throw std::runtime_error("boom");
		if (event->type() == QEvent::Type(QEvent::User + 1)) throw 42;
		return QObject::event(event);
	}
};

// A window that tells whether anything follows its activity.
class Window : public QQuickWindow {
public:
	bool followed() const {
		return isSignalConnected(QMetaMethod::fromSignal(&QWindow::activeChanged));
	}
};
} // namespace

class AppTest : public QObject {
	Q_OBJECT
private slots:
	// An exception out of an event handler is written to the log and the loop goes on.
	void exceptionsInHandlers() {
		Thrower thrower;
		QTest::ignoreMessage(QtCriticalMsg, "[App]: Exception has been catch in notify: boom");
		QEvent standard(QEvent::User);
		QVERIFY(QCoreApplication::sendEvent(&thrower, &standard));
		QTest::ignoreMessage(QtCriticalMsg, "[App]: Generic exeption has been catch in notify");
		QEvent other(QEvent::Type(QEvent::User + 1));
		QVERIFY(QCoreApplication::sendEvent(&thrower, &other));
	}

	void engineThreadRuns() {
		Thread *thread = App::getTessaronThread();
		QVERIFY(thread && thread->isRunning());
		QCOMPARE(thread->getThreadId()->thread(), thread);
		QVERIFY(!Thread::isInTessaronThread());
	}

	// Run without a UTF-8 locale (LC_ALL=C, as the test is registered): the C library's characters are UTF-8 all the
	// same.
	void theCLibraryReadsUtf8() {
		QCOMPARE(qgetenv("LC_ALL"), "C");
		QCOMPARE(QByteArray(nl_langinfo(CODESET)), "UTF-8");
	}
	void guardsOnBothSides() {
		QTest::ignoreMessage(QtCriticalMsg, "[Thread] Not processing in Tessaron thread from [App]: void f()");
		QVERIFY(!Thread::mustBeInTessaronThread(App::getInstance()->log().arg("void f()")));
		QVERIFY(Thread::mustBeInMainThread("main"));

		bool inEngine = false, engineGuard = false;
		App::postModelBlock([&] {
			inEngine = Thread::isInTessaronThread();
			engineGuard = Thread::mustBeInTessaronThread("engine");
		});
		QVERIFY(inEngine);
		QVERIFY(engineGuard);
	}

	void postingFromTheEngineThreadRunsAtOnce() {
		QThread *ranIn = nullptr;
		bool nestedBlockRan = false, nestedSyncRan = false;
		App::postModelBlock([&] {
			ranIn = QThread::currentThread();
			// Neither deadlocks nor waits for the GUI thread.
			App::postModelBlock([&] { nestedBlockRan = true; });
			App::postModelSync([&] { nestedSyncRan = true; });
		});
		QCOMPARE(ranIn, App::getTessaronThread());
		QVERIFY(nestedBlockRan);
		QVERIFY(nestedSyncRan);
	}

	void syncWaitsWhileProcessingEvents() {
		bool guiEventRan = false;
		QMetaObject::invokeMethod(
		    this, [&] { guiEventRan = true; }, Qt::QueuedConnection);
		QThread *ranIn = nullptr;
		App::postModelSync([&] {
			QThread::msleep(50);
			ranIn = QThread::currentThread();
		});
		QCOMPARE(ranIn, App::getTessaronThread());
		QVERIFY(guiEventRan);
	}

	// Only the current main window tells the program's activity.
	void replacedMainWindowNoLongerTellsActivity() {
		Window first, second;
		QVERIFY(!first.followed());
		App::getInstance()->setMainWindow(&first);
		QVERIFY(first.followed());
		App::getInstance()->setMainWindow(&second);
		QVERIFY(!first.followed());
		QVERIFY(second.followed());
		App::getInstance()->setMainWindow(nullptr);
		QVERIFY(!second.followed());
	}

	// Each rebuild of the tray menu replaces its actions: the previous ones, held by the main window, go.
	void aRebuiltTrayMenuLeavesNoActionBehind() {
		Window window;
		App *app = App::getInstance();
		app->setMainWindow(&window);
		app->setSysTrayIcon();
		QPointer<QAction> first = app->getSystemTrayIcon()->menu()->actions().value(0);
		QVERIFY(first);
		const qsizetype entries = app->getSystemTrayIcon()->menu()->actions().size();
		for (int i = 0; i < 3; ++i)
			app->setSysTrayIcon();
		QTRY_VERIFY(!first);
		QCOMPARE(window.findChildren<QAction *>().size(), entries);
		app->setMainWindow(nullptr);
	}

	// A full disk: the entry is not reported written.
	void desktopEntryThatCannotBeWritten() {
		if (!QFileInfo::exists("/dev/full")) QSKIP("no /dev/full on this machine");
		QTest::ignoreMessage(QtWarningMsg, "Unable to write the desktop file `/dev/full`.");
		QVERIFY(!App::getInstance()->generateDesktopFile("/dev/full", false, false));
	}

	void asyncKeepsOrderAndCoreAsyncReturnsToGui() {
		QList<int> order;
		for (int i = 0; i < 100; ++i)
			App::postModelAsync([&order, i] { order.append(i); });
		QThread *coreThread = nullptr;
		App::postModelBlock([&] { App::postCoreAsync([&] { coreThread = QThread::currentThread(); }); });
		QCOMPARE(order.size(), 100);
		QVERIFY(std::is_sorted(order.begin(), order.end()));
		QTRY_COMPARE(coreThread, QThread::currentThread());
	}
};

TESSARON_TEST_MAIN(AppTest)
#include "app_test.moc"
