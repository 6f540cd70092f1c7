/*
 * Keeps chat rooms and their history in an SQLite database reached through one handle, mDb. open
 * brings the schema up to date and fills missing search keys before the store is handed out. A
 * message is an event row plus a chat_message row with the same id, and contents, delivery states
 * and reactions hang on that id, so deletions lean on the tables' cascades. Room searches combine
 * address keys, folded texts and a trigram index, and choose their plan by how rare the text is.
 * Writes made of several statements share a transaction, and single lookups answer 0 or false when
 * nothing is found.
 */
#include "chat/message-history-store.hh"

#include <tessaron/address.hh>

#include "sip/address-impl.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
// event.type of a message.
constexpr int kMessageEvent = 5;
// eventOf reads these columns by number, so their order must change together with it.
const char *const kEventColumns =
    "id, room_id, type, creation_time, participant_address, device_address, subject, ephemeral_lifetime";
// The order is shared by two methods: loadMessage reads message_id as column 0, while
// insertMessage binds it as parameter 2, after event_id. The 18 names and event_id make the 19
// placeholders there; a new column needs a change in all three places.
const char *const kMessageColumns =
    "message_id, direction, from_address, to_address, time, state, is_read, imdn_flags, is_forward, forward_info, "
    "reply_message_id, reply_sender, is_edited, is_retracted, ephemeral_lifetime, ephemeral_expire_time, "
    "error_code, error_phrase";
// contentOf reads these by number, and fileContents repeats the list with a table prefix, so the
// three must stay in the same order. folded_text is left out because it only serves searches
// inside the database.
const char *const kContentColumns = "id, position, content_type, name, size, file_path, body, is_voice_recording, "
                                    "duration_ms, transfer_url, transfer_expires, disposition";

MessageHistoryStore::EventRow eventOf(const Statement &query) {
	MessageHistoryStore::EventRow row;
	row.id = query.int64(0);
	row.roomId = query.int64(1);
	row.type = query.integer(2);
	row.creationTime = static_cast<time_t>(query.int64(3));
	row.participantAddress = query.text(4);
	row.deviceAddress = query.text(5);
	row.subject = query.text(6);
	row.ephemeralLifetime = query.integer(7);
	return row;
}

// first is the column where the content starts: 0 in loadMessage, 1 in fileContents, whose column
// 0 is the event id.
MessageHistoryStore::ContentRow contentOf(const Statement &query, int first) {
	MessageHistoryStore::ContentRow row;
	row.id = query.int64(first);
	row.position = query.integer(first + 1);
	row.contentType = query.text(first + 2);
	row.name = query.text(first + 3);
	row.size = query.int64(first + 4);
	row.filePath = query.text(first + 5);
	row.body = query.text(first + 6);
	row.voiceRecording = query.integer(first + 7) != 0;
	row.durationMs = query.integer(first + 8);
	row.transferUrl = query.text(first + 9);
	row.transferExpires = query.int64(first + 10);
	row.disposition = query.text(first + 11);
	return row;
}

// The clause becomes part of the SQL text and is not bound as a value. The parentheses keep an OR
// inside it from escaping the room condition: "type = 1 OR type = 5" would otherwise match events
// of every room.
std::string typeCondition(const std::string &typeClause) {
	return typeClause.empty() ? "" : " AND (" + typeClause + ")";
}

// Each step builds on the tables and columns of the earlier ones, so the order matters. The
// cascades work only while SQLite's foreign key enforcement is on for the connection. The unique
// index on message_id and direction lets one identifier be stored twice, once for each direction.
const std::vector<std::string> &migrations() {
	// The trigram table keeps no copy of its texts (content=''), so removing an entry means
	// handing FTS5 the exact text that was indexed, line ends included; that is why the update and
	// delete triggers repeat the same expression as the insert. For the text "ab" the two line
	// ends give the trigrams "ab" plus one line end and "b" plus two, so even its last letter can
	// be found as the start of a term.
	static const std::vector<std::string> steps = {R"sql(
CREATE TABLE chat_room (id INTEGER PRIMARY KEY, identifier TEXT NOT NULL UNIQUE, backend INTEGER NOT NULL,
  capabilities INTEGER NOT NULL, local_address TEXT NOT NULL, peer_address TEXT NOT NULL, subject TEXT,
  state INTEGER NOT NULL, creation_time INTEGER NOT NULL, last_update_time INTEGER NOT NULL,
  muted INTEGER NOT NULL DEFAULT 0, ephemeral_enabled INTEGER NOT NULL DEFAULT 0,
  ephemeral_lifetime INTEGER NOT NULL DEFAULT 86400, ephemeral_not_read_lifetime INTEGER NOT NULL DEFAULT 0,
  last_notify_id INTEGER NOT NULL DEFAULT 0);
CREATE TABLE chat_room_participant (room_id INTEGER NOT NULL REFERENCES chat_room(id) ON DELETE CASCADE,
  address TEXT NOT NULL, is_admin INTEGER NOT NULL DEFAULT 0, creation_time INTEGER NOT NULL,
  PRIMARY KEY(room_id, address));
CREATE TABLE event (id INTEGER PRIMARY KEY, room_id INTEGER NOT NULL REFERENCES chat_room(id) ON DELETE CASCADE,
  type INTEGER NOT NULL, creation_time INTEGER NOT NULL, participant_address TEXT, device_address TEXT,
  subject TEXT, ephemeral_lifetime INTEGER, call_log_id INTEGER);
CREATE INDEX event_room ON event(room_id, id);
CREATE TABLE chat_message (event_id INTEGER PRIMARY KEY REFERENCES event(id) ON DELETE CASCADE,
  message_id TEXT NOT NULL, direction INTEGER NOT NULL, from_address TEXT NOT NULL, to_address TEXT NOT NULL,
  time INTEGER NOT NULL, state INTEGER NOT NULL, is_read INTEGER NOT NULL, imdn_flags INTEGER NOT NULL DEFAULT 0,
  is_forward INTEGER NOT NULL DEFAULT 0, forward_info TEXT, reply_message_id TEXT, reply_sender TEXT,
  is_edited INTEGER NOT NULL DEFAULT 0, is_retracted INTEGER NOT NULL DEFAULT 0,
  ephemeral_lifetime INTEGER NOT NULL DEFAULT 0, ephemeral_expire_time INTEGER NOT NULL DEFAULT 0,
  error_code INTEGER, error_phrase TEXT);
CREATE UNIQUE INDEX chat_message_id ON chat_message(message_id, direction);
CREATE TABLE chat_message_content (id INTEGER PRIMARY KEY,
  event_id INTEGER NOT NULL REFERENCES chat_message(event_id) ON DELETE CASCADE, position INTEGER NOT NULL,
  content_type TEXT NOT NULL, name TEXT, size INTEGER NOT NULL DEFAULT 0, file_path TEXT, body TEXT,
  is_voice_recording INTEGER NOT NULL DEFAULT 0, duration_ms INTEGER NOT NULL DEFAULT 0,
  transfer_url TEXT, transfer_expires INTEGER, disposition TEXT);
CREATE TABLE chat_message_participant_state (event_id INTEGER NOT NULL REFERENCES chat_message(event_id)
  ON DELETE CASCADE, participant_address TEXT NOT NULL, state INTEGER NOT NULL, state_change_time INTEGER NOT NULL,
  PRIMARY KEY(event_id, participant_address));
CREATE TABLE chat_message_reaction (event_id INTEGER NOT NULL REFERENCES chat_message(event_id) ON DELETE CASCADE,
  from_address TEXT NOT NULL, body TEXT NOT NULL, time INTEGER NOT NULL, reaction_message_id TEXT,
  PRIMARY KEY(event_id, from_address));
)sql",
	                                               // Unread messages are found without reading the whole history.
	                                               R"sql(
CREATE INDEX chat_message_unread ON chat_message(event_id) WHERE is_read = 0 AND direction = 1;
CREATE INDEX chat_message_content_event ON chat_message_content(event_id, position);
ALTER TABLE chat_message_content ADD COLUMN folded_text TEXT;
)sql",
	                                               // Rooms are found by their addresses and texts without reading
	                                               // every room: the keys (weakKey) and the folded text are written
	                                               // by the store, and filled at opening for rows written without.
	                                               R"sql(
