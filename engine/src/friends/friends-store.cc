#include "friends/friends-store.hh"

#include <tessaron/address.hh>

#include <algorithm>
#include <set>

#include "friends/vcard-codec.hh"
#include "logging/log.hh"
#include "sip/address-impl.hh"
#include "util/strings.hh"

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
)sql",
	                                               // Lists read a page at a time: the friends by position and by
	                                               // name, and the look-ups through indexes. `sort_name` is NULL
	                                               // until the store derived it from the card; `lookup_key` is an
	                                               // address's weak key or a number's digits reversed.
	                                               R"sql(
ALTER TABLE friend ADD COLUMN sort_name TEXT;
ALTER TABLE friend ADD COLUMN folded_names TEXT;
ALTER TABLE friend_address ADD COLUMN lookup_key TEXT;
ALTER TABLE friend_address ADD COLUMN folded TEXT;
CREATE INDEX friend_by_position ON friend(list_id, position, id);
CREATE INDEX friend_by_name ON friend(list_id, sort_name, id);
CREATE INDEX friend_starred_by_name ON friend(list_id, sort_name, id) WHERE starred = 1;
CREATE INDEX friend_by_href ON friend(list_id, carddav_href);
CREATE INDEX friend_address_by_friend ON friend_address(friend_id);
CREATE INDEX friend_address_by_key ON friend_address(kind, lookup_key);
)sql",
	                                               // The search by relevance: `search_text` holds every folded text
	                                               // of the friend (names, address parts, numbers' digits), each
	                                               // between separators, read along the name order without the
	                                               // rows; friend_word holds each text from the start of each of
	                                               // its words, for the searches of a whole text or of a word's
	                                               // start. NULL until the store derived them from the card.
	                                               R"sql(
ALTER TABLE friend ADD COLUMN search_text TEXT;
DROP INDEX friend_by_name;
CREATE INDEX friend_search_by_name ON friend(list_id, sort_name, id, starred, search_text);
CREATE TABLE friend_word (list_id INTEGER NOT NULL, word TEXT NOT NULL,
  friend_id INTEGER NOT NULL REFERENCES friend(id) ON DELETE CASCADE,
  PRIMARY KEY (list_id, word, friend_id)) WITHOUT ROWID;
CREATE INDEX friend_word_by_friend ON friend_word(friend_id);
)sql",
	                                               // The search of a part of a text: friend_gram holds every three
	                                               // characters of each search text (one more separator after it, so
	                                               // that each of its characters starts three), where the friends
	                                               // holding a text are found before their search texts are read;
	                                               // friend_gram_term counts the friends of each trigram, for the
	                                               // texts of one or two characters. Kept by triggers: this index
	                                               // keeps no copy of the texts, and removes a row from the text it
	                                               // was given.
	                                               R"sql(
CREATE VIRTUAL TABLE friend_gram USING fts5(search_text, content='', detail=none, columnsize=0,
  tokenize='trigram case_sensitive 1');
CREATE VIRTUAL TABLE friend_gram_term USING fts5vocab(friend_gram, row);
INSERT INTO friend_gram (rowid, search_text)
  SELECT id, search_text || char(31) FROM friend WHERE search_text IS NOT NULL;
CREATE TRIGGER friend_gram_insert AFTER INSERT ON friend WHEN new.search_text IS NOT NULL BEGIN
  INSERT INTO friend_gram (rowid, search_text) VALUES (new.id, new.search_text || char(31));
END;
CREATE TRIGGER friend_gram_update AFTER UPDATE OF search_text ON friend BEGIN
  INSERT INTO friend_gram (friend_gram, rowid, search_text)
    SELECT 'delete', old.id, old.search_text || char(31) WHERE old.search_text IS NOT NULL;
  INSERT INTO friend_gram (rowid, search_text)
    SELECT new.id, new.search_text || char(31) WHERE new.search_text IS NOT NULL;
