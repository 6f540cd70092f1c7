// A list of named items and a sort-filter stage over it, shared by the proxy tests.
#pragma once

#include "core/proxy/ListProxy.hpp"
#include "core/proxy/SortFilterProxy.hpp"

class NamedItem : public QObject {
	Q_OBJECT
public:
	NamedItem(const QString &name, int value) : name(name), value(value) {}
	QString name;
	int value;
};

class NamedList : public ListProxy {
	Q_OBJECT
public:
	void addNamed(const QString &name, int value) {
		add(QSharedPointer<NamedItem>(new NamedItem(name, value), &QObject::deleteLater));
	}
};

// Keeps the names that contain the filter text; filter type 1 keeps even values only. Sorted by value.
class NameFilter : public SortFilterProxy {
	Q_OBJECT
public:
	using SortFilterProxy::SortFilterProxy;
	mutable int filterCalls = 0;

protected:
	bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override {
		++filterCalls;
		auto item = getItemAtSource<NamedList, NamedItem>(sourceRow);
		return item && item->name.contains(mFilterText, Qt::CaseInsensitive) &&
		       (mFilterType != 1 || item->value % 2 == 0);
	}
	bool lessThan(const QModelIndex &left, const QModelIndex &right) const override {
		auto list = qobject_cast<NamedList *>(sourceModel());
		return list->getAt(left.row()).objectCast<NamedItem>()->value <
		       list->getAt(right.row()).objectCast<NamedItem>()->value;
	}
};

// The values of the rows a proxy shows, in row order.
template <class Proxy> QList<int> shownValues(const Proxy &proxy) {
	QList<int> values;
	for (int row = 0; row < proxy.rowCount(); ++row)
		values.append(qobject_cast<NamedItem *>(proxy.getAt(row).template value<QObject *>())->value);
	return values;
}
