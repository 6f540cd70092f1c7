// The program's icon in the desktop's system tray, drawn by the desktop from a status notifier item that the program
// puts on the session bus (interface org.kde.StatusNotifierItem) and registers with the desktop's watcher
// (org.kde.StatusNotifierWatcher); its context menu is a DBusMenu. The tray needs no widget toolkit: the desktop
// draws the icon, the tooltip and the menu. Registered again whenever a watcher appears (a panel restarted).
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QIcon>
#include <QObject>

#include "DBusMenu.hpp"

class QDBusServiceWatcher;

// An icon at one size, its pixels as ARGB 32-bit words in network byte order (the D-Bus type (iiay)).
struct StatusNotifierPixmap {
	int width = 0;
	int height = 0;
	QByteArray bytes;
};
using StatusNotifierPixmaps = QList<StatusNotifierPixmap>;
// A tooltip: icon name, icon pixmaps, title and text ((sa(iiay)ss)).
struct StatusNotifierToolTip {
	QString iconName;
	StatusNotifierPixmaps pixmaps;
	QString title;
	QString text;
};
Q_DECLARE_METATYPE(StatusNotifierPixmap)
Q_DECLARE_METATYPE(StatusNotifierToolTip)

class SystemTrayIcon : public QObject {
	Q_OBJECT
	Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
	Q_PROPERTY(QString Category READ category)
	Q_PROPERTY(QString Id READ id)
	Q_PROPERTY(QString Title READ title)
	Q_PROPERTY(QString Status READ status)
	Q_PROPERTY(int WindowId READ windowId)
	Q_PROPERTY(QString IconThemePath READ noName)
	Q_PROPERTY(QString IconName READ noName)
	Q_PROPERTY(StatusNotifierPixmaps IconPixmap READ iconPixmap)
	Q_PROPERTY(QString OverlayIconName READ noName)
	Q_PROPERTY(StatusNotifierPixmaps OverlayIconPixmap READ noPixmap)
	Q_PROPERTY(QString AttentionIconName READ noName)
	Q_PROPERTY(StatusNotifierPixmaps AttentionIconPixmap READ noPixmap)
	Q_PROPERTY(QString AttentionMovieName READ noName)
	Q_PROPERTY(StatusNotifierToolTip ToolTip READ dbusToolTip)
	Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
	Q_PROPERTY(QDBusObjectPath Menu READ menuPath)
public:
	static constexpr char WatcherService[] = "org.kde.StatusNotifierWatcher";
	static constexpr char ItemPath[] = "/StatusNotifierItem";
	static constexpr char MenuPath[] = "/MenuBar";

	// On the session bus, hidden until setVisible(true).
	explicit SystemTrayIcon(QObject *parent = nullptr);
	~SystemTrayIcon() override;

	// Whether the session has a watcher with a tray that shows its items (asked over the bus, a second at most).
	static bool isSystemTrayAvailable();

	QIcon icon() const {
		return mIcon;
	}
	void setIcon(const QIcon &icon);
	QString toolTip() const {
		return mToolTip;
	}
	void setToolTip(const QString &toolTip);
	// The entries of the context menu.
	DBusMenu *menu() const {
		return mMenu;
	}
	bool isVisible() const {
		return mVisible;
	}
	// Shows the icon: the item goes on the bus under a name of its own and is registered with the watcher.
	void setVisible(bool visible);
	// The item's name on the bus ("org.kde.StatusNotifierItem-PID-N").
	QString serviceName() const {
		return mServiceName;
	}

	QString category() const {
		return QStringLiteral("Communications");
	}
	QString id() const;
	QString title() const;
	QString status() const {
		return QStringLiteral("Active");
	}
	int windowId() const {
		return 0;
	}
	QString noName() const {
		return {};
	}
	StatusNotifierPixmaps noPixmap() const {
		return {};
	}
	StatusNotifierPixmaps iconPixmap() const {
		return mPixmaps;
	}
	StatusNotifierToolTip dbusToolTip() const;
	bool itemIsMenu() const {
		return false;
	}
	QDBusObjectPath menuPath() const;

	// The item's methods, called by the tray over the bus.
public slots:
	Q_SCRIPTABLE void Activate(int x, int y);
	Q_SCRIPTABLE void SecondaryActivate(int x, int y);
	Q_SCRIPTABLE void ContextMenu(int x, int y);
	Q_SCRIPTABLE void Scroll(int delta, const QString &orientation);

signals:
	// A click on the icon.
	void activated();

	Q_SCRIPTABLE void NewTitle();
	Q_SCRIPTABLE void NewIcon();
	Q_SCRIPTABLE void NewToolTip();
	Q_SCRIPTABLE void NewStatus(const QString &status);

private:
	void registerWithWatcher();

	QDBusConnection mBus;
	QString mServiceName;
	DBusMenu *mMenu = nullptr;
	QDBusServiceWatcher *mWatcher = nullptr;
	QIcon mIcon;
	StatusNotifierPixmaps mPixmaps;
	QString mToolTip;
	bool mVisible = false;
};

QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierPixmap &pixmap);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierPixmap &pixmap);
QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierToolTip &toolTip);