ALTER TABLE chat_room ADD COLUMN local_key TEXT;
ALTER TABLE chat_room ADD COLUMN peer_key TEXT;
ALTER TABLE chat_room ADD COLUMN folded TEXT;
ALTER TABLE chat_room_participant ADD COLUMN address_key TEXT;
CREATE INDEX chat_room_local ON chat_room(local_key, last_update_time, id);
CREATE INDEX chat_room_peer ON chat_room(peer_key);
CREATE INDEX chat_room_participant_key ON chat_room_participant(address_key);
)sql",
	                                               // What the start and the conversation list's first rows look
	                                               // for is found without reading every room or message: rooms
	                                               // without keys, basic rooms to mark created, messages left
	                                               // unfinished, running ephemeral countdowns, rooms whose peer has a
	                                               // user (ASCII case aside).
	                                               R"sql(
CREATE INDEX chat_room_unkeyed ON chat_room(id) WHERE local_key IS NULL OR peer_key IS NULL OR folded IS NULL;
CREATE INDEX chat_room_state ON chat_room(state);
CREATE INDEX chat_room_peer_nocase ON chat_room(peer_key COLLATE NOCASE);
CREATE INDEX chat_message_state ON chat_message(state, direction);
CREATE INDEX chat_message_ephemeral ON chat_message(event_id) WHERE ephemeral_expire_time > 0;
)sql",
	                                               // A search over every account's rooms walks them newest first;
	                                               // the rooms holding a rare text are found through the trigrams of
	                                               // their folded texts (two line ends after it, so that each of its
	                                               // characters starts one), kept by triggers.
	                                               R"sql(
CREATE INDEX chat_room_recent ON chat_room(last_update_time, id);
CREATE VIRTUAL TABLE chat_room_gram USING fts5(folded, content='', tokenize='trigram case_sensitive 1');
CREATE VIRTUAL TABLE chat_room_gram_term USING fts5vocab(chat_room_gram, row);
INSERT INTO chat_room_gram (rowid, folded) SELECT id, folded || char(10, 10) FROM chat_room WHERE folded IS NOT NULL;
CREATE TRIGGER chat_room_gram_insert AFTER INSERT ON chat_room WHEN new.folded IS NOT NULL BEGIN
  INSERT INTO chat_room_gram (rowid, folded) VALUES (new.id, new.folded || char(10, 10));
END;
CREATE TRIGGER chat_room_gram_update AFTER UPDATE OF folded ON chat_room WHEN old.folded IS NOT new.folded BEGIN
  INSERT INTO chat_room_gram (chat_room_gram, rowid, folded)
    SELECT 'delete', old.id, old.folded || char(10, 10) WHERE old.folded IS NOT NULL;
  INSERT INTO chat_room_gram (rowid, folded) SELECT new.id, new.folded || char(10, 10) WHERE new.folded IS NOT NULL;
END;
CREATE TRIGGER chat_room_gram_delete AFTER DELETE ON chat_room WHEN old.folded IS NOT NULL BEGIN
  INSERT INTO chat_room_gram (chat_room_gram, rowid, folded) VALUES ('delete', old.id, old.folded || char(10, 10));
END;
)sql"};
	return steps;
}
} // namespace

// On failure the result is null and error is left to Database::open to fill. fillKeys has to come
// after the migrations, since it reads and writes columns they add.
std::unique_ptr<MessageHistoryStore> MessageHistoryStore::open(const std::string &path, std::string &error) {
	auto db = Database::open(path, migrations(), error);
	if (!db) return nullptr;
	std::unique_ptr<MessageHistoryStore> store(new MessageHistoryStore(std::move(db)));
	store->fillKeys();
	return store;
}

MessageHistoryStore::MessageHistoryStore(std::unique_ptr<Database> db) : mDb(std::move(db)) {}

// ---- rooms

namespace {
// loadRoom reads these as columns 0 to 13. The key and folded columns are missing on purpose: they
// are derived from the addresses, the subject and the participants whenever a row is written.
const char *const kRoomColumns = "id, identifier, backend, capabilities, local_address, peer_address, subject, state, "
                                 "creation_time, last_update_time, muted, ephemeral_enabled, ephemeral_lifetime, "
                                 "ephemeral_not_read_lifetime";

// An address that does not parse gives an empty key, not NULL. fillKeys looks for NULL, so such a
// row is not taken up again at every opening.
std::string keyOf(const std::string &address) {
	const auto parsed = Address::parse(address);
	return parsed ? weakKey(*parsed) : "";
}

// What a search looks for in a room: its subject, its peer (with the name it gave) and its participants.
std::string foldedText(const MessageHistoryStore::RoomRow &row) {
	// The line end between the parts keeps a search from matching across them: with a subject
	// ending in "team" and an address starting with "sip", the text "teamsip" finds nothing.
	std::string text = strings::fold(row.subject) + "\n" + strings::fold(row.peerAddress);
	for (const auto &participant : row.participants)
		text += "\n" + strings::fold(participant.address);
	return text;
}

// A condition with its text parameters in order.
struct Condition {
	std::string sql;
	std::vector<std::string> texts;
	// Clauses are joined with AND and their values appended in the same order, because parameters
	// are bound by position. Adding "a = ?" with x and then "b = ?" with y gives "a = ? AND b = ?"
	// with x, y. A clause with an OR at its top level must bring its own parentheses.
	void add(const std::string &clause, std::vector<std::string> values = {}) {
		sql += (sql.empty() ? "" : " AND ") + clause;
		texts.insert(texts.end(), values.begin(), values.end());
	}
};

// A count of 3 gives "?, ?, ?". The callers check for an empty list first, so no empty IN list is
// built from it.
std::string placeholders(size_t count) {
	std::string marks;
	for (size_t i = 0; i < count; ++i)
		marks += i ? ", ?" : "?";
	return marks;
}
} // namespace

