/*
 * Adapts the call list to a view by caching one handle, filtering rows and relaying signals. Reads
 * go to whichever CallList is the source, and writes of the current call go there too. The cached
 * handle changes only when the list's signal comes back through resetCurrentCall(). Without a
 * CallList as source, getters give null or false and the setter does nothing.
 */
#include "CallProxy.hpp"

#include <QRegularExpression>

#include "CallCore.hpp"
#include "CallGui.hpp"
#include "CallList.hpp"

CallProxy::CallProxy(QObject *parent) : SortFilterProxy() {
	setParent(parent);
	connect(this, &CallProxy::rowsInserted, this, &CallProxy::countChanged);
	connect(this, &CallProxy::rowsRemoved, this, &CallProxy::countChanged);
	connect(this, &CallProxy::modelReset, this, &CallProxy::countChanged);
}

CallGui *CallProxy::getCurrentCall() {
	auto list = qobject_cast<CallList *>(sourceModel());
	if (!mCurrentCall && list) mCurrentCall = list->getCurrentCall();
	return mCurrentCall;
}

void CallProxy::setCurrentCall(CallGui *call) {
	if (auto list = qobject_cast<CallList *>(sourceModel())) list->setCurrentCall(call);
}

// The cached handle is dropped before the signal, so a listener that reads currentCall again gets
// the list's new one.
void CallProxy::resetCurrentCall() {
	mCurrentCall = nullptr;
	// The row left out is the current call's: another current call is another row.
	if (!mShowCurrentCall) invalidateFilter();
	emit currentCallChanged();
}

bool CallProxy::getHaveCall() const {
	auto list = qobject_cast<CallList *>(sourceModel());
	return list && list->getHaveCall();
}

bool CallProxy::showCurrentCall() const {
	return mShowCurrentCall;
}

void CallProxy::setShowCurrentCall(bool show) {
	if (mShowCurrentCall == show) return;
	mShowCurrentCall = show;
	invalidateFilter();
	emit showCurrentCallChanged();
}

void CallProxy::setSourceModel(QAbstractItemModel *model) {
	// sourceModel() is still the former list here; both directions are cut, or its signals would
	// keep resetting this proxy.
	if (auto old = qobject_cast<CallList *>(sourceModel())) {
		disconnect(this, nullptr, old, nullptr);
		disconnect(old, nullptr, this, nullptr);
	}
	if (auto list = qobject_cast<CallList *>(model)) {
		connect(list, &CallList::currentCallChanged, this, &CallProxy::resetCurrentCall, Qt::QueuedConnection);
		connect(list, &CallList::haveCallChanged, this, &CallProxy::haveCallChanged, Qt::QueuedConnection);
		connect(this, &CallProxy::lMergeAll, list, &CallList::lMergeAll);
	}
	SortFilterProxy::setSourceModel(model);
}

bool CallProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
	const bool all = filterShowsAll();
	auto list = qobject_cast<CallList *>(sourceModel());
	auto call = getItemAtSource<CallList, CallCore>(sourceRow);
	// Tested before the text filter, so the current call stays hidden even when the filter shows
	// all.
	if (!mShowCurrentCall && list && call && call == list->getCurrentCallCore()) return false;
	if (all) return true;
	return call && filterTextExpression().match(call->getRemoteAddress()).hasMatch();
}

bool CallProxy::lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const {
	auto left = getItemAtSource<CallList, CallCore>(sourceLeft.row());
	auto right = getItemAtSource<CallList, CallCore>(sourceRight.row());
	// A missing call makes both orders false, so the two rows count as equal.
	return left && right && left->getRemoteAddress() < right->getRemoteAddress();
}
