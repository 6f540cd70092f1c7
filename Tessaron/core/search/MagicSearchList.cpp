/*
 * Turns the results of an engine contact search into list rows across two threads: the GUI thread
 * holds the rows and the parameters, the engine thread searches and makes the contact objects. A
 * filter goes from setSearch through the lSearch signal to requestSearch; the results come back to
 * startBuilding, which orders them, and buildNext makes them into rows in steps, posting each step
 * to setResults or appendResults and the last one also to finishResults. The search number ties
 * the two sides: mSearch in the GUI thread, copied to mRequestedSearch in the engine thread, and a
 * step with an outdated number is dropped. setSelf has to follow construction, and a filter given
 * before setModel has run starts no search.
 */
#include "MagicSearchList.hpp"

#include <QJSEngine>
#include <algorithm>
#include <strings.h>
#include <unordered_set>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/core.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/friend.hh>
#include <tessaron/magic-search.hh>

#include "core/App.hpp"
#include "core/friend/FriendCore.hpp"
#include "core/friend/FriendGui.hpp"
#include "model/core/CoreModel.hpp"
#include "model/search/MagicSearchModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
// The results a window first holds; each wider window holds twice as many.
constexpr int WindowRows = 100;
} // namespace

QSharedPointer<MagicSearchList> MagicSearchList::create() {
	QSharedPointer<MagicSearchList> list(new MagicSearchList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	// Comes after the shared pointer exists, since both connections are created from it; the
	// constructor could not do this.
	list->setSelf(list);
	return list;
}

MagicSearchList::MagicSearchList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	// The shared pointer decides when the list dies; without this the QML engine could collect a
	// parentless list that was handed to it.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

MagicSearchList::~MagicSearchList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	mModelConnection = nullptr;
	mCoreModelConnection = nullptr;
	// Registered as its search's listener, the model holds itself until it lets go in the engine thread.
	if (mMagicSearch) emit mMagicSearch->removeListener();
	mMagicSearch = nullptr;
}

void MagicSearchList::setSelf(const QSharedPointer<MagicSearchList> &me) {
	mSelf = me;
	mCoreModelConnection = CoreModelConnection::create(me, CoreModel::getInstance());
	// The handlers below hold the connection weakly, so that they do not keep it alive themselves;
	// each one locks it just before it posts to the GUI thread.
	QWeakPointer<CoreModelConnection> connection = mCoreModelConnection;
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::friendCreated, [this, connection](const std::shared_ptr<tessaron::Friend> &contact) {
		    // The object is made here in the engine thread, as a stored contact without source
		    // flags, and is then handed to the GUI thread finished.
		    auto created = FriendCore::create(contact, true, 0);
		    if (auto locked = connection.toStrongRef())
			    locked->invokeToCore([this, created]() { onFriendCreated(created); });
	    });
	mCoreModelConnection->invokeToModel([this, connection]() {
		auto core = CoreModel::getInstance()->getCore();
		// Without a core there is no model: setModel is not called and `initialized` is not
		// emitted.
		if (!core) return;
		auto search = core->createMagicSearch();
		search->setLimitedSearch(false);
		auto model = Utils::makeQObject_ptr<MagicSearchModel>(search);
		model->setSelf(model);
		// When the list is gone there is no destructor left to ask the model to let go, so the
		// hold it has on itself is ended at once.
		auto locked = connection.toStrongRef();
		if (locked)
			locked->invokeToCore([this, model]() { setModel(model); });
		else
			model->setSelf(nullptr);
	});
}

