// A list of friends kept by the core (stored in friends.db unless its storage is off). The application keeps
// its own contacts in the list "app_friends" and caches directory results in "ldap_friends".
#pragma once

#include <list>
#include <memory>
#include <string>

#include "object.hh"

namespace tessaron {

class Address;
class Core;
class Friend;
class FriendList;
class FriendListListener;

class FriendList : public Object, public Listenable<FriendListListener> {
public:
	enum class Type { Default = -1, CardDAV = 0, VCard4 = 1, ApplicationCache = 2 };
	enum class SyncStatus { Started = 0, Successful = 1, Failure = 2 };
	enum class Status { OK = 0, NonExistentFriend = 1, InvalidFriend = 2, ReadOnly = 3 };

	~FriendList() override;
	// Null until the list is added to a core, and after its removal or the core's stop.
	std::shared_ptr<Core> getCore() const;
	// The name getFriendListByName looks up.
	std::string getDisplayName() const;
	void setDisplayName(const std::string &name);
	Type getType() const;
	void setType(Type type);
	// CardDAV address-book URL.
	std::string getUri() const;
	void setUri(const std::string &uri);
	// True (the default): kept in friends.db; false: memory only.
	bool databaseStorageEnabled() const;
	void enableDatabaseStorage(bool enable);
	bool subscriptionsEnabled() const;
	void enableSubscriptions(bool enable);
	// Insertion order.
	std::list<std::shared_ptr<Friend>> getFriends() const;
	std::shared_ptr<Friend> findFriendByAddress(const std::shared_ptr<const Address> &address) const;
	// Numbers compared after normalisation with the default account's dial plan (+, 00, national 0).
	std::shared_ptr<Friend> findFriendByPhoneNumber(const std::string &phoneNumber) const;
	std::shared_ptr<Friend> findFriendByRefKey(const std::string &key) const;
	// InvalidFriend: null, already in a list, or neither name nor address nor phone number. ReadOnly: an
	// ApplicationCache list only accepts addLocalFriend.
	Status addFriend(const std::shared_ptr<Friend> &contact);
	// Like addFriend, for any list type; never pushed to a server.
	Status addLocalFriend(const std::shared_ptr<Friend> &contact);
	Status removeFriend(const std::shared_ptr<Friend> &contact);
	// Starts and stops the presence subscriptions of its friends to match their current addresses (at the next
	// iterate()).
	void updateSubscriptions();
	// Adds every card of a vCard file as a friend: the number added, -1 when the file cannot be read or the friends
	// cannot be stored.
	int importFriendsFromVcard4File(const std::string &path);
	// Writes every friend's vCard 4.0 to the file: the number written, -1 when it cannot be written.
	int exportFriendsAsVcard4File(const std::string &path);
	// A CardDAV list: pushes the application's changes to the server at its URI, then brings the server's in.
	// The listeners get onSyncStatusChanged(Started, ""), onContactCreated/Updated/Deleted for each change from
	// the server, then onSyncStatusChanged(Successful, "<n> contacts") or (Failure, why). Another list reports
	// Failure at once. The application's own changes of a CardDAV list's friends are pushed as they happen.
	void synchronizeFriendsFromServer();
	// A CardDAV list: why its last synchronisation or search on the server failed; "" when it worked, or before
	// the server was asked since the start.
	std::string getServerProblem() const;

	struct Impl;
	explicit FriendList(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

class FriendListListener : public Listener {
public:
	virtual void onContactCreated(const std::shared_ptr<FriendList> &list, const std::shared_ptr<Friend> &contact) {}
	virtual void onContactDeleted(const std::shared_ptr<FriendList> &list, const std::shared_ptr<Friend> &contact) {}
	virtual void onContactUpdated(const std::shared_ptr<FriendList> &list,
	                              const std::shared_ptr<Friend> &newContact,
	                              const std::shared_ptr<Friend> &oldContact) {}
	virtual void onSyncStatusChanged(const std::shared_ptr<FriendList> &list,
	                                 FriendList::SyncStatus status,
	                                 const std::string &message) {}
	virtual void onPresenceReceived(const std::shared_ptr<FriendList> &list,
	                                const std::list<std::shared_ptr<Friend>> &contacts) {}
	virtual void onNewSipAddressDiscovered(const std::shared_ptr<FriendList> &list,
	                                       const std::shared_ptr<Friend> &contact,
	                                       const std::string &sipUri) {}
};

} // namespace tessaron
