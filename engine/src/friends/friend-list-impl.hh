// Implementation side of FriendList: its stored values, its friends and, while it is registered with a
// started core, the store it writes to.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include <tessaron/friend-list.hh>

#include "friends/friends-store.hh"

namespace tessaron {

class CardDavBook;

struct FriendList::Impl {
	std::weak_ptr<Core> core;
	FriendsStore *store = nullptr; // the core's friends.db while registered with a started core
	int64_t id = 0;                // row in friends.db, 0 when not stored
	int64_t position = 0;
	std::string displayName;
	Type type = Type::Default;
	std::string uri;
	bool storageEnabled = true;
	bool subscriptions = true;
	std::list<std::shared_ptr<Friend>> friends;
	// A CardDAV list: where its last synchronisation left the server, and the book that talks to it.
	std::string ctag;
	std::string syncToken;
	std::shared_ptr<CardDavBook> carddav;

	static std::shared_ptr<FriendList> create();
	bool persisting() const {
		return store && storageEnabled;
	}
	FriendsStore::ListRow listRow() const;
	void storeList();
	// Inserts or updates the friend's row.
	void storeFriend(Friend &contact);
	// Writes the list and all its friends as new rows.
	void insertAll();
	// Forgets the rows (they were deleted, or the store closed).
	void forgetRows();
	// Adds a friend loaded from the store, or checked and added by the application.
	void append(const std::shared_ptr<FriendList> &self, const std::shared_ptr<Friend> &contact);
	Status add(FriendList &self, const std::shared_ptr<Friend> &contact, bool local);
	// Takes the friend out of the list and of friends.db; false when it is not in the list.
	bool erase(const std::shared_ptr<Friend> &contact);
	// The CardDAV book of the list, made when first needed; null while the list belongs to no core.
	std::shared_ptr<CardDavBook> book(FriendList &self);
	// The application added or changed a friend of a CardDAV list.
	void pushLater(FriendList &self, const std::shared_ptr<Friend> &contact);
	template <class Fn> static void notify(FriendList &list, Fn &&fn) {
		list.notifyListeners(std::forward<Fn>(fn));
	}
	// The number in the form compared by findFriendByPhoneNumber: the core's default dial plan applied.
	std::string normalisedNumber(const std::string &number) const;
};

} // namespace tessaron