void MagicSearchList::setModel(const std::shared_ptr<MagicSearchModel> &model) {
	auto me = mSelf.toStrongRef();
	if (!me) return;
	mMagicSearch = model;
	mModelConnection = ModelConnection::create(me, model);
	QWeakPointer<ModelConnection> connection = mModelConnection;
	mModelConnection->makeConnectToCore(
	    &MagicSearchList::lSearch,
	    [this](QString filter, int sourceFlags, TessaronEnums::MagicSearchAggregation aggregationFlag, int maxResults) {
		    // A copy of what this search was asked with: loadMore repeats it from here, even if
		    // the setters have been called since.
		    mParameters = {filter, sourceFlags, aggregationFlag, maxResults};
		    // A maximum above zero, say 20, turns the window off: the engine is asked for 20
		    // results and loadMore does nothing. With the default of -1 the window starts at 100.
		    mWindow = maxResults > 0 ? 0 : WindowRows;
		    mTruncated = false;
		    mAllListed = true;
		    // A wider window still under way belongs to the former search number; its steps will
		    // be dropped, so finishResults would not clear this flag for it.
		    mLoadingMore = false;
		    // The rows shown stay until this search's replace them in place: a view keeps its rows' items.
		    requestSearch(++mSearch, false);
	    });
	mModelConnection->makeConnectToModel(
	    &MagicSearchModel::directoryProblemsFound, [this](const QList<QPair<QString, QString>> &problems) {
		    QStringList lines;
		    for (const auto &problem : problems)
			    lines.append(tr("contact_search_directory_problem").arg(problem.first, problem.second));
		    mModelConnection->invokeToCore([this, lines]() {
			    // The same problems found again, for example at each keystroke, announce nothing.
			    if (lines == mDirectoryProblems) return;
			    mDirectoryProblems = lines;
			    emit directoryProblemsChanged();
		    });
	    });
	const auto build = [this, connection](const std::list<std::shared_ptr<tessaron::SearchResult>> &results) {
		// The list is held while its engine-side part works.
		auto locked = connection.toStrongRef();
		if (!locked || !locked->tryLock()) return;
		qInfo().noquote() << log().arg(QStringLiteral("Search result received : Safe Connection =")) << locked.get()
		                  << "this =" << this;
		startBuilding(locked, results);
		locked->unlock();
	};
	// The local sources' results show at once; those of a search's directories replace them when they come.
	mModelConnection->makeConnectToModel(&MagicSearchModel::localResultsReceived, build);
	mModelConnection->makeConnectToModel(&MagicSearchModel::searchResultsReceived, build);
	qDebug().noquote() << log().arg(QStringLiteral("Initialized"));
	// Emitted once the handlers are connected, so that a search started in answer to it is heard
	// and its results arrive.
	emit initialized();
}

namespace {
// The first step is small so that a view fills early, the later ones are larger. 100 results and 3
// favourites beyond them make two steps: 60 rows, then 43.
constexpr size_t FirstRows = 60;
constexpr size_t RowsPerStep = 400;
constexpr int DirectorySources = static_cast<int>(TessaronEnums::MagicSearchSource::LdapServers) |
                                 static_cast<int>(TessaronEnums::MagicSearchSource::RemoteCardDAV);

// The name a row is sorted by, roughly as the proxy sorts (directory and stored contacts first, then by name):
// the rows shown first are made first.
struct RowOrder {
	bool suggestion;
	std::string name;
};
// A friend in no friend list counts as a suggestion unless a directory gave it. An address is
// sorted by its display name, or by its user name if that is empty; what remains is sorted by
// phone number.
RowOrder rowOrder(const tessaron::SearchResult &result) {
	if (const auto contact = result.getFriend())
		return {!contact->getFriendList() && !(result.getSourceFlags() & DirectorySources), contact->getName()};
	if (const auto address = result.getAddress())
		return {true, address->getDisplayName().empty() ? address->getUsername() : address->getDisplayName()};
	return {true, result.getPhoneNumber()};
}
} // namespace

void MagicSearchList::requestSearch(int search, bool more) {
	if (!mModelConnection) return;
	// Copied in the GUI thread, because the lambda runs later in the engine thread while these
	// members may change.
	const Parameters parameters = mParameters;
	const Request request{more, mWindow, parameters.filter, parameters.sourceFlags, parameters.aggregation};
	MagicSearchModel *raw = mMagicSearch.get();
	mModelConnection->invokeToModel([this, raw, search, parameters, request]() {
		// Set before the search starts: the results are labelled with this number and request, and
		// the making of an older search's rows stops as soon as it sees another number.
		mRequestedSearch = search;
		mRequest = request;
		// A window asks for results by name, so that the first 100 of a window of 200 are the rows
		// already shown and the rest can be appended. A search with its own maximum asks for the
		// most relevant ones instead.
		raw->search(parameters.filter, parameters.sourceFlags, parameters.aggregation,
		            request.window > 0 ? request.window : parameters.maxResults,
		            request.window > 0 ? tessaron::MagicSearch::Order::Name : tessaron::MagicSearch::Order::Relevance);
	});
}

bool MagicSearchList::isTruncated() const {
	return mTruncated;
}

