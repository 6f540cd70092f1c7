// The video item showing the camera preview: it draws the engine's test pattern (colour bars, so a grab of the
// window is far from uniform), says it is ready and does not ask for a new renderer over and over; the camera
// preview stays on while one preview item is left and goes off with the last; an item given a participant device
// shows that device's video, unless the device is the local one (the camera preview) or the item is a preview; an
// item given a media player shows the player's pictures until the player goes.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/camera/CameraGui.hpp"
#include "core/participant/ParticipantDeviceGui.hpp"
#include "core/sound-player/SoundPlayerGui.hpp"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSet>

using accounts::inEngine;

class CameraGuiTest : public QObject {
	Q_OBJECT

	// The distinct colours along the middle row of an image.
	static int colours(const QImage &image) {
		QSet<QRgb> seen;
		for (int x = 0; x < image.width(); x += 4)
			seen.insert(image.pixel(x, image.height() / 2) & 0xfff0f0f0);
		return seen.size();
	}
	// Whether a row of an image is only greys.
	static bool neutral(const QImage &image, int row) {
		for (int x = 0; x < image.width(); x += 4) {
			const QColor pixel = image.pixelColor(x, row);
			if (std::max({pixel.red(), pixel.green(), pixel.blue()}) -
			        std::min({pixel.red(), pixel.green(), pixel.blue()}) >=
			    60)
				return false;
		}
		return true;
	}

	bool previewEnabled() {
		return inEngine([]() { return accounts::engineCore()->videoPreviewEnabled(); });
	}

private slots:
	void initTestCase() {
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
		QVERIFY(inEngine([]() { return accounts::engineCore()->videoSupported(); }));
	}

	void thePreviewShowsTheCameraWithoutAskingAgain() {
		// Made as a view makes it for the preview.
		qmlRegisterType<CameraGui>("CameraTest", 1, 0, "CameraGui");
		QQmlEngine engine;
		QQmlComponent component(&engine);
		component.setData(
		    "import CameraTest 1.0\nCameraGui { width: 320; height: 240; qmlName: \"P\"; isPreview: true }", QUrl());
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
		QTRY_VERIFY(item->getIsReady());
		// The bars: many colours across the picture, none of them the black of an empty item.
		QTRY_VERIFY_WITH_TIMEOUT(colours(window.grabWindow()) >= 6, 10000);
		// The right way up: the black and white band of the frame counter along the top.
		const QImage picture = window.grabWindow();
		QVERIFY(neutral(picture, 8) && !neutral(picture, picture.height() - 8));
		QTRY_VERIFY_WITH_TIMEOUT(frames >= 60, 10000);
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

	void aDeviceItemShowsTheDeviceUnlessLocal() {
		using Location = CameraGui::WindowIdLocation;
		auto core = inEngine([]() { return ParticipantDeviceCore::create(nullptr, false); });
		ParticipantDeviceGui device(core);
		CameraGui item;
		item.setParticipantDeviceGui(&device);
		QVERIFY(item.getSourceLocation() == Location::Device);
		item.setIsPreview(true);
		QVERIFY(item.getSourceLocation() == Location::CorePreview);
		item.setIsPreview(false);
		QVERIFY(item.getSourceLocation() == Location::Device);
		core->setIsLocal(true);
		item.setParticipantDeviceGui(nullptr);
		item.setParticipantDeviceGui(&device);
		QVERIFY(item.getSourceLocation() == Location::CorePreview);
	}

	// A player's pictures come before everything else; the player gone, the item shows nothing.
	void aPlayerItemShowsThePlayerWhileItLives() {
		using Location = CameraGui::WindowIdLocation;
		CameraGui item;
		item.setIsPreview(true);
		auto player = std::make_unique<SoundPlayerGui>();
		QSignalSpy changes(&item, &CameraGui::playerGuiChanged);
		item.setPlayerGui(player.get());
		item.setPlayerGui(player.get());
		QCOMPARE(changes.count(), 1);
		QVERIFY(item.getSourceLocation() == Location::Player);
		player.reset();
		QVERIFY(!item.getPlayerGui());
		QVERIFY(item.getSourceLocation() == Location::None);
	}
};

TESSARON_TEST_MAIN(CameraGuiTest)
#include "camera_gui_test.moc"
