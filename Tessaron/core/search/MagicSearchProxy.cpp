/*
 * Turns the results of a contact search into the rows a view shows, in three layers: a
 * MagicSearchList holds the contacts, a SortFilterList orders and filters them, and the LimitProxy
 * base cuts them to the display limit. Search parameters are handed down to the list, and its
 * change signals are passed on from there. The filter state lives in the SortFilterList, so
 * setList moves it over when the list changes. When too few rows pass, fillWindow asks the list
 * for more; windowChanged then refilters and calls fillWindow again until the view has enough.
 */
#include "MagicSearchProxy.hpp"

#include "MagicSearchList.hpp"
#include "core/App.hpp"
#include "core/friend/FriendCore.hpp"
#include "core/friend/FriendGui.hpp"
#include "tool/Utils.hpp"

namespace {
FriendCore *contactAt(const QAbstractItemModel *list, int row) {
	auto searchList = qobject_cast<const MagicSearchList *>(list);
	return searchList ? searchList->contactAt(row) : nullptr;
}

// Filters combine as bits: 6 is App (2) with Ldap (4), so has(6, Ldap) gives 6 & 4 = 4, true, and
// has(6, Favorites) gives 6 & 1 = 0, false.
bool has(int filter, MagicSearchProxy::FilteringTypes type) {
	return filter & static_cast<int>(type);
}

} // namespace

// ---- sorting and filtering stage

MagicSearchProxy::SortFilterList::SortFilterList(QAbstractItemModel *list, Qt::SortOrder order) :
    SortFilterProxy(list, order) {}

// App, Ldap, CardDAV and Other add up: matching one is enough. Favorites narrows instead, since an
// unstarred contact is refused at once. An accepted contact must still pass the window, domain and
// hide-list tests.
bool MagicSearchProxy::SortFilterList::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
	const auto *contact = contactAt(sourceModel(), sourceRow);
	const int filter = mFilterType;
	if (!contact || filter == 0) return false;
	bool accepted = false;
	if (has(filter, FilteringTypes::Favorites)) {
		if (!contact->getStarred()) return false;
		// A star is enough unless Ldap is also asked. With Favorites|App (3) a starred suggestion
		// passes; with Favorites|Ldap (5) accepted stays false and the contact must also be an
		// LDAP one.
		accepted = !has(filter, FilteringTypes::Ldap);
	}
	if (!accepted && has(filter, FilteringTypes::Ldap)) accepted = contact->isLdap();
	if (!accepted && has(filter, FilteringTypes::CardDAV)) accepted = contact->isCardDAV();
	if (!accepted && has(filter, FilteringTypes::App)) accepted = contact->getIsStored() && !contact->isLdap();
	if (!accepted && has(filter, FilteringTypes::Other)) {
		if (contact->getIsStored() || contact->isLdap()) return false;
		accepted = true;
	}
	if (!accepted) return false;
	// A favourite beyond the window would come before rows not made yet; a view of favourites has them all.
	if (!has(filter, FilteringTypes::Favorites)) {
		auto list = qobject_cast<const MagicSearchList *>(sourceModel());
		if (list && list->isOutsideWindow(sourceRow)) return false;
	}
	if (!mFilterAccountDomain.isEmpty()) {
		const auto addresses = contact->getAddresses();
		// One address in the domain is enough. A contact without addresses is refused, as none_of
		// is true for an empty range.
		if (std::none_of(addresses.begin(), addresses.end(), [this](const QVariant &entry) {
			    return extractSipDomain(Utils::friendAddressOf(entry))
			               .compare(mFilterAccountDomain, Qt::CaseInsensitive) == 0;
		    }))
			return false;
	}
	// The other proxy searches its filtered rows whatever its display limit, so a contact it has
	// not displayed yet is hidden here too. One shared address is enough to hide.
	if (mHideListProxy) {
		for (const auto &entry : contact->getAllAddresses())
			if (mHideListProxy->findFriendIndexByAddress(Utils::friendAddressOf(entry)) != -1) return false;
	}
	return true;
}

