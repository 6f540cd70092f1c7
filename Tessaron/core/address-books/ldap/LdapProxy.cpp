/*
 * Shows the rows of its own LdapList through a stage that accepts each row and orders them by SIP
 * domain. The stage holds the list by raw pointer, so the destructor detaches the source model
 * before it lets the list go.
 */
#include "LdapProxy.hpp"

#include "LdapCore.hpp"
#include "LdapList.hpp"

// Every row, by SIP domain (case-sensitive: capital letters first); equal domains keep the engine's order.
class LdapProxy::SortFilterList : public SortFilterProxy {
public:
	SortFilterList(QAbstractItemModel *list, Qt::SortOrder order) : SortFilterProxy(list, order) {}

	bool filterAcceptsRow(int, const QModelIndex &) const override {
		return true;
	}
	bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override {
		auto left = getItemAtSource<LdapList, LdapCore>(sourceLeft.row());
		auto right = getItemAtSource<LdapList, LdapCore>(sourceRight.row());
		// A row without a core is never less than another, nor another less than it, so the two
		// count as equal.
		return left && right && left->getSipDomain() < right->getSipDomain();
	}
};

LdapProxy::LdapProxy(QObject *parent) : LimitProxy(parent) {
	mLdapList = LdapList::create();
	setSourceModels(new SortFilterList(mLdapList.get(), Qt::AscendingOrder));
}

LdapProxy::~LdapProxy() {
	setSourceModel(nullptr);
	mLdapList = nullptr;
}

void LdapProxy::updateView() {
	emit mLdapList->lUpdate();
}

void LdapProxy::removeAllEntries() {
	if (auto list = getListModel<LdapList>()) list->removeAllEntries();
}

void LdapProxy::removeEntriesWithFilter() {
	// ListProxy's remove is named outright: LdapList::remove(row) would unregister the directory
	// as well.
	for (const auto &core : getShownItemsFromLast<LdapCore>())
		mLdapList->ListProxy::remove(core.get());
}
