/*
 * Puts a status notifier item and its menu on the session bus for the desktop's tray to draw. The
 * constructor prepares a service name, the DBusMenu and a watch on the tray's watcher service, but
 * nothing is exported until setVisible(true). That call registers both objects and the name, then
 * announces the item through registerWithWatcher(), which runs again whenever the watcher service
 * appears while the icon is visible. Setters store the new state before they emit the signal, so a
 * tray that reads back on the signal finds the new value.
 */
#include "SystemTrayIcon.hpp"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDebug>
#include <QImage>
#include <QtEndian>
#include <atomic>

namespace {
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString WatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
// The sizes the icon is drawn at for the tray, which takes the closest to its own.
constexpr int TrayPixmapSizes[] = {16, 22, 32, 48, 64};
// The longest wait for the watcher's answer on whether a tray shows the items.
constexpr int TrayAvailabilityTimeoutMs = 1000;

// Must run before values of these types cross the bus; the static makes repeated calls harmless.
void registerTrayTypes() {
	static const bool registered = [] {
		qDBusRegisterMetaType<StatusNotifierPixmap>();
		qDBusRegisterMetaType<StatusNotifierPixmaps>();
		qDBusRegisterMetaType<StatusNotifierToolTip>();
		return true;
	}();
	Q_UNUSED(registered)
}

// Renders the icon once for each size as raw pixels. A 22 by 22 image takes 22 * 22 * 4 = 1936
// bytes. Sizes for which the icon yields no image are skipped, so an empty icon gives an empty
// list.
StatusNotifierPixmaps trayPixmapsOf(const QIcon &icon) {
	StatusNotifierPixmaps pixmaps;
	for (const int side : TrayPixmapSizes) {
		QImage image = icon.pixmap(side, side).toImage();
		if (image.isNull()) continue;
		// An icon may return another size than asked. Scaling keeps the proportions, so a 64 by 32
		// picture becomes 16 by 8 for side 16; hence the dimensions sent are read from the image,
		// not from side.
		if (image.size() != QSize(side, side))
			image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
		image = image.convertToFormat(QImage::Format_ARGB32);
		StatusNotifierPixmap pixmap{image.width(), image.height(), {}};
		pixmap.bytes.resize(qsizetype(image.width()) * image.height() * 4);
		auto *out = reinterpret_cast<quint32 *>(pixmap.bytes.data());
		for (int y = 0; y < image.height(); ++y) {
			const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
			// ARGB32 pixels are integers in the host's byte order, while the tray expects the
			// bytes A, R, G, B. The pixel 0xFF102030 is thus stored as FF 10 20 30 on any machine.
			for (int x = 0; x < image.width(); ++x)
				*out++ = qToBigEndian(line[x]);
		}
		pixmaps.append(pixmap);
	}
	return pixmaps;
}
} // namespace

SystemTrayIcon::SystemTrayIcon(QObject *parent) : QObject(parent), mBus(QDBusConnection::sessionBus()) {
	registerTrayTypes();
	static std::atomic<int> instances{0};
	// The process id and a counter keep names apart between programs and between icons of one
	// program: process 4242 gets "org.kde.StatusNotifierItem-4242-1" for its first icon.
	mServiceName =
	    QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(++instances);
	mMenu = new DBusMenu(this);
	mWatcher = new QDBusServiceWatcher(QString::fromLatin1(WatcherService), mBus,
	                                   QDBusServiceWatcher::WatchForRegistration, this);
	// Covers a tray that starts after the program or restarts: a new watcher does not know the
	// items announced to an earlier one.
	connect(mWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this]() {
		if (mVisible) registerWithWatcher();
	});
}

SystemTrayIcon::~SystemTrayIcon() {
	setVisible(false);
}

