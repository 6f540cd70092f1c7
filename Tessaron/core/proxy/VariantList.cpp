/*
 * Holds plain values as rows and swaps them all in one reset.
 */
#include "VariantList.hpp"

VariantList::VariantList(QObject *parent) : AbstractListProxy<QVariant>(parent) {}

VariantList::VariantList(const QList<QVariant> &list, QObject *parent) : AbstractListProxy<QVariant>(parent) {
	setModel(list);
}

QList<QVariant> VariantList::getModel() const {
	return mList;
}

void VariantList::setModel(const QList<QVariant> &list) {
	beginResetModel();
	mList = list;
	endResetModel();
	// Emitted after the reset has ended, so that a handler reads the new rows.
	emit modelChanged();
}

void VariantList::replace(int index, const QVariant &value) {
	if (index >= 0 && index < mList.size()) mList[index] = value;
}