// Compares one key at a time, a later key counting only when the earlier ones are equal: saved
// messages, known contacts, search match, name. A pair must not give true in both orders, or the
// sort would break.
bool MagicSearchProxy::SortFilterList::lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const {
	const auto *left = contactAt(sourceModel(), sourceLeft.row());
	const auto *right = contactAt(sourceModel(), sourceRight.row());
	if (!left || !right) return false;
	if (left->isSavedMessages() != right->isSavedMessages()) return left->isSavedMessages();
	const bool leftStored = left->getIsStored() || left->isLdap() || left->isCardDAV();
	const bool rightStored = right->getIsStored() || right->isLdap() || right->isCardDAV();
	if (leftStored != rightStored) return leftStored;
	// Names compared without regard to case (folded, not copied: a sort compares many pairs).
	auto list = qobject_cast<MagicSearchList *>(sourceModel());
	const QString search = list ? list->getSearch() : QString();
	const QString leftName = left->getFullName();
	const QString rightName = right->getFullName();
	// A name equal to the search text comes first; two such names are ordered like any others.
	const bool leftIsSearch = leftName.compare(search, Qt::CaseInsensitive) == 0;
	const bool rightIsSearch = rightName.compare(search, Qt::CaseInsensitive) == 0;
	if (leftIsSearch != rightIsSearch) return leftIsSearch;
	return leftName.compare(rightName, Qt::CaseInsensitive) < 0;
}

// ---- proxy

MagicSearchProxy::MagicSearchProxy(QObject *parent) : LimitProxy(parent) {
	connect(this, &MagicSearchProxy::forceUpdate, this, &MagicSearchProxy::restart, Qt::DirectConnection);
	if (auto app = App::getInstance()) connect(app, &App::currentDateChanged, this, &MagicSearchProxy::forceUpdate);
	setList(MagicSearchList::create());
	// Only the list made here: a list shared later reports to its own proxy.
	connect(mList.get(), &MagicSearchList::resultsProcessed, this, &MagicSearchProxy::resultsProcessed);
}

MagicSearchProxy::~MagicSearchProxy() {
	// The source is detached first: the stage is a child of the list, and dropping the last
	// reference to the list takes the stage with it.
	setSourceModel(nullptr);
	mList = nullptr;
}

QString MagicSearchProxy::extractSipDomain(const QString &address) {
	const int at = address.indexOf(QLatin1Char('@'));
	if (address.isEmpty() || at < 0) return QString();
	QString domain = address.mid(at + 1);
	int end = domain.size();
	for (const QChar separator : {QLatin1Char(':'), QLatin1Char(';'), QLatin1Char('>')}) {
		const int found = domain.indexOf(separator);
		if (found >= 0 && found < end) end = found;
	}
	return domain.left(end);
}

MagicSearchProxy::SortFilterList *MagicSearchProxy::getSortFilterList() const {
	// SortFilterList has no Q_OBJECT, so qobject_cast cannot be used on it. The result is null
	// while no stage is set.
	return dynamic_cast<SortFilterList *>(sourceModel());
}

QSharedPointer<MagicSearchList> MagicSearchProxy::getList() const {
	return mList;
}

