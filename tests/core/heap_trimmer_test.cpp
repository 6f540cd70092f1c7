// The heap trimmer, once the program is quiet after some activity, first lets the QML engine collect what only its
// JavaScript heap still holds, so that what those objects freed goes back to the system with the rest.
#include <QJSEngine>
#include <QPointer>

#include "TestApplication.hpp"
#include "core/memory/HeapTrimmer.hpp"

class HeapTrimmerTest : public QObject {
	Q_OBJECT
private slots:
	void anObjectOnlyTheScriptHeapHoldsIsGoneOnceQuiet() {
		QJSEngine engine;
		HeapTrimmer trimmer;
		trimmer.collectGarbageOf(&engine);
		QPointer<QObject> heldByScript;
		{
			auto object = new QObject;
			heldByScript = object;
			// Owned by the script engine, referred to by nothing once this value goes.
			engine.newQObject(object);
		}
		trimmer.noteActivity();
		QTRY_VERIFY_WITH_TIMEOUT(heldByScript.isNull(), 10000);
	}
};

TESSARON_TEST_MAIN(HeapTrimmerTest)
#include "heap_trimmer_test.moc"
