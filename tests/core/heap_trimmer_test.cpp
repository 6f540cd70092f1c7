// The heap trimmer, once the program is quiet after some activity (an event, or a frame of a window it follows), first
// lets the QML engine collect what only its JavaScript heap still holds, so that what those objects freed goes back to
// the system with the rest.
#include <QJSEngine>
#include <QPointer>
#include <QQuickWindow>

#include "TestApplication.hpp"
#include "core/memory/HeapTrimmer.hpp"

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
		QTRY_VERIFY_WITH_TIMEOUT(later.isNull(), 45000);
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