// When the room is not there, row stays as it was. Otherwise it is reset first, so that a caller
// can use the same row for many rooms, as fillKeys does.
bool MessageHistoryStore::loadRoom(int64_t id, RoomRow &row) {
	Statement room(*mDb, std::string("SELECT ") + kRoomColumns + " FROM chat_room WHERE id = ?");
	room.bind(1, id);
	if (!room.step()) return false;
	row = RoomRow();
	row.id = room.int64(0);
	row.identifier = room.text(1);
	row.backend = room.integer(2);
	row.capabilities = room.integer(3);
	row.localAddress = room.text(4);
	row.peerAddress = room.text(5);
	row.subject = room.text(6);
	row.state = room.integer(7);
	row.creationTime = static_cast<time_t>(room.int64(8));
	row.lastUpdateTime = static_cast<time_t>(room.int64(9));
	row.muted = room.integer(10) != 0;
	row.ephemeralEnabled = room.integer(11) != 0;
	row.ephemeralLifetime = room.integer(12);
	row.ephemeralNotReadLifetime = room.integer(13);
	row.participants = participants(id);
	return true;
}

std::vector<MessageHistoryStore::ParticipantRow> MessageHistoryStore::participants(int64_t roomId) {
	std::vector<ParticipantRow> rows;
	// Participants who joined in the same second keep the order in which they were inserted,
	// through rowid.
	Statement query(*mDb, "SELECT address, is_admin, creation_time FROM chat_room_participant "
	                      "WHERE room_id = ? ORDER BY creation_time, rowid");
	query.bind(1, roomId);
	while (query.step())
		rows.push_back({query.text(0), query.integer(1) != 0, static_cast<time_t>(query.int64(2))});
	return rows;
}

// SQLite numbers rows from 1 when it picks the id itself, so 0 can stand for no room.
int64_t MessageHistoryStore::findRoom(const std::string &identifier) {
	Statement query(*mDb, "SELECT id FROM chat_room WHERE identifier = ?");
	query.bind(1, identifier);
	return query.step() ? query.int64(0) : 0;
}

// Works in up to two passes over the same filter. The rooms the caller wants at the top
// (firstIdentifiers, firstPeerUser) are read first; then all the others fill what is left of the
// limit, newest first. Both passes append to ids, so its order is the order of the result.
std::vector<int64_t> MessageHistoryStore::findRooms(const RoomQuery &search) {
	Condition matching;
	if (!search.peerKey.empty())
		matching.add("(peer_key = ? OR id IN (SELECT room_id FROM chat_room_participant WHERE address_key = ?))",
		             {search.peerKey, search.peerKey});
	// A rare text: its rooms are read through the trigram index, and sorted.
	const std::optional<std::string> grams = search.text.empty() ? std::nullopt : gramQuery(search.text, search.limit);
	if (!search.text.empty()) {
		std::vector<std::string> alternatives, texts;
		// gramQuery has three answers. No value means the text is common or cannot be looked up,
		// so each room's folded text is compared. An empty string means that no room holds it, so
		// no alternative is added. Anything else narrows the rooms through the trigram index, and
		// instr then confirms the match.
		if (!grams) {
			alternatives.push_back("instr(folded, ?) > 0");
			texts.push_back(search.text);
		} else if (!grams->empty()) {
			alternatives.push_back("(id IN (SELECT rowid FROM chat_room_gram WHERE chat_room_gram MATCH ?) AND "
			                       "instr(folded, ?) > 0)");
			texts.insert(texts.end(), {*grams, search.text});
		}
		// The keys stand in two IN lists, one for peers and one for participants, so they are
		// bound twice: two keys make four parameters, in the order k1, k2, k1, k2.
		if (!search.textKeys.empty()) {
			const std::string marks = placeholders(search.textKeys.size());
			alternatives.push_back("peer_key IN (" + marks + ")");
			alternatives.push_back("id IN (SELECT room_id FROM chat_room_participant WHERE address_key IN (" + marks +
			                       "))");
			texts.insert(texts.end(), search.textKeys.begin(), search.textKeys.end());
			texts.insert(texts.end(), search.textKeys.begin(), search.textKeys.end());
		}
		// No room holds the text, and no contact named with it.
		if (alternatives.empty()) return {};
		// The alternatives are joined with OR inside one pair of parentheses, as Condition::add
		// puts an AND in front of the whole.
		std::string clause;
		for (const auto &alternative : alternatives)
			clause += (clause.empty() ? "(" : " OR ") + alternative;
		matching.add(clause + ")", texts);
	}
	// INDEXED BY makes SQLite refuse the statement when the index cannot be used.
	// chat_message_unread is a partial index, so the query has to repeat its condition, is_read =
	// 0 AND direction = 1, word for word in meaning.
	if (search.unreadOnly)
		matching.add("id IN (SELECT event.room_id FROM chat_message INDEXED BY chat_message_unread JOIN event ON "
		             "event.id = chat_message.event_id WHERE chat_message.is_read = 0 AND chat_message.direction = 1)");
	// The keys of the peers with that user, ASCII case aside: after the prefix come only the domain's bytes.
	const std::string byUser = "(peer_key >= ? COLLATE NOCASE AND peer_key < ? COLLATE NOCASE)";
	// For the user "ann" the range runs from "s:ann@" up to "s:ann@" followed by byte 0xff, which
	// does not occur in UTF-8 text. "s:anna@..." lies outside, since "a" sorts after "@". A range,
	// unlike a function call on the column, can use the NOCASE index on peer_key. The prefix must
	// stay the one weakKey writes.
	const std::vector<std::string> userKeys{"s:" + search.firstPeerUser + "@", "s:" + search.firstPeerUser + "@\xff"};
	// An empty list of identifiers is left out: it would keep the planner from the indexes.
	std::string firstClause;
	std::vector<std::string> firstTexts(search.firstIdentifiers.begin(), search.firstIdentifiers.end());
	if (!firstTexts.empty()) firstClause = "identifier IN (" + placeholders(firstTexts.size()) + ")";
	if (!search.firstPeerUser.empty()) {
		// The identifiers come first in the clause, so their values come before the two user keys
		// in firstTexts.
		firstClause += (firstClause.empty() ? "" : " OR ") + byUser;
		firstTexts.insert(firstTexts.end(), userKeys.begin(), userKeys.end());
	}
	Condition first;
	// The parentheses matter twice: the clause may hold an OR, and the second pass puts NOT in
	// front of it.
	if (!firstClause.empty()) first.add("(" + firstClause + ")", firstTexts);
	// The account's rooms are walked newest first through their index; the first rows, few, and the rooms of a rare
	// text are found through the indexes of their identifiers, peers and texts instead.
	const auto ofAccount = [&](Condition condition, bool walked) {
		// In SQLite a unary plus leaves the value as it is but keeps the planner from using an
		// index for that term. An empty localKey means the rooms of all accounts.
		if (!search.localKey.empty())
			condition.add(walked && !grams ? "local_key = ?" : "+local_key = ?", {search.localKey});
		return condition;
	};
	std::vector<int64_t> ids;
	// The parameters are bound in the order of the text: those of the condition, then those of the
	// order expression, and the limit last. A negative limit means no limit to SQLite.
	const auto run = [&](const std::string &where, const std::vector<std::string> &texts, const std::string &order,
	                     int limit) {
		Statement query(*mDb, "SELECT id FROM chat_room" + (where.empty() ? "" : " WHERE " + where) + " ORDER BY " +
		                          order + " LIMIT ?");
		int index = 1;
		for (const auto &text : texts)
			query.bind(index++, text);
		query.bind(index, limit);
		while (query.step())
			ids.push_back(query.int64(0));
	};
	// Works on a copy, so matching can serve both passes.
	const auto both = [](const Condition &a, const std::string &b, const std::vector<std::string> &bTexts) {
		Condition joined = a;
		if (!b.empty()) joined.add(b, bTexts);
		return joined;
	};
	if (!first.sql.empty()) {
		const auto special = ofAccount(both(matching, first.sql, first.texts), false);
		auto texts = special.texts;
		std::string order = "last_update_time DESC, id DESC";
		if (!search.firstPeerUser.empty()) {
			// The comparison is 1 for a room whose peer has the user and 0 for others, so DESC
			// puts those rooms above the ones found by identifier. It appears a second time in the
			// statement, which is why the user keys are bound a second time too.
			order = byUser + " DESC, " + order;
			texts.insert(texts.end(), userKeys.begin(), userKeys.end());
		}
		run(special.sql, texts, order, search.limit);
	}
	// With a limit of 20 and 6 rooms found above, 14 are left to read. A negative limit stays
	// unlimited, and 0 skips the second pass.
	const int left = search.limit < 0 ? -1 : search.limit - static_cast<int>(ids.size());
	if (left != 0) {
		// Negating the first clause keeps a room from being listed twice. This needs keys that are
		// not NULL: NOT over NULL is NULL, and the room could be missing from both passes. That is
		// another reason for keyOf to give an empty string.
		const auto others =
		    ofAccount(first.sql.empty() ? matching : both(matching, "NOT " + first.sql, first.texts), true);
		run(others.sql, others.texts, "last_update_time DESC, id DESC", left);
	}
	return ids;
}

