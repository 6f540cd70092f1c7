/*
 * Shows the first rows of a sorting and filtering stage, up to a limit that can grow; a limit of
 * -1 shows them all. Filter text and type live in the stage: the accessors here pass them on, and
 * the stage's change signals are repeated. Rows that come or go in the list below, or in the
 * stage, make the proxy adjust its limit or filter again. The initial count, the limit and the
 * step correct one another in their setters.
 */
#include "LimitProxy.hpp"

LimitProxy::LimitProxy(QObject *parent) : QSortFilterProxyModel(parent) {
	connect(this, &LimitProxy::rowsInserted, this, &LimitProxy::countChanged);
	connect(this, &LimitProxy::rowsRemoved, this, &LimitProxy::countChanged);
	connect(this, &LimitProxy::modelReset, this, &LimitProxy::countChanged);
	connect(this, &LimitProxy::countChanged, this, &LimitProxy::haveMoreChanged);
}

void LimitProxy::setSourceModels(SortFilterProxy *firstList) {
	// The former stage and its list must stop driving this proxy once another stage takes over.
	for (const auto &connection : mStageConnections)
		disconnect(connection);
	mStageConnections.clear();
	if (auto list = firstList->sourceModel()) {
		mStageConnections << connect(list, &QAbstractItemModel::rowsInserted, this, &LimitProxy::onAdded)
		                  << connect(list, &QAbstractItemModel::rowsRemoved, this, &LimitProxy::onRemoved);
	}
	mStageConnections << connect(firstList, &SortFilterProxy::filterTextChanged, this, &LimitProxy::filterTextChanged)
	                  << connect(firstList, &SortFilterProxy::filterTypeChanged, this, &LimitProxy::filterTypeChanged);
	// The filter set so far moves to the new stage. This has to precede setSourceModel(), after
	// which getStage() returns the new stage.
	if (auto previous = getStage()) {
		firstList->setFilterType(previous->getFilterType());
		firstList->setFilterText(previous->getFilterText());
	}
	QSortFilterProxyModel::setSourceModel(firstList);
	// Connected after setSourceModel() because Qt calls slots in connection order: the base class
	// handles the rows first, and onStageRowsMoved() then sees the new count.
	mStageConnections << connect(firstList, &QAbstractItemModel::rowsInserted, this, &LimitProxy::onStageRowsMoved)
	                  << connect(firstList, &QAbstractItemModel::rowsRemoved, this, &LimitProxy::onStageRowsMoved);
}

bool LimitProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
	// The row is the stage's, counted after sorting and filtering: a limit of 5 keeps rows 0 to 4.
	return mMaxDisplayItems == -1 || sourceRow < mMaxDisplayItems;
}

void LimitProxy::invalidateFilter() {
	QSortFilterProxyModel::invalidateFilter();
}

void LimitProxy::displayMore() {
	const int count = getCount();
	// With 50 rows, a limit of 20 and a step of 20, the limit goes to 40, then to 50 (60 is cut to
	// the row count); a further call changes nothing.
	const int newCount = getDisplayCount(getSourceCount(), mMaxDisplayItems + mDisplayItemsStep);
	if (newCount != count) setMaxDisplayItems(newCount);
}

QVariant LimitProxy::getAt(int atIndex) const {
	if (!sourceModel()) return QVariant();
	return sourceModel()->data(mapToSource(index(atIndex, 0)), Qt::DisplayRole);
}

QVariantList LimitProxy::getAll() const {
	QVariantList items;
	for (int row = 0; row < rowCount(); ++row) {
		const QModelIndex sourceIndex = mapToSource(index(row, 0));
		if (sourceIndex.isValid()) items.append(sourceModel()->data(sourceIndex, Qt::DisplayRole));
	}
	return items;
}

int LimitProxy::getCount() const {
	return rowCount(QModelIndex());
}

bool LimitProxy::getHaveMore() const {
	// Compares with the stage's rows, so those its filter hides do not count as more.
	return getCount() < getSourceCount();
}