END;
CREATE TRIGGER friend_gram_delete AFTER DELETE ON friend WHEN old.search_text IS NOT NULL BEGIN
  INSERT INTO friend_gram (friend_gram, rowid, search_text) VALUES ('delete', old.id, old.search_text || char(31));
END;
)sql"};
	return steps;
}

// Folded texts are stored joined by this separator, which no typed text holds.
constexpr char kSeparator = '\x1f';

std::string joined(std::initializer_list<std::string> parts) {
	std::string text;
	bool first = true;
	for (const auto &part : parts) {
		if (!first) text += kSeparator;
		first = false;
		text += part;
	}
	return text;
}

// The text from the start of each of its words (after a space or a hyphen).
std::vector<std::string> wordStarts(const std::string &text) {
	std::vector<std::string> starts;
	for (size_t i = 0; i < text.size(); ++i)
		if (i == 0 || text[i - 1] == ' ' || text[i - 1] == '-') starts.push_back(text.substr(i));
	return starts;
}

std::string reversedDigits(const std::string &number) {
	std::string digits;
	for (char c : number)
		if (c >= '0' && c <= '9') digits += c;
	std::reverse(digits.begin(), digits.end());
	return digits;
}

const char *const kFriendColumns =
    "id, list_id, vcard, ref_key, starred, subscribe, carddav_href, carddav_etag, position FROM friend";

FriendsStore::FriendRow friendRow(const Statement &query) {
	FriendsStore::FriendRow row;
	row.id = query.int64(0);
	row.listId = query.int64(1);
	row.vcard = query.text(2);
	row.refKey = query.text(3);
	row.starred = query.integer(4) != 0;
	row.subscribe = query.integer(5) != 0;
	row.href = query.text(6);
	row.etag = query.text(7);
	row.position = query.int64(8);
	return row;
}
} // namespace

std::unique_ptr<FriendsStore> FriendsStore::open(const std::string &path, std::string &error) {
	auto db = Database::open(path, migrations(), error);
	if (!db) return nullptr;
	std::unique_ptr<FriendsStore> store(new FriendsStore(std::move(db)));
	store->deriveMissing();
	return store;
}

FriendsStore::FriendsStore(std::unique_ptr<Database> db) : mDb(std::move(db)) {}

void FriendsStore::deriveMissing() {
	std::vector<std::pair<int64_t, std::string>> rows;
	{
		Statement query(*mDb, "SELECT id, vcard FROM friend WHERE sort_name IS NULL OR search_text IS NULL");
		while (query.step())
			rows.emplace_back(query.int64(0), query.text(1));
	}
	if (rows.empty()) return;
	Database::Transaction transaction(*mDb);
	for (const auto &[id, vcard] : rows)
		writeDerived(id, vcard);
	if (!transaction.commit()) log::error("friends", "the friends cannot be indexed: " + mDb->lastError());
}

