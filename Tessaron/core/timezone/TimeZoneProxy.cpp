#include "TimeZoneProxy.hpp"

#include "TimeZoneList.hpp"
#include "TimeZoneModel.hpp"

// Every row, in the list's order: the list is sorted when it is built.
class TimeZoneProxy::SortFilterList : public SortFilterProxy {
public:
	explicit SortFilterList(QAbstractItemModel *list) : SortFilterProxy(list) {}

	bool filterAcceptsRow(int, const QModelIndex &) const override {
		return true;
	}
	bool lessThan(const QModelIndex &left, const QModelIndex &right) const override {
		auto a = sourceModel()->data(left, 1).value<TimeZoneModel *>();
		auto b = sourceModel()->data(right, 1).value<TimeZoneModel *>();
		if (!a || !b) return !a && b;
		return TimeZoneList::lessThan(*a, *b);
	}
};

TimeZoneProxy::TimeZoneProxy(QObject *parent) : LimitProxy(parent), mList(TimeZoneList::create()) {
	auto stage = new SortFilterList(mList.get());
	// The list goes with this proxy; the stage with it.
	stage->setParent(this);
	setSourceModels(stage);
}

int TimeZoneProxy::getIndex(TimeZoneModel *model) const {
	auto stage = qobject_cast<SortFilterProxy *>(sourceModel());
	if (!stage) return -1;
	const QTimeZone zone = model ? model->getTimeZone() : QTimeZone::systemTimeZone();
	const QModelIndex listIndex = mList->index(mList->get(zone), 0);
	if (!listIndex.isValid()) return -1;
	return mapFromSource(stage->mapFromSource(listIndex)).row();
}
