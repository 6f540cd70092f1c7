// Focus reasons (FocusHelper, FocusNavigator), announcements from any thread, the call shortcuts and their
// rebinding after the main window is rebuilt, and the small QML tools.
#include <QAccessible>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QShortcut>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include "TestPrograms.hpp"
#include "core/ui/UiFoundation.hpp"
#include "tool/accessibility/AccessibilityHelper.hpp"
#include "tool/accessibility/FocusNavigator.hpp"
#include "tool/accessibility/KeyboardShortcuts.hpp"
#include "tool/request/RequestDialog.hpp"
#include "tool/ui/CallbackHelper.hpp"
#include "tool/ui/DashRectangle.hpp"
#include "tool/ui/ScreenRatio.hpp"

namespace {
// The aliases let the C++ side read the inner items as properties of the root. The button covers x
// 100 to 180 and y 0 to 40, which the mouse click in focusReasons() depends on. The plain QtObject
// uses FocusHelper without being an item that can hold focus.
const char *FocusScene = R"(
import QtQuick
import QtQuick.Controls.Basic as Control
import CustomControls 1.0
Item {
	width: 300; height: 200
	property alias first: first
	property alias button: button
	property var plain: QtObject { property bool focusFlag: FocusHelper.keyboardFocus }
	Rectangle {
		id: first
		objectName: "first"
		width: 50; height: 50
		activeFocusOnTab: true
		property bool keyboard: FocusHelper.keyboardFocus
		property bool other: FocusHelper.otherFocus
	}
	Control.Button {
		id: button
		x: 100; width: 80; height: 40
		focusPolicy: Qt.StrongFocus
		activeFocusOnTab: true
		property bool keyboard: FocusHelper.keyboardFocus
		property bool other: FocusHelper.otherFocus
	}
}
)";
} // namespace

// AccessibilityHelper and KeyboardShortcuts keep static state that outlives a slot, so the tests
// that set a main window or call actions clear them again at their end.
class AccessibilityTest : public QObject {
	Q_OBJECT

private slots:
	void initTestCase() {
		// QTest runs initTestCase() once before the other slots; the scene's import of
		// CustomControls needs the types registered by then.
		UiFoundation::registerTypes();
	}

	void focusReasons() {
		QQuickView view;
		auto navigator = new FocusNavigator(view.engine());
		QQmlComponent component(view.engine());
		component.setData(FocusScene, QUrl());
		QObject *scene = component.create();
		QVERIFY2(scene, qPrintable(component.errorString()));
		view.setContent(QUrl(), &component, scene);
		view.show();
		view.requestActivate();
		// An item gets active focus only in an active window, so the key and focus checks below
		// have to wait for it.
		QVERIFY(QTest::qWaitForWindowActive(&view));
		QObject *root = view.rootObject();
		auto first = root->property("first").value<QQuickItem *>();
		auto button = root->property("button").value<QQuickItem *>();
		QSignalSpy keyboardChanged(first, SIGNAL(keyboardChanged()));

		// Tab gives the focus a keyboard reason and lands on the rectangle, the first item in the
		// tab chain.
		QTest::keyClick(&view, Qt::Key_Tab);
		QTRY_VERIFY(first->hasActiveFocus());
		QVERIFY(first->property("keyboard").toBool());
		QVERIFY(!first->property("other").toBool());
		QVERIFY(navigator->doesLastFocusWasKeyboard());
		QCOMPARE(navigator->getLastFocusItem(), first);

		// The point is the button's centre: 100 + 80 / 2 = 140 and 40 / 2 = 20. A mouse click
		// counts as neither keyboard nor other, so both flags stay false, and the rectangle's flag
		// is cleared as it loses focus.
		QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(140, 20));
		QTRY_VERIFY(button->hasActiveFocus());
		QVERIFY(!button->property("keyboard").toBool());
		QVERIFY(!button->property("other").toBool());
		QVERIFY(!first->property("keyboard").toBool());
		QVERIFY(!navigator->doesLastFocusWasKeyboard());

		// Without an argument forceActiveFocus() uses Qt::OtherFocusReason. The focus moves within
		// the call, so no waiting is needed.
		QMetaObject::invokeMethod(first, "forceActiveFocus");
		QVERIFY(first->property("other").toBool());
		QVERIFY(!first->property("keyboard").toBool());
		QVERIFY(!root->property("plain").value<QObject *>()->property("focusFlag").toBool());

