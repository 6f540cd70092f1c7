// Under the render loop that draws every window on the GUI thread, the windows share one render context, whose
// pipeline cache kept an OpenGL program for each effect of each window made and destroyed. Windows with an effect made
// and destroyed one after another leave the memory where it was once the windows left have released their caches;
// under the threaded loop (tool_shared_render_caches_threaded), each window's context goes with it and nothing is
// released.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <unistd.h>

#include "TestPrograms.hpp"
#include "tool/ui/SharedRenderCaches.hpp"

namespace {
// A window with an effect of its own (a ShaderEffect and its source layer), as a call window or a notification has.
constexpr const char *WithAnEffect = "import QtQuick\nWindow {\n width: 200; height: 120; visible: true\n"
                                     " Rectangle { id: shape; width: 60; height: 60; radius: 12; color: 'teal' }\n"
                                     " ShaderEffectSource { id: layer; sourceItem: shape; hideSource: true }\n"
                                     " ShaderEffect { x: 80; width: 60; height: 60; property var source: layer }\n}";

double residentMiB() {
	malloc_trim(0);
	std::ifstream statm("/proc/self/statm");
	long size = 0, resident = 0;
	statm >> size >> resident;
	return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
} // namespace

class SharedRenderCachesTest : public QObject {
	Q_OBJECT
private slots:
	void windowsMadeAndDestroyedLeaveNoProgramBehind() {
		SharedRenderCaches caches;
		QSignalSpy released(&caches, &SharedRenderCaches::released);
		QQuickWindow main;
		main.resize(200, 120);
		caches.follow(&main);
		main.show();
		QQmlEngine engine;
		QQmlComponent component(&engine);
		component.setData(WithAnEffect, QUrl());
		const auto openAndClose = [&](int windows) {
			for (int i = 0; i < windows; ++i) {
				std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
				QVERIFY2(window, qPrintable(component.errorString()));
				caches.follow(window.get());
				QSignalSpy frames(window.get(), &QQuickWindow::frameSwapped);
				QTRY_VERIFY(frames.count() >= 1);
			}
		};
		const bool threaded = qEnvironmentVariable("QSG_RENDER_LOOP") == QLatin1String("threaded");
		// What the first windows make once for all (glyphs, the stock shaders, the program binary cache).
		openAndClose(5);
		if (!threaded) QTRY_VERIFY_WITH_TIMEOUT(released.count() >= 1, 10000);
		const double before = residentMiB();
		openAndClose(40);
		if (threaded) {
			QVERIFY(!caches.shared());
			QTest::qWait(1500);
			QCOMPARE(released.count(), 0);
			return;
		}
		QVERIFY(caches.shared());
		QTRY_VERIFY_WITH_TIMEOUT(released.count() >= 2, 10000);
		// Each window left some hundreds of KiB with software OpenGL, about 10 MiB for these 40.
		QVERIFY2(residentMiB() < before + 4, qPrintable(QStringLiteral("%1 MiB, then %2").arg(before).arg(residentMiB())));
	}
};

TEST_QTEST_MAIN(SharedRenderCachesTest)
#include "tst_shared_render_caches.moc"
