// The application object's posting operations and the guards once the engine thread runs.
#include "TestApplication.hpp"

class AppTest : public QObject {
	Q_OBJECT
private slots:
	void engineThreadRuns() {
		Thread *thread = App::getTessaronThread();
		QVERIFY(thread && thread->isRunning());
		QCOMPARE(thread->getThreadId()->thread(), thread);
		QVERIFY(!Thread::isInTessaronThread());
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
