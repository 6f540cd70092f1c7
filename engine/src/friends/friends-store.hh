// friends.db: friend lists and friends. The vCard text is the source of truth for names, addresses and phone
// numbers; the store derives from it what is looked up and searched without reading the cards (the folded names,
// friend_address with each address's weak key and each number's digits), so that a list is read a page at a time.
// Used by the friends service and the lists it holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
	};
	// What the contact search compares of a friend, read without its card: its names and each address folded as
	// the searches fold them (strings::fold).
	struct SearchRow {
		struct Address {
			std::string uri; // URI only
			std::string displayName, user, domain;
		};
		int64_t id = 0;
		bool starred = false;
		std::string name, organization, given, family;
		std::vector<Address> addresses;   // card order
		std::vector<std::string> numbers; // digits, leading "+" kept
	};
	enum AddressKind { kSip = 0, kPhone = 1 };

	// Null with error set when the file cannot be opened or migrated.
	static std::unique_ptr<FriendsStore> open(const std::string &path, std::string &error);

	// Lists in position order.
	std::vector<ListRow> loadLists();
	// The new row id, 0 on failure.
	int64_t insertList(const ListRow &row);
	bool updateList(const ListRow &row);
	// Removes the list and its friends.
	bool deleteList(int64_t id);
	int64_t insertFriend(const FriendRow &row);
	// The writes made until it is committed go to the disk together: many friends stored one by one would wait
	// for the disk once each.
	std::unique_ptr<Database::Transaction> transaction();
	bool updateFriend(const FriendRow &row);
	bool deleteFriend(int64_t id);

	std::optional<FriendRow> friendById(int64_t id);
	// At most `count` friends of the list after that one (position and id), in position order.
	std::vector<FriendRow> friendsAfter(int64_t listId, int64_t position, int64_t id, size_t count);
	int64_t countFriends(int64_t listId);
	int64_t lastPosition(int64_t listId);
	// Friends of the list in position order: those with an address of this weak key (weakKey), those with a number
	// whose last digits are these, the one with that reference key, those stored under that CardDAV URL ("" for the
	// friends never pushed to the server).
	std::vector<int64_t> idsByAddressKey(int64_t listId, const std::string &key);
	std::vector<int64_t> idsByNumberEnd(int64_t listId, const std::string &digits);
	std::vector<int64_t> idsByRefKey(int64_t listId, const std::string &key);
	std::vector<int64_t> idsByHref(int64_t listId, const std::string &href);
	// The CardDAV URLs of the list's friends that have one.
	std::vector<std::string> hrefs(int64_t listId);
	// The addresses (URI only) and numbers (digits) of the list's friends that subscribe to presence.
	std::vector<std::pair<AddressKind, std::string>> subscriptionTargets(int64_t listId);
	// The weak keys of the SIP addresses of every friend of the list ("s:user@host", as weakKey gives them), read as
	// stored: no address is parsed again.
	std::vector<std::string> sipAddressKeys(int64_t listId);
	// How well a friend must match the search text to be read: any friend, a part of one of its folded names,
	// addresses or numbers, the start of one of their words (the start of a number), or one of them whole. Each
	// keeps every friend that matches that well, and may keep some that match less well.
	enum class Match { Any, Part, WordStart, Whole };
	struct SearchQuery {
		std::optional<bool> starred; // the favourites alone, the others alone, or both
		Match match = Match::Any;
		std::string text;   // folded
		std::string digits; // a number's digits, "" when the text is no number
	};
	// The friends of the list the query keeps, by folded name (those without a name first), until `row` returns
	// false.
	void searchRows(int64_t listId, const SearchQuery &query, const std::function<bool(const SearchRow &)> &row);
	// The rows of these friends, in the order given.
	void searchRowsOf(const std::vector<int64_t> &ids, const std::function<void(const SearchRow &)> &row);
	// How many final digits of a number idsByNumberEnd compares.
	static constexpr size_t kNumberEnd = 6;

private:
	explicit FriendsStore(std::unique_ptr<Database> db);
	// The derived rows of friends stored without them (by an older engine, or written by another program).
	void deriveMissing();
	// The folded names and friend_address rows of the friend from its card; false when the card cannot be read.
	bool writeDerived(int64_t id, const std::string &vcard);
	std::vector<int64_t> ids(Statement &query);
	// The query of friend_gram that finds the friends that may hold one of these texts (every trigram of a text, or
	// one of the trigrams that start a shorter one), "" when no friend holds any; nothing when more than a few
	// friends may, when many of the list's first friends in name order hold a short one, or when friend_gram cannot
	// tell.
	std::optional<std::string> gramQuery(int64_t listId, const std::vector<std::string> &texts);
	// Groups the rows of a search query (friend columns, then one address or number per row) by friend.
	static bool readSearchRows(Statement &query, const std::function<bool(const SearchRow &)> &row);
	// The statement of that slot, prepared at its first use and reset at the next: for the look-ups that come
	// in runs (a friend per search candidate, per history row).
	Statement &prepared(std::unique_ptr<Statement> &slot, const std::string &sql);
	std::unique_ptr<Database> mDb;
	std::unique_ptr<Statement> mById, mByAddressKey, mGramTerms, mFirstHolding;
};

} // namespace tessaron
