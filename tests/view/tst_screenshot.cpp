// Draws sandbox windows of the module and the notification windows under the X server and checks what matters in
// their screenshots: sizes and colours of the items, not the pixels of antialiasing. The screenshots are kept in
// the build folder for review.
#include <memory>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTranslator>
#include <QtTest>

#include "TestPrograms.hpp"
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

// The warnings of an engine, of every file. The sandbox registers fakes, not the program's data types: the pages
// that use these do not load here (the program's own view tests show them), and only that is let pass.
std::shared_ptr<QStringList> collectWarnings(QQmlEngine *engine, QObject *context) {
	auto warnings = std::make_shared<QStringList>();
	QObject::connect(engine, &QQmlEngine::warnings, context, [warnings](const QList<QQmlError> &errors) {
		static const QRegularExpression unregistered(
		    QStringLiteral(": ((CallHistoryProxy|MagicSearchProxy|FriendGui) is not a type|Type \\w+ unavailable)$"));
		for (const auto &error : errors)
			if (!unregistered.match(error.toString()).hasMatch()) *warnings << error.toString();
	});
	return warnings;
}

// A window's screenshot once it has been drawn with the given item showing, saved under the given name; an empty
// image, on which every colour check fails, when the item never shows.
QImage shoot(QQuickWindow *window, QQuickItem *item, const QString &name) {
	if (!QTest::qWaitFor([item]() { return item->isVisible(); }, 5000)) return {};
	// A few frames: the effects draw from the textures of the frames before.
	QTest::qWait(150);
	QImage shot = window->grabWindow();
	shot.save(screenshotFolder() + QStringLiteral("/") + name + QStringLiteral(".png"));
	return shot;
}