void MagicSearchProxy::setList(QSharedPointer<MagicSearchList> list) {
	if (list == mList) return;
	// Ends every connection from the old list to this proxy, the lambdas below included, since
	// this proxy is their context. Otherwise a list still used elsewhere would go on driving it.
	if (mList) disconnect(mList.get(), nullptr, this, nullptr);
	auto *previous = getSortFilterList();
	mList = list;
	if (!list) return;
	connect(list.get(), &MagicSearchList::sourceFlagsChanged, this, &MagicSearchProxy::sourceFlagsChanged,
	        Qt::QueuedConnection);
	connect(list.get(), &MagicSearchList::aggregationFlagChanged, this, &MagicSearchProxy::aggregationFlagChanged,
	        Qt::QueuedConnection);
	connect(list.get(), &MagicSearchList::maxResultsChanged, this, &MagicSearchProxy::maxResultsChanged,
	        Qt::QueuedConnection);
	connect(list.get(), &MagicSearchList::showMeChanged, this, &MagicSearchProxy::showMeChanged, Qt::QueuedConnection);
	connect(list.get(), &MagicSearchList::directoryProblemsChanged, this, &MagicSearchProxy::directoryProblemsChanged);
	connect(list.get(), &MagicSearchList::initialized, this, &MagicSearchProxy::initialized, Qt::QueuedConnection);
	auto *stage = new SortFilterList(list.get(), Qt::AscendingOrder);
	// The filter type, domain and hidden proxy belong to the stage, so they are carried over by
	// hand; a new filter field must be added here too.
	if (previous) {
		stage->setFilterType(previous->getFilterType());
		stage->mFilterAccountDomain = previous->mFilterAccountDomain;
		stage->mHideListProxy = previous->mHideListProxy;
		for (const auto &connection : mHideListConnections)
			disconnect(connection);
		mHideListConnections.clear();
		if (auto hide = stage->mHideListProxy.data())
			mHideListConnections << connect(hide, &LimitProxy::countChanged, stage, &SortFilterProxy::invalidateFilter)
			                     << connect(hide, &QAbstractItemModel::dataChanged, stage,
			                                &SortFilterProxy::invalidateFilter);
	}
	connect(
	    list.get(), &MagicSearchList::friendCreated, this,
	    [this, stage](int index, FriendGui *data) {
		    // Sorted and filtered again first, so that the row looked up below is up to date. It
		    // is -1 when the filter refuses the new contact.
		    stage->invalidate();
		    auto *contact = data ? data->getCore() : nullptr;
		    if (contact && !contact->isLdap() && !contact->isCardDAV()) {
			    const auto row = stage->mapFromSource(mList->index(index, 0));
			    emit localFriendCreated(row.isValid() ? row.row() : -1);
		    }
	    },
	    Qt::QueuedConnection);
	connect(list.get(), &MagicSearchList::windowChanged, this, [this, stage]() {
		// Must precede fillWindow, which counts the rows that pass: the old count could ask for
		// more than is needed.
		stage->invalidateFilter();
		emit haveMoreChanged();
		fillWindow();
	});
	connect(
	    list.get(), &MagicSearchList::friendStarredChanged, this,
	    [this, stage]() {
		    if (has(getFilterType(), FilteringTypes::Favorites)) stage->invalidateFilter();
	    },
	    Qt::QueuedConnection);
	setSourceModels(stage);
	// The previous stage belongs to the previous list, which may live on with its other proxies.
	if (previous) previous->deleteLater();
}

void MagicSearchProxy::restart() {
	if (mList)
		emit mList->lSearch(mSearchText, mList->getSourceFlags(), mList->getAggregationFlag(), mList->getMaxResults());
}

QString MagicSearchProxy::getSearchText() const {
	return mSearchText;
}

void MagicSearchProxy::setSearchText(const QString &text) {
	if (text == mSearchText) return;
	mSearchText = text;
	if (mList) mList->setSearch(text);
	emit searchTextChanged();
}

int MagicSearchProxy::getSourceFlags() const {
	return mList ? mList->getSourceFlags() : 0;
}

void MagicSearchProxy::setSourceFlags(int flags) {
	// No signal is emitted here: the list reports the change, and each proxy on that list passes
	// it on.
	if (mList) mList->setSourceFlags(flags);
}

TessaronEnums::MagicSearchAggregation MagicSearchProxy::getAggregationFlag() const {
	return mList ? mList->getAggregationFlag() : TessaronEnums::MagicSearchAggregation::Friend;
}

void MagicSearchProxy::setAggregationFlag(TessaronEnums::MagicSearchAggregation flag) {
	if (mList) mList->setAggregationFlag(flag);
}

int MagicSearchProxy::getMaxResults() const {
	return mList ? mList->getMaxResults() : -1;
}

void MagicSearchProxy::setMaxResults(int maxResults) {
	if (mList) mList->setMaxResults(maxResults);
}

QStringList MagicSearchProxy::getDirectoryProblems() const {
	return mList ? mList->getDirectoryProblems() : QStringList();
}

bool MagicSearchProxy::getShowMe() const {
	return mList && mList->getShowMe();
}

void MagicSearchProxy::setShowMe(bool showMe) {
	if (mList) mList->setShowMe(showMe);
}

MagicSearchProxy *MagicSearchProxy::getParentProxy() const {
	return mParentProxy;
}

void MagicSearchProxy::setParentProxy(MagicSearchProxy *proxy) {
	if (!proxy || !proxy->mList) return;
	mParentProxy = proxy;
	setList(proxy->mList);
	emit parentProxyChanged();
}