bool FriendsStore::writeDerived(int64_t id, const std::string &text) {
	auto card = vcard::parse(text);
	// An unreadable card is kept untouched (a later engine may read it), under an empty name and no addresses.
	Statement names(*mDb, "UPDATE friend SET sort_name = ?, folded_names = ?, search_text = ? WHERE id = ?");
	Statement clear(*mDb, "DELETE FROM friend_address WHERE friend_id = ?");
	clear.bind(1, id);
	Statement clearWords(*mDb, "DELETE FROM friend_word WHERE friend_id = ?");
	clearWords.bind(1, id);
	if (!clear.run() || !clearWords.run()) return false;
	if (!card) {
		log::warning("friends", "friend " + std::to_string(id) + " has an unreadable vCard; not loaded");
		names.bind(1, std::string()).bindNull(2).bind(3, std::string()).bind(4, id);
		return names.run();
	}
	Statement insert(*mDb,
	                 "INSERT INTO friend_address (friend_id, kind, value, lookup_key, folded) VALUES (?, ?, ?, ?, ?)");
	// Every text searched, each from the start of each of its words.
	std::vector<std::string> texts;
	std::string name = card->fullName;
	for (const auto &text : card->sipAddresses) {
		auto address = Address::parse(text);
		if (!address) continue;
		if (name.empty()) name = address->getDisplayName();
		const std::vector<std::string> parts = {strings::fold(address->getDisplayName()),
		                                        strings::fold(address->getUsername()),
		                                        strings::fold(address->getDomain())};
		texts.insert(texts.end(), parts.begin(), parts.end());
		insert.reset();
		insert.bind(1, id).bind(2, static_cast<int>(kSip)).bind(3, address->asStringUriOnly());
		insert.bind(4, weakKey(*address));
		insert.bind(5, joined({parts[0], parts[1], parts[2]}));
		if (!insert.run()) return false;
	}
	for (const auto &phone : card->phones) {
		const std::string digits = strings::phoneDigits(phone.number);
		texts.push_back(digits);
		insert.reset();
		insert.bind(1, id).bind(2, static_cast<int>(kPhone)).bind(3, digits);
		insert.bind(4, reversedDigits(phone.number)).bindNull(5);
		if (!insert.run()) return false;
	}
	const std::string foldedName = strings::fold(name);
	const std::vector<std::string> nameTexts = {foldedName, strings::fold(card->organization),
	                                            strings::fold(card->givenName), strings::fold(card->familyName)};
	texts.insert(texts.begin(), nameTexts.begin(), nameTexts.end());
	std::string searchText(1, kSeparator);
	std::set<std::string> words;
	for (const auto &text : texts) {
		if (text.empty()) continue;
		searchText += text + kSeparator;
		for (auto &word : wordStarts(text))
			words.insert(std::move(word));
	}
	Statement insertWord(*mDb, "INSERT INTO friend_word (friend_id, list_id, word) "
	                           "SELECT id, list_id, ? FROM friend WHERE id = ?");
	for (const auto &word : words) {
		insertWord.reset();
		insertWord.bind(1, word).bind(2, id);
		if (!insertWord.run()) return false;
	}
	names.bind(1, foldedName);
	names.bind(2, joined({nameTexts[0], nameTexts[1], nameTexts[2], nameTexts[3]}));
	names.bind(3, searchText);
	names.bind(4, id);
	return names.run();
}

std::vector<FriendsStore::ListRow> FriendsStore::loadLists() {
	std::vector<ListRow> rows;
	Statement query(*mDb, "SELECT id, display_name, type, uri, subscriptions_enabled, position, ctag, sync_token "
	                      "FROM friend_list ORDER BY position, id");
	while (query.step())
		rows.push_back({query.int64(0), query.text(1), query.integer(2), query.text(3), query.integer(4) != 0,
		                query.int64(5), query.text(6), query.text(7)});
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
	const int64_t id = mDb->lastInsertId();
	if (!writeDerived(id, row.vcard) || !transaction.commit()) return 0;
	return id;
}

std::unique_ptr<Database::Transaction> FriendsStore::transaction() {
	return std::make_unique<Database::Transaction>(*mDb);
}

bool FriendsStore::updateFriend(const FriendRow &row) {
	Database::Transaction transaction(*mDb);
	Statement update(*mDb, "UPDATE friend SET vcard = ?, ref_key = ?, starred = ?, subscribe = ?, carddav_href = ?, "
	                       "carddav_etag = ? WHERE id = ?");
	update.bind(1, row.vcard).bind(2, row.refKey).bind(3, row.starred ? 1 : 0).bind(4, row.subscribe ? 1 : 0);
	update.bind(5, row.href).bind(6, row.etag).bind(7, row.id);
	return update.run() && writeDerived(row.id, row.vcard) && transaction.commit();
}