// Decides whether a text is rare enough for the trigram index and, if so, gives the FTS expression
// that finds its rooms. It first builds the expression, then counts the rooms behind it up to
// kSparseRooms. When the terms or the count cannot be read it gives no value, so findRooms
// compares the texts directly.
std::optional<std::string> MessageHistoryStore::gramQuery(const std::string &text, int limit) {
	// Printable ASCII only: the trigrams of such a text are its bytes, whatever the room's text holds around it.
	for (const char c : text)
		if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return std::nullopt;
	std::string query;
	// The text is ASCII here, so its size in bytes is its number of characters. Three are enough
	// for the tokenizer to make one trigram.
	if (text.size() >= 3) {
		query = ftsString(text);
	} else {
		// Shorter than a trigram: the trigrams that start with it, whose rooms are counted as they are read. When
		// the newest rooms hold the text often enough, walking them is as quick.
		if (limit > 0) {
			// Looks only at the newest kSparseRooms rooms. With a limit of 20, 20 matches among
			// them mean that a walk from the newest room fills the page early. Without a limit the
			// walk could not stop early, so the test is left out. Rooms of every account are
			// counted, which makes this an estimate when the search is for one account.
			Statement newest(*mDb, "SELECT count(*) FROM (SELECT folded FROM chat_room ORDER BY last_update_time DESC, "
			                       "id DESC LIMIT ?) WHERE instr(folded, ?) > 0");
			newest.bind(1, kSparseRooms).bind(2, text);
			if (newest.step() && newest.int64(0) >= limit) return std::nullopt;
		}
		Statement terms(*mDb, "SELECT term FROM chat_room_gram_term WHERE term >= ? AND term < ? LIMIT ?");
		// For "ab" the range holds each term that starts with it, such as "abc" or "ab" and a line
		// end. One term more than allowed is asked for, so that having too many can be told from
		// having exactly the maximum.
		terms.bind(1, text).bind(2, text + "\xff").bind(3, kShortTextTerms + 1);
		for (int read = 0; terms.step(); ++read) {
			// Getting here with the maximum already read means the extra term exists: the
			// expression would grow too long, so the index is given up.
			if (read == kShortTextTerms) return std::nullopt;
			query += (query.empty() ? "" : " OR ") + ftsString(terms.text(0));
		}
		// A read that broke off would leave terms out of the expression, and their rooms out of
		// the result without a sign.
		if (terms.failed()) return std::nullopt;
		// No term starts with the text, so no room contains it. This holds only because the two
		// line ends let a term start at each character, the last ones included.
		if (query.empty()) return query;
	}
	// The limit sits inside the subquery, so counting stops at kSparseRooms however common the
	// text is.
	Statement count(*mDb,
	                "SELECT count(*) FROM (SELECT rowid FROM chat_room_gram WHERE chat_room_gram MATCH ? LIMIT ?)");
	count.bind(1, query).bind(2, kSparseRooms);
	if (!count.step()) return std::nullopt;
	const int64_t rooms = count.int64(0);
	// The count cannot go above the limit, so reaching it means that many rooms or more.
	if (rooms >= kSparseRooms) return std::nullopt;
	return rooms == 0 ? std::string() : query;
}

// Counts over several accounts at once, given their address keys. CROSS JOIN fixes the join order
// in SQLite: the tables are read as written, from messages to events to rooms, and the planner may
// not turn them round.
int MessageHistoryStore::countUnreadMessages(const std::vector<std::string> &localKeys) {
	if (localKeys.empty()) return 0;
	// From the unread messages, few, to their rooms: not from the account's rooms, many.
	Statement query(*mDb, "SELECT COUNT(*) FROM chat_message INDEXED BY chat_message_unread CROSS JOIN event ON "
	                      "event.id = chat_message.event_id CROSS JOIN chat_room ON chat_room.id = event.room_id WHERE "
	                      "chat_message.is_read = 0 AND chat_message.direction = 1 AND chat_room.local_key IN (" +
	                          placeholders(localKeys.size()) + ")");
	int index = 1;
	for (const auto &key : localKeys)
		query.bind(index++, key);
	return query.step() ? query.integer(0) : 0;
}

