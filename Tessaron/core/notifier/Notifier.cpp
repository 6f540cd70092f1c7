/*
 * Opens one pop-up window per screen for an event, stacks it above those already there and removes
 * it after a time-out, a close or its own request. The constructor compiles the QML components;
 * createNotification then takes each screen through createWindow, prepareWindow and
 * showNotification. All three ways of closing meet in deleteNotification, which counts a window
 * down once. The instance count and the stacking offsets are shared under mMutex, and the windows
 * carry their own state in the dynamic properties "__type", "__timer" and "__valid".
 */
#include "Notifier.hpp"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QScreen>
#include <QTimer>
#include <QtDebug>

#include <utility>

#include "core/App.hpp"
#include "core/memory/HeapTrimmer.hpp"
#include "core/utils/AppUtils.hpp"
#include "tool/Utils.hpp"

namespace {
// The final slash is needed: the file name is appended as it is.
const QString NotificationsPath = QStringLiteral("qrc:/qt/qml/Tessaron/view/Control/Popup/Notification/");
// More windows than this alive, all screens together, and a new notification is refused.
constexpr int MaxInstances = 4;

QUrl notificationUrl(int type) {
	return QUrl(NotificationsPath + Notifier::Notifications.value(type).filename);
}

QQuickWindow *windowOf(const QVariant &notification) {
	return qobject_cast<QQuickWindow *>(notification.value<QObject *>());
}
} // namespace

// The number is the time-out in seconds. The key also serves as the index into mComponents, which
// is sized by the number of entries, so the kinds' values must run from 0 without gaps.
const QHash<int, Notifier::Notification> Notifier::Notifications = {
    {AbstractNotificationBackend::ReceivedMessage,
     {QStringLiteral("NotificationReceivedMessage.qml"), 10, AbstractNotificationBackend::ReceivedMessage}},
    {AbstractNotificationBackend::ReceivedCall,
     {QStringLiteral("NotificationReceivedCall.qml"), 30, AbstractNotificationBackend::ReceivedCall}},
};

Notifier::Notifier(QObject *parent) : QObject(parent) {
	mustBeInMainThread(getClassName());
	QQmlEngine *engine = App::getInstance()->getEngine();
	// The new slots are null, and a kind that fails to load below keeps its null, which
	// createWindow takes as "no window".
	mComponents.resize(Notifications.size());
	for (auto it = Notifications.cbegin(); it != Notifications.cend(); ++it) {
		auto component = new QQmlComponent(engine, notificationUrl(it.key()));
		if (component->isError()) {
			// A notification that cannot be loaded (a QML module it needs is missing) is reported and not shown;
			// the others, and the program, go on.
			AppUtils::reportUnloadable(component->url().toString(), component->errorString());
			delete component;
			continue;
		}
		mComponents[it.key()] = component;
	}
}

Notifier::~Notifier() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	qDeleteAll(mComponents);
}

int Notifier::getInstancesNumber() const {
	return mInstancesNumber;
}

bool Notifier::createNotification(NotificationType type, const QVariantMap &data) {
	// Held while the windows are created and shown. The mutex is recursive, so a
	// deleteNotification reached from the same thread meanwhile does not block on it.
	QMutexLocker locker(&mMutex);
	// Tested once per notification, not per window: with 4 windows alive and two screens the call
	// passes and leaves 6, and the next one is refused.
	if (mInstancesNumber > MaxInstances) {
		qWarning() << "Unable to create another notification.";
		return false;
	}
	const int timeout = Notifications.value(type).timeout * 1000;
	for (QScreen *screen : QGuiApplication::screens()) {
		++mInstancesNumber;
		qDebug().noquote() << log().arg(QStringLiteral("Engine loading notification"));
		QQuickWindow *window = createWindow(type, data, screen);
		// A window that cannot be made is left out; the others of this notification still open.
		if (!window) {
			--mInstancesNumber;
			continue;
		}
		prepareWindow(window, screen, timeout);
	}
	return true;
}

bool Notifier::refreshNotification(NotificationType type, const QString &key, const QVariantMap &data) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	QMutexLocker locker(&mMutex);
	bool refreshed = false;
	for (const QPointer<QQuickWindow> &window : std::as_const(mWindows)) {
		// "__valid" means the opposite of its name: deleteNotification sets it on a window about
		// to go, so a window that has it is passed over.
		if (!window || window->property("__valid").isValid() || window->property("__type").toInt() != int(type))
			continue;
		QVariantMap shown = window->property("notificationData").toMap();
		// Two missing entries compare equal, so `data` must hold `key`, or windows without it
		// would match.
		if (shown.value(key) != data.value(key)) continue;
		// Entries of `data` overwrite those shown and the others stay, such as the "chat" object
		// given when the window was created.
		shown.insert(data);
		window->setProperty("notificationData", shown);
		// start() on a running timer begins again from zero: a message arriving 8 seconds into a
		// 10-second window gives it another 10.
		if (auto timer = window->property("__timer").value<QTimer *>()) timer->start();
		refreshed = true;
	}
	return refreshed;
}