bool FriendsStore::deleteFriend(int64_t id) {
	Statement remove(*mDb, "DELETE FROM friend WHERE id = ?");
	remove.bind(1, id);
	return remove.run();
}

Statement &FriendsStore::prepared(std::unique_ptr<Statement> &slot, const std::string &sql) {
	if (!slot)
		slot = std::make_unique<Statement>(*mDb, sql);
	else
		slot->reset();
	return *slot;
}

std::optional<FriendsStore::FriendRow> FriendsStore::friendById(int64_t id) {
	auto &query = prepared(mById, std::string("SELECT ") + kFriendColumns + " WHERE id = ?");
	query.bind(1, id);
	std::optional<FriendRow> row;
	if (query.step()) row = friendRow(query);
	// Not left open on its row: an open read would hold the journal back.
	query.reset();
	return row;
}

std::vector<FriendsStore::FriendRow>
FriendsStore::friendsAfter(int64_t listId, int64_t position, int64_t id, size_t count) {
	std::vector<FriendRow> rows;
	Statement query(*mDb, std::string("SELECT ") + kFriendColumns +
	                          " WHERE list_id = ?1 AND (position > ?2 OR (position = ?2 AND id > ?3)) "
	                          "ORDER BY position, id LIMIT ?4");
	query.bind(1, listId).bind(2, position).bind(3, id).bind(4, static_cast<int64_t>(count));
	while (query.step())
		rows.push_back(friendRow(query));
	return rows;
}

int64_t FriendsStore::countFriends(int64_t listId) {
	Statement query(*mDb, "SELECT count(*) FROM friend WHERE list_id = ?");
	query.bind(1, listId);
	return query.step() ? query.int64(0) : 0;
}

int64_t FriendsStore::lastPosition(int64_t listId) {
	Statement query(*mDb, "SELECT max(position) FROM friend WHERE list_id = ?");
	query.bind(1, listId);
	return query.step() ? query.int64(0) : 0;
}

std::vector<int64_t> FriendsStore::ids(Statement &query) {
	std::vector<int64_t> found;
	while (query.step())
		found.push_back(query.int64(0));
	query.reset();
	return found;
}

std::vector<int64_t> FriendsStore::idsByAddressKey(int64_t listId, const std::string &key) {
	// Most look-ups find no one or one friend: ordered here rather than through a sorting step of the query.
	auto &query = prepared(mByAddressKey, "SELECT f.id, f.position FROM friend_address a JOIN friend f ON f.id = "
	                                      "a.friend_id WHERE a.kind = 0 AND a.lookup_key = ? AND f.list_id = ?");
	query.bind(1, key).bind(2, listId);
	std::vector<std::pair<int64_t, int64_t>> found;
	while (query.step())
		found.emplace_back(query.int64(1), query.int64(0));
	query.reset();
	std::sort(found.begin(), found.end());
	std::vector<int64_t> ordered;
	for (const auto &[position, id] : found)
		if (ordered.empty() || ordered.back() != id) ordered.push_back(id);
	return ordered;
}

std::vector<int64_t> FriendsStore::idsByNumberEnd(int64_t listId, const std::string &digits) {
	std::string from = reversedDigits(digits).substr(0, kNumberEnd);
	if (from.empty()) return {};
	// The reversed keys that start with these digits: from them up to the same text with its last digit raised.
	std::string to = from;
	++to.back();
	Statement query(*mDb, "SELECT DISTINCT f.id FROM friend_address a JOIN friend f ON f.id = a.friend_id "
	                      "WHERE a.kind = 1 AND a.lookup_key >= ? AND a.lookup_key < ? AND f.list_id = ? "
	                      "ORDER BY f.position, f.id");
	query.bind(1, from).bind(2, to).bind(3, listId);
	return ids(query);
}

