/*
 * Ties each registered list to the core and the open store by setting them in the list's Impl, and
 * unties it on removal or stop. The store pointer given out is raw, so it must be cleared from a
 * list before that list outlives the store.
 */
#include "friends/friends-service.hh"

#include <tessaron/friend.hh>

#include <algorithm>

#include "friends/friend-list-impl.hh"

namespace tessaron {

FriendsService::FriendsService(Core::Impl &core) : mCore(core) {}

bool FriendsService::start(std::string &error) {
	mStore = FriendsStore::open(mCore.dataPath("friends_db", "friends.db"), error);
	if (!mStore) return false;
	// Set aside so that the stored lists come first. Reached only once the store is open: a failed
	// start leaves the lists as they were.
	auto added = std::move(mLists);
	mLists.clear();

	for (const auto &row : mStore->loadLists()) {
		auto list = FriendList::Impl::create();
		auto &impl = list->impl();
		impl.id = row.id;
		impl.position = row.position;
		impl.displayName = row.displayName;
		impl.type = static_cast<FriendList::Type>(row.type);
		impl.uri = row.uri;
		impl.subscriptions = row.subscriptions;
		impl.ctag = row.ctag;
		impl.syncToken = row.syncToken;
		impl.store = mStore.get();
		impl.core = mCore.self;
		mLists.push_back(list);
	}
	for (const auto &list : added)
		attach(list, mLists.empty() ? 1 : mLists.back()->impl().position + 1);
	return true;
}

void FriendsService::stop() {
	for (const auto &list : mLists) {
		list->impl().forgetRows();
		list->impl().store = nullptr;
		list->impl().core.reset();
	}
	mLists.clear();
	mStore.reset();
}

void FriendsService::attach(const std::shared_ptr<FriendList> &list, int64_t position) {
	auto &impl = list->impl();
	impl.core = mCore.self;
	impl.position = position;
	impl.store = mStore.get();
	// Comes after the core, position and store are set, as it writes the list through them.
	impl.insertAll();
	mLists.push_back(list);
}

bool FriendsService::add(const std::shared_ptr<FriendList> &list) {
	if (!list || list->impl().core.lock()) return false;
	if (mStore)
		attach(list, mLists.empty() ? 1 : mLists.back()->impl().position + 1);
	else {
		list->impl().core = mCore.self;
		mLists.push_back(list);
	}
	return true;
}

bool FriendsService::remove(const std::shared_ptr<FriendList> &list) {
	auto found = std::find(mLists.begin(), mLists.end(), list);
	if (found == mLists.end()) return false;
	auto &impl = list->impl();
	// The list keeps its friends in memory: whoever holds it may still read them.
	if (impl.stored()) {
		// Must precede the deletion, which cascades to the friends' rows: friends not read yet
		// would be lost to the holder.
		impl.loadAll();
		mStore->deleteList(impl.id);
	}
	impl.forgetRows();
	impl.store = nullptr;
	impl.core.reset();
	mLists.erase(found);
	return true;
}

} // namespace tessaron
