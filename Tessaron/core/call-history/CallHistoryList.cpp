/*
 * Reads the default account's call logs page by page in the engine thread and turns them into rows
 * in the GUI thread. loadFirstPage() and loadMore() copy the query, run readPage() through
 * mModelConnection and hand the Page to takePage(); addNewest() starts in the engine thread and
 * needs one hop. A first read raises the generation in mQuery, so pages of an older generation are
 * dropped on arrival. mRowsRead bounds the rows kept, while mLast and mHaveMore tell where the
 * next page starts and whether to ask for it.
 */
#include "CallHistoryList.hpp"

#include <QDebug>
#include <QJSEngine>
#include <QPointer>

#include <algorithm>
#include <utility>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/call-log.hh>
#include <tessaron/core.hh>
#include <tessaron/magic-search.hh>

#include "CallHistoryCore.hpp"
#include "CallHistoryGui.hpp"
#include "core/App.hpp"
#include "model/call-history/CallHistoryModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
// The contacts whose names a text filter looks for, at most.
constexpr int NamedContacts = 100;
// The logs read for the calls that just ended.
constexpr int NewestLogs = 5;

std::shared_ptr<tessaron::Account> defaultAccount() {
	auto core = CoreModel::getInstance()->getCore();
	return core ? core->getDefaultAccount() : nullptr;
}

// Null without an account or its parameters, so callers test the identity before they compare with
// it.
std::shared_ptr<const tessaron::Address> identityOf(const std::shared_ptr<tessaron::Account> &account) {
	const auto params = account ? account->getParams() : nullptr;
	return params ? params->getIdentityAddress() : nullptr;
}

std::shared_ptr<tessaron::CallLog> logOf(const QSharedPointer<CallHistoryCore> &entry) {
	const auto model = entry ? entry->getModel() : nullptr;
	return model ? model->getCallLog() : nullptr;
}
} // namespace

QSharedPointer<CallHistoryList> CallHistoryList::create(const QString &filter, bool exactAddress) {
	QSharedPointer<CallHistoryList> list(new CallHistoryList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	// Written without the lock: setSelf() has not yet connected anything that could read the query
	// from the engine thread.
	list->mQuery.text = filter;
	list->mQuery.exactAddress = exactAddress;
	list->setSelf(list);
	return list;
}

CallHistoryList::CallHistoryList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

CallHistoryList::~CallHistoryList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	mModelConnection = nullptr;
}

void CallHistoryList::setSelf(QSharedPointer<CallHistoryList> me) {
	mModelConnection = SafeConnection<CallHistoryList, CoreModel>::create(me, CoreModel::getInstance());
	mModelConnection->makeConnectToCore(&CallHistoryList::lUpdate, [this](bool signalReset) {
		if (signalReset) emit listAboutToBeReset();
		loadFirstPage();
	});
	mModelConnection->makeConnectToModel(
	    &CoreModel::defaultAccountChanged,
	    [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::Account> &) {
		    // The account changes in the engine thread; the hop makes lUpdate, and the reset it
		    // announces, go out in the GUI thread.
		    mModelConnection->invokeToCore([this]() { emit lUpdate(true); });
	    });
	mModelConnection->makeConnectToModel(
	    &CoreModel::callLogUpdated,
	    [this](const std::shared_ptr<tessaron::Core> &core, const std::shared_ptr<tessaron::CallLog> &callLog) {
		    const auto identity = identityOf(core ? core->getDefaultAccount() : nullptr);
		    const auto local = callLog ? callLog->getLocalAddress() : nullptr;
		    // A log of another account adds no row. addNewest() is called directly because this
		    // handler already runs in the engine thread.
		    if (identity && local && local->weakEqual(identity)) addNewest();
	    });
	mModelConnection->makeConnectToModel(
	    &CoreModel::callLogRemoved, [this](const std::shared_ptr<tessaron::CallLog> &callLog) {
		    mModelConnection->invokeToCore([this, callLog]() { onLogRemoved(callLog); });
	    });
	mModelConnection->makeConnectToModel(
	    &CoreModel::callLogsRemoved, [this]() { mModelConnection->invokeToCore([this]() { onLogRemoved(nullptr); }); });
	mModelConnection->makeConnectToCore(&CallHistoryList::lRemoveEntriesForAddress, [this](const QString &address) {
		mModelConnection->invokeToModel([address]() {
			auto core = CoreModel::getInstance()->getCore();
			const auto identity = identityOf(core ? core->getDefaultAccount() : nullptr);
			const auto peer = ToolModel::interpretUrl(address);
			if (!identity || !peer) return;
			for (const auto &callLog : core->getCallHistory(peer, identity))
				core->removeCallLog(callLog);
			// One signal after the whole loop: it reaches onLogRemoved() with a null log, which
			// reads the first page again once instead of once per log.
			emit CoreModel::getInstance()->callLogsRemoved();
		});
	});
	mModelConnection->makeConnectToCore(&CallHistoryList::lRemoveAllEntries, [this]() {
		mModelConnection->invokeToModel([]() {
			auto account = defaultAccount();
			if (!account) return;
			account->clearCallLogs();
			emit CoreModel::getInstance()->callLogsRemoved();
		});
	});
	// Comes last, since the handler connected above is what starts the first read.
	emit lUpdate(true);
}