bool MagicSearchList::hasAllListed() const {
	return mAllListed;
}

void MagicSearchList::loadMore() {
	// mTruncated becomes true only in finishResults, so nothing is widened before the first rows
	// are complete. mLoadingMore keeps a view that asks repeatedly while scrolling from doubling
	// the window each time.
	if (!mTruncated || mLoadingMore || mWindow <= 0) return;
	mLoadingMore = true;
	mWindow *= 2;
	// The search number stays the same, since the rows shown remain valid. The engine is asked
	// again for the whole window, 200 after 100, and appendResults leaves out what is already a
	// row.
	requestSearch(mSearch, true);
}

bool MagicSearchList::isOutsideWindow(int row) const {
	// Looked up by object and not by position, so that rows added or removed before this one do
	// not matter.
	return !mOutside.isEmpty() && row >= 0 && row < mList.size() && mOutside.contains(mList.at(row).get());
}

std::vector<std::shared_ptr<tessaron::SearchResult>>
MagicSearchList::favouritesBeyond(const std::list<std::shared_ptr<tessaron::SearchResult>> &results) const {
	std::vector<std::shared_ptr<tessaron::SearchResult>> beyond;
	if (!mFavourites) return beyond;
	// Favourites are compared by engine contact, so one that the window already holds is not given
	// a second row.
	std::unordered_set<const tessaron::Friend *> inWindow;
	for (const auto &result : results)
		if (const auto contact = result->getFriend()) inWindow.insert(contact.get());
	const QString filter = mRequest.filter == QLatin1String("*") ? QString() : mRequest.filter;
	// This call returns its results directly, unlike the list's own search, which delivers them
	// through its model's signals.
	for (const auto &favourite :
	     mFavourites->getContactsList(Utils::appStringToCoreString(filter), std::string(),
	                                  static_cast<int>(tessaron::MagicSearch::Source::FavoriteFriends),
	                                  static_cast<tessaron::MagicSearch::Aggregation>(mRequest.aggregation))) {
		const auto contact = favourite->getFriend();
		if (contact && !inWindow.count(contact.get())) beyond.push_back(favourite);
	}
	return beyond;
}

void MagicSearchList::startBuilding(const QSharedPointer<ModelConnection> &connection,
                                    const std::list<std::shared_ptr<tessaron::SearchResult>> &results) {
	// The objects of a making that a newer search stopped may serve again.
	for (auto &entry : mMaking)
		mMade[entry.first] = std::move(entry.second);
	mMaking.clear();
	// A full window counts as truncated, even if the engine had exactly that many: 100 results for
	// a window of 100 give true, and the next request, with 100 results for 200, gives false.
	// Results are counted, not rows, since some results give no row.
	const bool truncated = mRequest.window > 0 && results.size() >= static_cast<size_t>(mRequest.window);
	// The friends of the lists come first: once the window holds another result, it holds them all.
	const auto last = results.empty() ? nullptr : results.back()->getFriend();
	// If a truncated window ends with a friend of a list, more of them may follow, so this is
	// false. If it ends with a bare address or with a friend in no list, the listed friends are
	// all in.
	const bool allListed = !truncated || !last || !last->getFriendList();
	// One search may give results twice (its local sources' first): the making of the first stops.
	const int delivery = mBuilding.delivery + 1;
	// The window's size is the count of results before the favourites are appended below;
	// buildNext uses it to tell the two apart.
	mBuilding = {mRequestedSearch, mRequest, truncated, allListed, {results.begin(), results.end()},
	             results.size(),   0,        {}};
	// The assignment above has put the counter back to 0, so the number taken before it is
	// restored here.
	mBuilding.delivery = delivery;
	// Favourites are fetched separately only when the window cut the results short and the search
	// asked for friends or favourites.
	if (truncated && (mRequest.sourceFlags & (static_cast<int>(TessaronEnums::MagicSearchSource::Friends) |
	                                          static_cast<int>(TessaronEnums::MagicSearchSource::FavoriteFriends)))) {
		if (!mFavourites)
			if (auto core = CoreModel::getInstance()->getCore()) mFavourites = core->createMagicSearch();
		for (auto &favourite : favouritesBeyond(results))
			mBuilding.results.push_back(std::move(favourite));
	}
	auto &ordered = mBuilding.results;
	// Only the window's results are ordered; the favourites beyond it stay behind them, as
	// buildNext expects.
	const size_t window = mBuilding.windowSize;
	const size_t first = std::min(FirstRows, window);
	// The sort keys are read once for each result, so that comparisons do not go back to the
	// engine objects.
	std::vector<std::pair<RowOrder, size_t>> keys;
	keys.reserve(window);
	for (size_t i = 0; i < window; ++i)
		keys.push_back({rowOrder(*ordered[i]), i});
	// Only the first 60 need their final place. The comparison ignores case, so "anna" and "Anna"
	// are equal and the index decides, which keeps the engine's order among them; partial_sort
	// alone would not.
	std::partial_sort(keys.begin(), keys.begin() + first, keys.end(), [](const auto &a, const auto &b) {
		if (a.first.suggestion != b.first.suggestion) return !a.first.suggestion;
		const int names = strcasecmp(a.first.name.c_str(), b.first.name.c_str());
		return names != 0 ? names < 0 : a.second < b.second;
	});
	// Built in a second vector, since the keys hold positions in the old one, which has to stay
	// unchanged until the last of them is read.
	std::vector<std::shared_ptr<tessaron::SearchResult>> inOrder;
	inOrder.reserve(ordered.size());
	for (const auto &key : keys)
		inOrder.push_back(ordered[key.second]);
	inOrder.insert(inOrder.end(), ordered.begin() + window, ordered.end());
	ordered = std::move(inOrder);
	buildNext(connection);
}

