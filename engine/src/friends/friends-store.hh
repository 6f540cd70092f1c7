// friends.db: friend lists and friends (the vCard text is the source of truth for names, addresses and phone
// numbers; friend_address indexes them). Used by the friends service and the lists it holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "storage/database.hh"

namespace tessaron {

class FriendsStore {
public:
	struct ListRow {
		int64_t id = 0;
		std::string displayName;
		int type = -1;
		std::string uri;
		bool subscriptions = true;
		int64_t position = 0;
		std::string ctag;
		std::string syncToken;
	};
	struct FriendRow {
		int64_t id = 0;
		int64_t listId = 0;
		std::string vcard;
		std::string refKey;
		bool starred = false;
		bool subscribe = true;
		std::string href;
		std::string etag;
		int64_t position = 0;
		std::vector<std::string> sipAddresses; // URI-only
		std::vector<std::string> phoneNumbers; // digits, leading "+" kept
	};

	// Null with error set when the file cannot be opened or migrated.
	static std::unique_ptr<FriendsStore> open(const std::string &path, std::string &error);

	// Lists in position order; friends in list then position order.
	std::vector<ListRow> loadLists();
	std::vector<FriendRow> loadFriends();
	// The new row id, 0 on failure.
	int64_t insertList(const ListRow &row);
	bool updateList(const ListRow &row);
	// Removes the list and its friends.
	bool deleteList(int64_t id);
	int64_t insertFriend(const FriendRow &row);
	bool updateFriend(const FriendRow &row);
	bool deleteFriend(int64_t id);

private:
	explicit FriendsStore(std::unique_ptr<Database> db);
	bool writeAddresses(const FriendRow &row);
	std::unique_ptr<Database> mDb;
};

} // namespace tessaron
