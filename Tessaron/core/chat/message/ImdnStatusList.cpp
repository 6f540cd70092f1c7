/*
 * Holds a message's delivery states as a list model, replaced as a whole and handed out by value,
 * one status per row.
 */
#include "ImdnStatusList.hpp"

#include <QJSEngine>

#include "core/App.hpp"
#include "tool/thread/DeferredDeletion.hpp"

// The constructor checks for the main thread, so create() must be called there too.
QSharedPointer<ImdnStatusList> ImdnStatusList::create() {
	QSharedPointer<ImdnStatusList> list(new ImdnStatusList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	return list;
}

ImdnStatusList::ImdnStatusList(QObject *parent) : AbstractListProxy<ImdnStatus>(parent) {
	mustBeInMainThread(getClassName());
	// Shared pointers own the list, so the QML engine must not delete it.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ImdnStatusList::~ImdnStatusList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

QList<ImdnStatus> ImdnStatusList::getImdnStatusList() const {
	return mList;
}

void ImdnStatusList::setImdnStatusList(QList<ImdnStatus> list) {
	resetData(list);
}

QVariant ImdnStatusList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role)) return QVariant();
	return QVariant::fromValue(mList.at(index.row()));
}
