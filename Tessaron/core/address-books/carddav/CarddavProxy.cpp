/*
 * Puts a sorting filter over a list of its own and turns removals into calls on that list and its
 * cores. The constructor builds the list, then the filter; the destructor detaches the filter
 * before letting the list go.
 */
#include "CarddavProxy.hpp"

#include "CarddavCore.hpp"
#include "CarddavList.hpp"

// Every row, by display name (by code unit: capital letters first).
class CarddavProxy::SortFilterList : public SortFilterProxy {
public:
	SortFilterList(QAbstractItemModel *list, Qt::SortOrder order) : SortFilterProxy(list, order) {}

	bool filterAcceptsRow(int, const QModelIndex &) const override {
		return true;
	}
	bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override {
		auto left = getItemAtSource<CarddavList, CarddavCore>(sourceLeft.row());
		auto right = getItemAtSource<CarddavList, CarddavCore>(sourceRight.row());
		// A null item is not less on either side; "Zoe" (Z is 90) comes before "adam" (a is 97).
		return left && right && left->getDisplayName() < right->getDisplayName();
	}
};

CarddavProxy::CarddavProxy(QObject *parent) : LimitProxy(parent) {
	mCarddavList = CarddavList::create();
	setSourceModels(new SortFilterList(mCarddavList.get(), Qt::AscendingOrder));
}

CarddavProxy::~CarddavProxy() {
	setSourceModel(nullptr);
	mCarddavList = nullptr;
}

void CarddavProxy::removeAllEntries() {
	mCarddavList->removeAllEntries();
}

void CarddavProxy::removeEntriesWithFilter() {
	for (const auto &core : getShownItemsFromLast<CarddavCore>()) {
		// The row goes at once, without waiting for the engine's removal to refill the list.
		mCarddavList->ListProxy::remove(core.get());
		core->remove();
	}
}

void CarddavProxy::updateView() {
	emit mCarddavList->lUpdate();
}