void MagicSearchList::buildNext(const QSharedPointer<ModelConnection> &connection) {
	if (mBuilding.search != mRequestedSearch) return;
	const auto &results = mBuilding.results;
	const bool first = mBuilding.next == 0;
	// Without results the end is 0: both ranges are empty, the step is at once the last, and the
	// GUI thread gets an empty list that clears the rows.
	const size_t end = std::min(results.size(), mBuilding.next + (first ? FirstRows : RowsPerStep));
	// Where this step passes from the window's results to the favourites beyond it. With 100
	// results and 3 favourites, the second step runs from 60 to 103 and is split at 100; once the
	// window is used up, the split falls on the start and the whole step lies outside.
	const size_t window = std::clamp(mBuilding.windowSize, mBuilding.next, end);
	auto contacts = makeContacts(results.begin() + mBuilding.next, results.begin() + window, false);
	const auto outside = makeContacts(results.begin() + window, results.begin() + end, true);
	contacts += outside;
	mBuilding.outside += outside;
	mBuilding.next = end;
	const bool done = end == results.size();
	const bool more = mBuilding.request.more, truncated = mBuilding.truncated, allListed = mBuilding.allListed;
	QList<QSharedPointer<FriendCore>> allOutside;
	if (done) {
		allOutside = std::move(mBuilding.outside);
		// The objects of this delivery become those the next one may reuse; contacts that were not
		// found again are released here. The moved-from map is then cleared, as its content is
		// unspecified.
		mMade = std::move(mMaking);
		mMaking.clear();
		mBuilding.results.clear();
		mBuilding.outside.clear();
	}
	const int search = mBuilding.search;
	connection->invokeToCore([this, contacts, search, first, done, more, truncated, allListed, allOutside]() {
		// Checked again in the GUI thread, because the number may have changed while the step was
		// queued. An emptied filter raises only mSearch, so this is where its late rows are
		// stopped.
		if (search != mSearch) return;
		// The first step of a delivery replaces the rows, also when a directory's results follow
		// the local ones under the same number. Later steps, and those of a wider window, add to
		// them.
		if (first && !more)
			setResults(contacts);
		else
			appendResults(contacts, more);
		if (done) finishResults(more, truncated, allListed, allOutside);
	});
	// Posted instead of looped, so that the engine thread can take up other work, such as a newer
	// search, between two steps.
	if (!done)
		connection->invokeToModel([this, connection, delivery = mBuilding.delivery]() {
			// The search number alone would not do: a second delivery of the same search has the
			// same number but has replaced mBuilding.
			if (delivery == mBuilding.delivery) buildNext(connection);
		});
}