// ---- reads

void CallHistoryList::setFilter(const QString &text, bool exactAddress) {
	// The same filter again costs no read, provided a first read has begun (generation above 0).
	if (mQuery.text == text && mQuery.exactAddress == exactAddress && mQuery.generation > 0) return;
	{
		QMutexLocker locker(&mQueryLock);
		mQuery.text = text;
		mQuery.exactAddress = exactAddress;
	}
	emit lUpdate(true);
}

bool CallHistoryList::haveMore() const {
	return mHaveMore;
}

void CallHistoryList::storeFilter(const Query &query,
                                  std::string &filter,
                                  std::list<std::shared_ptr<const tessaron::Address>> &peers) {
	// The text filter stays empty here and the peer alone selects. A text that is no address
	// leaves `peers` empty too, which readPage() answers with an empty page.
	if (query.exactAddress) {
		if (auto peer = ToolModel::interpretUrl(query.text)) peers.push_back(peer);
		return;
	}
	// Filter and peers both stay empty, which asks the store for every log.
	if (query.text.isEmpty() || query.text == QLatin1String("*")) return;
	filter = Utils::appStringToCoreString(query.text);
	// The entries of a contact show its name: the contacts so named bring their addresses.
	auto core = CoreModel::getInstance()->getCore();
	if (!core) return;
	auto search = core->createMagicSearch();
	// The limit keeps a short text from bringing in the whole address book; contacts past it are
	// not matched by name.
	search->setLimitedSearch(true);
	search->setSearchLimit(NamedContacts);
	for (const auto &result :
	     search->getContactsList(filter, "", static_cast<int>(tessaron::MagicSearch::Source::Friends),
	                             tessaron::MagicSearch::Aggregation::Friend))
		if (const auto contact = result->getFriend())
			for (const auto &address : contact->getAddresses())
				peers.push_back(address);
}

CallHistoryList::Page
CallHistoryList::readPage(const Query &query, const std::shared_ptr<tessaron::CallLog> &after, int count) {
	Page page;
	auto account = defaultAccount();
	std::string filter;
	std::list<std::shared_ptr<const tessaron::Address>> peers;
	storeFilter(query, filter, peers);
	// One peer's entries and no peer to ask for: none.
	if (!account || (query.exactAddress && peers.empty())) return page;
	const auto logs = account->getCallLogsPage(after, count, filter, peers);
	// A full page means there may be more: 100 logs of 100 asked set it, 37 clear it. A store
	// holding exactly 100 costs one further read, which comes back empty.
	page.more = int(logs.size()) == count;
	// Taken from the logs, not from the entries, so logs skipped below are not read again by the
	// next page. An empty page keeps the old position.
	page.last = logs.empty() ? after : logs.back();
	for (const auto &callLog : logs) {
		auto entry = CallHistoryCore::create(callLog);
		// One peer's entries: the address itself, not another one written alike ("bob@ex.com.au").
		if (query.exactAddress && entry->getRemoteAddress() != query.text) continue;
		page.entries.append(entry);
	}
	return page;
}

