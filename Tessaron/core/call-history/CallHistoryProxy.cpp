#include "CallHistoryProxy.hpp"

#include <utility>

#include "CallHistoryList.hpp"
#include "core/App.hpp"

CallHistoryProxy::CallHistoryProxy(QObject *parent) : LimitProxy(parent) {
	auto app = App::getInstance();
	if (!app->getCallHistoryList()) app->setCallHistoryList(CallHistoryList::create());
	mHistoryList = app->getCallHistoryList();
	showList(mHistoryList.get());
	// Fewer rows shown (the view back at its top, a new filter): the list keeps only the rows they need. Once the
	// view has set both, in whichever order its bindings come: the rows dropped for the first would be read again.
	connect(this, &LimitProxy::maxDisplayItemsChanged, this, &CallHistoryProxy::keepShownRows, Qt::QueuedConnection);
	connect(this, &LimitProxy::displayItemsStepChanged, this, &CallHistoryProxy::keepShownRows, Qt::QueuedConnection);
	connect(this, &LimitProxy::filterTextChanged, this, &CallHistoryProxy::applyFilter);
	connect(this, &LimitProxy::filterTypeChanged, this, &CallHistoryProxy::applyFilter);
	connect(app, &App::currentDateChanged, this, [this]() { emit getHistoryList()->lUpdate(true); });
}

CallHistoryList *CallHistoryProxy::getHistoryList() const {
	return mFilteredList ? mFilteredList.get() : mHistoryList.get();
}

void CallHistoryProxy::applyFilter() {
	const QString text = getFilterText();
	const bool exactAddress = getFilterType() == int(FilterType::Address);
	if (!exactAddress && (text.isEmpty() || text == QLatin1String("*"))) {
		const auto filtered = std::exchange(mFilteredList, nullptr);
		showList(mHistoryList.get());
	} else if (mFilteredList) {
		mFilteredList->setFilter(text, exactAddress);
	} else {
		// The shared list no longer keeps rows for this view.
		mHistoryList->keepRows(this, 0);
		mFilteredList = CallHistoryList::create(text, exactAddress);
		showList(mFilteredList.get());
	}
}

void CallHistoryProxy::showList(CallHistoryList *list) {
	auto stage = qobject_cast<SortFilterProxy *>(sourceModel());
	if (stage && stage->sourceModel() == list) return;
	for (const auto &connection : std::as_const(mListConnections))
		disconnect(connection);
	mListConnections = {
	    connect(list, &CallHistoryList::listAboutToBeReset, this, &CallHistoryProxy::listAboutToBeReset),
	    connect(list, &CallHistoryList::pageLoaded, this, &CallHistoryProxy::readAhead)};
	// The list holds the entries of its filter newest first: the stage keeps them as they are, and goes with this
	// proxy, not with the list.
	if (stage) {
		stage->setSourceModel(list);
	} else {
		stage = new SortFilterProxy(list);
		stage->setParent(this);
	}
	setSourceModels(stage);
	keepShownRows();
	readAhead();
}

void CallHistoryProxy::keepShownRows() {
	const int shown = getMaxDisplayItems();
	// What it shows, and the step it shows next without waiting for the store.
	if (shown >= 0) getHistoryList()->keepRows(this, shown + getDisplayItemsStep());
}

void CallHistoryProxy::displayMore() {
	const int max = getMaxDisplayItems();
	if (max < 0) return;
	// Rows still to come from the store are shown as they arrive.
	const int wanted = max + getDisplayItemsStep();
	if (getHistoryList()->haveMore())
		setMaxDisplayItems(wanted);
	else
		LimitProxy::displayMore();
	readAhead();
}

void CallHistoryProxy::readAhead() {
	const int shown = getMaxDisplayItems();
	if (shown >= 0 && getHistoryList()->getCount() < shown + getDisplayItemsStep()) getHistoryList()->loadMore();
}

void CallHistoryProxy::removeAllEntries() {
	getHistoryList()->removeAllEntries();
}

void CallHistoryProxy::removeEntriesWithFilter(QString filter) {
	getHistoryList()->removeEntriesWithFilter(filter);
}

void CallHistoryProxy::reload() {
	emit getHistoryList()->lUpdate(true);
}