QQuickWindow *Notifier::createWindow(NotificationType type, const QVariantMap &data, QScreen *screen) {
	QQmlComponent *component = mComponents.value(type);
	if (!component) return nullptr;
	// The data is set before the component completes, so its bindings see it from the start. The
	// object has no parent: this class has to delete it.
	QObject *object = component->createWithInitialProperties({{QStringLiteral("notificationData"), data}});
	auto window = qobject_cast<QQuickWindow *>(object);
	if (!window) {
		qCritical().noquote() << log().arg(QStringLiteral("The notification window %1 couldn't be loaded: %2")
		                                       .arg(component->url().toString(), component->errorString()));
		// Reached with null when creation failed, or with an object whose root is not a window,
		// which would otherwise leak.
		delete object;
		return nullptr;
	}
	window->setScreen(screen);
	window->setProperty("__type", int(type));
	// deleteNotification does not touch this list: the pointers of destroyed windows turn null by
	// themselves and are swept out here.
	mWindows.removeAll(nullptr);
	mWindows.append(window);
	return window;
}

void Notifier::prepareWindow(QQuickWindow *window, QScreen *screen, int timeout) {
	window->setTransientParent(nullptr);
	window->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
	// setFlags replaces the whole set, so this addition has to come after it.
	window->setFlag(Qt::WindowDoesNotAcceptFocus);
	// Bottom-right corner of the screen's free area, above the windows stacked there already.
	const QRect area = screen->availableGeometry();
	// For a free area of 1920x1040 at the origin and windows of 300x100, the first goes to (1620,
	// 940) and raises the offset to 100, the second to (1620, 840). Offsets only grow until the
	// last window is gone.
	const int offset = mScreenHeightOffset.value(screen->name());
	window->setX(area.x() + area.width() - window->width());
	window->setY(area.y() + area.height() - offset - window->height());
	mScreenHeightOffset[screen->name()] = offset + window->height();

	// Connected by text because QQuickCloseEvent is a private Qt type.
	connect(window, SIGNAL(closing(QQuickCloseEvent *)), this, SLOT(onWindowClosing()));
	// This handler and the four after it only log; a later change of size does not move the window
	// or its neighbours.
	connect(window, &QQuickWindow::visibleChanged, this, [this](bool visible) {
		qInfo().noquote() << log().arg(QStringLiteral("Notification visible changed")) << visible;
	});
	connect(window, &QQuickWindow::activeChanged, this, [this, window]() {
		qInfo().noquote() << log().arg(QStringLiteral("Notification active changed")) << window->isActive();
	});
	connect(window, &QQuickWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
		qInfo().noquote() << log().arg(QStringLiteral("Notification visibility changed")) << visibility;
	});
	connect(window, &QQuickWindow::widthChanged, this, [this](int width) {
		qInfo().noquote() << log().arg(QStringLiteral("Notification width changed")) << width;
	});
	connect(window, &QQuickWindow::heightChanged, this, [this](int height) {
		qInfo().noquote() << log().arg(QStringLiteral("Notification height changed")) << height;
	});
	qInfo() << "Create notification:" << window;
	showNotification(window, timeout);
}

void Notifier::showNotification(QQuickWindow *window, int timeout) {
	// As a child of the window the timer dies with it, so its time-out cannot fire for a destroyed
	// window.
	auto timer = new QTimer(window);
	timer->setInterval(timeout);
	timer->setSingleShot(true);
	window->setProperty("__timer", QVariant::fromValue(timer));
	window->hide();
	window->show();
	qInfo().noquote() << log().arg(QStringLiteral("Notification visibility : visible =")) << window->isVisible()
	                  << "visibility =" << window->visibility() << "size =" << window->width() << window->height();
	connect(timer, &QTimer::timeout, this,
	        [this, window]() { deleteNotificationOnTimeout(QVariant::fromValue<QObject *>(window)); });
	// The signal is declared in the window's QML, unknown to the compiler, hence the connection by
	// text.
	connect(window, SIGNAL(deleteNotification(QVariant)), this, SLOT(deleteNotification(QVariant)));
	timer->start();
}

void Notifier::deleteNotifications() {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	// The list is emptied before any window is destroyed. These deletions bypass
	// deleteNotification, so the count and the offsets are reset as a whole below.
	const auto windows = std::exchange(mWindows, {});
	for (const QPointer<QQuickWindow> &window : windows)
		delete window.data();
	QMutexLocker locker(&mMutex);
	mInstancesNumber = 0;
	mScreenHeightOffset.clear();
}

void Notifier::onWindowClosing() {
	qDebug() << "closing notification";
	// sender() is set only while a signal runs this slot; with a direct call it is null and
	// deleteNotification does nothing.
	deleteNotification(QVariant::fromValue(sender()));
}

void Notifier::deleteNotificationOnTimeout(QVariant notification) {
	deleteNotification(notification);
}

void Notifier::deleteNotification(QVariant notification) {
	QQuickWindow *window = windowOf(notification);
	if (!window) return;
	{
		QMutexLocker locker(&mMutex);
		// A close request, the closing event and the time-out may all arrive for one window;
		// whichever comes second stops here, so the count drops once.
		if (window->property("__valid").isValid()) return;
		--mInstancesNumber;
		qInfo() << "Delete notification:" << window << mInstancesNumber;
		window->setProperty("__valid", true);
		if (auto timer = window->property("__timer").value<QTimer *>()) timer->stop();
		// Offsets start again from the corner only when no window is left on any screen.
		if (mInstancesNumber == 0) mScreenHeightOffset.clear();
	}
	// Deferred, because this often runs inside a signal of the window itself or of its child
	// timer, which must outlive the call.
	window->deleteLater();
	// A window's scene is large: its memory goes back once notifications have stopped closing.
	if (auto trimmer = HeapTrimmer::instance()) trimmer->noteActivity();
}