QList<QSharedPointer<FriendCore>>
MagicSearchList::makeContacts(std::vector<std::shared_ptr<tessaron::SearchResult>>::const_iterator from,
                              std::vector<std::shared_ptr<tessaron::SearchResult>>::const_iterator to,
                              bool outside) {
	// Can end up shorter than the range: the user's own address, a contact that another one stands
	// for and a result with nothing to show give no row.
	QList<QSharedPointer<FriendCore>> contacts;
	// A contact shown again keeps its object (its pending edits and its handles with it).
	const auto objectOf = [&](const std::shared_ptr<tessaron::Friend> &contact, bool stored, int flags) {
		QSharedPointer<FriendCore> object;
		// The key is a plain pointer, and a new contact may lie where a deleted one was. Comparing
		// the locked weak pointer tells them apart, so an old object is not given to another
		// contact.
		const auto known = mMade.find(contact.get());
		if (known != mMade.end() && known->second.contact.lock() == contact && known->second.stored == stored &&
		    (known->second.sourceFlags == flags || (known->second.outside && mBuilding.request.more)))
			object = known->second.object;
		if (!object) object = FriendCore::create(contact, stored, flags);
		// Recorded for reused objects too, since mMaking replaces mMade at the end and an object
		// left out would be lost to the next search.
		mMaking[contact.get()] = {contact, object, stored, flags, outside};
		return object;
	};
	const auto ldapList = ToolModel::getLdapFriendList();
	const auto appList = ToolModel::getAppFriendList();
	auto core = CoreModel::getInstance()->getCore();
	// Any gap in this chain leaves the identity null, and then no result counts as the user's own.
	const auto account = core ? core->getDefaultAccount() : nullptr;
	const auto params = account ? account->getParams() : nullptr;
	const auto identity = params ? params->getIdentityAddress() : nullptr;
	// Read once, so that one step does not mix two settings if the GUI thread changes it
	// meanwhile.
	const bool showMe = mShowMe;
	const auto isMe = [&](const std::shared_ptr<const tessaron::Address> &address) {
		if (showMe || !identity || !address || !identity->weakEqual(address)) return false;
		qWarning().noquote() << log().arg(QStringLiteral("do not show my own address in this contact list"));
		return true;
	};
	for (auto it = from; it != to; ++it) {
		const auto &result = *it;
		const int flags = result->getSourceFlags();
		if (const auto contact = result->getFriend()) {
			// A contact with phone numbers only has no address: it is no one's own and counts as stored.
			const auto address = contact->getAddress();
			if (isMe(address)) continue;
			bool shadowed = false;
			if (appList && !ToolModel::friendIsInFriendList(appList, contact)) {
				// The application's own contact with one of these addresses stands for it.
				for (const auto &other : contact->getAddresses()) {
					const auto found = appList->findFriendByAddress(other);
					if (found && found != contact) {
						shadowed = true;
						break;
					}
				}
			}
			if (shadowed) continue;
			// Not stored only if the LDAP list finds this very contact by the address; a contact
			// of another list that shares the address stays stored.
			const bool stored = !(address && ldapList && ldapList->findFriendByAddress(address) == contact);
			contacts.append(objectOf(contact, stored, flags));
		} else if (const auto address = result->getAddress()) {
			if (isMe(address) || !core) continue;
			// A bare address gets an engine contact made just for its row. It is not recorded in
			// mMaking, so each delivery makes a new object, and appendResults has to recognize it
			// by address.
			auto contact = core->createFriend();
			contact->setAddress(address);
			auto created = FriendCore::create(contact, false, flags);
			const QString displayName = Utils::coreStringToAppString(address->getDisplayName());
			if (displayName.isEmpty()) {
				created->setGivenName(Utils::coreStringToAppString(address->getUsername()));
			} else {
				// The first word becomes the given name and the rest the family name: "Front Desk
				// North" gives "Front" and "Desk North", a single word an empty family name.
				QStringList words = displayName.split(QLatin1Char(' '));
				created->setGivenName(words.takeFirst());
				created->setFamilyName(words.join(QLatin1Char(' ')));
				created->setFullName(displayName);
			}
			// The default address is the URI alone, the name is the row's: "Name" <sip:…> is shown as neither.
			created->setDefaultFullAddress(Utils::coreStringToAppString(address->asString()));
			created->setDefaultAddress(Utils::coreStringToAppString(address->asStringUriOnly()));
			contacts.append(created);
		} else if (!result->getPhoneNumber().empty() && core) {
			auto contact = core->createFriend();
			contact->addPhoneNumber(result->getPhoneNumber());
			auto created = FriendCore::create(contact, false, flags);
			// The engine contact's number is its phone entry ("Phone").
			created->setGivenName(Utils::coreStringToAppString(result->getPhoneNumber()));
			contacts.append(created);
		}
	}
	return contacts;
}

