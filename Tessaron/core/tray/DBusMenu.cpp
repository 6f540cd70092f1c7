/*
 * Serves a list of QActions as a com.canonical.dbusmenu menu. setActions() stores guarded
 * pointers, and an entry's id is its position plus one, with 0 for the root. Requests read the
 * live actions through actionOf() and properties(), so no copy of their state has to be kept in
 * step. Changes in an action lead to changed(), which raises the revision and tells the tray to
 * read the layout again; clicks come back through activate(), which triggers the action later from
 * the event loop.
 */
#include "DBusMenu.hpp"

#include <QAction>
#include <QActionGroup>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QGuiApplication>

namespace {
constexpr int MenuRootId = 0;
const QString MenuUnknownIdError = QStringLiteral("com.canonical.dbusmenu.UnknownId");

// Qt D-Bus can marshal a custom type only after its registration. The function-local static makes
// this run once, however many menus are created.
void registerMenuTypes() {
	static const bool registered = [] {
		qDBusRegisterMetaType<DBusMenuLayoutItem>();
		qDBusRegisterMetaType<DBusMenuItemProperties>();
		qDBusRegisterMetaType<QList<DBusMenuItemProperties>>();
		qDBusRegisterMetaType<DBusMenuEvent>();
		qDBusRegisterMetaType<QList<DBusMenuEvent>>();
		return true;
	}();
	Q_UNUSED(registered)
}
} // namespace

DBusMenu::DBusMenu(QObject *parent) : QObject(parent) {
	registerMenuTypes();
}

void DBusMenu::setActions(const QList<QAction *> &actions) {
	// Old connections go first: an action present in both lists would otherwise report each change
	// twice.
	for (const auto &action : std::as_const(mActions))
		if (action) disconnect(action, nullptr, this, nullptr);
	mActions.clear();
	for (QAction *action : actions) {
		mActions.append(action);
		connect(action, &QAction::changed, this, &DBusMenu::changed);
		// Qt clears QPointers before it emits destroyed, so the entry already reads as null when
		// the tray is told. Its slot stays in the list, which keeps the ids of the later entries
		// unchanged until the next setActions().
		connect(action, &QObject::destroyed, this, &DBusMenu::changed);
	}
	changed();
}

QList<QAction *> DBusMenu::actions() const {
	QList<QAction *> actions;
	for (const auto &action : mActions)
		if (action) actions.append(action);
	return actions;
}

// Example: "&Save my_file && quit" becomes "_Save my__file & quit". A lone '&' at the very end
// marks no letter and is dropped.
QString DBusMenu::label(const QString &text) {
	QString label;
	label.reserve(text.size());
	for (qsizetype i = 0; i < text.size(); ++i) {
		const QChar c = text[i];
		if (c == QLatin1Char('_')) {
			label += QStringLiteral("__");
		} else if (c == QLatin1Char('&')) {
			// "&&" is a literal '&'; a lone '&' marks the next letter.
			if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
				label += c;
				// Skips the second '&' of the pair, which would otherwise be read as a mnemonic
				// mark.
				++i;
			} else if (i + 1 < text.size()) {
				label += QLatin1Char('_');
			}
		} else {
			label += c;
		}
	}
	return label;
}

QString DBusMenu::textDirection() const {
	return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

// With three actions, ids 1 to 3 map to indexes 0 to 2; 0, negative ids and 4 give null, as does
// an id whose action was destroyed.
QAction *DBusMenu::actionOf(int id) const {
	return id > MenuRootId && id <= mActions.size() ? mActions[id - 1].data() : nullptr;
}

// Builds the full map first and then cuts it down to the requested names; an empty list of names
// means no filter. An id without an entry gives an empty map, so callers that must report an error
// check the id themselves.
QVariantMap DBusMenu::properties(int id, const QStringList &names) const {
	QVariantMap properties;
	if (id == MenuRootId) {
		properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
	} else if (QAction *action = actionOf(id)) {
		if (action->isSeparator()) {
			properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
		} else {
			properties.insert(QStringLiteral("label"), label(action->text()));
			if (action->isCheckable()) {
				properties.insert(QStringLiteral("toggle-type"),
				                  action->actionGroup() && action->actionGroup()->isExclusive()
				                      ? QStringLiteral("radio")
				                      : QStringLiteral("checkmark"));
				properties.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
			}
		}
		// The protocol's defaults (enabled and visible) go unsaid.
		if (!action->isEnabled()) properties.insert(QStringLiteral("enabled"), false);
		if (!action->isVisible()) properties.insert(QStringLiteral("visible"), false);
	}
	// erase() returns the next iterator, so the loop header does not advance it.
	if (!names.isEmpty())
		for (auto it = properties.begin(); it != properties.end();)
			it = names.contains(it.key()) ? std::next(it) : properties.erase(it);
	return properties;
}

// A depth of 0 asks for the entry alone; other values, -1 (no limit) included, give the same
// result here because there is one level of children. Destroyed actions are skipped while the
// others keep their ids. The revision returned can be matched with the one in LayoutUpdated.
uint DBusMenu::GetLayout(int parentId,
                         int recursionDepth,
                         const QStringList &propertyNames,
                         DBusMenuLayoutItem &layout) {
	if (parentId != MenuRootId && !actionOf(parentId)) {
		unknown(parentId);
		return mRevision;
	}
	layout.id = parentId;
	layout.properties = properties(parentId, propertyNames);
	// The menu is flat: only the root has children.
	if (parentId == MenuRootId && recursionDepth != 0)
		for (int id = 1; id <= mActions.size(); ++id)
			if (mActions[id - 1]) layout.children.append({id, properties(id, propertyNames), {}});
	return mRevision;
}

// Ids without an entry are left out of the answer rather than reported as an error.
QList<DBusMenuItemProperties> DBusMenu::GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames) {
	QList<DBusMenuItemProperties> result;
	for (const int id : ids)
		if (id == MenuRootId || actionOf(id)) result.append({id, properties(id, propertyNames)});
	return result;
}

