/*
 * Keeps a list's friends either in memory, in `friends`, or as rows of friends.db made into
 * objects on demand; stored() decides which. Look-ups in memory go through lookupTables(), while
 * those of a stored list ask the store for candidate ids and check the objects with firstOf().
 * fromRow() and remember() share `live`, so that a row has one object while anyone holds it.
 * insertAll() moves a list into the store; loadAll(), then forgetRows(), bring it back. Adding and
 * removing end in append() and erase(), which also have the core's subscriptions follow.
 */
#include "friends/friend-list-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/dial-plan.hh>
#include <tessaron/friend.hh>

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/core-impl.hh"
#include "friends/friend-impl.hh"
#include "friends/friends-service.hh"
#include "friends/remote-book.hh"
#include "friends/vcard-impl.hh"
#include "logging/log.hh"
#include "sip/address-impl.hh"
#include "util/files.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
// Rows read at a time when a stored list is walked in order.
constexpr size_t kPageRows = 200;
} // namespace

std::shared_ptr<FriendList> FriendList::Impl::create() {
	auto list = std::make_shared<FriendList>(std::make_unique<Impl>());
	// Weak, so that the list does not own itself; append() and fromRow() give it to friends as
	// their list, and erase() compares against it.
	list->impl().self = list;
	return list;
}

FriendsStore::ListRow FriendList::Impl::listRow() const {
	return {id, displayName, static_cast<int>(type), uri, subscriptions, position, ctag, syncToken};
}

void FriendList::Impl::storeList() {
	if (persisting() && id) store->updateList(listRow());
}

// Needs the list's own row first, since the friend's row carries its id. A friend with id 0 is
// inserted and takes the new row's id; if it is still 0 afterwards, append() and insertAll() take
// the insertion as failed.
void FriendList::Impl::storeFriend(Friend &contact) {
	if (!persisting() || !id) return;
	auto &impl = contact.impl();
	FriendsStore::FriendRow row;
	row.id = impl.id;
	row.listId = id;
	row.vcard = vcard::write(impl.data());
	row.refKey = impl.refKey;
	row.starred = impl.starred;
	row.subscribe = impl.subscribe;
	// Kept beside the card's text; fromRow() puts both back on the card, and removeFriend() needs
	// them to delete the card on the server.
	row.href = impl.vcard->impl().url;
	row.etag = impl.vcard->impl().etag;
	row.position = impl.position;
	if (impl.id)
		store->updateFriend(row);
	else
		impl.id = store->insertFriend(row);
}

// The friends must come with id 0, or storeFriend() would update a row instead of inserting one;
// forgetRows() leaves them that way. If the list row cannot be made, id stays 0 and the friends
// remain in memory.
void FriendList::Impl::insertAll() {
	if (!persisting()) return;
	id = store->insertList(listRow());
	if (!id) return;
	for (const auto &contact : friends) {
		storeFriend(*contact);
		// Entered in `live`, so that reading the row later gives the object the application may
		// already hold.
		if (contact->impl().id) remember(contact);
	}
	friends.remove_if([](const std::shared_ptr<Friend> &contact) { return contact->impl().id != 0; });
}

// Must run while stored() is still true, since forEach() then walks the rows. The friends keep
// their row ids until forgetRows().
void FriendList::Impl::loadAll() {
	if (!stored()) return;
	std::list<std::shared_ptr<Friend>> all;
	forEach([&all](const std::shared_ptr<Friend> &contact) {
		all.push_back(contact);
		return true;
	});
	friends.splice(friends.end(), all);
}

void FriendList::Impl::forgetRows() {
	id = 0;
	for (const auto &contact : friends)
		contact->impl().id = 0;
	live.clear();
	recent.clear();
	held.clear();
	// Tables built before the list was stored lack the friends that loadAll() has just added to
	// `friends`.
	lookup.valid = false;
}

bool FriendList::Impl::append(const std::shared_ptr<Friend> &contact) {
	friendChanged();
	auto &impl = contact->impl();
	impl.list = self;
	if (stored()) {
		// Always the end of the list: with a last position of 7 the friend gets 8.
		impl.position = store->lastPosition(id) + 1;
		storeFriend(*contact);
		if (!impl.id) {
			log::warning("friends", "a friend cannot be stored in list " + displayName);
			// Undone so that the friend counts as free and can be added again, here or to another
			// list.
			impl.list.reset();
			return false;
		}
		remember(contact);
		return true;
	}
	// A position already set is kept; add() clears it first, so its friends go last. An empty list
	// starts at 1.
	if (!impl.position) impl.position = friends.empty() ? 1 : friends.back()->impl().position + 1;
	friends.push_back(contact);
	return true;
}

