// The engine thread and the thread guards, before any application object exists.
#include <QtTest>
#include <random>

#include "TestPrograms.hpp"
#include "tool/thread/Thread.hpp"

class ThreadTest : public QObject {
	Q_OBJECT
private slots:
	void guardsWithoutApplicationObject() {
		QThread *other = QThread::create([] {
			// No engine thread yet: the engine-side guard lets everything through.
			QVERIFY(Thread::mustBeInTessaronThread("ctx"));
			QVERIFY(!Thread::isInTessaronThread());
			QVERIFY(!Thread::mustBeInMainThread("void Foo::bar()"));
		});
		QTest::ignoreMessage(QtCriticalMsg, "[Thread] Not processing in Main thread from void Foo::bar()");
		other->start();
		QVERIFY(other->wait(5000));
		delete other;
		QVERIFY(Thread::mustBeInMainThread("main"));
	}

	void contextObjectAndLoop() {
		Thread thread;
		QCOMPARE(thread.getThreadId(), nullptr);
		QTest::ignoreMessage(QtInfoMsg, "Thread is running");
		thread.start();
		QTRY_VERIFY(thread.getThreadId());
		QObject *context = thread.getThreadId();
		QCOMPARE(context->thread(), &thread);

		// A positive code restarts the loop: work posted afterwards still runs.
		thread.exit(1);
		std::atomic_bool ran{false};
		QMetaObject::invokeMethod(context, [&ran] { ran = true; });
		QTRY_VERIFY(ran);
		QVERIFY(thread.isRunning());

		thread.exit(0);
		QVERIFY(thread.wait(5000));
		QVERIFY(thread.isFinished());
	}

	// A stop that comes while a restarted loop is still returning ends the thread all the same. The window is
	// narrow: the stop follows the restart after a varying pause, many times.
	void aStopDuringARestartEndsTheThread() {
		std::mt19937 random(66);
		for (int round = 0; round < 300; ++round) {
			Thread thread;
			QTest::ignoreMessage(QtInfoMsg, "Thread is running");
			thread.start();
			while (!thread.getThreadId())
				QThread::yieldCurrentThread();
			std::atomic_bool looping{false};
			QMetaObject::invokeMethod(thread.getThreadId(), [&looping] { looping = true; });
			while (!looping)
				QThread::yieldCurrentThread();
			thread.exit(1);
			for (volatile unsigned pause = random() % 20000; pause > 0; --pause) {
			}
			thread.exit(0);
			const bool ended = thread.wait(5000);
			if (!ended) {
				thread.exit(0);
				thread.wait();
			}
			QVERIFY2(ended, qPrintable(QStringLiteral("round %1").arg(round)));
		}
	}
};

TEST_QTEST_GUILESS_MAIN(ThreadTest)
#include "thread_test.moc"
