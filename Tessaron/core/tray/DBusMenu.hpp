// A flat menu of actions on the session bus in the D-Bus menu protocol (interface com.canonical.dbusmenu), as the
// desktop's tray shows the context menu of a status notifier item: the tray draws the menu itself and tells which
// entry was clicked. Each action is an entry (a separator action a separator line); its text, enabled and visible
// states follow the action's changes.
#pragma once

#include <QDBusContext>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QAction;
class QDBusArgument;

// An entry with its properties and its children (the D-Bus type (ia{sv}av)).
struct DBusMenuLayoutItem {
	int id = 0;
	QVariantMap properties;
	QList<DBusMenuLayoutItem> children;
};
// An entry's properties (ia{sv}).
struct DBusMenuItemProperties {
	int id = 0;
	QVariantMap properties;
};
// One event of a group (isvu).
struct DBusMenuEvent {
	int id = 0;
	QString eventId;
	QDBusVariant data;
	uint timestamp = 0;
};
Q_DECLARE_METATYPE(DBusMenuLayoutItem)
Q_DECLARE_METATYPE(DBusMenuItemProperties)
Q_DECLARE_METATYPE(DBusMenuEvent)

class DBusMenu : public QObject, protected QDBusContext {
	Q_OBJECT
	Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
	Q_PROPERTY(uint Version READ version)
	Q_PROPERTY(QString TextDirection READ textDirection)
	Q_PROPERTY(QString Status READ status)
	Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
	explicit DBusMenu(QObject *parent = nullptr);

	// The entries, in order; the actions stay their owners'. An action deleted leaves the menu.
	void setActions(const QList<QAction *> &actions);
	QList<QAction *> actions() const;
	// The label as the protocol writes it: '_' before the mnemonic letter (Qt's '&'), a literal '_' doubled.
	static QString label(const QString &text);

	uint version() const {
		return 3;
	}
	QString textDirection() const;
	QString status() const {
		return QStringLiteral("normal");
	}
	QStringList iconThemePath() const {
		return {};
	}

	// The protocol's methods, called over the bus.
public slots:
	Q_SCRIPTABLE uint GetLayout(int parentId,
	                            int recursionDepth,
	                            const QStringList &propertyNames,
	                            DBusMenuLayoutItem &layout);
	Q_SCRIPTABLE QList<DBusMenuItemProperties> GetGroupProperties(const QList<int> &ids,
	                                                              const QStringList &propertyNames);
	Q_SCRIPTABLE QDBusVariant GetProperty(int id, const QString &name);
	Q_SCRIPTABLE void Event(int id, const QString &eventId, const QDBusVariant &data, uint timestamp);
	Q_SCRIPTABLE QList<int> EventGroup(const QList<DBusMenuEvent> &events);
	Q_SCRIPTABLE bool AboutToShow(int id);
	Q_SCRIPTABLE QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors);

signals:
	Q_SCRIPTABLE void LayoutUpdated(uint revision, int parent);

private:
	// The action of an entry's id (its place plus one; 0 is the root), null when there is none.
	QAction *actionOf(int id) const;
	QVariantMap properties(int id, const QStringList &names) const;
	bool activate(int id, const QString &eventId);
	// The protocol's error for an id that names no entry.
	void unknown(int id);
	void changed();

	QList<QPointer<QAction>> mActions;
	uint mRevision = 1;
};

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayoutItem &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayoutItem &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemProperties &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemProperties &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuEvent &event);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuEvent &event);