// `local` skips both the read-only check of an application cache and the push to the CardDAV
// server. A friend still in a living list is refused, so none is in two lists at once. The
// parameter hides the member `self`; book() needs the object itself.
FriendList::Status FriendList::Impl::add(FriendList &self, const std::shared_ptr<Friend> &contact, bool local) {
	if (!contact || contact->impl().list.lock() || !contact->impl().isValid()) return Status::InvalidFriend;
	if (!local && type == Type::ApplicationCache) return Status::ReadOnly;
	contact->impl().position = 0;
	if (!append(contact)) return Status::InvalidFriend;
	if (!local) pushLater(self, contact);
	return Status::OK;
}

// A list in memory has nothing to commit, so `write` simply runs and the result is true.
bool FriendList::Impl::batch(const std::function<void()> &write) {
	if (!stored()) {
		write();
		return true;
	}
	auto transaction = store->transaction();
	write();
	if (transaction->commit()) return true;
	log::error("friends", "the friends of list " + displayName + " cannot be stored");
	return false;
}

bool FriendList::Impl::erase(const std::shared_ptr<Friend> &contact) {
	if (!contact || contact->impl().list.lock() != self.lock()) return false;
	auto &impl = contact->impl();
	if (stored()) {
		if (!impl.id) return false;
		store->deleteFriend(impl.id);
		// Before the id is cleared below, because forget() finds the entries by it.
		forget(*contact);
	} else {
		auto found = std::find(friends.begin(), friends.end(), contact);
		if (found == friends.end()) return false;
		friends.erase(found);
		if (persisting() && impl.id) store->deleteFriend(impl.id);
	}
	friendChanged();
	// With neither id nor list the friend can be added anew and gets a row of its own. Its vCard
	// is untouched, which removeFriend() relies on.
	impl.id = 0;
	impl.list.reset();
	return true;
}

std::shared_ptr<Friend> FriendList::Impl::fromRow(const FriendsStore::FriendRow &row) {
	// A living object wins over the row: its state, such as received presence, is not overwritten
	// by what was read.
	if (auto found = live.find(row.id); found != live.end())
		if (auto contact = found->second.lock()) return contact;
	auto card = vcard::parse(row.vcard);
	if (!card) return nullptr;
	auto contact = Friend::Impl::create(std::move(*card), true);
	auto &impl = contact->impl();
	impl.list = self;
	impl.id = row.id;
	impl.position = row.position;
	impl.refKey = row.refKey;
	impl.starred = row.starred;
	impl.subscribe = row.subscribe;
	impl.vcard->impl().url = row.href;
	impl.vcard->impl().etag = row.etag;
	remember(contact);
	return contact;
}

// The friend must have its row id. `live` does not keep it alive, `recent` does until 256 others
// have followed.
void FriendList::Impl::remember(const std::shared_ptr<Friend> &contact) {
	live[contact->impl().id] = contact;
	recent.push_back(contact);
	if (recent.size() > kRecentFriends) recent.pop_front();
	if (live.size() < nextPrune) return;
	for (auto it = live.begin(); it != live.end();)
		it = it->second.expired() ? live.erase(it) : std::next(it);
	// Doubling spreads the cost of the sweeps: if 300 entries survive, the next sweep comes at
	// 600; if 100 survive, at 256.
	nextPrune = std::max(kRecentFriends, 2 * live.size());
}

void FriendList::Impl::forget(const Friend &contact) {
	const int64_t row = contact.impl().id;
	live.erase(row);
	held.erase(row);
	// Compared by address, as `recent` is not keyed by row.
	recent.erase(std::remove_if(recent.begin(), recent.end(),
	                            [&contact](const std::shared_ptr<Friend> &kept) { return kept.get() == &contact; }),
	             recent.end());
}

std::shared_ptr<Friend> FriendList::Impl::byId(int64_t friendId) {
	if (!stored()) {
		for (const auto &contact : friends)
			if (contact->impl().id == friendId) return contact;
		return nullptr;
	}
	if (auto found = live.find(friendId); found != live.end())
		if (auto contact = found->second.lock()) return contact;
	auto row = store->friendById(friendId);
	// The store looks up ids across lists, so a row belonging to another list counts as not found.
	return row && row->listId == id ? fromRow(*row) : nullptr;
}