std::vector<int64_t> FriendsStore::idsByRefKey(int64_t listId, const std::string &key) {
	Statement query(*mDb, "SELECT id FROM friend WHERE list_id = ? AND ref_key = ? ORDER BY position, id");
	query.bind(1, listId).bind(2, key);
	return ids(query);
}

std::vector<int64_t> FriendsStore::idsByHref(int64_t listId, const std::string &href) {
	Statement query(*mDb, href.empty() ? "SELECT id FROM friend WHERE list_id = ? AND coalesce(carddav_href, '') = '' "
	                                     "ORDER BY position, id"
	                                   : "SELECT id FROM friend WHERE list_id = ? AND carddav_href = ? "
	                                     "ORDER BY position, id");
	query.bind(1, listId);
	if (!href.empty()) query.bind(2, href);
	return ids(query);
}

std::vector<std::string> FriendsStore::hrefs(int64_t listId) {
	std::vector<std::string> found;
	Statement query(*mDb, "SELECT carddav_href FROM friend WHERE list_id = ? AND carddav_href <> ''");
	query.bind(1, listId);
	while (query.step())
		found.push_back(query.text(0));
	return found;
}

std::vector<std::pair<FriendsStore::AddressKind, std::string>> FriendsStore::subscriptionTargets(int64_t listId) {
	std::vector<std::pair<AddressKind, std::string>> found;
	Statement query(*mDb, "SELECT a.kind, a.value FROM friend f JOIN friend_address a ON a.friend_id = f.id "
	                      "WHERE f.list_id = ? AND f.subscribe = 1");
	query.bind(1, listId);
	while (query.step())
		found.emplace_back(query.integer(0) == kPhone ? kPhone : kSip, query.text(1));
	return found;
}

std::vector<std::string> FriendsStore::sipAddressKeys(int64_t listId) {
	std::vector<std::string> found;
	Statement query(*mDb, "SELECT a.lookup_key FROM friend f JOIN friend_address a ON a.friend_id = f.id "
	                      "WHERE f.list_id = ? AND a.kind = 0 AND a.lookup_key IS NOT NULL");
	query.bind(1, listId);
	while (query.step())
		found.push_back(query.text(0));
	return found;
}

namespace {
const char *const kSearchColumns = "SELECT f.id, f.starred, f.folded_names, a.kind, a.value, a.folded "
                                   "FROM friend f LEFT JOIN friend_address a ON a.friend_id = f.id ";

// What the friend's search text must hold for the match: the text (?2) or the digits (?3), between separators, after
// a separator, a space or a hyphen, or anywhere.
std::string searchTextTest(FriendsStore::Match match) {
	switch (match) {
		case FriendsStore::Match::Whole:
			return "(instr(f.search_text, char(31) || ?2 || char(31)) > 0 OR "
			       "instr(f.search_text, char(31) || ?3 || char(31)) > 0)";
		case FriendsStore::Match::WordStart:
			return "(instr(f.search_text, char(31) || ?2) > 0 OR instr(f.search_text, ' ' || ?2) > 0 OR "
			       "instr(f.search_text, '-' || ?2) > 0 OR instr(f.search_text, char(31) || ?3) > 0)";
		case FriendsStore::Match::Part:
			return "(instr(f.search_text, ?2) > 0 OR instr(f.search_text, ?3) > 0)";
		case FriendsStore::Match::Any:
			break;
	}
	return "1";
}

// The friends whose words of friend_word the match finds, as the index reads them: equal to the text or the digits,
// or starting with them (from them to the same text with its last byte raised, ?4 and ?5). Each range is a query
// of its own: an index of a table without row ids reads no two ranges at once.
std::string wordFriends(FriendsStore::Match match) {
	const std::string select = "SELECT w.friend_id FROM friend_word w WHERE w.list_id = ?1 AND ";
	if (match == FriendsStore::Match::Whole) return select + "w.word IN (?2, ?3)";
	return select + "w.word >= ?2 AND w.word < ?4 UNION ALL " + select + "w.word >= ?3 AND w.word < ?5";
}

// The first text after all those that start with this one ("" when there is none).
std::string afterPrefix(std::string text) {
	while (!text.empty() && static_cast<unsigned char>(text.back()) == 0xff)
		text.pop_back();
	if (!text.empty()) ++text.back();
	return text;
}

// At most this many friends found through friend_word or friend_gram are read and sorted by name; more, and the
// friends are read in name order, where that many matches are met early.
constexpr int64_t kSparseFriends = 1000;

// A text of one or two characters that this many of the first kFirstFriends friends in name order hold is read
// along that order.
constexpr int64_t kFirstFriends = 1000;
constexpr int64_t kCommonInFirst = 50;

// The friends of friend_gram's rows that the query syntax of friend_gram (?6) finds.
const char *const kGramFriends = "SELECT rowid FROM friend_gram WHERE friend_gram MATCH ?6";

// The characters of the text as friend_gram's tokenizer reads them; nothing when it may read them otherwise (a text
// that is no strict UTF-8, a NUL, or a non-character it replaces), or when the text holds the separator, which no
// trigram starts at the end of a search text.
std::optional<std::vector<std::string>> gramCharacters(const std::string &text) {
	std::vector<char32_t> codes;
	if (!strings::codePoints(text, codes)) return std::nullopt;
	std::vector<std::string> characters;
	size_t at = 0;
	for (const char32_t code : codes) {
		if (code == 0 || code == 0xFFFE || code == 0xFFFF || code == kSeparator) return std::nullopt;
		const size_t length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
		characters.push_back(text.substr(at, length));
		at += length;
	}
	return characters;
}
} // namespace

