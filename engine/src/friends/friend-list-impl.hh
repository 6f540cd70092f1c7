// Implementation side of FriendList: its stored values, its friends and, while it is registered with a
// started core, the store it writes to.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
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

	// The friends by address (scheme kind, user and host) and by normalised phone number, built when a look-up
	// needs it after a change of the list or of one of its friends.
	struct Lookup {
		bool valid = false;
		std::string internationalPrefix; // the dial plan the numbers were normalised with
		std::unordered_multimap<std::string, std::shared_ptr<Friend>> byAddress;
		std::unordered_multimap<std::string, std::shared_ptr<Friend>> byNumber;
	};
	mutable Lookup lookup;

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
	// The number in the form compared by findFriendByPhoneNumber: the dial plan of that international prefix
	// applied; "" for a text without digits.
	static std::string normalisedNumber(const std::string &number, const std::string &internationalPrefix);
	// The international prefix of the core's default account ("" without one).
	std::string internationalPrefix() const;
	// A friend's card changed, or the list's friends: the look-up tables are built again when next used.
	void friendChanged() {
		lookup.valid = false;
		subscriptionsChanged();
	}
	const Lookup &lookupTables() const;
	// Tells the list's listeners that these friends received a presence.
	static void presenceReceived(FriendList &list, const std::list<std::shared_ptr<Friend>> &contacts);
	// The core's presence subscriptions follow the list (its friends, their addresses, its switch).
	void subscriptionsChanged() const;
};

} // namespace tessaron
