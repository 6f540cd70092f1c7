// On Mesa's software rasteriser the windows' frames take turns: several windows drawing at once crashed the program
// inside the driver. Every window of the program is followed once it exists on screen.
#include <QQuickWindow>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

#include "TestApplication.hpp"
#include "tool/ui/FrameSerializer.hpp"

class FrameSerializerTest : public QObject {
	Q_OBJECT
private slots:
	void windowsDrawInTurn() {
		FrameSerializer *serializer = FrameSerializer::instance();
		QVERIFY(serializer);
		std::atomic<int> drawing{0}, frames{0};
		std::atomic<bool> together{false};
		std::vector<std::unique_ptr<QQuickWindow>> windows;
		for (int i = 0; i < 3; ++i) {
			auto window = std::make_unique<QQuickWindow>();
			window->setGeometry(100 + 320 * i, 100, 300, 300);
			// Before the window is followed: this runs before its frame gives the turn back.
			connect(window.get(), &QQuickWindow::afterFrameEnd, this, [&]() { --drawing; }, Qt::DirectConnection);
			window->create();
			// After: this runs once the frame has the turn.
			connect(
			    window.get(), &QQuickWindow::beforeFrameBegin, this,
			    [&]() {
				    if (++drawing > 1) together = true;
				    ++frames;
			    },
			    Qt::DirectConnection);
			window->show();
			windows.push_back(std::move(window));
		}
		QTimer redraw;
		redraw.setInterval(1);
		connect(&redraw, &QTimer::timeout, this, [&]() {
			for (auto &window : windows)
				window->update();
		});
		redraw.start();
		QTRY_VERIFY_WITH_TIMEOUT(frames >= 600, 30000);
		redraw.stop();
		if (!serializer->takesTurns()) QSKIP("The OpenGL driver is not a software rasteriser: windows draw at once.");
		QVERIFY(!together);
	}
};

TESSARON_TEST_MAIN(FrameSerializerTest)
#include "frame_serializer_test.moc"
