// The video item on an engine that reports video unsupported: it draws its placeholder, says it is not ready
// and does not ask for a new renderer over and over; the camera preview stays on while one preview item is
// left and goes off with the last.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/camera/CameraGui.hpp"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

using accounts::inEngine;

class CameraGuiTest : public QObject {
	Q_OBJECT

	bool previewEnabled() {
		return inEngine([]() { return accounts::engineCore()->videoPreviewEnabled(); });
	}

private slots:
	void initTestCase() {
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		QVERIFY(!inEngine([]() { return accounts::engineCore()->videoSupported(); }));
	}

	void thePlaceholderWaitsWithoutAskingAgain() {
		// Made as a view makes it, given nothing to show.
		qmlRegisterType<CameraGui>("CameraTest", 1, 0, "CameraGui");
		QQmlEngine engine;
		QQmlComponent component(&engine);
		component.setData("import CameraTest 1.0\nCameraGui { width: 320; height: 240; qmlName: \"P\" }", QUrl());
		QQuickWindow window;
		window.resize(320, 240);
		std::unique_ptr<CameraGui> owned(qobject_cast<CameraGui *>(component.create()));
		auto item = owned.get();
		QVERIFY2(item, qPrintable(component.errorString()));
		item->setParentItem(window.contentItem());
		QSignalSpy requests(item, &CameraGui::requestNewRenderer);
		int frames = 0;
		connect(&window, &QQuickWindow::frameSwapped, this, [&frames]() { ++frames; });
		window.show();
		QVERIFY(QTest::qWaitForWindowExposed(&window));
		QVERIFY(item->getSourceLocation() == CameraGui::WindowIdLocation::CorePreview);
		// Well past the second after which an item that may get a renderer asks again (30 frames a second).
		QTRY_VERIFY_WITH_TIMEOUT(frames >= 60, 10000);
		QVERIFY(!item->getIsReady());
		QCOMPARE(requests.count(), 0);
	}

	void thePreviewGoesOffWithTheLastPreviewItem() {
		auto first = std::make_unique<CameraGui>();
		auto second = std::make_unique<CameraGui>();
		first->setIsPreview(true);
		second->setIsPreview(true);
		QVERIFY(previewEnabled());
		first.reset();
		QVERIFY(previewEnabled());
		second.reset();
		QVERIFY(!previewEnabled());
	}
};

TESSARON_TEST_MAIN(CameraGuiTest)
#include "camera_gui_test.moc"