// Moves the rooms of the basic backend that are still in the instantiated state to the created
// state, and gives their number. Rooms of other backends are left alone.
int MessageHistoryStore::createBasicRooms() {
	Statement update(*mDb, "UPDATE chat_room SET state = ? WHERE backend = ? AND state = ?");
	update.bind(1, kRoomCreated).bind(2, kBasicBackend).bind(3, kRoomInstantiated);
	return update.run() ? mDb->changes() : 0;
}

// Writes the derived columns for rooms and participants stored before those columns existed. The
// full row is loaded because the folded text needs the participants as well as the room's own
// columns.
void MessageHistoryStore::fillKeys() {
	std::vector<int64_t> rooms;
	{
		// UNION drops duplicates, so a room missing its own keys and those of three participants
		// is handled once. The ids are collected and the query closed before anything is written
		// to the tables it reads.
		Statement query(*mDb, "SELECT id FROM chat_room WHERE local_key IS NULL OR peer_key IS NULL OR folded IS NULL "
		                      "UNION SELECT room_id FROM chat_room_participant WHERE address_key IS NULL");
		while (query.step())
			rooms.push_back(query.int64(0));
	}
	// The usual case at opening: nothing to fill, so no transaction is begun.
	if (rooms.empty()) return;
	// One transaction for all rooms avoids a commit for each. If it does not complete, the columns
	// are still NULL and the next opening finds the same rooms again.
	Database::Transaction transaction(*mDb);
	Statement room(*mDb, "UPDATE chat_room SET local_key = ?, peer_key = ?, folded = ? WHERE id = ?");
	Statement participant(*mDb, "UPDATE chat_room_participant SET address_key = ? WHERE room_id = ? AND address = ?");
	RoomRow row;
	for (const int64_t id : rooms) {
		if (!loadRoom(id, row)) continue;
		// The two statements are prepared once and reused, so each must be reset before it is
		// bound for the next row.
		room.reset();
		// Changing folded also fires the update trigger, which puts the room's text into the
		// trigram index.
		room.bind(1, keyOf(row.localAddress)).bind(2, keyOf(row.peerAddress)).bind(3, foldedText(row)).bind(4, id);
		room.run();
		for (const auto &member : row.participants) {
			participant.reset();
			participant.bind(1, keyOf(member.address)).bind(2, id).bind(3, member.address);
			participant.run();
		}
	}
	transaction.commit();
}

