// A list of values of type T shown as the rows of a one-role model ("$modelData"), whose insertions,
// removals and resets send exactly the Qt model signals that describe them. GUI thread only.
#pragma once

#include <QList>
#include <QVariant>

#include "Proxy.hpp"

template <class T> class AbstractListProxy : public Proxy {
public:
	explicit AbstractListProxy(QObject *parent = nullptr) : Proxy(parent) {}
	~AbstractListProxy() override {
		beginResetModel();
		mList.clear();
		endResetModel();
	}

	// The list is flat: no row has rows under it (proxies over it ask).
	int rowCount(const QModelIndex &parent = QModelIndex()) const override {
		return parent.isValid() ? 0 : int(mList.size());
	}
	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override {
		if (!isValidRow(index, role)) return QVariant();
		return QVariant::fromValue(mList.at(index.row()));
	}
	QHash<int, QByteArray> roleNames() const override {
		return {{Qt::DisplayRole, "$modelData"}};
	}

	// A copy of the row's item; a default T outside the list.
	virtual T getAt(int index) const {
		return index < 0 || index >= mList.size() ? T() : mList.at(index);
	}

	virtual void add(T item) {
		const int row = rowCount();
		beginInsertRows(QModelIndex(), row, row);
		mList.append(item);
		endInsertRows();
	}
	virtual void add(QList<T> items) {
		if (items.isEmpty()) return;
		const int row = rowCount();
		beginInsertRows(QModelIndex(), row, row + int(items.size()) - 1);
		mList.append(items);
		endInsertRows();
	}
	virtual void prepend(T item) {
		insert(0, std::move(item));
	}
	// Before the item in `row` (at the end for the row past the last).
	virtual void insert(int row, T item) {
		beginInsertRows(QModelIndex(), row, row);
		mList.insert(row, std::move(item));
		endInsertRows();
	}
	virtual void prepend(QList<T> items) {
		if (items.isEmpty()) return;
		beginInsertRows(QModelIndex(), 0, int(items.size()) - 1);
		items.append(mList);
		mList = items;
		endInsertRows();
	}

	virtual bool removeRow(int row, const QModelIndex &parent = QModelIndex()) {
		return removeRows(row, 1, parent);
	}
	bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override {
		if (row < 0 || count <= 0 || row + count - 1 >= mList.size()) return false;
		beginRemoveRows(parent, row, row + count - 1);
		// Only the list's references go: a shared object is destroyed by its own deleter when nothing else
		// holds it.
		for (int i = 0; i < count; ++i)
			mList.removeAt(row);
		endRemoveRows();
		return true;
	}

	void clearData() override {
		beginResetModel();
		mList.clear();
		endResetModel();
	}
	virtual void resetData(QList<T> newData) {
		beginResetModel();
		mList = newData;
		endResetModel();
	}

protected:
	bool isValidRow(const QModelIndex &index, int role) const {
		return index.isValid() && index.row() < mList.size() && role == Qt::DisplayRole;
	}

	QList<T> mList;
};
