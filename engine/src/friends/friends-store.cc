#include "friends/friends-store.hh"

#include "logging/log.hh"

namespace tessaron {

namespace {
const std::vector<std::string> &migrations() {
	static const std::vector<std::string> steps = {R"sql(
CREATE TABLE friend_list (id INTEGER PRIMARY KEY, display_name TEXT NOT NULL, type INTEGER NOT NULL,
  uri TEXT, subscriptions_enabled INTEGER NOT NULL DEFAULT 1, ctag TEXT, sync_token TEXT,
  position INTEGER NOT NULL);
CREATE TABLE friend (id INTEGER PRIMARY KEY, list_id INTEGER NOT NULL REFERENCES friend_list(id) ON DELETE CASCADE,
  vcard TEXT NOT NULL,
  ref_key TEXT, starred INTEGER NOT NULL DEFAULT 0, subscribe INTEGER NOT NULL DEFAULT 1,
  carddav_href TEXT, carddav_etag TEXT, position INTEGER NOT NULL);
CREATE TABLE friend_address (friend_id INTEGER NOT NULL REFERENCES friend(id) ON DELETE CASCADE,
  kind INTEGER NOT NULL,
  value TEXT NOT NULL);
CREATE INDEX friend_address_value ON friend_address(value);
)sql"};
	return steps;
}

enum AddressKind { kSip = 0, kPhone = 1 };
} // namespace

std::unique_ptr<FriendsStore> FriendsStore::open(const std::string &path, std::string &error) {
	auto db = Database::open(path, migrations(), error);
	if (!db) return nullptr;
	return std::unique_ptr<FriendsStore>(new FriendsStore(std::move(db)));
}

FriendsStore::FriendsStore(std::unique_ptr<Database> db) : mDb(std::move(db)) {}

std::vector<FriendsStore::ListRow> FriendsStore::loadLists() {
	std::vector<ListRow> rows;
	Statement query(*mDb, "SELECT id, display_name, type, uri, subscriptions_enabled, position, ctag, sync_token "
	                      "FROM friend_list ORDER BY position, id");
	while (query.step())
		rows.push_back({query.int64(0), query.text(1), query.integer(2), query.text(3), query.integer(4) != 0,
		                query.int64(5), query.text(6), query.text(7)});
	return rows;
}

std::vector<FriendsStore::FriendRow> FriendsStore::loadFriends() {
	std::vector<FriendRow> rows;
	Statement query(*mDb, "SELECT id, list_id, vcard, ref_key, starred, subscribe, carddav_href, carddav_etag, "
	                      "position FROM friend ORDER BY list_id, position, id");
	while (query.step()) {
		FriendRow row;
		row.id = query.int64(0);
		row.listId = query.int64(1);
		row.vcard = query.text(2);
		row.refKey = query.text(3);
		row.starred = query.integer(4) != 0;
		row.subscribe = query.integer(5) != 0;
		row.href = query.text(6);
		row.etag = query.text(7);
		row.position = query.int64(8);
		rows.push_back(std::move(row));
	}
	return rows;
}

int64_t FriendsStore::insertList(const ListRow &row) {
	Statement insert(*mDb, "INSERT INTO friend_list (display_name, type, uri, subscriptions_enabled, position, ctag, "
	                       "sync_token) VALUES (?, ?, ?, ?, ?, ?, ?)");
	insert.bind(1, row.displayName)
	    .bind(2, row.type)
	    .bind(3, row.uri)
	    .bind(4, row.subscriptions ? 1 : 0)
	    .bind(5, row.position)
	    .bind(6, row.ctag)
	    .bind(7, row.syncToken);
	return insert.run() ? mDb->lastInsertId() : 0;
}

bool FriendsStore::updateList(const ListRow &row) {
	Statement update(*mDb, "UPDATE friend_list SET display_name = ?, type = ?, uri = ?, subscriptions_enabled = ?, "
	                       "ctag = ?, sync_token = ? WHERE id = ?");
	update.bind(1, row.displayName)
	    .bind(2, row.type)
	    .bind(3, row.uri)
	    .bind(4, row.subscriptions ? 1 : 0)
	    .bind(5, row.ctag)
	    .bind(6, row.syncToken)
	    .bind(7, row.id);
	return update.run();
}

bool FriendsStore::deleteList(int64_t id) {
	Statement remove(*mDb, "DELETE FROM friend_list WHERE id = ?");
	remove.bind(1, id);
	return remove.run();
}

int64_t FriendsStore::insertFriend(const FriendRow &row) {
	Database::Transaction transaction(*mDb);
	Statement insert(*mDb, "INSERT INTO friend (list_id, vcard, ref_key, starred, subscribe, carddav_href, "
	                       "carddav_etag, position) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
	insert.bind(1, row.listId).bind(2, row.vcard).bind(3, row.refKey).bind(4, row.starred ? 1 : 0);
	insert.bind(5, row.subscribe ? 1 : 0).bind(6, row.href).bind(7, row.etag).bind(8, row.position);
	if (!insert.run()) return 0;
	FriendRow stored = row;
	stored.id = mDb->lastInsertId();
	if (!writeAddresses(stored) || !transaction.commit()) return 0;
	return stored.id;
}

bool FriendsStore::updateFriend(const FriendRow &row) {
	Database::Transaction transaction(*mDb);
	Statement update(*mDb, "UPDATE friend SET vcard = ?, ref_key = ?, starred = ?, subscribe = ?, carddav_href = ?, "
	                       "carddav_etag = ? WHERE id = ?");
	update.bind(1, row.vcard).bind(2, row.refKey).bind(3, row.starred ? 1 : 0).bind(4, row.subscribe ? 1 : 0);
	update.bind(5, row.href).bind(6, row.etag).bind(7, row.id);
	return update.run() && writeAddresses(row) && transaction.commit();
}

bool FriendsStore::deleteFriend(int64_t id) {
	Statement remove(*mDb, "DELETE FROM friend WHERE id = ?");
	remove.bind(1, id);
	return remove.run();
}

bool FriendsStore::writeAddresses(const FriendRow &row) {
	Statement clear(*mDb, "DELETE FROM friend_address WHERE friend_id = ?");
	clear.bind(1, row.id);
	if (!clear.run()) return false;
	Statement insert(*mDb, "INSERT INTO friend_address (friend_id, kind, value) VALUES (?, ?, ?)");
	auto add = [&](int kind, const std::string &value) {
		insert.reset();
		insert.bind(1, row.id).bind(2, kind).bind(3, value);
		return insert.run();
	};
	for (const auto &address : row.sipAddresses)
		if (!add(kSip, address)) return false;
	for (const auto &number : row.phoneNumbers)
		if (!add(kPhone, number)) return false;
	return true;
}

} // namespace tessaron
