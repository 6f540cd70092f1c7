#include "CallHistoryProxy.hpp"

#include <QRegularExpression>

#include "CallHistoryCore.hpp"
#include "CallHistoryList.hpp"
#include "core/App.hpp"

// The list holds the entries oldest first: sorted descending on their row numbers, they come newest first.
class CallHistoryProxy::SortFilterList : public SortFilterProxy {
public:
	SortFilterList(QAbstractItemModel *list, Qt::SortOrder order) : SortFilterProxy(list, order) {}

	bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override {
		auto entry = getItemAtSource<CallHistoryList, CallHistoryCore>(sourceRow);
		// One peer's entries: the address itself, not every address that holds it ("bob@ex.com.au").
		if (mFilterType == int(FilterType::Address)) return entry && entry->getRemoteAddress() == mFilterText;
		if (filterShowsAll()) return true;
		const QRegularExpression search = filterTextExpression();
		return entry &&
		       (search.match(entry->getDisplayName()).hasMatch() || search.match(entry->getRemoteAddress()).hasMatch());
	}

	bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override {
		return sourceLeft.row() < sourceRight.row();
	}
};

CallHistoryProxy::CallHistoryProxy(QObject *parent) : LimitProxy(parent) {
	auto app = App::getInstance();
	if (!app->getCallHistoryList()) app->setCallHistoryList(CallHistoryList::create());
	mHistoryList = app->getCallHistoryList();
	connect(mHistoryList.get(), &CallHistoryList::listAboutToBeReset, this, &CallHistoryProxy::listAboutToBeReset);
	auto stage = new SortFilterList(mHistoryList.get(), Qt::DescendingOrder);
	// The list is shared by every proxy: the stage goes with this proxy, not with the list.
	stage->setParent(this);
	setSourceModels(stage);
	connect(app, &App::currentDateChanged, this, [this]() { emit mHistoryList->lUpdate(true); });
}

void CallHistoryProxy::removeAllEntries() {
	mHistoryList->removeAllEntries();
}

void CallHistoryProxy::removeEntriesWithFilter(QString filter) {
	mHistoryList->removeEntriesWithFilter(filter);
}

void CallHistoryProxy::reload() {
	emit mHistoryList->lUpdate(true);
}