void CallHistoryList::loadFirstPage() {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	// Raised before the read starts, so pages still under way for the former query no longer match
	// when they arrive.
	const Query query = nextGeneration();
	const int asked = rowsNeeded();
	mLoading = true;
	mModelConnection->invokeToModel([this, query, asked]() {
		const Page page = readPage(query, nullptr, asked);
		mModelConnection->invokeToCore([this, query, page, asked]() {
			// With two quick filter changes, the page of generation 4 finds 5 in mQuery and is
			// dropped; mLoading stays set until the page of 5 comes.
			if (query.generation == mQuery.generation) takePage(page, true, asked);
		});
	});
}

void CallHistoryList::loadMore() {
	if (mLoading || !mHaveMore) return;
	mLoading = true;
	// No lock for this copy: only the GUI thread writes mQuery, and this is the GUI thread. The
	// generation is kept, as the page belongs to the same query.
	const Query query = mQuery;
	const auto after = mLast;
	mModelConnection->invokeToModel([this, query, after]() {
		const Page page = readPage(query, after, PageSize);
		mModelConnection->invokeToCore([this, query, page]() {
			if (query.generation == mQuery.generation) takePage(page, false, PageSize);
		});
	});
}

void CallHistoryList::takePage(const Page &page, bool first, int asked) {
	for (const auto &entry : page.entries)
		connectEntry(entry.get());
	mLast = page.last;
	mHaveMore = page.more;
	// Must be cleared before keepToRowsRead(), which does nothing during a read, and before
	// pageLoaded(), whose listener may call loadMore() at once.
	mLoading = false;
	// A view may have come while the first page was read for none.
	mRowsRead = first ? std::min(asked, rowsNeeded()) : mRowsRead + asked;
	if (first)
		resetData<CallHistoryCore>(page.entries);
	else
		add(page.entries);
	// If 100 rows were asked without a view and one needing 40 came meanwhile, mRowsRead is 40 and
	// the 60 oldest rows go here.
	keepToRowsRead();
	emit pageLoaded();
}

CallHistoryList::Query CallHistoryList::nextGeneration() {
	// The engine thread copies the query in addNewest(); the lock keeps it from reading one half
	// changed.
	QMutexLocker locker(&mQueryLock);
	++mQuery.generation;
	return mQuery;
}

void CallHistoryList::addNewest() {
	Query query;
	{
		QMutexLocker locker(&mQueryLock);
		query = mQuery;
	}
	// The newest logs: one for each call ended, seldom more. Read here, where the log was just stored, they reach
	// the GUI thread in one hop; a busy GUI thread (a frame drawn, a call window closed) delays them once.
	const Page page = readPage(query, nullptr, NewestLogs);
	mModelConnection->invokeToCore([this, query, page]() {
		// The filter or the account may have changed since the copy; the first page of the newer
		// query brings these logs itself.
		if (query.generation != mQuery.generation) return;
		// A log not listed goes where the store orders it, below the one before it in the page: a held call that
		// ended after a later call was listed goes below that call, not on top of it, nor nowhere.
		int place = 0;
		// Rows B, A and a page B, H, A: B is found at row 0, so the place becomes 1; H is not
		// listed and goes in at 1; A is then found at row 2.
		for (const auto &entry : page.entries) {
			const int row = rowOf(logOf(entry));
			if (row >= 0) {
				place = row + 1;
				continue;
			}
			// Past the rows read, the next page brings it.
			if (place >= mList.size() && mHaveMore) break;
			connectEntry(entry.get());
			insert(place++, entry.objectCast<QObject>());
		}
		// The rows put in front are not added to mRowsRead, so as many of the oldest leave again.
		keepToRowsRead();
	});
}

