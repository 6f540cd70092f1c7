// The sort-filter stage of a list shown whole in its own row order (ascending) or in the reverse of it
// (descending). GUI thread.
#pragma once

#include "SortFilterProxy.hpp"

class RowOrderProxy : public SortFilterProxy {
public:
	RowOrderProxy(QAbstractItemModel *list, Qt::SortOrder order) : SortFilterProxy(list, order) {}

	bool filterAcceptsRow(int, const QModelIndex &) const override {
		return true;
	}
	bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override {
		return sourceLeft.row() < sourceRight.row();
	}
};
