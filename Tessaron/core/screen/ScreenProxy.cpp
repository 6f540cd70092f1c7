/*
 * Puts a sorting stage that hides no row between a ScreenList it owns and the paging of
 * LimitProxy, and forwards the mode and update calls to that list.
 */
#include "ScreenProxy.hpp"

class ScreenProxy::SortFilterList : public SortFilterProxy {
public:
	SortFilterList(QAbstractItemModel *list, Qt::SortOrder order) : SortFilterProxy(list, order) {}

	bool filterAcceptsRow(int, const QModelIndex &) const override {
		return true;
	}
	// By screen index; window rows have none and keep the list's order.
	bool lessThan(const QModelIndex &left, const QModelIndex &right) const override {
		auto list = qobject_cast<ScreenList *>(sourceModel());
		if (!list) return false;
		// A missing key reads as 0, so two window rows compare as equal: 0 < 0 is false both ways.
		const auto index = [list](int row) { return list->getAt(row).value(QStringLiteral("screenIndex")).toInt(); };
		return index(left.row()) < index(right.row());
	}
};

ScreenProxy::ScreenProxy(QObject *parent) : LimitProxy(parent), mList(new ScreenList(this)) {
	setSourceModels(new SortFilterList(mList, Qt::AscendingOrder));
	// The list connected its own update() to this signal first, so its rows are already rebuilt
	// when the proxy emits modeChanged.
	connect(mList, &ScreenList::modeChanged, this, &ScreenProxy::modeChanged);
}

ScreenList::Mode ScreenProxy::getMode() const {
	return mList->getMode();
}

void ScreenProxy::setMode(ScreenList::Mode mode) {
	mList->setMode(mode);
}

void ScreenProxy::update() {
	mList->update();
}
