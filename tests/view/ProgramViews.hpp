// What the view tests of the whole program share: finding items, clicking them, pictures of the window (and the
// test pattern in them), a piece of QML made over the window, and contacts put straight into the application's
// contact list.
#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>
#include <QtQuickTest/quicktest.h>
#include <QtTest>
#include <algorithm>
#include <functional>

#include <tessaron/address.hh>
#include <tessaron/factory.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/ldap.hh>

#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "model/tool/ToolModel.hpp"

namespace views {

// The item of that name under `in`: among its children, else in its visual tree (where repeaters and views put
// the items they make).
inline QQuickItem *child(QObject *in, const char *name) {
	if (!in) return nullptr;
	if (auto found = in->findChild<QQuickItem *>(name)) return found;
	auto item = qobject_cast<QQuickItem *>(in);
	if (auto window = qobject_cast<QQuickWindow *>(in)) item = window->contentItem();
	for (QQuickItem *shown : item ? item->childItems() : QList<QQuickItem *>()) {
		if (shown->objectName() == QLatin1String(name)) return shown;
		if (auto found = child(shown, name)) return found;
	}
	return nullptr;
}

// The items of that name under `in`, in its visual tree.
inline QList<QQuickItem *> allNamed(QQuickItem *in, const char *name) {
	QList<QQuickItem *> found;
	for (QQuickItem *item : in ? in->childItems() : QList<QQuickItem *>()) {
		if (item->objectName() == QLatin1String(name)) found << item;
		found << allNamed(item, name);
	}
	return found;
}

// Saves a picture of the window in $SCREENSHOT_DIR (else the temporary folder).
inline void screenshot(QQuickWindow *window, const QString &name) {
	const QString folder = qEnvironmentVariable("SCREENSHOT_DIR", QDir::tempPath());
	QDir().mkpath(folder);
	QVERIFY(window);
	// Grabbed until a picture comes, and no more: a grab draws the whole window again, and QTRY_VERIFY would
	// evaluate it four times when the first succeeds.
	QImage image;
	QVERIFY2(QTest::qWaitFor([&] { return !(image = window->grabWindow()).isNull(); }), "the window gave no picture");
	// The parts drawn by windows of their own laid over the window (the call's duration).
	QPainter painter(&image);
	const qreal ratio = image.width() / qreal(window->width());
	for (QWindow *part : QGuiApplication::allWindows())
		if (auto quick = qobject_cast<QQuickWindow *>(part); quick && part->parent() == window && part->isVisible())
			painter.drawImage(QRectF(QPointF(part->position()) * ratio, QSizeF(part->size()) * ratio),
			                  quick->grabWindow());
	painter.end();
	QVERIFY(image.save(folder + "/" + name + ".png"));
}

// What a video item shows of the engine's test pattern, read along two rows of the picture (640x480, fitted in
// the item with its proportions kept): the bar colours met across the middle (each colour channel clearly on or
// off), and whether the counter's band at the top is only black and white.
struct PatternSeen {
	int barColours = 0;
	bool neutralBand = false;
};

inline PatternSeen patternIn(QQuickWindow *window, QQuickItem *item) {
	const QImage image = window->grabWindow();
	const qreal scale = std::min(item->width() / 640, item->height() / 480);
	const QPointF origin =
	    item->mapToScene(QPointF((item->width() - 640 * scale) / 2, (item->height() - 480 * scale) / 2));
	const auto pixelAt = [&](qreal x, qreal y) {
		return image.pixelColor((origin + QPointF(x * scale, y * scale)).toPoint());
	};
	PatternSeen seen;
	QSet<int> colours;
	// Away from the rounded corners.
	for (int x = 40; x < 600; x += 2) {
		const QColor pixel = pixelAt(x, 300);
		const auto bit = [](int channel) { return channel > 170 ? 1 : channel < 80 ? 0 : -1; };
		const int r = bit(pixel.red()), g = bit(pixel.green()), b = bit(pixel.blue());
		if (r >= 0 && g >= 0 && b >= 0) colours.insert(r << 2 | g << 1 | b);
	}
	seen.barColours = colours.size();
	seen.neutralBand = true;
	for (int x = 40; x < 600; x += 4) {
		const QColor pixel = pixelAt(x, 16);
		const int spread =
		    std::max({pixel.red(), pixel.green(), pixel.blue()}) - std::min({pixel.red(), pixel.green(), pixel.blue()});
		seen.neutralBand = seen.neutralBand && spread < 60;
	}
	return seen;
}

// Scrolls the flickables around the item so that it is in their view.
inline void bringIntoView(QQuickItem *item) {
	for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
		if (!view->inherits("QQuickFlickable")) continue;
		const auto content = view->property("contentItem").value<QQuickItem *>();
		const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
		const qreal most = std::max(0.0, view->property("contentHeight").toReal() - view->height());
		view->setProperty("contentY", std::clamp(top, 0.0, most));
	}
}

// Clicks the middle of the item once it is shown and usable, where the window draws it: an item whose layout or
// list changed takes its place at the window's next polish, and until then may lie outside what its clipping
// parents show.
inline void click(QQuickWindow *window, QQuickItem *item) {
	QVERIFY(item);
	QTRY_VERIFY(item->isVisible() && item->width() > 0 && item->isEnabled());
	QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(window));
	bringIntoView(item);
	QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(window));
	const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
	QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// An item of the module made from a QML body, shown over the window's content.
inline QQuickItem *make(QQmlEngine *engine, QQuickWindow *window, const QByteArray &body) {
	QQmlComponent component(engine);
	component.setData("import QtQuick\nimport Tessaron\n" + body, QUrl("qrc:/tests/ProgramViews.qml"));
	auto item = qobject_cast<QQuickItem *>(component.create());
	if (!item) qWarning() << component.errors();
	if (item) {
		item->setParentItem(window->contentItem());
		item->setZ(1000);
	}
	return item;
}