std::optional<std::string> FriendsStore::gramQuery(int64_t listId, const std::vector<std::string> &texts) {
	std::vector<std::string> alternatives;
	for (const auto &text : std::set<std::string>(texts.begin(), texts.end())) {
		const auto characters = gramCharacters(text);
		if (!characters || characters->empty()) return std::nullopt;
		if (characters->size() >= 3) {
			// Every trigram of the text.
			std::set<std::string> grams;
			for (size_t i = 0; i + 3 <= characters->size(); ++i)
				grams.insert((*characters)[i] + (*characters)[i + 1] + (*characters)[i + 2]);
			std::string all;
			for (const auto &gram : grams)
				all += (all.empty() ? "" : " AND ") + ftsString(gram);
			alternatives.push_back("(" + all + ")");
			continue;
		}
		// Shorter, one of the trigrams that start with it, unless the text is common: many of the first friends in
		// name order hold it (the walk of that order finds enough of them early), or its trigrams have many
		// friends. Counting a trigram's friends reads them all: the first friends are read before.
		auto &first = prepared(mFirstHolding, "SELECT count(*) FROM (SELECT search_text FROM friend WHERE list_id = ? "
		                                      "ORDER BY sort_name, id LIMIT ?) WHERE instr(search_text, ?) > 0");
		first.bind(1, listId).bind(2, kFirstFriends).bind(3, text);
		const bool common = !first.step() || first.int64(0) >= kCommonInFirst;
		first.reset();
		if (common) return std::nullopt;
		auto &terms = prepared(mGramTerms, "SELECT term, doc FROM friend_gram_term WHERE term >= ? AND term < ?");
		terms.bind(1, text).bind(2, afterPrefix(text));
		int64_t friends = 0;
		while (terms.step()) {
			const std::string term = terms.text(0);
			if (term.compare(0, text.size(), text) != 0) continue;
			friends += terms.int64(1);
			if (friends >= kSparseFriends) break;
			alternatives.push_back(ftsString(term));
		}
		terms.reset();
		if (friends >= kSparseFriends) return std::nullopt;
	}
	std::string query;
	for (const auto &alternative : alternatives)
		query += (query.empty() ? "" : " OR ") + alternative;
	return query;
}