// Stores the room and its participants together or not at all: each early return leaves before the
// commit. Gives the new id, or 0 on failure, for instance when the identifier is already taken, as
// that column is unique.
int64_t MessageHistoryStore::insertRoom(const RoomRow &row) {
	Database::Transaction transaction(*mDb);
	Statement insert(*mDb,
	                 "INSERT INTO chat_room (identifier, backend, capabilities, local_address, peer_address, "
	                 "subject, state, creation_time, last_update_time, muted, ephemeral_enabled, "
	                 "ephemeral_lifetime, ephemeral_not_read_lifetime, local_key, peer_key, folded) VALUES (?, ?, ?, "
	                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
	insert.bind(1, row.identifier).bind(2, row.backend).bind(3, row.capabilities).bind(4, row.localAddress);
	insert.bind(5, row.peerAddress).bind(6, row.subject).bind(7, row.state);
	insert.bind(8, static_cast<int64_t>(row.creationTime)).bind(9, static_cast<int64_t>(row.lastUpdateTime));
	insert.bind(10, row.muted ? 1 : 0).bind(11, row.ephemeralEnabled ? 1 : 0).bind(12, row.ephemeralLifetime);
	insert.bind(13, row.ephemeralNotReadLifetime).bind(14, keyOf(row.localAddress)).bind(15, keyOf(row.peerAddress));
	insert.bind(16, foldedText(row));
	if (!insert.run()) return 0;
	// Read before the participants are inserted, since their rows would change the last inserted
	// id.
	const int64_t id = mDb->lastInsertId();
	Statement participant(*mDb, "INSERT INTO chat_room_participant (room_id, address, is_admin, creation_time, "
	                            "address_key) VALUES (?, ?, ?, ?, ?)");
	for (const auto &member : row.participants) {
		participant.reset();
		participant.bind(1, id).bind(2, member.address).bind(3, member.admin ? 1 : 0);
		participant.bind(4, static_cast<int64_t>(member.creationTime)).bind(5, keyOf(member.address));
		if (!participant.run()) return 0;
	}
	return transaction.commit() ? id : 0;
}

// Writes what can change in a room; identifier, backend, capabilities, local address and
// participants stay as stored. peer_key is not rewritten, so a new peerAddress must still give the
// same key. The row must carry its participants even so, because the folded text is rebuilt from
// them and they would otherwise vanish from searches.
bool MessageHistoryStore::updateRoom(const RoomRow &row) {
	Statement update(
	    *mDb, "UPDATE chat_room SET subject = ?, state = ?, last_update_time = ?, muted = ?, "
	          "ephemeral_enabled = ?, ephemeral_lifetime = ?, ephemeral_not_read_lifetime = ?, peer_address = ?, "
	          "folded = ? WHERE id = ?");
	update.bind(1, row.subject).bind(2, row.state).bind(3, static_cast<int64_t>(row.lastUpdateTime));
	update.bind(4, row.muted ? 1 : 0).bind(5, row.ephemeralEnabled ? 1 : 0).bind(6, row.ephemeralLifetime);
	update.bind(7, row.ephemeralNotReadLifetime).bind(8, row.peerAddress).bind(9, foldedText(row)).bind(10, row.id);
	return update.run();
}

// The cascades take the participants, events and messages along, and the delete trigger removes
// the room's text from the trigram index.
bool MessageHistoryStore::deleteRoom(int64_t id) {
	Statement remove(*mDb, "DELETE FROM chat_room WHERE id = ?");
	remove.bind(1, id);
	return remove.run();
}

// ---- events

int64_t MessageHistoryStore::insertEvent(const EventRow &row) {
	Statement insert(*mDb, "INSERT INTO event (room_id, type, creation_time, participant_address, device_address, "
	                       "subject, ephemeral_lifetime) VALUES (?, ?, ?, ?, ?, ?, ?)");
	insert.bind(1, row.roomId).bind(2, row.type).bind(3, static_cast<int64_t>(row.creationTime));
	bindText(insert, 4, row.participantAddress);
	bindText(insert, 5, row.deviceAddress);
	bindText(insert, 6, row.subject);
	insert.bind(7, row.ephemeralLifetime);
	return insert.run() ? mDb->lastInsertId() : 0;
}

bool MessageHistoryStore::loadEvent(int64_t id, EventRow &row) {
	Statement query(*mDb, std::string("SELECT ") + kEventColumns + " FROM event WHERE id = ?");
	query.bind(1, id);
	if (!query.step()) return false;
	row = eventOf(query);
	return true;
}

int MessageHistoryStore::countEvents(int64_t roomId, const std::string &typeClause) {
	return count("SELECT COUNT(*) FROM event WHERE room_id = ?" + typeCondition(typeClause), roomId);
}

// The statement must select kEventColumns in order, and arguments fill its placeholders from the
// first on. A type clause must not hold a placeholder of its own: it stands before the later ones
// and would shift them.
std::vector<MessageHistoryStore::EventRow> MessageHistoryStore::queryEvents(const std::string &sql,
                                                                            const std::vector<int64_t> &arguments) {
	std::vector<EventRow> rows;
	Statement query(*mDb, sql);
	for (size_t i = 0; i < arguments.size(); ++i)
		query.bind(static_cast<int>(i + 1), arguments[i]);
	while (query.step())
		rows.push_back(eventOf(query));
	return rows;
}

// Pages backwards through the history: offset counts from the newest event, so offset 20 and limit
// 10 give the 21st to 30th newest, newest first.
std::vector<MessageHistoryStore::EventRow>
MessageHistoryStore::events(int64_t roomId, int offset, int limit, const std::string &typeClause) {
	return queryEvents(std::string("SELECT ") + kEventColumns + " FROM event WHERE room_id = ?" +
	                       typeCondition(typeClause) + " ORDER BY id DESC LIMIT ? OFFSET ?",
	                   {roomId, limit, offset});
}

// Both ends are excluded and the result is oldest first: after 10 and before 14 gives 11, 12 and
// 13, as far as they belong to the room. A beforeId of 0 leaves the upper end open, which is why
// it is bound twice.
std::vector<MessageHistoryStore::EventRow>
MessageHistoryStore::eventsBetween(int64_t roomId, int64_t afterId, int64_t beforeId, const std::string &typeClause) {
	return queryEvents(std::string("SELECT ") + kEventColumns +
	                       " FROM event WHERE room_id = ? AND id > ? AND (? = 0 OR id < ?)" +
	                       typeCondition(typeClause) + " ORDER BY id",
	                   {roomId, afterId, beforeId, beforeId});
}

// Sorted downwards so that the limit keeps the events nearest to id: with events 1 to 9, three
// before 8 are 7, 6 and 5, in that order. A caller that shows them oldest first has to reverse
// them.
std::vector<MessageHistoryStore::EventRow>
MessageHistoryStore::eventsBefore(int64_t roomId, int64_t id, int count, const std::string &typeClause) {
	return queryEvents(std::string("SELECT ") + kEventColumns + " FROM event WHERE room_id = ? AND id < ?" +
	                       typeCondition(typeClause) + " ORDER BY id DESC LIMIT ?",
	                   {roomId, id, count});
}

// The mirror of eventsBefore, but already oldest first: with events 1 to 9, three after 4 are 5, 6
// and 7.
std::vector<MessageHistoryStore::EventRow>
MessageHistoryStore::eventsAfter(int64_t roomId, int64_t id, int count, const std::string &typeClause) {
	return queryEvents(std::string("SELECT ") + kEventColumns + " FROM event WHERE room_id = ? AND id > ?" +
	                       typeCondition(typeClause) + " ORDER BY id LIMIT ?",
	                   {roomId, id, count});
}

// For a message the cascade goes on from the event to its chat_message row, and from there to
// contents, participant states and reactions.
bool MessageHistoryStore::deleteEvent(int64_t id) {
	Statement remove(*mDb, "DELETE FROM event WHERE id = ?");
	remove.bind(1, id);
	return remove.run();
}

// Removes events of every type, not just messages; the room itself and its participants stay.
bool MessageHistoryStore::deleteHistory(int64_t roomId) {
	Statement remove(*mDb, "DELETE FROM event WHERE room_id = ?");
	remove.bind(1, roomId);
	return remove.run();
}

// ---- messages

bool MessageHistoryStore::insertContents(int64_t eventId, std::vector<ContentRow> &contents) {
	// Opens no transaction of its own. insertMessage and replaceContents call it inside theirs, so
	// that a failure halfway leaves no part of the list behind.
	Statement insert(*mDb, "INSERT INTO chat_message_content (event_id, position, content_type, name, size, file_path, "
	                       "body, is_voice_recording, duration_ms, transfer_url, transfer_expires, disposition, "
	                       "folded_text) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
	int position = 0;
	for (auto &content : contents) {
		// Positions are numbered again from 0 in the order of the vector, whatever they held
		// before; loadMessage sorts by them.
		content.position = position++;
		insert.reset();
		insert.bind(1, eventId).bind(2, content.position).bind(3, content.contentType);
		bindText(insert, 4, content.name);
		insert.bind(5, content.size);
		bindText(insert, 6, content.filePath);
		bindText(insert, 7, content.body);
		insert.bind(8, content.voiceRecording ? 1 : 0).bind(9, content.durationMs);
		bindText(insert, 10, content.transferUrl);
		insert.bind(11, content.transferExpires);
		bindText(insert, 12, content.disposition);
		// Texts are kept folded too, so that a search compares without folding the whole history again.
		if (content.contentType == "text/plain" && content.filePath.empty() && content.transferUrl.empty())
			insert.bind(13, strings::fold(content.body));
		else
			insert.bindNull(13);
		if (!insert.run()) return false;
		// Handed back to the caller because updateContent later finds the row by this id.
		content.id = mDb->lastInsertId();
	}
	return true;
}

// Writes the event first, as the message row uses its id as key and refers to it, and the contents
// refer to the message. On success the new ids are left in event, message and contents.
int64_t MessageHistoryStore::insertMessage(EventRow &event, MessageRow &message, std::vector<ContentRow> &contents) {
	Database::Transaction transaction(*mDb);
	event.id = insertEvent(event);
	if (!event.id) return 0;
	message.eventId = event.id;
	Statement insert(*mDb, std::string("INSERT INTO chat_message (event_id, ") + kMessageColumns +
	                           ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
	insert.bind(1, message.eventId).bind(2, message.messageId).bind(3, message.direction);
	insert.bind(4, message.fromAddress).bind(5, message.toAddress).bind(6, static_cast<int64_t>(message.time));
	insert.bind(7, message.state).bind(8, message.read ? 1 : 0).bind(9, message.imdnFlags);
	insert.bind(10, message.forward ? 1 : 0);
	bindText(insert, 11, message.forwardInfo);
	bindText(insert, 12, message.replyMessageId);
	bindText(insert, 13, message.replySender);
	insert.bind(14, message.edited ? 1 : 0).bind(15, message.retracted ? 1 : 0);
	insert.bind(16, message.ephemeralLifetime).bind(17, message.ephemeralExpireTime);
	// A code of 0 means no error and is stored as NULL; updateMessage follows the same rule.
	if (message.errorCode)
		insert.bind(18, message.errorCode);
	else
		insert.bindNull(18);
	bindText(insert, 19, message.errorPhrase);
	if (!insert.run() || !insertContents(event.id, contents) || !transaction.commit()) {
		// The ids are taken back so that a caller does not mistake the event or the message for
		// stored ones.
		event.id = message.eventId = 0;
		return 0;
	}
	return event.id;
}

// Fills the message and its contents but not the event's own columns, which loadEvent reads. When
// there is no such message, both outputs stay untouched.
bool MessageHistoryStore::loadMessage(int64_t eventId, MessageRow &message, std::vector<ContentRow> &contents) {
	Statement query(*mDb, std::string("SELECT ") + kMessageColumns + " FROM chat_message WHERE event_id = ?");
	query.bind(1, eventId);
	if (!query.step()) return false;
	message.eventId = eventId;
	message.messageId = query.text(0);
	message.direction = query.integer(1);
	message.fromAddress = query.text(2);
	message.toAddress = query.text(3);
	message.time = static_cast<time_t>(query.int64(4));
	message.state = query.integer(5);
	message.read = query.integer(6) != 0;
	message.imdnFlags = query.integer(7);
	message.forward = query.integer(8) != 0;
	message.forwardInfo = query.text(9);
	message.replyMessageId = query.text(10);
	message.replySender = query.text(11);
	message.edited = query.integer(12) != 0;
	message.retracted = query.integer(13) != 0;
	message.ephemeralLifetime = query.integer(14);
	message.ephemeralExpireTime = query.int64(15);
	message.errorCode = query.integer(16);
	message.errorPhrase = query.text(17);
	contents.clear();
	Statement parts(*mDb, std::string("SELECT ") + kContentColumns +
	                          " FROM chat_message_content WHERE event_id = ? ORDER BY position");
	parts.bind(1, eventId);
	while (parts.step())
		contents.push_back(contentOf(parts, 0));
	return true;
}

// Covers what changes after a message is stored: state, flags, countdown and error. Addresses,
// times, reply and forward data are not written, so changes to them in the row are lost; contents
// go through replaceContents or updateContent.
bool MessageHistoryStore::updateMessage(const MessageRow &message) {
	Statement update(*mDb, "UPDATE chat_message SET state = ?, is_read = ?, is_edited = ?, is_retracted = ?, "
	                       "ephemeral_expire_time = ?, error_code = ?, error_phrase = ?, imdn_flags = ? "
	                       "WHERE event_id = ?");
	update.bind(1, message.state).bind(2, message.read ? 1 : 0).bind(3, message.edited ? 1 : 0);
	update.bind(4, message.retracted ? 1 : 0).bind(5, message.ephemeralExpireTime);
	if (message.errorCode)
		update.bind(6, message.errorCode);
	else
		update.bindNull(6);
	bindText(update, 7, message.errorPhrase);
	update.bind(8, message.imdnFlags).bind(9, message.eventId);
	return update.run();
}

// Deletes and inserts in one transaction, so a failure keeps the old contents. The new rows get
// new ids, written into contents; an id remembered from before no longer stands for the content.
bool MessageHistoryStore::replaceContents(int64_t eventId, std::vector<ContentRow> &contents) {
	Database::Transaction transaction(*mDb);
	Statement remove(*mDb, "DELETE FROM chat_message_content WHERE event_id = ?");
	remove.bind(1, eventId);
	return remove.run() && insertContents(eventId, contents) && transaction.commit();
}

// Moves all messages of one direction that are in one of the given states to another state, across
// all rooms, and gives their number, or 0 when the update fails.
int MessageHistoryStore::moveStates(int direction,
                                    const std::vector<int> &from,
                                    int to,
                                    const std::string &errorPhrase) {
	// Needed for the next line too: with no states, size * 2 - 1 would wrap round to a huge
	// length.
	if (from.empty()) return 0;
	// Starts as commas only and gets a question mark at each even place: three states give five
	// characters, "?,?,?".
	std::string places(from.size() * 2 - 1, ',');
	for (size_t i = 0; i < from.size(); ++i)
		places[i * 2] = '?';
	// COALESCE keeps a message's present error phrase when the bound one is NULL.
	Statement update(*mDb, "UPDATE chat_message SET state = ?, error_phrase = COALESCE(?, error_phrase) "
	                       "WHERE direction = ? AND state IN (" +
	                           places + ")");
	update.bind(1, to);
	bindText(update, 2, errorPhrase);
	update.bind(3, direction);
	// The first three parameters are the new state, the phrase and the direction, so the states
	// start at 4.
	for (size_t i = 0; i < from.size(); ++i)
		update.bind(static_cast<int>(i) + 4, from[i]);
	return update.run() ? mDb->changes() : 0;
}

// Records where a file is or can be fetched, for example after a transfer. The row is found by
// content.id, which must have come from an insert or a load. Type, body, position and folded text
// are not touched.
bool MessageHistoryStore::updateContent(const ContentRow &content) {
	Statement update(*mDb, "UPDATE chat_message_content SET file_path = ?, name = ?, size = ?, transfer_url = ?, "
	                       "transfer_expires = ? WHERE id = ?");
	bindText(update, 1, content.filePath);
	bindText(update, 2, content.name);
	update.bind(3, content.size);
	bindText(update, 4, content.transferUrl);
	update.bind(5, content.transferExpires).bind(6, content.id);
	return update.run();
}

int MessageHistoryStore::countMessages(int64_t roomId) {
	return countEvents(roomId, "type = " + std::to_string(kMessageEvent));
}

// The count for a single room. It starts from the partial index of unread incoming messages, so
// its cost follows their number and not the length of the history.
int MessageHistoryStore::countUnreadMessages(int64_t roomId) {
	return count("SELECT COUNT(*) FROM chat_message INDEXED BY chat_message_unread JOIN event ON event.id = "
	             "chat_message.event_id WHERE chat_message.is_read = 0 AND chat_message.direction = 1 AND "
	             "event.room_id = ?",
	             roomId);
}

// Ids come oldest first, under the same condition as the count above.
std::vector<int64_t> MessageHistoryStore::unreadMessages(int64_t roomId) {
	std::vector<int64_t> ids;
	Statement query(*mDb, "SELECT event_id FROM chat_message INDEXED BY chat_message_unread JOIN event ON event.id = "
	                      "chat_message.event_id WHERE chat_message.is_read = 0 AND chat_message.direction = 1 AND "
	                      "event.room_id = ? ORDER BY event_id");
	query.bind(1, roomId);
	while (query.step())
		ids.push_back(query.int64(0));
	return ids;
}

// A negative direction accepts both. The same identifier can then match an outgoing and an
// incoming message, and the one stored last is given.
int64_t MessageHistoryStore::findMessage(int64_t roomId, const std::string &messageId, int direction) {
	Statement query(*mDb, "SELECT event_id FROM chat_message JOIN event ON event.id = chat_message.event_id "
	                      "WHERE message_id = ? AND (? < 0 OR direction = ?) AND event.room_id = ? "
	                      "ORDER BY event_id DESC LIMIT 1");
	query.bind(1, messageId).bind(2, direction).bind(3, direction).bind(4, roomId);
	return query.step() ? query.int64(0) : 0;
}

// Goes by the highest event id, that is, by the order of storing and not by the time the message
// carries.
int64_t MessageHistoryStore::lastMessageEvent(int64_t roomId) {
	Statement query(*mDb, "SELECT id FROM event WHERE room_id = ? AND type = ? ORDER BY id DESC LIMIT 1");
	query.bind(1, roomId).bind(2, kMessageEvent);
	return query.step() ? query.int64(0) : 0;
}

// Finds the nearest message after fromId in the given direction, towards older ones when up is
// set; fromId itself is left out and 0 starts from the end of the history. With matches in events
// 3, 7 and 9, going up from 7 gives 3 and from 0 gives 9; going down from 7 gives 9 and from 0
// gives 3. The text must already be folded as insertContents folds it. Contents without folded
// text do not match, since instr over NULL is NULL.
int64_t MessageHistoryStore::searchText(int64_t roomId, const std::string &foldedText, int64_t fromId, bool up) {
	const std::string sql = std::string("SELECT event.id FROM event JOIN chat_message_content c ON c.event_id = "
	                                    "event.id WHERE event.room_id = ? AND event.type = ? AND "
	                                    "instr(c.folded_text, ?) > 0 AND ") +
	                        (up ? "(? = 0 OR event.id < ?) ORDER BY event.id DESC"
	                            : "(? = 0 OR event.id > ?) ORDER BY "
	                              "event.id") +
	                        " LIMIT 1";
	Statement query(*mDb, sql);
	// fromId is bound twice: once for the test against 0 and once for the comparison.
	query.bind(1, roomId).bind(2, kMessageEvent).bind(3, foldedText).bind(4, fromId).bind(5, fromId);
	return query.step() ? query.int64(0) : 0;
}

// Gives each file with its message's event id, newest message first and in content order within
// one. The search for files goes by NULL, so it counts on bindText storing an empty path or
// address as NULL.
std::vector<std::pair<int64_t, MessageHistoryStore::ContentRow>> MessageHistoryStore::fileContents(int64_t roomId) {
	std::vector<std::pair<int64_t, ContentRow>> rows;
	Statement query(*mDb, std::string("SELECT c.event_id, c.") +
	                          "id, c.position, c.content_type, c.name, c.size, c.file_path, c.body, "
	                          "c.is_voice_recording, c.duration_ms, c.transfer_url, c.transfer_expires, c.disposition "
	                          "FROM chat_message_content c JOIN event ON event.id = c.event_id WHERE event.room_id = ? "
	                          "AND (c.file_path IS NOT NULL OR c.transfer_url IS NOT NULL) ORDER BY c.event_id DESC, "
	                          "c.position");
	query.bind(1, roomId);
	while (query.step())
		rows.emplace_back(query.int64(0), contentOf(query, 1));
	return rows;
}

// Lists the messages whose countdown has started, in no set order. Those whose time has already
// passed are included, so the caller must compare the time itself.
std::vector<MessageHistoryStore::EphemeralRow> MessageHistoryStore::pendingEphemeral() {
	std::vector<EphemeralRow> rows;
	Statement query(*mDb, "SELECT event.room_id, event.id, ephemeral_expire_time FROM chat_message JOIN event ON "
	                      "event.id = chat_message.event_id WHERE ephemeral_expire_time > 0");
	while (query.step())
		rows.push_back({query.int64(0), query.int64(1), query.int64(2)});
	return rows;
}

// ---- delivery states and reactions

std::vector<MessageHistoryStore::StateRow> MessageHistoryStore::participantStates(int64_t eventId) {
	std::vector<StateRow> rows;
	Statement query(*mDb, "SELECT participant_address, state, state_change_time FROM chat_message_participant_state "
	                      "WHERE event_id = ? ORDER BY rowid");
	query.bind(1, eventId);
	while (query.step())
		rows.push_back({query.text(0), query.integer(1), static_cast<time_t>(query.int64(2))});
	return rows;
}

// The conflict clause changes the existing row instead of replacing it. Its rowid stays, so
// participantStates keeps listing participants in the order in which they were first recorded.
bool MessageHistoryStore::setParticipantState(int64_t eventId, const StateRow &row) {
	Statement upsert(*mDb, "INSERT INTO chat_message_participant_state (event_id, participant_address, state, "
	                       "state_change_time) VALUES (?, ?, ?, ?) ON CONFLICT(event_id, participant_address) DO "
	                       "UPDATE SET state = excluded.state, state_change_time = excluded.state_change_time");
	upsert.bind(1, eventId).bind(2, row.address).bind(3, row.state).bind(4, static_cast<int64_t>(row.time));
	return upsert.run();
}

std::vector<MessageHistoryStore::ReactionRow> MessageHistoryStore::reactions(int64_t eventId) {
	std::vector<ReactionRow> rows;
	Statement query(*mDb, "SELECT from_address, body, time, reaction_message_id FROM chat_message_reaction "
	                      "WHERE event_id = ? ORDER BY rowid");
	query.bind(1, eventId);
	while (query.step())
		rows.push_back({query.text(0), query.text(1), static_cast<time_t>(query.int64(2)), query.text(3)});
	return rows;
}

// A sender has one reaction per message, so a new one takes the place of the old. As the old row
// is deleted and a new one inserted, a changed reaction moves to the end of the list that
// reactions gives. The transaction keeps the old one if the insert fails.
bool MessageHistoryStore::setReaction(int64_t eventId, const ReactionRow &row) {
	Database::Transaction transaction(*mDb);
	if (!removeReaction(eventId, row.fromAddress)) return false;
	Statement insert(*mDb, "INSERT INTO chat_message_reaction (event_id, from_address, body, time, "
	                       "reaction_message_id) VALUES (?, ?, ?, ?, ?)");
	insert.bind(1, eventId).bind(2, row.fromAddress).bind(3, row.body).bind(4, static_cast<int64_t>(row.time));
	bindText(insert, 5, row.reactionMessageId);
	return insert.run() && transaction.commit();
}

// setReaction also calls this for a sender without a reaction, so deleting no row has to count as
// success.
bool MessageHistoryStore::removeReaction(int64_t eventId, const std::string &fromAddress) {
	Statement remove(*mDb, "DELETE FROM chat_message_reaction WHERE event_id = ? AND from_address = ?");
	remove.bind(1, eventId).bind(2, fromAddress);
	return remove.run();
}

// The statement must have a single placeholder, for the room, and the number as its first column.
// A query that fails also counts as 0.
int MessageHistoryStore::count(const std::string &sql, int64_t roomId) {
	Statement query(*mDb, sql);
	query.bind(1, roomId);
	return query.step() ? query.integer(0) : 0;
}

} // namespace tessaron