// Starts the program's core and waits for its main window and the application's contact list.
inline void startProgram(const QSharedPointer<App> &app, const QSize &size) {
	startProgramCore(app);
	if (QTest::currentTestFailed()) return;
	QTRY_VERIFY(accounts::inEngine([] { return ToolModel::getAppFriendList() != nullptr; }));
	app->getMainWindow()->resize(size);
}

// Opens the main page, as after a sign-in, and waits for it. Until the window's account list shows the account, the
// window refuses: it is asked again until it opens.
inline void openMainPage(QQuickWindow *window) {
	QQuickItem *stack = child(window, "mainWindowStackView");
	QVERIFY(stack);
	const auto top = [stack] {
		auto current = stack->property("currentItem").value<QQuickItem *>();
		return current ? current->objectName() : QString();
	};
	QTRY_VERIFY_WITH_TIMEOUT(top() != "splashScreen", 20000);
	const auto opened = [&] {
		if (top() != "mainPage") QMetaObject::invokeMethod(window, "openMainPage", Q_ARG(QVariant, false));
		return top() == "mainPage";
	};
	QTRY_VERIFY_WITH_TIMEOUT(opened(), 20000);
}

// Opens the main page and waits for the window to be the active one.
inline void waitForMainPage(QQuickWindow *window) {
	openMainPage(window);
	if (QTest::currentTestFailed()) return;
	window->requestActivate();
	QVERIFY(QTest::qWaitForWindowActive(window));
}

// The dialog's accepting or refusing button: a dialog places its accepting one first or second.
inline QQuickItem *answerButton(QObject *dialog, bool confirm) {
	const bool firstAccepts = dialog->property("firstButtonAccept").toBool();
	return child(dialog->property("contentItem").value<QQuickItem *>(),
	             firstAccepts == confirm ? "firstButton" : "secondButton");
}

// Answers the confirmation dialog of the window with its accepting or refusing button.
inline void answer(QQuickWindow *window, bool confirm) {
	QObject *popup = nullptr;
	QTRY_VERIFY((popup = window->findChild<QObject *>("confirmationPopup")) && popup->property("opened").toBool());
	click(window, answerButton(popup, confirm));
	QTRY_VERIFY(!window->findChild<QObject *>("confirmationPopup"));
}

// The toasts open over the window, each as "<title>: <text>".
inline QStringList toasts(QQuickWindow *window) {
	QStringList texts;
	for (QObject *object : window ? window->findChildren<QObject *>() : QList<QObject *>())
		if (object->metaObject()->indexOfProperty("isSuccess") >= 0 &&
		    object->metaObject()->indexOfProperty("description") >= 0)
			texts << object->property("title").toString() + ": " + object->property("description").toString();
	return texts;
}

// Whether a toast open over the window holds the text in its title or its text.
inline bool toastShown(QQuickWindow *window, const QString &text) {
	const QStringList open = toasts(window);
	return std::any_of(open.begin(), open.end(), [&](const QString &toast) { return toast.contains(text); });
}

// Every toast opened over the window while the recorder lives, closed since or not: a toast closes itself five
// seconds after it opens, which a busy machine can spend before a test gets to look at it. Taken when the window's
// list of toasts grows (through a timer, the one slot at hand for a signal of QML), a turn of the loop later.
class ToastRecorder {
public:
	explicit ToastRecorder(QQuickWindow *window) : mWindow(window) {
		mRelay.setSingleShot(true);
		mRelay.setInterval(0);
		QObject::connect(&mRelay, &QTimer::timeout, [this] {
			for (const QString &toast : toasts(mWindow))
				if (!mSeen.contains(toast)) mSeen << toast;
		});
		QObject *layout = window ? window->findChild<QObject *>("popupLayout") : nullptr;
		if (layout)
			QQmlProperty(layout, "popupCount")
			    .connectNotifySignal(&mRelay, QTimer::staticMetaObject.indexOfSlot("start()"));
	}
	bool seen(const QString &text) const {
		return std::any_of(mSeen.begin(), mSeen.end(), [&](const QString &toast) { return toast.contains(text); });
	}
	QStringList all() const {
		return mSeen;
	}

private:
	QQuickWindow *mWindow;
	QTimer mRelay;
	QStringList mSeen;
};

inline void addContact(const QString &name, const QStringList &sips, bool starred = false) {
	accounts::inEngine([&] {
		auto contact = accounts::engineCore()->createFriend();
		contact->setName(name.toStdString());
		for (const auto &sip : sips)
			contact->addAddress(tessaron::Factory::get()->createAddress(sip.toStdString()));
		contact->setStarred(starred);
		ToolModel::getAppFriendList()->addFriend(contact);
	});
}

// Adds an LDAP directory at that server and base, read anonymously and searched without delay; `adjust` sets the
// rest of its settings. Removed by the caller.
inline std::shared_ptr<tessaron::RemoteContactDirectory> addDirectory(
    const std::string &url, const std::string &base, const std::function<void(tessaron::LdapParams &)> &adjust) {
	return accounts::inEngine([&] {
		auto core = accounts::engineCore();
		auto params = core->createLdapParams();
		params->setServer(url);
		params->setBaseObject(base);
		params->setAuthMethod(tessaron::Ldap::AuthMethod::Anonymous);
		params->setDelay(0);
		adjust(*params);
		auto directory = core->createLdapRemoteContactDirectory(params);
		core->addRemoteContactDirectory(directory);
		return directory;
	});
}

} // namespace views