int LimitProxy::getDisplayCount(int listCount, int maxCount) {
	// For 50 rows, a limit of 20 gives 20 and a negative one gives 50; for 15 rows, a limit of 20
	// gives 15.
	return maxCount >= 0 && maxCount < listCount ? maxCount : listCount;
}

int LimitProxy::getDisplayCount(int listCount) const {
	return getDisplayCount(listCount, mMaxDisplayItems);
}

int LimitProxy::getInitialDisplayItems() const {
	return mInitialDisplayItems;
}

void LimitProxy::setInitialDisplayItems(int initialItems) {
	if (mInitialDisplayItems == initialItems) return;
	mInitialDisplayItems = initialItems;
	// An initial count of 20 raises a limit of 10 to 20. The field is set before this call, so
	// setMaxDisplayItems() finds nothing to correct in return.
	if (initialItems >= mMaxDisplayItems) setMaxDisplayItems(initialItems);
	if (mDisplayItemsStep <= 0) setDisplayItemsStep(initialItems);
	emit initialDisplayItemsChanged();
}

int LimitProxy::getMaxDisplayItems() const {
	return mMaxDisplayItems;
}

void LimitProxy::setMaxDisplayItems(int maxItems) {
	if (mMaxDisplayItems == maxItems) return;
	const int sourceCount = getSourceCount();
	// Taken before the limit changes, to tell below whether the shown rows differ: going from 30
	// to 40 with 12 rows needs no new filtering.
	const int oldDisplayed = getDisplayCount(sourceCount);
	mMaxDisplayItems = maxItems;
	// A limit of 5 pulls an initial count of 20 down to 5; the nested call back into this setter
	// ends at its equality test.
	if (maxItems < mInitialDisplayItems) setInitialDisplayItems(maxItems);
	if (mDisplayItemsStep < 1) setDisplayItemsStep(maxItems);
	emit maxDisplayItemsChanged();
	// Rows shown or hidden at the end: a view keeps the items of the others.
	if (sourceModel() && getDisplayCount(sourceCount) != oldDisplayed) invalidateFilter();
}

int LimitProxy::getDisplayItemsStep() const {
	return mDisplayItemsStep;
}

void LimitProxy::setDisplayItemsStep(int step) {
	// Zero and negative steps are ignored, so the last usable step stays.
	if (step <= 0 || step == mDisplayItemsStep) return;
	mDisplayItemsStep = step;
	emit displayItemsStepChanged();
}

QString LimitProxy::getFilterText() const {
	auto stage = getStage();
	return stage ? stage->getFilterText() : QString();
}

void LimitProxy::setFilterText(const QString &filter) {
	if (auto stage = getStage()) stage->setFilterText(filter);
}

int LimitProxy::getFilterType() const {
	auto stage = getStage();
	return stage ? stage->getFilterType() : 0;
}

void LimitProxy::setFilterType(int filterType) {
	if (auto stage = getStage()) stage->setFilterType(filterType);
}

void LimitProxy::onAdded() {
	// Keeps a new row visible even when the view is at its limit.
	if (mMaxDisplayItems > 0 && getSourceCount() >= mMaxDisplayItems) setMaxDisplayItems(mMaxDisplayItems + 1);
}

void LimitProxy::onRemoved() {
	// The row that moves up into the limit is shown.
	if (mMaxDisplayItems > 0 && getSourceCount() >= mMaxDisplayItems) invalidateFilter();
}

SortFilterProxy *LimitProxy::getStage() const {
	// Null before a stage is set; the filter getters then return an empty text or 0, and the
	// setters do nothing.
	return qobject_cast<SortFilterProxy *>(sourceModel());
}

int LimitProxy::getSourceCount() const {
	return sourceModel() ? sourceModel()->rowCount() : 0;
}

void LimitProxy::onStageRowsMoved() {
	// Qt filters only the rows that arrive: rows pushed past the limit would stay, rows pulled under it would
	// stay hidden.
	if (mMaxDisplayItems >= 0 && getCount() != getDisplayCount(getSourceCount())) invalidateFilter();
	// A stage that grows past the limit can leave the shown count unchanged and still make
	// getHaveMore() true, so countChanged() alone would not tell.
	emit haveMoreChanged();
}
