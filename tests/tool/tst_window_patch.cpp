// A window patch lies apart only where the windows are drawn by a software rasteriser, as the program's renderer
// check (FrameSerializer) finds it. The test runs on the OpenGL scene graph (Mesa's llvmpipe on the test machines:
// the patch goes apart) and again on Qt Quick's own software scene graph (tool_window_patch_software), where no
// OpenGL renderer is read and the content stays in the window.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "TestPrograms.hpp"
#include "tool/ui/FrameSerializer.hpp"
#include "tool/ui/WindowPatch.hpp"

class WindowPatchTest : public QObject {
	Q_OBJECT
private slots:
	void apartOnlyUnderASoftwareRasteriser() {
		FrameSerializer serializer;
		qmlRegisterType<WindowPatch>("PatchTest", 1, 0, "WindowPatch");
		QQmlEngine engine;
		QQmlComponent component(&engine);
		component.setData("import QtQuick\nimport PatchTest\nWindow {\n width: 200; height: 100\n"
		                  " WindowPatch {\n  x: 10; y: 20; width: 60; height: 20; apart: true\n"
		                  "  Text { objectName: 'digits'; text: '00:01' }\n }\n}",
		                  QUrl());
		std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
		QVERIFY2(window, qPrintable(component.errorString()));
		serializer.follow(window.get());
		QSignalSpy frames(window.get(), &QQuickWindow::frameSwapped);
		window->show();
		auto *digits = window->findChild<QQuickItem *>("digits");
		QVERIFY(digits);
		// The renderer is read at the first frame; the patch settles after each.
		QTRY_VERIFY(frames.count() >= 2);
		if (qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software")) QVERIFY(!serializer.takesTurns());
		if (serializer.takesTurns()) {
			QTRY_VERIFY(digits->window() != window.get());
		} else {
			window->update();
			QTRY_VERIFY(frames.count() >= 3);
			QCoreApplication::processEvents();
			QCOMPARE(digits->window(), window.get());
		}
	}
};

TEST_QTEST_MAIN(WindowPatchTest)
#include "tst_window_patch.moc"
