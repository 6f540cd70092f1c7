#include "CallHistoryProxy.hpp"

#include "CallHistoryList.hpp"
#include "core/App.hpp"

CallHistoryProxy::CallHistoryProxy(QObject *parent) : LimitProxy(parent) {
	mHistoryList = CallHistoryList::create();
	connect(mHistoryList.get(), &CallHistoryList::listAboutToBeReset, this, &CallHistoryProxy::listAboutToBeReset);
	connect(mHistoryList.get(), &CallHistoryList::pageLoaded, this, &CallHistoryProxy::readAhead);
	// The list holds the entries of its filter newest first: the stage keeps them as they are, and goes with this
	// proxy, not with the list.
	auto stage = new SortFilterProxy(mHistoryList.get());
	stage->setParent(this);
	setSourceModels(stage);
	const auto filter = [this]() {
		mHistoryList->setFilter(getFilterText(), getFilterType() == int(FilterType::Address));
	};
	// Fewer rows shown (the view back at its top, a new filter): the list keeps only the pages they need.
	connect(this, &LimitProxy::maxDisplayItemsChanged, this, [this]() {
		const int shown = getMaxDisplayItems();
		if (shown >= 0)
			mHistoryList->keepPages((shown + getDisplayItemsStep() + CallHistoryList::PageSize - 1) /
			                        CallHistoryList::PageSize);
	});
	connect(this, &LimitProxy::filterTextChanged, this, filter);
	connect(this, &LimitProxy::filterTypeChanged, this, filter);
	filter();
	connect(App::getInstance(), &App::currentDateChanged, this, [this]() { emit mHistoryList->lUpdate(true); });
}

CallHistoryList *CallHistoryProxy::getHistoryList() const {
	return mHistoryList.get();
}

void CallHistoryProxy::displayMore() {
	const int max = getMaxDisplayItems();
	if (max < 0) return;
	// Rows still to come from the store are shown as they arrive.
	const int wanted = max + getDisplayItemsStep();
	if (mHistoryList->haveMore())
		setMaxDisplayItems(wanted);
	else
		LimitProxy::displayMore();
	readAhead();
}

void CallHistoryProxy::readAhead() {
	const int shown = getMaxDisplayItems();
	if (shown >= 0 && mHistoryList->getCount() < shown + getDisplayItemsStep()) mHistoryList->loadMore();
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
