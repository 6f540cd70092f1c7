// Draws sandbox windows of the module under the X server and checks what matters in their screenshots: sizes and
// colours of the items, not the pixels of antialiasing. The screenshots are kept in the build folder for review.
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "ViewFakes.hpp"

namespace {
bool near(QColor a, QColor b, int tolerance = 6) {
	return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
	       qAbs(a.blue() - b.blue()) <= tolerance;
}

// The colour of the screenshot at a point of an item (item coordinates), on a screen of this pixel ratio.
QColor colourAt(const QImage &image, QQuickItem *item, QPointF point, qreal ratio) {
	const QPointF inWindow = item->mapToScene(point) * ratio;
	return image.pixelColor(inWindow.toPoint());
}

QString screenshotFolder() {
	return qEnvironmentVariable("SCREENSHOT_DIR", QDir::tempPath());
}

// The bounding box of the pixels of one colour inside a rectangle of the screenshot.
QRect colourBox(const QImage &image, const QRect &area, QColor colour) {
	QRect box;
	for (int y = area.top(); y <= area.bottom(); ++y)
		for (int x = area.left(); x <= area.right(); ++x)
			if (near(image.pixelColor(x, y), colour)) box |= QRect(x, y, 1, 1);
	return box;
}
} // namespace

class ScreenshotTest : public QObject {
	Q_OBJECT

private slots:
	void sandboxGallery() {
		QQmlApplicationEngine engine;
		setUpViewEngine(&engine);
		engine.load(QUrl(QStringLiteral("qrc:/tests/qml/SandboxGallery.qml")));
		QCOMPARE(engine.rootObjects().size(), 1);
		auto window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
		QVERIFY(window);
		QVERIFY(QTest::qWaitForWindowExposed(window));
		auto icon = window->findChild<QQuickItem *>(QStringLiteral("icon"));
		QTRY_VERIFY(icon->property("isImageReady").toBool());

		QImage shot;
		// Wait until the canvas and the effects have been drawn at least once.
		QTRY_VERIFY_WITH_TIMEOUT((shot = window->grabWindow(), near(shot.pixelColor(60, 60), QColor("#00A76F"))), 5000);
		shot.save(screenshotFolder() + QStringLiteral("/sandbox-gallery.png"));
		QCOMPARE(shot.size(), QSize(400, 300) * window->devicePixelRatio());

		// The canvas disc: 100 across, centred in its item.
		const QRect disc = colourBox(shot, QRect(0, 0, 130, 130), QColor("#00A76F"));
		QVERIFY2(qAbs(disc.width() - 98) <= 2 && qAbs(disc.height() - 98) <= 2, qPrintable(QDebug::toString(disc)));
		QVERIFY(qAbs(disc.center().x() - 60) <= 1 && qAbs(disc.center().y() - 60) <= 1);

		// The unread badge: a red disc of 14 x 14 (scaled at 0.98) with its white figure.
		const QRect badge = colourBox(shot, QRect(140, 10, 40, 40), QColor("#DD5F5F"));
		QVERIFY2(qAbs(badge.width() - 14) <= 1 && qAbs(badge.height() - 14) <= 1, qPrintable(QDebug::toString(badge)));
		QVERIFY(!colourBox(shot, badge, QColor("#FFFFFF")).isEmpty());

		// The full progress bar: the filled bar in the info colour over the whole track width.
		const QRect bar = colourBox(shot, QRect(140, 55, 230, 30), QColor("#4AA8FF"));
		QVERIFY2(bar.width() >= 190, qPrintable(QDebug::toString(bar)));

		// The colourised icon: a silhouette in the danger colour, none of the glyph's own grey left.
		const QRect iconArea(150, 100, 48, 48);
		QVERIFY(colourBox(shot, iconArea, QColor("#DD5F5F")).width() >= 30);
		QVERIFY(colourBox(shot, iconArea, QColor("#4E6074")).isEmpty());

		// The rounded pane in its background colour.
		QVERIFY(near(shot.pixelColor(70, 180), QColor("#DFECF2")));
	}

	// The buttons and inputs sandbox: every control loads, and a few looks are checked where they are drawn.
	void controlsSandbox() {
		QQmlApplicationEngine engine;
		setUpViewEngine(&engine);
		QStringList warnings;
		connect(&engine, &QQmlEngine::warnings, this, [&warnings](const QList<QQmlError> &errors) {
			for (const auto &error : errors)
				warnings << error.toString();
		});
		engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tessaron/view/Test/ControlsTest.qml")));
		QCOMPARE(engine.rootObjects().size(), 1);
		auto window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
		QVERIFY(window);
		QVERIFY(QTest::qWaitForWindowExposed(window));
		const qreal ratio = window->devicePixelRatio();

		auto button = window->findChild<QQuickItem *>(QStringLiteral("defaultButton"));
		auto switchOn = window->findChild<QQuickItem *>(QStringLiteral("switchOn"));
		auto errorField = window->findChild<QQuickItem *>(QStringLiteral("errorField"));
		QVERIFY(button && switchOn && errorField);
		QImage shot;
		// The default button in the accent colour once the window has been drawn.
		QTRY_VERIFY_WITH_TIMEOUT((shot = window->grabWindow(),
		                          near(colourAt(shot, button, {6, button->height() / 2}, ratio), QColor("#00A76F"))),
		                         5000);
		shot.save(screenshotFolder() + QStringLiteral("/controls-sandbox.png"));

		// The switch that is on: its green track left of its knob.
		const auto track = switchOn->findChild<QQuickItem *>(QStringLiteral("track"));
		QVERIFY(track);
		QVERIFY(near(colourAt(shot, track, {4, track->height() / 2}, ratio), QColor("#4FAE80")));
		// The erroneous text field: its border in the danger colour.
		const QPointF top = errorField->mapToScene({errorField->width() / 2, 0}) * ratio;
		QVERIFY(!colourBox(shot, QRect(top.toPoint() - QPoint(10, 0), QSize(20, 3)), QColor("#DD5F5F")).isEmpty());
		QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
	}
};

QTEST_MAIN(ScreenshotTest)
#include "tst_screenshot.moc"
