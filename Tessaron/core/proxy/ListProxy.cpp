/*
 * Rows live in mList as shared pointers, and data() hands out the bare object of each. A side
 * table, mHandles, keeps the QML handles made for rows, keyed by object address. It is pruned
 * after removals, after resets and at the end of replaceData(), so a handle goes once no row holds
 * its object.
 */
#include "ListProxy.hpp"

#include <QDebug>
#include <QQmlApplicationEngine>
#include <QThread>
#include <algorithm>

#include "core/App.hpp"

ListProxy::ListProxy(QObject *parent) : AbstractListProxy<QSharedPointer<QObject>>(parent) {
	connect(this, &QAbstractItemModel::rowsRemoved, this, &ListProxy::forgetHandles);
	connect(this, &QAbstractItemModel::modelReset, this, &ListProxy::forgetHandles);
}

ListProxy::~ListProxy() {
	// The base empties the rows after this part is gone: no handle is looked after any more.
	disconnect(this, &QAbstractItemModel::rowsRemoved, this, &ListProxy::forgetHandles);
	disconnect(this, &QAbstractItemModel::modelReset, this, &ListProxy::forgetHandles);
}

// A key is compared with the rows by address and never dereferenced, so it may belong to an object
// already destroyed.
void ListProxy::forgetHandles() {
	for (auto entry = mHandles.begin(); entry != mHandles.end();)
		entry = get(const_cast<QObject *>(entry.key())) ? std::next(entry) : mHandles.erase(entry);
}

// Without an application or engine, or on another thread than the engine's, the answer is false
// and the handle stays in use.
bool ListProxy::collected(QObject *handle) {
	App *app = App::getInstance();
	QQmlEngine *engine = app ? app->getEngine() : nullptr;
	return engine && engine->thread() == QThread::currentThread() && engine->newQObject(handle).isNull();
}

QVariant ListProxy::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role)) return QVariant();
	return QVariant::fromValue(mList.at(index.row()).get());
}

// If an object stands in several rows, the first one is found.
QSharedPointer<QObject> ListProxy::get(QObject *itemToGet, int *index) const {
	for (int row = 0; row < mList.size(); ++row) {
		if (mList.at(row).get() == itemToGet) {
			if (index) *index = row;
			return mList.at(row);
		}
	}
	if (index) *index = -1;
	return nullptr;
}

bool ListProxy::remove(QObject *itemToRemove) {
	if (!itemToRemove) return false;
	const QString className = classNameOf(itemToRemove);
	qInfo().noquote().nospace() << "Removing " << className << " : " << itemToRemove;
	int row = -1;
	get(itemToRemove, &row);
	if (row >= 0 && removeRow(row, QModelIndex())) return true;
	// An object that was not found is logged with the list size as index: Count=3, index=3 means
	// no such row, while a smaller index means removeRow() refused.
	qWarning().noquote().nospace() << "Item not found. Unable to remove " << className << " : " << itemToRemove
	                               << ", Count=" << mList.size() << ", index=" << (row >= 0 ? row : mList.size());
	return false;
}

bool ListProxy::remove(QSharedPointer<QObject> itemToRemove) {
	return remove(itemToRemove.get());
}

// From five rows to three, rows 3 and 4 are removed and 0 to 2 overwritten; from two to five, 0
// and 1 are overwritten and 2 to 4 inserted.
void ListProxy::replaceData(const QList<QSharedPointer<QObject>> &items) {
	const int kept = int(std::min(mList.size(), items.size()));
	if (mList.size() > kept) removeRows(kept, int(mList.size()) - kept);
	for (int row = 0; row < kept; ++row)
		mList[row] = items.at(row);
	if (kept > 0) emit dataChanged(index(0, 0), index(kept - 1, 0));
	if (items.size() > kept) {
		beginInsertRows(QModelIndex(), kept, int(items.size()) - 1);
		mList.append(items.mid(kept));
		endInsertRows();
	}
	// Overwritten rows emit neither rowsRemoved nor modelReset, so the handles of their former
	// objects must be dropped here.
	forgetHandles();
}

void ListProxy::resetData() {
	beginResetModel();
	mList.clear();
	endResetModel();
}

bool ListProxy::isUpdating() const {
	return mIsUpdating;
}

void ListProxy::setIsUpdating(bool updating) {
	if (mIsUpdating == updating) return;
	mIsUpdating = updating;
	emit isUpdatingChanged();
}

QString ListProxy::classNameOf(const QObject *object) {
	return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
}
