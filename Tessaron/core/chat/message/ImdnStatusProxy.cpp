/*
 * Shows the rows of its private ImdnStatusList whose state equals the filter; setting the list
 * resets that model, and the reset is what announces the change.
 */
#include "ImdnStatusProxy.hpp"

ImdnStatusProxy::ImdnStatusProxy(QObject *parent) : LimitProxy(parent) {
	mList = ImdnStatusList::create();
	setSourceModel(mList.get());
	connect(mList.get(), &ImdnStatusList::modelReset, this, &ImdnStatusProxy::imdnStatusListChanged);
	// Acceptance depends on mFilter, which the base class cannot observe, so a new filter has to
	// invalidate the mapping.
	connect(this, &ImdnStatusProxy::filterChanged, this, [this]() { invalidate(); });
}

QList<ImdnStatus> ImdnStatusProxy::getImdnStatusList() const {
	return mList->getImdnStatusList();
}

void ImdnStatusProxy::setImdnStatusList(QList<ImdnStatus> list) {
	mList->setImdnStatusList(list);
}

TessaronEnums::ChatMessageState ImdnStatusProxy::getFilter() const {
	return mFilter;
}

void ImdnStatusProxy::setFilter(TessaronEnums::ChatMessageState filter) {
	if (mFilter == filter) return;
	mFilter = filter;
	emit filterChanged();
}

bool ImdnStatusProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
	return mList->getAt(sourceRow).mState == mFilter;
}

// Comparing source rows keeps the list's own order if the proxy sorts.
bool ImdnStatusProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const {
	return left.row() < right.row();
}