		// The spy starts after the real focus changes and counts only the call below. The
		// navigator passes itself as a focus object that is no QQuickItem: the last item becomes
		// null, and no signal tells of it.
		QSignalSpy lastItemChanged(navigator, &FocusNavigator::lastFocusItemChanged);
		QQuickItem *none = nullptr;
		QMetaObject::invokeMethod(navigator, "onFocusObjectChanged", Q_ARG(QObject *, navigator));
		QCOMPARE(navigator->getLastFocusItem(), none);
		QCOMPARE(lastItemChanged.count(), 0);
	}

	// Announcements need no window to exist, and reach the GUI thread when an engine-thread caller asks for one
	// (the accessibility layer only reacts while a screen reader runs, so nothing else is observable here).
	void announcements() {
		AccessibilityHelper::announceMessage(QStringLiteral("nobody listens"));
		QQuickWindow window;
		AccessibilityHelper::setMainWindow(&window);
		AccessibilityHelper::announceMessage(QStringLiteral("Login failed"));
		QObject *context = new QObject;
		QScopedPointer<QThread> engineThread(QThread::create([context] {
			AccessibilityHelper::announceMessage(QStringLiteral("Incoming call"), nullptr, true);
			// This announcement is tied to the context object, which is deleted before the GUI
			// thread handles its events.
			AccessibilityHelper::announceMessage(QStringLiteral("gone"), context);
		}));
		engineThread->start();
		// Waiting blocks the GUI thread, so calls queued to it stay pending, and it ensures that
		// the thread has finished with the context before the delete.
		QVERIFY(engineThread->wait(5000));
		delete context;
		QCoreApplication::processEvents();
		// The window lives on this function's stack, so the helper must let go of it before the
		// return.
		AccessibilityHelper::setMainWindow(nullptr);
	}

	void shortcuts() {
		int accepted = 0;
		int declined = 0;
		// Both actions capture local counters by reference, which is why they are replaced by
		// empty ones at the end of the test.
		KeyboardShortcuts::setCallActions([&accepted] { ++accepted; }, [&declined] { ++declined; });
		auto first = new QQuickWindow;
		QQuickWindow second;
		const auto instance = KeyboardShortcuts::create(first);
		QCOMPARE(first->findChildren<QShortcut *>().size(), 2);
		// While the first window lives, a second create() returns the same instance and adds no
		// shortcuts to the other window.
		QCOMPARE(KeyboardShortcuts::create(&second), instance);
		QCOMPARE(second.findChildren<QShortcut *>().size(), 0);

		// The interface was rebuilt: the new main window gets the shortcuts.
		delete first;
		// The old shortcuts were children of the deleted window and went with it, but the instance
		// survives and now attaches a new pair.
		QCOMPARE(KeyboardShortcuts::create(&second), instance);
		QCOMPARE(second.findChildren<QShortcut *>().size(), 2);
		for (QShortcut *shortcut : second.findChildren<QShortcut *>()) {
			QCOMPARE(shortcut->context(), Qt::ApplicationShortcut);
			const bool accept = shortcut->key() == QKeySequence(QStringLiteral("Ctrl+Shift+A"));
			QVERIFY(accept || shortcut->key() == QKeySequence(QStringLiteral("Ctrl+Shift+D")));
			// Emitting the signal by hand needs no key event or active window. Accept fires once
			// and decline twice, so swapped actions would show as 2 and 1.
			emit shortcut->activated();
			if (!accept) emit shortcut->activated();
		}
		QCOMPARE(accepted, 1);
		QCOMPARE(declined, 2);
		KeyboardShortcuts::setCallActions({}, {});
	}

	void dashRectangle() {
		DashRectangle rectangle;
		QSignalSpy radiusChanged(&rectangle, &DashRectangle::radiusChanged);
		QSignalSpy colorChanged(&rectangle, &DashRectangle::colorChanged);
		rectangle.setRadius(8);
		rectangle.setRadius(8);
		rectangle.setColor(Qt::red);
		rectangle.setColor(Qt::red);
		QCOMPARE(radiusChanged.count(), 1);
		QCOMPARE(colorChanged.count(), 1);
		// NaN is unequal to 8, so the change is signalled again. The radius goes back to 0 before
		// painting, which also gives the outline a square corner at its start.
		rectangle.setRadius(std::numeric_limits<float>::quiet_NaN());
		QCOMPARE(radiusChanged.count(), 2);
		rectangle.setRadius(0);

		rectangle.setPosition(QPointF(10, 5));
		rectangle.setSize(QSizeF(100, 50));
		// A ratio of 1 keeps the drawn sizes independent of the screen.
		ScreenRatio::set(1.0f);
		QImage canvas(200, 100, QImage::Format_ARGB32);
		// A new QImage has undefined pixels; the alpha checks below need a transparent start.
		canvas.fill(Qt::transparent);
		QPainter painter(&canvas);
		rectangle.paint(&painter);
		painter.end();
		// The outline runs along (10, 5) - (110, 55): its first dot on the top edge and nothing left of x = 8.
		QCOMPARE(canvas.pixelColor(10, 5), QColor(Qt::red));
		for (int y = 0; y < 100; ++y)
			QCOMPARE(canvas.pixelColor(7, y).alpha(), 0);
	}

	void requestAndCallback() {
		RequestDialog request(QStringLiteral("Apply the configuration?"), QString());
		QSignalSpy messageChanged(&request, &RequestDialog::messageChanged);
		// The same text as in the constructor signals nothing, so only the second call counts.
		request.setMessage(QStringLiteral("Apply the configuration?"));
		request.setMessage(QStringLiteral("Fetch it?"));
		QCOMPARE(messageChanged.count(), 1);
		QVERIFY(request.getDetails().isEmpty());

		QQmlEngine engine;
		auto helper = new CallbackHelper;
		// Qt reports C++ ownership for a plain new object, so the helper must have set this
		// itself. No script ever receives it here, so the test deletes it.
		QCOMPARE(QQmlEngine::objectOwnership(helper), QQmlEngine::JavaScriptOwnership);
		QVariant received;
		// The direct connection runs the lambda inside the emit, so the value is there on the next
		// line.
		connect(
		    helper, &CallbackHelper::cb, this, [&received](QVariant value) { received = value; }, Qt::DirectConnection);
		emit helper->cb(QStringLiteral("secret"));
		QCOMPARE(received.toString(), QStringLiteral("secret"));
		delete helper;
	}
};

TEST_QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
