// Implementation side of FriendList: its stored values, its friends and, while it is registered with a
// started core, the store it writes to. A stored list reads its friends from the store as they are asked for and
// keeps a bounded number of them; a list that is not stored holds them all.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <tessaron/friend-list.hh>

#include "friends/friends-store.hh"

namespace tessaron {

class RemoteBook;

struct FriendList::Impl {
	std::weak_ptr<FriendList> self;
	std::weak_ptr<Core> core;
	FriendsStore *store = nullptr; // the core's friends.db while registered with a started core
	int64_t id = 0;                // row in friends.db, 0 when not stored
	int64_t position = 0;
	std::string displayName;
	Type type = Type::Default;
	std::string uri;
	bool storageEnabled = true;
	bool subscriptions = true;
	// The friends of a list that is not stored (memory only, or not yet registered with a started core).
	std::list<std::shared_ptr<Friend>> friends;
	// A stored list's friends made into objects: found again while anyone holds them (one object per row)...
	std::unordered_map<int64_t, std::weak_ptr<Friend>> live;
	size_t nextPrune = kRecentFriends;
	// ...the latest ones read, kept for the look-ups that follow...
	std::deque<std::shared_ptr<Friend>> recent;
	// ...and those holding what the store does not keep: the presence received.
	std::unordered_map<int64_t, std::shared_ptr<Friend>> held;
	static constexpr size_t kRecentFriends = 256;
	// A CardDAV list: where its last synchronisation left the server, and the book that talks to it.
	std::string ctag;
	std::string syncToken;
	std::shared_ptr<RemoteBook> carddav;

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
	// Its friends are rows of the store.
	bool stored() const {
		return persisting() && id;
	}
	FriendsStore::ListRow listRow() const;
	void storeList();
	// Inserts or updates the friend's row.
	void storeFriend(Friend &contact);
	// Writes the list and all its friends as new rows; from then on they are read from the store.
	void insertAll();
	// Reads every friend into the list, which holds them from then on, before its rows are deleted.
	void loadAll();
	// Forgets the rows (they were deleted, or the store closed).
	void forgetRows();
	// Adds a checked friend at the end of the list (and stores it); false when it cannot be stored.
	bool append(const std::shared_ptr<Friend> &contact);
	Status add(FriendList &self, const std::shared_ptr<Friend> &contact, bool local);
	// Runs `write` with the rows it stores committed together (an import, a synchronisation of many cards); false
	// when they cannot be committed.
	bool batch(const std::function<void()> &write);
	// Takes the friend out of the list and of friends.db; false when it is not in the list.
	bool erase(const std::shared_ptr<Friend> &contact);
	// The friend of that row of the list, read when no object holds it; null when there is none, or its card
	// cannot be read.
	std::shared_ptr<Friend> byId(int64_t friendId);
	// The first of these rows (in the order given) that `accept` takes.
	std::shared_ptr<Friend> firstOf(const std::vector<int64_t> &ids, const std::function<bool(const Friend &)> &accept);
	// Every friend in list order, until `fn` returns false.
	void forEach(const std::function<bool(const std::shared_ptr<Friend> &)> &fn);
	size_t count() const;
	// Keeps the friend in memory while the list is registered.
	void hold(const std::shared_ptr<Friend> &contact);
	// The object of a row read from the store: the one that holds it already, else a new one.
	std::shared_ptr<Friend> fromRow(const FriendsStore::FriendRow &row);
	void remember(const std::shared_ptr<Friend> &contact);
	void forget(const Friend &contact);
	// The CardDAV book of the list, made when first needed; null while the list belongs to no core.
	std::shared_ptr<RemoteBook> book(FriendList &self);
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
	// A friend's card changed, or the list's friends: the look-up tables (of a list that is not stored) are built
	// again when next used.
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