// A view that asked for 0 counts as none: 0 and 45 give 45, 0 alone gives PageSize.
int CallHistoryList::rowsNeeded() const {
	int needed = 0;
	for (const int shown : mRowsShown)
		needed = std::max(needed, shown);
	return needed > 0 ? needed : PageSize;
}

void CallHistoryList::keepRows(const QObject *view, int rows) {
	// A view stays in the hash, even with 0 rows, until it is destroyed, so the connection is made
	// once per view.
	if (!mRowsShown.contains(view))
		connect(view, &QObject::destroyed, this, [this, view]() { mRowsShown.remove(view); });
	mRowsShown.insert(view, rows);
	const int needed = rowsNeeded();
	// This only ever lowers mRowsRead. A larger need reads nothing here; it is met by loadMore().
	if (mLoading || needed >= mRowsRead) return;
	mRowsRead = needed;
	keepToRowsRead();
}

void CallHistoryList::keepToRowsRead() {
	const int kept = mRowsRead;
	if (mLoading || kept <= 0 || mList.size() <= kept) return;
	removeRows(kept, int(mList.size()) - kept);
	// The next page must start below the last row kept. With 101 rows and 100 allowed, row 100
	// goes and mLast becomes the log of row 99; the old mLast would leave a gap.
	mLast = logOf(mList.last().objectCast<CallHistoryCore>());
	mHaveMore = true;
}

// ---- removals

void CallHistoryList::connectEntry(CallHistoryCore *data) {
	// Queued from the engine thread: the entry may be gone by the time it arrives.
	QPointer<CallHistoryCore> entry(data);
	connect(data, &CallHistoryCore::removed, this, [this, entry]() {
		if (entry) ListProxy::remove(entry.data());
	});
}

void CallHistoryList::onLogRemoved(const std::shared_ptr<tessaron::CallLog> &callLog) {
	if (!callLog) {
		// False, so the rows are read again without listAboutToBeReset going out first.
		emit lUpdate(false);
		return;
	}
	const int row = rowOf(callLog);
	// The row may be gone already, taken out by the entry's own removed() signal; rowOf() then
	// gives -1.
	if (row >= 0) removeRow(row);
}

int CallHistoryList::rowOf(const std::shared_ptr<tessaron::CallLog> &callLog) const {
	// Compares the log objects themselves, not their call ids. Callers must not pass null, which
	// would match an entry without a log.
	for (int row = 0; row < mList.size(); ++row)
		if (logOf(mList.at(row).objectCast<CallHistoryCore>()) == callLog) return row;
	return -1;
}

void CallHistoryList::removeAllEntries() {
	// A page still under way would otherwise fill the emptied list again.
	nextGeneration();
	mHaveMore = false;
	resetData();
	emit lRemoveAllEntries();
}

void CallHistoryList::removeEntriesWithFilter(const QString &address) {
	// Only the chosen peer's entries: nothing for an empty address, and no entry of another peer whose name or
	// address merely contains the text.
	if (address.isEmpty()) return;
	// From the last row up, since taking a row out shifts those after it.
	for (int row = int(mList.size()) - 1; row >= 0; --row) {
		auto entry = mList.at(row).objectCast<CallHistoryCore>();
		if (entry && entry->getRemoteAddress() == address) ListProxy::remove(entry.get());
	}
	emit lRemoveEntriesForAddress(address);
}

void CallHistoryList::remove(const int &row) {
	// The row stays for now; it goes when the engine has deleted the log and removed() arrives
	// through connectEntry().
	if (auto entry = getAt(row).objectCast<CallHistoryCore>()) entry->remove();
}

QVariant CallHistoryList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role) || index.model() != this || index.column() < 0) return QVariant();
	return handleAt<CallHistoryGui, CallHistoryCore>(index.row());
}
