// The heap trimmer, once the program is quiet after some activity (an event, or a frame of a window it follows), first
// lets the QML engine collect what only its JavaScript heap still holds, so that what those objects freed goes back to
// the system with the rest; the trim itself is made in a thread of its own, off the GUI thread's frames.
#include <QJSEngine>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <dlfcn.h>
#include <malloc.h>
#include <memory>
#include <vector>

#include "TestApplication.hpp"
#include "core/memory/HeapTrimmer.hpp"

// The thread of the program's last call to the C library's malloc_trim, which this one passes on to.
std::atomic<Qt::HANDLE> gTrimmedOn{nullptr};
extern "C" int malloc_trim(size_t pad) __THROW {
	gTrimmedOn = QThread::currentThreadId();
	static const auto trim = reinterpret_cast<int (*)(size_t)>(dlsym(RTLD_NEXT, "malloc_trim"));
	return trim(pad);
}

namespace {
// A trimmer that collects its own script engine's garbage.
struct Trimming {
	Trimming() {
		trimmer.collectGarbageOf(&engine);
	}
	// An object owned by the script engine and referred to by nothing: it goes at the engine's next collection.
	QPointer<QObject> heldByScriptOnly() {
		auto object = new QObject;
		engine.newQObject(object);
		return object;
	}
	// Some MiB of script objects, garbage at once: pages the script heap takes.
	void takeScriptPages() {
		engine.evaluate("(function () { let a = []; for (let i = 0; i < 200000; ++i) a.push({n: i}); })()");
	}
	// Once quiet, the pass that falls due: made, or skipped.
	bool nextPassMade() {
		QSignalSpy due(&trimmer, &HeapTrimmer::passDue);
		trimmer.noteActivity();
		return due.wait(10000) && due.takeFirst().at(0).toBool();
	}

	QJSEngine engine;
	HeapTrimmer trimmer;
};
} // namespace

class HeapTrimmerTest : public QObject {
	Q_OBJECT
private slots:
	void anObjectOnlyTheScriptHeapHoldsIsGoneOnceQuiet() {
		Trimming trimming;
		const QPointer<QObject> held = trimming.heldByScriptOnly();
		trimming.trimmer.noteActivity();
		QTRY_VERIFY_WITH_TIMEOUT(held.isNull(), 10000);
	}

	// What is released after the trim that followed a burst (a cache that expires, a thread that finishes later) goes
	// back at one more trim, without any new activity.
	void whatComesAfterTheTrimGoesAtALaterOne() {
		Trimming trimming;
		const QPointer<QObject> first = trimming.heldByScriptOnly();
		trimming.trimmer.noteActivity();
		QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 10000);
		const QPointer<QObject> later = trimming.heldByScriptOnly();
		trimming.takeScriptPages();
		QTRY_VERIFY_WITH_TIMEOUT(later.isNull(), 45000);
	}

	// A pass walks every free block of the heaps on the GUI thread: after one that gave back all it could, the next
	// is made only once memory was taken or freed since.
	void aPassIsMadeOnlyWhenMemoryWasTakenOrFreedSince() {
		Trimming trimming;
		QVERIFY(trimming.nextPassMade());
		QVERIFY(!trimming.nextPassMade());
		trimming.takeScriptPages();
		QVERIFY(trimming.nextPassMade());
		// Blocks freed that the heap held since before the last pass.
		auto blocks = std::make_unique<std::vector<std::unique_ptr<char[]>>>();
		for (int i = 0; i < 20000; ++i)
			blocks->push_back(std::make_unique<char[]>(100));
		QVERIFY(trimming.nextPassMade());
		blocks.reset();
		QVERIFY(trimming.nextPassMade());
		QVERIFY(!trimming.nextPassMade());
	}

	// The trim walks every free block of the heaps: the GUI thread draws meanwhile.
	void theTrimIsMadeOffTheGuiThread() {
		Trimming trimming;
		gTrimmedOn = nullptr;
		QVERIFY(trimming.nextPassMade());
		QVERIFY(gTrimmedOn.load() != nullptr);
		QVERIFY(gTrimmedOn.load() != QThread::currentThreadId());
	}

	// What the collection hands to deleteLater() goes after the events queued for it before: an event posted to such
	// an object in the same turn of the event loop as the pass (another timer's, another thread's) still reaches it.
	void anEventQueuedBeforeTheCollectionReachesItsObject() {
		Trimming trimming;
		const QPointer<QObject> held = trimming.heldByScriptOnly();
		bool reached = false;
		QSignalSpy due(&trimming.trimmer, &HeapTrimmer::passDue);
		trimming.trimmer.noteActivity();
		// The trimmer's quiet interval starts.
		QCoreApplication::processEvents();
		QTimer before;
		before.setSingleShot(true);
		before.setTimerType(Qt::PreciseTimer);
		connect(&before, &QTimer::timeout, held.data(), [&]() {
			QMetaObject::invokeMethod(
			    held.data(), [&]() { reached = true; }, Qt::QueuedConnection);
		});
		before.start(1);
		// Both timers fall due in the same turn of the event loop, this one first.
		QThread::msleep(3500);
		QVERIFY(due.wait(10000));
		QTRY_VERIFY(held.isNull());
		QVERIFY(reached);
	}

	// A page opened and closed gives no other sign than the frames its window draws.
	void aFollowedWindowsFramesAreActivity() {
		Trimming trimming;
		QQuickWindow window;
		window.resize(64, 64);
		trimming.trimmer.followFramesOf(&window);
		const QPointer<QObject> held = trimming.heldByScriptOnly();
		window.show();
		QTRY_VERIFY_WITH_TIMEOUT(held.isNull(), 10000);
	}
};

TESSARON_TEST_MAIN(HeapTrimmerTest)
#include "heap_trimmer_test.moc"