QDBusVariant DBusMenu::GetProperty(int id, const QString &name) {
	if (id != MenuRootId && !actionOf(id)) {
		unknown(id);
		// After an error reply Qt D-Bus ignores the slot's return value, so this one just
		// satisfies the signature.
		return QDBusVariant(QVariant(0));
	}
	const QVariantMap all = properties(id, {name});
	// A property left unsaid has its default; the caller gets an empty text rather than an invalid variant.
	return QDBusVariant(all.value(name, QString()));
}

// Returns whether the id exists, not whether something was triggered: the root, a disabled entry
// or an event other than "clicked" still gives true.
bool DBusMenu::activate(int id, const QString &eventId) {
	QAction *action = actionOf(id);
	if (!action && id != MenuRootId) return false;
	// Triggered after the answer has left: the action may end the program or reopen the menu.
	if (action && eventId == QLatin1String("clicked") && action->isEnabled() && !action->isSeparator())
		QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
	return true;
}

void DBusMenu::Event(int id, const QString &eventId, const QDBusVariant &, uint) {
	if (!activate(id, eventId)) unknown(id);
}

// The call fails as a whole only when none of its ids is known. With three entries, events for 2
// and 9 return [9]; events for 8 and 9 raise an error naming 8. An empty group is no error.
QList<int> DBusMenu::EventGroup(const QList<DBusMenuEvent> &events) {
	QList<int> idErrors;
	for (const auto &event : events)
		if (!activate(event.id, event.eventId)) idErrors.append(event.id);
	if (!events.isEmpty() && idErrors.size() == events.size()) unknown(idErrors.first());
	return idErrors;
}

// Nothing has to be prepared before showing, since changes are announced as they happen.
bool DBusMenu::AboutToShow(int) {
	return false;
}

// The returned list holds the ids that need an update, so it is empty; unknown ids go into the
// output parameter.
QList<int> DBusMenu::AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors) {
	for (const int id : ids)
		if (id != MenuRootId && !actionOf(id)) idErrors.append(id);
	return {};
}

void DBusMenu::unknown(int id) {
	// An error reply needs a D-Bus message to answer, which a direct C++ call does not have.
	if (calledFromDBus()) sendErrorReply(MenuUnknownIdError, QStringLiteral("No menu entry %1").arg(id));
}

// The revision rises before the signal, so the signal carries the new number. Naming the root as
// parent covers the whole menu.
void DBusMenu::changed() {
	++mRevision;
	emit LayoutUpdated(mRevision, MenuRootId);
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayoutItem &item) {
	argument.beginStructure();
	argument << item.id << item.properties;
	// A D-Bus signature cannot contain itself, so children travel as variants. Stating the element
	// type keeps the signature "av" even with no children.
	argument.beginArray(QMetaType::fromType<QDBusVariant>());
	for (const auto &child : item.children)
		argument << QDBusVariant(QVariant::fromValue(child));
	argument.endArray();
	argument.endStructure();
	return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayoutItem &item) {
	argument.beginStructure();
	argument >> item.id >> item.properties;
	argument.beginArray();
	// The target may already hold children, and the loop below appends.
	item.children.clear();
	while (!argument.atEnd()) {
		QDBusVariant child;
		argument >> child;
		// The cast comes back to this operator for the child, and so reads nested levels too.
		item.children.append(qdbus_cast<DBusMenuLayoutItem>(child.variant()));
	}
	argument.endArray();
	argument.endStructure();
	return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemProperties &item) {
	argument.beginStructure();
	argument << item.id << item.properties;
	argument.endStructure();
	return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemProperties &item) {
	argument.beginStructure();
	argument >> item.id >> item.properties;
	argument.endStructure();
	return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuEvent &event) {
	argument.beginStructure();
	argument << event.id << event.eventId << event.data << event.timestamp;
	argument.endStructure();
	return argument;
}

// Fields must be read in the order the matching operator<< writes them, since D-Bus structures
// carry no field names.
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuEvent &event) {
	argument.beginStructure();
	argument >> event.id >> event.eventId >> event.data >> event.timestamp;
	argument.endStructure();
	return argument;
}