// A sandbox window of the module, loaded and shown; null when it does not load or show.
QQuickWindow *showSandbox(QQmlApplicationEngine *engine, const QString &name) {
	engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Tessaron/view/Test/") + name + QStringLiteral(".qml")));
	if (engine->rootObjects().size() != 1) return nullptr;
	auto window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
	return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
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
		const auto warnings = collectWarnings(&engine, this);
		auto window = showSandbox(&engine, QStringLiteral("ControlsTest"));
		QVERIFY(window);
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
		QVERIFY2(warnings->isEmpty(), qPrintable(warnings->join('\n')));
	}

	// The containers sandbox, then each of its popups and dialogs opened over it.
	void containersSandbox() {
		QQmlApplicationEngine engine;
		setUpViewEngine(&engine);
		const auto warnings = collectWarnings(&engine, this);
		auto window = showSandbox(&engine, QStringLiteral("ContainersTest"));
		QVERIFY(window);
		const qreal ratio = window->devicePixelRatio();

		auto tabBar = window->findChild<QQuickItem *>(QStringLiteral("verticalTabBar"));
		QVERIFY(tabBar);
		QImage shot = shoot(window, tabBar, QStringLiteral("containers-sandbox"));
		// The vertical bar's gradient: the accent's light shade at the top, its key shade at the bottom.
		QVERIFY(near(colourAt(shot, tabBar, {4, 2}, ratio), QColor("#5BE49B"), 20));
		QVERIFY(near(colourAt(shot, tabBar, {4, tabBar->height() - 2}, ratio), QColor("#00A76F"), 10));
		// Its top right corner is rounded, the top left one square.
		QVERIFY(near(colourAt(shot, tabBar, {tabBar->width() - 1, 1}, ratio), QColor("#FFFFFF")));
		QVERIFY(!near(colourAt(shot, tabBar, {1, 1}, ratio), QColor("#FFFFFF")));

		// What each popup shows at the middle of its top or bottom edge: the toasts' state strip under the card (the
		// modal popups dim it with the window), the white card of the modal ones, the ZRTP header's state colour.
		struct Look {
			QString name;
			bool bottom;
			QColor colour;
		};
		const QList<Look> popups = {{QStringLiteral("toast"), true, QColor("#4FAE80")},
		                            {QStringLiteral("errorToast"), true, QColor("#DD5F5F")},
		                            {QStringLiteral("loading"), false, QColor("#FFFFFF")},
		                            {QStringLiteral("dialog"), false, QColor("#FFFFFF")},
		                            {QStringLiteral("authentication"), false, QColor("#FFFFFF")},
		                            {QStringLiteral("zrtp"), false, QColor("#4AA8FF")},
		                            {QStringLiteral("zrtpAlert"), false, QColor("#DD5F5F")}};
		for (const auto &[name, bottom, colour] : popups) {
			QMetaObject::invokeMethod(window, "openPopup", Q_ARG(QVariant, name));
			auto popup =
			    window->findChild<QObject *>(name == QStringLiteral("zrtpAlert") ? QStringLiteral("zrtp") : name);
			QVERIFY2(popup, qPrintable(name));
			QTRY_VERIFY(popup->property("opened").toBool());
			auto background = popup->property("background").value<QQuickItem *>();
			shot = shoot(window, background, QStringLiteral("popup-") + name);
			const QPointF point(background->width() / 2, bottom ? background->height() + 1 : 4);
			QVERIFY2(near(colourAt(shot, background, point, ratio), colour, 12),
			         qPrintable(name + QStringLiteral(" ") + colourAt(shot, background, point, ratio).name()));
			QMetaObject::invokeMethod(popup, "close");
			QTRY_VERIFY(!popup->property("visible").toBool());
		}
		QVERIFY2(warnings->isEmpty(), qPrintable(warnings->join('\n')));
	}

	// The incoming-call and message windows with sample data, each in its own frameless window.
	void notificationWindows() {
		QQmlApplicationEngine engine;
		setUpViewEngine(&engine);
		const auto warnings = collectWarnings(&engine, this);
		engine.load(QUrl(QStringLiteral("qrc:/tests/qml/NotificationShots.qml")));
		QCOMPARE(engine.rootObjects().size(), 1);
		QObject *shots = engine.rootObjects().first();
		const qreal dp = 0.98;
		const auto scaled = [dp](int size) { return qRound(size * dp); };
		for (const char *name : {"callWindow", "messageWindow"}) {
			auto window = shots->property(name).value<QQuickWindow *>();
			QVERIFY(window);
			auto avatar = window->findChild<QObject *>(QStringLiteral("avatarLoader"));
			avatar->setProperty("source", QUrl(QStringLiteral("qrc:/tests/qml/FakeAvatar.qml")));
			window->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
			window->show();
			QVERIFY(QTest::qWaitForWindowExposed(window));
			const QImage shot = shoot(window, window->contentItem(), QString::fromLatin1(name));
			const qreal ratio = window->devicePixelRatio();
			const QPoint centre(shot.width() / 2, shot.height() / 2);
			if (QByteArray(name) == "callWindow") {
				QCOMPARE(window->width(), scaled(320));
				// A white card, the green answer button below the name.
				QVERIFY(near(shot.pixelColor(QPoint(10, 10) * ratio), QColor("#FFFFFF")));
				auto accept = window->findChild<QQuickItem *>(QStringLiteral("acceptButton"));
				QVERIFY(near(colourAt(shot, accept, {accept->width() / 2, 4}, ratio), QColor("#4FAE80")));
			} else {
				QCOMPARE(window->width(), scaled(400));
				// A dark card in the light theme.
				QVERIFY2(shot.pixelColor(centre.x(), 6).lightness() < 90,
				         qPrintable(shot.pixelColor(centre.x(), 6).name()));
			}
		}
		QVERIFY2(warnings->isEmpty(), qPrintable(warnings->join('\n')));
	}

	// The main window's pages one after the other, with the stand-in controllers: the welcome slides, the login and
	// About, the SIP account warning and form, account creation and its code, the main page with its menu and help.
	void mainWindowPages() {
		// The application's own English texts, as a user reads them.
		QTranslator english;
		QVERIFY(english.load(QStringLiteral(":/data/languages/en.qm")));
		QCoreApplication::installTranslator(&english);
		QQmlApplicationEngine engine;
		setUpViewEngine(&engine);
		auto warnings = collectWarnings(&engine, this);
		FakeAccounts::instance()->setProperty("haveAccount", false);
		FakeAccounts::instance()->setProperty("initialized", false);
		engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tessaron/view/Page/Window/Main/MainWindow.qml")));
		QCOMPARE(engine.rootObjects().size(), 1);
		auto window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
		QVERIFY(window);
		window->resize(1512, 982);
		window->show();
		QVERIFY(QTest::qWaitForWindowExposed(window));
		auto stack = window->findChild<QQuickItem *>(QStringLiteral("mainWindowStackView"));
		auto top = [stack]() { return stack->property("currentItem").value<QQuickItem *>(); };
		auto showing = [&](const char *name) {
			return QTest::qWaitFor([&]() {
				return top() && top()->findChild<QQuickItem *>(QString::fromLatin1(name)) &&
				       !stack->property("busy").toBool();
			});
		};
		auto item = [&](const char *name) { return top()->findChild<QQuickItem *>(QString::fromLatin1(name)); };
		auto press = [&](const char *name) { QVERIFY(QMetaObject::invokeMethod(item(name), "clicked")); };
		shoot(window, top(), QStringLiteral("page-splash"));

		FakeAccounts::instance()->setProperty("initialized", true);
		QVERIFY(showing("carousel"));
		shoot(window, top(), QStringLiteral("page-welcome-1"));
		press("nextButton");
		press("nextButton");
		shoot(window, top(), QStringLiteral("page-welcome-3"));
		press("nextButton");
		QVERIFY(showing("remoteProvisioningButton"));
		shoot(window, top(), QStringLiteral("page-login"));
		press("aboutButton");
		shoot(window, item("privacyLine"), QStringLiteral("page-login-about"));
		QMetaObject::invokeMethod(top()->findChild<QObject *>(QStringLiteral("aboutPopup")), "close");
		press("sipAccountButton");
		QVERIFY(showing("warningScreen"));
		shoot(window, top(), QStringLiteral("page-sip-warning"));
		press("continueButton");
		QVERIFY(showing("connectionButton"));
		QVERIFY(QMetaObject::invokeMethod(item("connectionButton"), "trigger"));
		QTRY_VERIFY(!item("username")->property("errorMessage").toString().isEmpty());
		shoot(window, top(), QStringLiteral("page-sip-form-missing-fields"));
		press("backButton");
		QVERIFY(showing("registerButton"));
		press("registerButton");
		QVERIFY(showing("registerWayBar"));
		shoot(window, top(), QStringLiteral("page-register"));
		auto registerPage = engine.singletonInstance<QObject *>(qmlTypeId("RegisterPageCpp", 1, 0, "RegisterPageCpp"));
		QVERIFY(registerPage);
		QMetaObject::invokeMethod(registerPage, "newAccountCreationSucceed", Q_ARG(bool, true),
		                          Q_ARG(QString, "alice@example.org"), Q_ARG(QString, "sip:alice@sip.orvane.org"));
		QVERIFY(showing("codeItemLayout"));
		shoot(window, top(), QStringLiteral("page-register-code"));

		FakeAccounts::instance()->setProperty("haveAccount", true);
		QVERIFY(showing("tabbar"));
		shoot(window, top(), QStringLiteral("page-main"));
		QVERIFY(QMetaObject::invokeMethod(item("settingsMenuButton"), "open"));
		shoot(window, item("helpButton"), QStringLiteral("page-main-menu"));
		press("helpButton");
		QVERIFY(showing("privacyEntry"));
		shoot(window, item("privacyEntry"), QStringLiteral("page-help"));
		QCoreApplication::removeTranslator(&english);
		QVERIFY2(warnings->isEmpty(), qPrintable(warnings->join('\n')));
	}
};

TEST_QTEST_MAIN(ScreenshotTest)
#include "tst_screenshot.moc"