// Checks that the watcher service exists before asking it whether a host displays items, as the
// watcher can run without one. The call blocks the calling thread, up to the timeout.
bool SystemTrayIcon::isSystemTrayAvailable() {
	QDBusConnection bus = QDBusConnection::sessionBus();
	if (!bus.isConnected() || !bus.interface() ||
	    !bus.interface()->isServiceRegistered(QString::fromLatin1(WatcherService)).value())
		return false;
	QDBusMessage ask =
	    QDBusMessage::createMethodCall(QString::fromLatin1(WatcherService), WatcherPath,
	                                   QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
	ask << WatcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
	const QDBusMessage answer = bus.call(ask, QDBus::Block, TrayAvailabilityTimeoutMs);
	// Properties.Get wraps its value in a variant, hence the extra unwrapping. An error, a timeout
	// or an empty answer counts as no tray.
	return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
	       qvariant_cast<QDBusVariant>(answer.arguments().first()).variant().toBool();
}

void SystemTrayIcon::setIcon(const QIcon &icon) {
	mIcon = icon;
	// The pixmaps are made before the signal, which prompts the tray to fetch them.
	mPixmaps = trayPixmapsOf(icon);
	emit NewIcon();
}

void SystemTrayIcon::setToolTip(const QString &toolTip) {
	if (mToolTip == toolTip) return;
	mToolTip = toolTip;
	emit NewToolTip();
}

void SystemTrayIcon::setVisible(bool visible) {
	if (visible == mVisible) return;
	mVisible = visible;
	if (!visible) {
		mBus.unregisterObject(QString::fromLatin1(ItemPath));
		mBus.unregisterObject(QString::fromLatin1(MenuPath));
		mBus.unregisterService(mServiceName);
		return;
	}
	// Slots and signals are exported only where marked scriptable, which keeps the other ones of
	// both objects off the bus; properties are all exported.
	constexpr auto exported = QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals |
	                          QDBusConnection::ExportAllProperties;
	// The objects come before the name, so whoever sees the name appear can already call them. If
	// a step fails, the objects are withdrawn and mVisible returns to false, so that a later
	// setVisible(true) tries again.
	if (!mBus.registerObject(QString::fromLatin1(ItemPath), this, exported) ||
	    !mBus.registerObject(QString::fromLatin1(MenuPath), mMenu, exported) || !mBus.registerService(mServiceName)) {
		qWarning().noquote() << "[SystemTrayIcon] The tray icon could not be put on the session bus:"
		                     << mBus.lastError().message();
		mBus.unregisterObject(QString::fromLatin1(ItemPath));
		mBus.unregisterObject(QString::fromLatin1(MenuPath));
		mVisible = false;
		return;
	}
	registerWithWatcher();
}

// Asynchronous, so a slow or absent watcher does not hold up the GUI. A failure is just logged:
// the item stays exported, and the service watch announces it again when a watcher appears.
void SystemTrayIcon::registerWithWatcher() {
	QDBusMessage registration =
	    QDBusMessage::createMethodCall(QString::fromLatin1(WatcherService), WatcherPath, WatcherInterface,
	                                   QStringLiteral("RegisterStatusNotifierItem"));
	registration << mServiceName;
	auto call = new QDBusPendingCallWatcher(mBus.asyncCall(registration), this);
	connect(call, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher *call) {
		if (call->isError()) qInfo().noquote() << "[SystemTrayIcon] No tray took the icon:" << call->error().message();
		// Deleted later because the watcher is still emitting its own signal here.
		call->deleteLater();
	});
}

QString SystemTrayIcon::id() const {
	return QCoreApplication::applicationName();
}

QString SystemTrayIcon::title() const {
	return QStringLiteral(APPLICATION_NAME);
}

// The text travels as the title; the icon name, pixmaps and body stay empty.
StatusNotifierToolTip SystemTrayIcon::dbusToolTip() const {
	return {QString(), {}, mToolTip, QString()};
}

QDBusObjectPath SystemTrayIcon::menuPath() const {
	return QDBusObjectPath(QString::fromLatin1(MenuPath));
}

void SystemTrayIcon::Activate(int, int) {
	emit activated();
}

void SystemTrayIcon::SecondaryActivate(int, int) {}

void SystemTrayIcon::ContextMenu(int, int) {
	// The tray draws the menu from the D-Bus menu; there is no other to show.
}

void SystemTrayIcon::Scroll(int, const QString &) {}

// Width, height and bytes go out in this order, and the reading operator below must keep to it.
QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierPixmap &pixmap) {
	argument.beginStructure();
	argument << pixmap.width << pixmap.height << pixmap.bytes;
	argument.endStructure();
	return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierPixmap &pixmap) {
	argument.beginStructure();
	argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
	argument.endStructure();
	return argument;
}

// The pixmaps field is a list of structures, written through the pixmap operator above.
QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierToolTip &toolTip) {
	argument.beginStructure();
	argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
	argument.endStructure();
	return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierToolTip &toolTip) {
	argument.beginStructure();
	argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
	argument.endStructure();
	return argument;
}