// The ids are only candidates: rows that are gone or whose card does not parse are passed over,
// and `accept` has the last word on the others.
std::shared_ptr<Friend> FriendList::Impl::firstOf(const std::vector<int64_t> &ids,
                                                  const std::function<bool(const Friend &)> &accept) {
	for (const int64_t row : ids)
		if (auto contact = byId(row); contact && accept(*contact)) return contact;
	return nullptr;
}

void FriendList::Impl::forEach(const std::function<bool(const std::shared_ptr<Friend> &)> &fn) {
	if (!stored()) {
		// A copy: `fn` may change the list.
		const auto all = friends;
		for (const auto &contact : all)
			if (!fn(contact)) return;
		return;
	}
	// The lowest possible position, so that the first page starts at the head of the list.
	int64_t position = std::numeric_limits<int64_t>::min(), after = 0;
	for (;;) {
		const auto rows = store->friendsAfter(id, position, after, kPageRows);
		for (const auto &row : rows)
			if (auto contact = fromRow(row); contact && !fn(contact)) return;
		// A short page is the last one: 450 friends take pages of 200, 200 and 50, while 400 take
		// a third, empty one. Past this point `rows` is not empty, so back() is valid.
		if (rows.size() < kPageRows) return;
		// The next page starts from the last row seen, not from a count, so rows removed by `fn`
		// do not shift it. The id goes along to tell apart rows of equal position.
		position = rows.back().position;
		after = rows.back().id;
	}
}

size_t FriendList::Impl::count() const {
	return stored() ? static_cast<size_t>(store->countFriends(id)) : friends.size();
}

// Without this a stored friend could be dropped from `recent` and read again from its row, without
// its presence. In a list in memory, `friends` already keeps it.
void FriendList::Impl::hold(const std::shared_ptr<Friend> &contact) {
	if (stored() && contact->impl().id) held[contact->impl().id] = contact;
}

std::shared_ptr<RemoteBook> FriendList::Impl::book(FriendList &self) {
	auto owner = core.lock();
	// Checked even when the book exists, so a list whose core is gone gets null.
	if (!owner || !owner->impl().friends || !owner->impl().friends->openBook) return nullptr;
	if (!carddav) carddav = owner->impl().friends->openBook(self.getSharedFromThis<FriendList>());
	return carddav;
}

void FriendList::Impl::pushLater(FriendList &self, const std::shared_ptr<Friend> &contact) {
	if (type != Type::CardDAV) return;
	if (auto carddav = book(self)) carddav->changed(contact);
}

std::string FriendList::Impl::normalisedNumber(const std::string &number, const std::string &internationalPrefix) {
	// A text such as "+" gives "", which the look-ups and lookupTables() leave out; otherwise all
	// such entries would match each other.
	if (strings::phoneDigits(number).find_first_of("0123456789") == std::string::npos) return "";
	return DialPlan::byCcc(internationalPrefix)->formatPhoneNumber(number, false);
}

std::string FriendList::Impl::internationalPrefix() const {
	auto owner = core.lock();
	return owner && owner->impl().addressContext ? owner->impl().addressContext().internationalPrefix : "";
}

void FriendList::Impl::presenceReceived(FriendList &list, const std::list<std::shared_ptr<Friend>> &contacts) {
	// Held before the listeners run, so the presence outlives both this call and `contacts`.
	for (const auto &contact : contacts)
		list.impl().hold(contact);
	auto self = list.getSharedFromThis<FriendList>();
	list.notifyListeners(
	    [&](const std::shared_ptr<FriendListListener> &listener) { listener->onPresenceReceived(self, contacts); });
}

void FriendList::Impl::subscriptionsChanged() const {
	auto owner = core.lock();
	if (owner && owner->impl().friends && owner->impl().friends->subscriptionsChanged)
		owner->impl().friends->subscriptionsChanged();
}

// Serves lists in memory only, as it reads `friends`. Valid until friendChanged() or forgetRows(),
// or until the default account's prefix differs: after a change from 33 to 49 the numbers filed
// under the old dial plan no longer compare, so everything is built again.
const FriendList::Impl::Lookup &FriendList::Impl::lookupTables() const {
	const std::string prefix = internationalPrefix();
	if (lookup.valid && lookup.internationalPrefix == prefix) return lookup;
	lookup.byAddress.clear();
	lookup.byNumber.clear();
	lookup.internationalPrefix = prefix;
	for (const auto &contact : friends) {
		for (const auto &address : contact->impl().addresses())
			lookup.byAddress.emplace(weakKey(*address), contact);
		for (const auto &phone : contact->impl().data().phones) {
			std::string number = normalisedNumber(phone.number, prefix);
			if (!number.empty()) lookup.byNumber.emplace(std::move(number), contact);
		}
	}
	lookup.valid = true;
	return lookup;
}