MagicSearchProxy *MagicSearchProxy::getHideListProxy() const {
	auto *stage = getSortFilterList();
	return stage ? stage->mHideListProxy.data() : nullptr;
}

void MagicSearchProxy::setHideListProxy(MagicSearchProxy *proxy) {
	auto *stage = getSortFilterList();
	if (!stage || stage->mHideListProxy == proxy) return;
	for (const auto &connection : mHideListConnections)
		disconnect(connection);
	mHideListConnections.clear();
	stage->mHideListProxy = proxy;
	stage->invalidateFilter();
	if (proxy) {
		// Its rows may also be replaced in place.
		mHideListConnections << connect(proxy, &LimitProxy::countChanged, stage, &SortFilterProxy::invalidateFilter)
		                     << connect(proxy, &QAbstractItemModel::modelReset, stage,
		                                &SortFilterProxy::invalidateFilter)
		                     << connect(proxy, &QAbstractItemModel::dataChanged, stage,
		                                &SortFilterProxy::invalidateFilter);
	}
	emit hideListProxyChanged();
}

QString MagicSearchProxy::getFilterAccountAddress() const {
	return mFilterAccountAddress;
}

void MagicSearchProxy::setFilterAccountAddress(const QString &address) {
	if (address == mFilterAccountAddress) return;
	mFilterAccountAddress = address;
	if (auto *stage = getSortFilterList()) {
		// Only the domain filters, so two accounts of one domain give the same rows. An address
		// without "@" gives an empty domain, which turns this filter off.
		stage->mFilterAccountDomain = extractSipDomain(address);
		stage->invalidateFilter();
	}
	emit filterAccountAddressChanged();
}

int MagicSearchProxy::findFriendIndexByAddress(const QString &address) const {
	auto *stage = getSortFilterList();
	if (!stage || !mList) return -1;
	// Two steps: the list finds its own row for the address, then the stage maps it to the sorted
	// one. A contact refused by the filter has no mapped row.
	const int listRow = mList->findFriendIndexByAddress(address);
	if (listRow < 0) return -1;
	const auto row = stage->mapFromSource(mList->index(listRow, 0));
	return row.isValid() ? row.row() : -1;
}

FriendGui *MagicSearchProxy::findFriendByAddress(const QString &address) {
	if (!getSortFilterList() || !mList) return nullptr;
	const auto contact = mList->findFriendByAddress(address);
	return contact ? new FriendGui(contact) : nullptr;
}

int MagicSearchProxy::loadUntil(const QString &address) {
	const int row = findFriendIndexByAddress(address);
	// A row equal to the limit is the first one hidden. With a limit of 20 and a step of 10, row
	// 20 raises the limit to 30; a missing contact (-1) leaves it alone.
	if (getMaxDisplayItems() != -1 && row >= getMaxDisplayItems()) setMaxDisplayItems(row + getDisplayItemsStep());
	return row;
}

bool MagicSearchProxy::windowCutsRows() const {
	// The favourites are all rows; the contacts of the lists come first in the window, the suggestions after them.
	const int filter = getFilterType();
	if (!mList || !mList->isTruncated() || filter == 0 || has(filter, FilteringTypes::Favorites)) return false;
	// Suggestions may go on to the end of the results, so Other needs them all; the other
	// categories are complete once the list holds all its listed contacts.
	return has(filter, FilteringTypes::Other) || !mList->hasAllListed();
}

void MagicSearchProxy::fillWindow() {
	if (!windowCutsRows()) return;
	const int shown = getMaxDisplayItems();
	const int rows = sourceModel() ? sourceModel()->rowCount() : 0;
	// A negative limit means no limit, so loading goes on until the window cuts nothing. With a
	// limit of 20, 12 rows ask for more and 20 rows do not.
	if (shown < 0 || rows < shown) mList->loadMore();
}

void MagicSearchProxy::displayMore() {
	if (!windowCutsRows() || getMaxDisplayItems() < 0) {
		LimitProxy::displayMore();
		return;
	}
	// The rows the list gains are shown as they come.
	setMaxDisplayItems(getMaxDisplayItems() + getDisplayItemsStep());
	// Called after the limit is raised: against the old limit the rows could already look
	// sufficient.
	fillWindow();
}

bool MagicSearchProxy::getHaveMore() const {
	return LimitProxy::getHaveMore() || windowCutsRows();
}
