// The application's translator (a missing text of one of the program's QML files is logged, other contexts
// stay quiet) and the frame counter of the windows.
#include "TestApplication.hpp"
#include "core/fps-counter/FPSCounter.hpp"
#include "core/translator/DefaultTranslatorCore.hpp"

class TranslatorAndFpsTest : public QObject {
	Q_OBJECT
private slots:
	void translations() {
		DefaultTranslatorCore translator;
		QVERIFY(translator.load("en_US", ":/data/languages/"));
		QCOMPARE(translator.translate("MainWindow", "dialog_confirm"), "Confirm");
		QCOMPARE(translator.translate("App", "quit_action"), "Quit");
		QTest::ignoreMessage(QtDebugMsg,
		                     "Unable to find a translation. (context=MainWindow, label=no_such_text, disambiguation=)");
		QCOMPARE(translator.translate("MainWindow", "no_such_text"), "");
		QTest::failOnWarning(QRegularExpression(".*"));
		QCOMPARE(translator.translate("App", "no_such_text"), "");
		QCOMPARE(translator.translate(nullptr, "dialog_confirm"), "");

		DefaultTranslatorCore german;
		QVERIFY(german.load("de_AT", ":/data/languages/"));
		QCOMPARE(german.translate("App", "quit_action"), "Beenden");
	}

	void framesPerSecond() {
		FPSCounter counter;
		QSignalSpy changes(&counter, &FPSCounter::fpsChanged);
		// Within the first second every frame raises the count: 1, 2, 3, 4 give 0, 1, 2, 3.
		for (int frame = 0; frame < 4; ++frame)
			counter.recalculateFPS();
		QCOMPARE(counter.fps(), 3);
		QCOMPARE(changes.size(), 3);
		QCOMPARE(changes.last().first().toInt(), 3);
	}
};

TESSARON_TEST_MAIN(TranslatorAndFpsTest)
#include "translator_and_fps_test.moc"
