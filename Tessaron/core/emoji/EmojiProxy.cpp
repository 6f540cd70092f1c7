/*
 * Filters a list of its own: assigning reactions resets that list, whose modelReset is passed on
 * as reactionsChanged, and a new filter text makes the rows be tested again.
 */
#include "EmojiProxy.hpp"

EmojiProxy::EmojiProxy(QObject *parent) : LimitProxy(parent) {
	mList = EmojiList::create();
	QSortFilterProxyModel::setSourceModel(mList.get());
	connect(mList.get(), &EmojiList::modelReset, this, &EmojiProxy::reactionsChanged);
	connect(this, &EmojiProxy::filterChanged, this, [this]() { invalidateFilter(); });
}

QList<Reaction> EmojiProxy::getReactions() const {
	return mList->getReactions();
}

void EmojiProxy::setReactions(const QList<Reaction> &reactions) {
	mList->setReactions(reactions);
}

QString EmojiProxy::getFilter() const {
	return mFilter;
}

void EmojiProxy::setFilter(const QString &filter) {
	if (filter == mFilter) return;
	mFilter = filter;
	emit filterChanged();
}

bool EmojiProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
	// An empty filter is contained in every body, so all reactions are shown.
	return mList->getAt(sourceRow).mBody.contains(mFilter);
}