void MagicSearchList::setSearch(const QString &filter) {
	// Not compared with the former filter: setting the same one again searches anew, which also
	// puts changed flags, aggregation or maximum to use.
	mSearchFilter = filter;
	if (filter.isEmpty()) {
		// The rows still being made for an earlier search are not wanted.
		++mSearch;
		mTruncated = false;
		mAllListed = true;
		// Emptied along with the rows, as it holds plain pointers to their objects.
		mOutside.clear();
		resetData();
		return;
	}
	emit lSearch(filter, mSourceFlags, mAggregationFlag, mMaxResults);
}

QString MagicSearchList::getSearch() const {
	return mSearchFilter;
}

int MagicSearchList::getSourceFlags() const {
	return mSourceFlags;
}

void MagicSearchList::setSourceFlags(int flags) {
	if (flags == mSourceFlags) return;
	mSourceFlags = flags;
	emit sourceFlagsChanged(flags);
}

TessaronEnums::MagicSearchAggregation MagicSearchList::getAggregationFlag() const {
	return mAggregationFlag;
}

void MagicSearchList::setAggregationFlag(TessaronEnums::MagicSearchAggregation flag) {
	if (flag == mAggregationFlag) return;
	mAggregationFlag = flag;
	emit aggregationFlagChanged(flag);
}

int MagicSearchList::getMaxResults() const {
	return mMaxResults;
}

void MagicSearchList::setMaxResults(int maxResults) {
	if (maxResults == mMaxResults) return;
	mMaxResults = maxResults;
	emit maxResultsChanged(maxResults);
}

QStringList MagicSearchList::getDirectoryProblems() const {
	return mDirectoryProblems;
}

bool MagicSearchList::getShowMe() const {
	return mShowMe;
}

void MagicSearchList::setShowMe(bool showMe) {
	if (showMe == mShowMe) return;
	// Read when rows are made: rows already shown stay as they are, while steps still to be made
	// follow the new value.
	mShowMe = showMe;
	emit showMeChanged(showMe);
}

void MagicSearchList::setResults(const QList<QSharedPointer<FriendCore>> &contacts) {
	// A reused object is connected again below; without this its star change would be announced
	// twice.
	for (const auto &row : getSharedList<FriendCore>())
		if (row) disconnect(row.get(), nullptr, this, nullptr);
	qDebug().noquote() << log().arg(QStringLiteral("SetResults: %1").arg(contacts.size()));
	// A contact still shown keeps its handle: its row reads the same.
	QSet<const FriendCore *> shown;
	for (const auto &contact : contacts)
		shown.insert(contact.get());
	// The handles are keyed by plain pointers, so entries of departing contacts must go before a
	// new object can take the same address. Erasing drops the entry, not the handle itself, which
	// QML may still hold.
	for (auto handle = mHandles.begin(); handle != mHandles.end();)
		handle = shown.contains(handle.key()) ? std::next(handle) : mHandles.erase(handle);
	// Until finishResults fills it again, no row counts as outside the window.
	mOutside.clear();
	replaceData<FriendCore>(contacts);
	for (const auto &contact : contacts)
		connectContact(contact.get());
}

void MagicSearchList::appendResults(const QList<QSharedPointer<FriendCore>> &contacts, bool more) {
	QList<QSharedPointer<FriendCore>> added;
	if (more) {
		// The wider window begins with the rows shown: a contact keeps its object, a suggestion is known by its
		// address.
		QSet<const QObject *> rows;
		QSet<QString> suggestions;
		for (const auto &row : getSharedList<FriendCore>()) {
			if (!row) continue;
			rows.insert(row.get());
			if (!row->getIsStored()) suggestions.insert(row->getDefaultAddress());
		}
		// A stored contact is new if its object is not a row yet; one that is not stored must also
		// have an address that no such row has.
		for (const auto &contact : contacts)
			if (!rows.contains(contact.get()) &&
			    (contact->getIsStored() || !suggestions.contains(contact->getDefaultAddress())))
				added.append(contact);
	} else {
		added = contacts;
	}
	// Only the added rows are connected, as those already shown have their connections.
	for (const auto &contact : added)
		connectContact(contact.get());
	ListProxy::add<FriendCore>(added);
}