FriendList::FriendList(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

FriendList::~FriendList() = default;

FriendList::Impl &FriendList::impl() const {
	return *mImpl;
}

std::shared_ptr<Core> FriendList::getCore() const {
	return mImpl->core.lock();
}

std::string FriendList::getDisplayName() const {
	return mImpl->displayName;
}

void FriendList::setDisplayName(const std::string &name) {
	mImpl->displayName = name;
	mImpl->storeList();
}

FriendList::Type FriendList::getType() const {
	return mImpl->type;
}

void FriendList::setType(Type type) {
	mImpl->type = type;
	mImpl->storeList();
}

std::string FriendList::getUri() const {
	return mImpl->uri;
}

void FriendList::setUri(const std::string &uri) {
	mImpl->uri = uri;
	mImpl->storeList();
}

bool FriendList::databaseStorageEnabled() const {
	return mImpl->storageEnabled;
}

// The order matters because stored() and persisting() read `storageEnabled`: the friends are
// loaded and the rows deleted while it is still true, and insertAll() needs it to be true already.
// Without a store only the flag changes in effect, and insertAll() does its work once there is
// one.
void FriendList::enableDatabaseStorage(bool enable) {
	if (mImpl->storageEnabled == enable) return;
	if (!enable && mImpl->stored()) {
		mImpl->loadAll();
		mImpl->store->deleteList(mImpl->id);
	}
	mImpl->storageEnabled = enable;
	if (enable)
		mImpl->insertAll();
	else
		mImpl->forgetRows();
}

bool FriendList::subscriptionsEnabled() const {
	return mImpl->subscriptions;
}

void FriendList::enableSubscriptions(bool enable) {
	if (mImpl->subscriptions == enable) return;
	mImpl->subscriptions = enable;
	mImpl->storeList();
	mImpl->subscriptionsChanged();
}

void FriendList::updateSubscriptions() {
	mImpl->subscriptionsChanged();
}

std::list<std::shared_ptr<Friend>> FriendList::getFriends() const {
	std::list<std::shared_ptr<Friend>> all;
	mImpl->forEach([&all](const std::shared_ptr<Friend> &contact) {
		all.push_back(contact);
		return true;
	});
	return all;
}

std::shared_ptr<Friend> FriendList::findFriendByAddress(const std::shared_ptr<const Address> &address) const {
	if (!address) return nullptr;
	// The key only narrows the search; weakEqual() decides on each candidate's parsed addresses.
	if (mImpl->stored())
		return mImpl->firstOf(mImpl->store->idsByAddressKey(mImpl->id, weakKey(*address)), [&](const Friend &contact) {
			const auto &addresses = contact.impl().addresses();
			return std::any_of(addresses.begin(), addresses.end(),
			                   [&](const auto &candidate) { return candidate->weakEqual(address); });
		});
	// Of the friends filed under the address, the first in list order that has a weakly equal address.
	const auto &byAddress = mImpl->lookupTables().byAddress;
	const auto range = byAddress.equal_range(weakKey(*address));
	std::shared_ptr<Friend> found;
	int64_t foundPosition = 0;
	for (auto it = range.first; it != range.second; ++it) {
		const auto &contact = it->second;
		// The table gives no list order, so the lowest position wins: of matching friends at 5, 2
		// and 4, the first is taken, the second replaces it and the third is skipped before its
		// addresses are compared.
		if (found && contact->impl().position >= foundPosition) continue;
		for (const auto &candidate : contact->impl().addresses()) {
			if (!candidate->weakEqual(address)) continue;
			found = contact;
			foundPosition = contact->impl().position;
			break;
		}
	}
	return found;
}

std::shared_ptr<Friend> FriendList::findFriendByPhoneNumber(const std::string &phoneNumber) const {
	if (mImpl->stored()) {
		const std::string prefix = mImpl->internationalPrefix();
		const std::string wanted = Impl::normalisedNumber(phoneNumber, prefix);
		if (wanted.empty()) return nullptr;
		// A shared ending is not enough: each phone of a candidate is normalised with the same
		// prefix and must equal `wanted` in full.
		return mImpl->firstOf(mImpl->store->idsByNumberEnd(mImpl->id, wanted), [&](const Friend &contact) {
			const auto &phones = contact.impl().data().phones;
			return std::any_of(phones.begin(), phones.end(), [&](const VcardPhone &phone) {
				return Impl::normalisedNumber(phone.number, prefix) == wanted;
			});
		});
	}
	const auto &tables = mImpl->lookupTables();
	// The prefix the tables were built with, so that `wanted` has the same form as their keys.
	const std::string wanted = Impl::normalisedNumber(phoneNumber, tables.internationalPrefix);
	if (wanted.empty()) return nullptr;
	const auto range = tables.byNumber.equal_range(wanted);
	std::shared_ptr<Friend> found;
	for (auto it = range.first; it != range.second; ++it)
		if (!found || it->second->impl().position < found->impl().position) found = it->second;
	return found;
}

std::shared_ptr<Friend> FriendList::findFriendByRefKey(const std::string &key) const {
	// An empty key would otherwise match the first friend that has none.
	if (key.empty()) return nullptr;
	if (mImpl->stored())
		return mImpl->firstOf(mImpl->store->idsByRefKey(mImpl->id, key), [](const Friend &) { return true; });
	for (const auto &contact : mImpl->friends)
		if (contact->getRefKey() == key) return contact;
	return nullptr;
}

FriendList::Status FriendList::addFriend(const std::shared_ptr<Friend> &contact) {
	return mImpl->add(*this, contact, false);
}

FriendList::Status FriendList::addLocalFriend(const std::shared_ptr<Friend> &contact) {
	return mImpl->add(*this, contact, true);
}

FriendList::Status FriendList::removeFriend(const std::shared_ptr<Friend> &contact) {
	if (!mImpl->erase(contact)) return Status::NonExistentFriend;
	// A card the server holds is deleted there too.
	const auto &card = contact->impl().vcard->impl();
	if (mImpl->type == Type::CardDAV && !card.url.empty())
		if (auto carddav = mImpl->book(*this)) carddav->removed(card.url, card.etag);
	return Status::OK;
}

void FriendList::synchronizeFriendsFromServer() {
	auto carddav = mImpl->type == Type::CardDAV ? mImpl->book(*this) : nullptr;
	if (carddav) return carddav->synchronize();
	const std::string message =
	    mImpl->type == Type::CardDAV ? "the list belongs to no started core" : "not a CardDAV list";
	log::warning("friends", "list " + mImpl->displayName + " cannot be synchronised: " + message);
	auto owner = mImpl->core.lock();
	if (!owner) return;
	auto self = getSharedFromThis<FriendList>();
	// Reported through the core's event queue rather than from inside this call; the captured
	// `self` keeps the list alive until then. Without a core the log is the only trace.
	owner->impl().events.push([self, message] {
		Impl::notify(*self, [&](const std::shared_ptr<FriendListListener> &listener) {
			listener->onSyncStatusChanged(self, SyncStatus::Failure, message);
		});
	});
}

std::string FriendList::getServerProblem() const {
	return mImpl->carddav ? mImpl->carddav->problem() : std::string();
}

// Gives the number of friends added, or -1 when the file cannot be read or the rows cannot be
// committed. Cards that addFriend() refuses are passed over: of three cards, one without name,
// address and number, two count. An application cache refuses them all and gives 0.
int FriendList::importFriendsFromVcard4File(const std::string &path) {
	std::string content;
	if (!files::readAll(path, content)) {
		log::warning("friends", "vCard file " + path + " cannot be read");
		return -1;
	}
	int imported = 0;
	const bool stored = mImpl->batch([&] {
		for (auto &card : vcard::parseAll(content))
			if (addFriend(Friend::Impl::create(std::move(card), true)) == Status::OK) ++imported;
	});
	return stored ? imported : -1;
}

// The whole text is gathered before the file is touched; mode 0600 lets only the user read it. An
// empty list writes an empty file and gives 0, so only -1 means failure.
int FriendList::exportFriendsAsVcard4File(const std::string &path) {
	std::string content;
	int written = 0;
	mImpl->forEach([&](const std::shared_ptr<Friend> &contact) {
		content += contact->dumpVcard();
		++written;
		return true;
	});
	if (!files::writeAtomically(path, content, 0600)) {
		log::warning("friends", "vCard file " + path + " cannot be written");
		return -1;
	}
	return written;
}

} // namespace tessaron
