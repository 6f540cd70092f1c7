#include "friends/friends-service.hh"

#include <tessaron/friend.hh>

#include <algorithm>
#include <map>

#include "friends/friend-impl.hh"
#include "friends/friend-list-impl.hh"
#include "friends/vcard-impl.hh"
#include "logging/log.hh"

namespace tessaron {

FriendsService::FriendsService(Core::Impl &core) : mCore(core) {}

bool FriendsService::start(std::string &error) {
	mStore = FriendsStore::open(mCore.dataPath("friends_db", "friends.db"), error);
	if (!mStore) return false;
	auto added = std::move(mLists);
	mLists.clear();

	std::map<int64_t, std::shared_ptr<FriendList>> byId;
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
		byId[row.id] = list;
		mLists.push_back(list);
	}
	for (auto &row : mStore->loadFriends()) {
		auto list = byId.find(row.listId);
		if (list == byId.end()) continue;
		auto card = vcard::parse(row.vcard);
		if (!card) {
			// Kept in the file untouched: a later engine may read it.
			log::warning("friends", "friend " + std::to_string(row.id) + " has an unreadable vCard; not loaded");
			continue;
		}
		auto contact = Friend::Impl::create(std::move(*card), true);
		auto &impl = contact->impl();
		impl.id = row.id;
		impl.position = row.position;
		impl.refKey = row.refKey;
		impl.starred = row.starred;
		impl.subscribe = row.subscribe;
		impl.vcard->impl().url = row.href;
		impl.vcard->impl().etag = row.etag;
		list->second->impl().append(list->second, contact);
	}
	for (const auto &list : added)
		attach(list, mLists.empty() ? 1 : mLists.back()->impl().position + 1);
	return true;
}

void FriendsService::stop() {
	for (const auto &list : mLists) {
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
	if (impl.persisting() && impl.id) mStore->deleteList(impl.id);
	impl.forgetRows();
	impl.store = nullptr;
	impl.core.reset();
	mLists.erase(found);
	return true;
}

} // namespace tessaron