void MagicSearchList::finishResults(bool more,
                                    bool truncated,
                                    bool allListed,
                                    const QList<QSharedPointer<FriendCore>> &outside) {
	mTruncated = truncated;
	mAllListed = allListed;
	// Only the end of a wider window allows the next one. Results of a first request that finish
	// while a wider one is awaited leave the flag set.
	if (more) mLoadingMore = false;
	// Replaced as a whole, so a favourite that the wider window now reaches no longer counts as
	// outside.
	mOutside.clear();
	for (const auto &contact : outside)
		mOutside.insert(contact.get());
	// Emitted after all the window's state is set, so that a view reading it in answer finds the
	// new values.
	emit windowChanged();
	// A wider window is the same search: its views keep their place.
	if (!more) emit resultsProcessed();
}

void MagicSearchList::connectContact(FriendCore *contact) {
	// Repeated calls for one contact would add repeated connections, so this is called once for
	// each row that enters the list.
	connect(contact, &FriendCore::removed, this, qOverload<QObject *>(&MagicSearchList::remove));
	connect(contact, &FriendCore::starredChanged, this, &MagicSearchList::friendStarredChanged);
}

void MagicSearchList::add(QSharedPointer<FriendCore> contact) {
	connectContact(contact.get());
	ListProxy::add(contact);
}

void MagicSearchList::onFriendCreated(const QSharedPointer<FriendCore> &contact) {
	// A copy of the rows, so removing one from the list below does not disturb the loop.
	const auto rows = getSharedList<FriendCore>();
	for (const auto &row : rows) {
		if (!row) continue;
		// Empty addresses do not count as equal, or a contact with phone numbers only would
		// replace another such contact.
		const bool sameAddress =
		    !row->getDefaultAddress().isEmpty() && row->getDefaultAddress() == contact->getDefaultAddress();
		const bool sameContact = row->wrapsSameContact(*contact);
		if (!sameAddress && !sameContact) continue;
		// The contact is a row already: nothing is added and friendCreated is not emitted. A
		// different contact with the same address, such as a suggestion just saved, is removed
		// instead and the new one takes its place at the end.
		if (sameContact) return;
		remove(row.get());
		break;
	}
	add(contact);
	// The handle lives with the list unless QML takes it.
	auto *handle = new FriendGui(contact);
	handle->setParent(this);
	// add puts the contact last, so its row is the last index.
	emit friendCreated(rowCount() - 1, handle);
}

FriendCore *MagicSearchList::contactAt(int row) const {
	// Every row holds a contact object.
	return row >= 0 && row < mList.size() ? static_cast<FriendCore *>(mList.at(row).get()) : nullptr;
}

int MagicSearchList::findFriendIndexByAddress(const QString &address) const {
	const auto rows = getSharedList<FriendCore>();
	for (int row = 0; row < rows.size(); ++row) {
		if (!rows.at(row)) continue;
		for (const auto &entry : rows.at(row)->getAllAddresses())
			if (Utils::friendAddressOf(entry) == address) return row;
	}
	return -1;
}

QSharedPointer<FriendCore> MagicSearchList::findFriendByAddress(const QString &address) const {
	const int row = findFriendIndexByAddress(address);
	return row < 0 ? nullptr : getAt(row).objectCast<FriendCore>();
}

QVariant MagicSearchList::data(const QModelIndex &index, int role) const {
	if (!index.isValid() || index.row() < 0 || index.row() >= mList.size()) return QVariant();
	auto contact = mList.at(index.row()).objectCast<FriendCore>();
	if (!contact) return QVariant();
	if (role == ModelDataRole) {
		// An entry just inserted and one whose handle QML has deleted both read as null, so one
		// test covers both, and the new handle is remembered in place.
		auto &handle = mHandles[contact.get()];
		if (!handle) handle = new FriendGui(contact);
		return QVariant::fromValue(handle.data());
	}
	// LDAP contacts are made as not stored, yet they answer true here, which sets them apart from
	// bare suggestions.
	if (role == IsStoredRole) return contact->getIsStored() || contact->isLdap() || contact->isCardDAV();
	return QVariant();
}

QHash<int, QByteArray> MagicSearchList::roleNames() const {
	return {{ModelDataRole, "$modelData"}, {IsStoredRole, "isStored"}};
}