bool FriendsStore::readSearchRows(Statement &query, const std::function<bool(const SearchRow &)> &row) {
	SearchRow current;
	const auto flush = [&] { return current.id == 0 || row(current); };
	while (query.step()) {
		const int64_t id = query.int64(0);
		if (id != current.id) {
			if (!flush()) return false;
			current = {};
			current.id = id;
			current.starred = query.integer(1) != 0;
			const auto names = strings::split(query.text(2), kSeparator);
			if (names.size() == 4) {
				current.name = names[0];
				current.organization = names[1];
				current.given = names[2];
				current.family = names[3];
			}
		}
		if (query.isNull(3)) continue;
		if (query.integer(3) == kPhone) {
			current.numbers.push_back(query.text(4));
			continue;
		}
		const auto parts = strings::split(query.text(5), kSeparator);
		if (parts.size() == 3) current.addresses.push_back({query.text(4), parts[0], parts[1], parts[2]});
	}
	return flush();
}

void FriendsStore::searchRows(int64_t listId,
                              const SearchQuery &search,
                              const std::function<bool(const SearchRow &)> &row) {
	// One row per address or number of each friend (or one for a friend without either), the friends in name order:
	// read as far as `row` goes.
	const bool matching = search.match != Match::Any && !search.text.empty();
	const std::string digits = search.digits.empty() ? search.text : search.digits;
	const auto bindTexts = [&](Statement &query) {
		query.bind(1, listId).bind(2, search.text).bind(3, digits);
		query.bind(4, afterPrefix(search.text)).bind(5, afterPrefix(digits));
	};
	// The friends that may match, when they are few: those of the words of friend_word that hold a whole text or a
	// word's start, or those of friend_gram that hold a part, then sorted. Else, and for the favourites, the
	// friends in name order (their search texts read from friend_search_by_name), until enough match.
	std::string candidates, grams;
	if (matching && !(search.starred && *search.starred)) {
		if (search.match == Match::Part) {
			const auto query = gramQuery(listId, {search.text, digits});
			// No friend holds the text.
			if (query && query->empty()) return;
			if (query) {
				candidates = kGramFriends;
				grams = *query;
			}
		} else {
			candidates = wordFriends(search.match);
		}
	}
	if (!candidates.empty()) {
		Statement count(*mDb, "SELECT count(*) FROM (" + candidates + " LIMIT ?7)");
		bindTexts(count);
		count.bind(6, grams).bind(7, kSparseFriends);
		if (!count.step() || count.int64(0) >= kSparseFriends) candidates.clear();
	}
	// With candidates, the friends are read by id: no index of the list's name order is walked.
	const bool sparse = !candidates.empty();
	const std::string column = sparse ? "+f." : "f.";
	std::string where = "WHERE " + column + "list_id = ?1 ";
	if (search.starred) where += "AND " + column + (*search.starred ? "starred = 1 " : "starred = 0 ");
	if (sparse) where += "AND f.id IN (" + candidates + ") ";
	// The words hold the text as asked; a trigram of it is no proof.
	if (matching && (!sparse || search.match == Match::Part)) where += "AND " + searchTextTest(search.match) + " ";
	Statement query(*mDb, std::string(kSearchColumns) + where + "ORDER BY f.sort_name, f.id");
	if (matching)
		bindTexts(query);
	else
		query.bind(1, listId);
	if (sparse) query.bind(6, grams);
	readSearchRows(query, row);
}

void FriendsStore::searchRowsOf(const std::vector<int64_t> &ids, const std::function<void(const SearchRow &)> &row) {
	Statement query(*mDb, std::string(kSearchColumns) + "WHERE f.id = ?");
	for (const int64_t id : ids) {
		query.reset();
		query.bind(1, id);
		readSearchRows(query, [&](const SearchRow &found) {
			row(found);
			return true;
		});
	}
}

} // namespace tessaron
