#include "chat/message-history-store.hh"

namespace tessaron {

namespace {
// chat_message.direction values.
constexpr int kIncoming = 1;
// event.type of a message.
constexpr int kMessageEvent = 5;

const std::vector<std::string> &migrations() {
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
)sql"};
	return steps;
}
} // namespace

std::unique_ptr<MessageHistoryStore> MessageHistoryStore::open(const std::string &path, std::string &error) {
	auto db = Database::open(path, migrations(), error);
	if (!db) return nullptr;
	return std::unique_ptr<MessageHistoryStore>(new MessageHistoryStore(std::move(db)));
}

MessageHistoryStore::MessageHistoryStore(std::unique_ptr<Database> db) : mDb(std::move(db)) {}

std::vector<MessageHistoryStore::RoomRow> MessageHistoryStore::loadRooms() {
	std::vector<RoomRow> rows;
	Statement rooms(*mDb, "SELECT id, identifier, backend, capabilities, local_address, peer_address, subject, state, "
	                      "creation_time, last_update_time, muted, ephemeral_enabled, ephemeral_lifetime, "
	                      "ephemeral_not_read_lifetime FROM chat_room ORDER BY id");
	while (rooms.step()) {
		RoomRow row;
		row.id = rooms.int64(0);
		row.identifier = rooms.text(1);
		row.backend = rooms.integer(2);
		row.capabilities = rooms.integer(3);
		row.localAddress = rooms.text(4);
		row.peerAddress = rooms.text(5);
		row.subject = rooms.text(6);
		row.state = rooms.integer(7);
		row.creationTime = static_cast<time_t>(rooms.int64(8));
		row.lastUpdateTime = static_cast<time_t>(rooms.int64(9));
		row.muted = rooms.integer(10) != 0;
		row.ephemeralEnabled = rooms.integer(11) != 0;
		row.ephemeralLifetime = rooms.integer(12);
		row.ephemeralNotReadLifetime = rooms.integer(13);
		rows.push_back(std::move(row));
	}
	Statement participants(*mDb, "SELECT address, is_admin, creation_time FROM chat_room_participant "
	                             "WHERE room_id = ? ORDER BY creation_time, rowid");
	for (auto &row : rows) {
		participants.reset();
		participants.bind(1, row.id);
		while (participants.step())
			row.participants.push_back(
			    {participants.text(0), participants.integer(1) != 0, static_cast<time_t>(participants.int64(2))});
	}
	return rows;
}

int64_t MessageHistoryStore::insertRoom(const RoomRow &row) {
	Database::Transaction transaction(*mDb);
	Statement insert(*mDb,
	                 "INSERT INTO chat_room (identifier, backend, capabilities, local_address, peer_address, "
	                 "subject, state, creation_time, last_update_time, muted, ephemeral_enabled, "
	                 "ephemeral_lifetime, ephemeral_not_read_lifetime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
	insert.bind(1, row.identifier).bind(2, row.backend).bind(3, row.capabilities).bind(4, row.localAddress);
	insert.bind(5, row.peerAddress).bind(6, row.subject).bind(7, row.state);
	insert.bind(8, static_cast<int64_t>(row.creationTime)).bind(9, static_cast<int64_t>(row.lastUpdateTime));
	insert.bind(10, row.muted ? 1 : 0).bind(11, row.ephemeralEnabled ? 1 : 0).bind(12, row.ephemeralLifetime);
	insert.bind(13, row.ephemeralNotReadLifetime);
	if (!insert.run()) return 0;
	const int64_t id = mDb->lastInsertId();
	Statement participant(*mDb, "INSERT INTO chat_room_participant (room_id, address, is_admin, creation_time) "
	                            "VALUES (?, ?, ?, ?)");
	for (const auto &member : row.participants) {
		participant.reset();
		participant.bind(1, id).bind(2, member.address).bind(3, member.admin ? 1 : 0);
		participant.bind(4, static_cast<int64_t>(member.creationTime));
		if (!participant.run()) return 0;
	}
	return transaction.commit() ? id : 0;
}

bool MessageHistoryStore::updateRoom(const RoomRow &row) {
	Statement update(*mDb,
	                 "UPDATE chat_room SET subject = ?, state = ?, last_update_time = ?, muted = ?, "
	                 "ephemeral_enabled = ?, ephemeral_lifetime = ?, ephemeral_not_read_lifetime = ? WHERE id = ?");
	update.bind(1, row.subject).bind(2, row.state).bind(3, static_cast<int64_t>(row.lastUpdateTime));
	update.bind(4, row.muted ? 1 : 0).bind(5, row.ephemeralEnabled ? 1 : 0).bind(6, row.ephemeralLifetime);
	update.bind(7, row.ephemeralNotReadLifetime).bind(8, row.id);
	return update.run();
}

bool MessageHistoryStore::deleteRoom(int64_t id) {
	Statement remove(*mDb, "DELETE FROM chat_room WHERE id = ?");
	remove.bind(1, id);
	return remove.run();
}

int64_t MessageHistoryStore::insertEvent(const EventRow &row) {
	Statement insert(*mDb, "INSERT INTO event (room_id, type, creation_time, participant_address, device_address, "
	                       "subject, ephemeral_lifetime) VALUES (?, ?, ?, ?, ?, ?, ?)");
	insert.bind(1, row.roomId).bind(2, row.type).bind(3, static_cast<int64_t>(row.creationTime));
	auto textOrNull = [&insert](int index, const std::string &value) {
		if (value.empty())
			insert.bindNull(index);
		else
			insert.bind(index, value);
	};
	textOrNull(4, row.participantAddress);
	textOrNull(5, row.deviceAddress);
	textOrNull(6, row.subject);
	insert.bind(7, row.ephemeralLifetime);
	return insert.run() ? mDb->lastInsertId() : 0;
}

int MessageHistoryStore::countEvents(int64_t roomId) {
	return count("SELECT COUNT(*) FROM event WHERE room_id = ?", roomId);
}

int MessageHistoryStore::countMessages(int64_t roomId) {
	return count("SELECT COUNT(*) FROM event WHERE room_id = ? AND type = " + std::to_string(kMessageEvent), roomId);
}

int MessageHistoryStore::countUnreadMessages(int64_t roomId) {
	return count("SELECT COUNT(*) FROM chat_message JOIN event ON event.id = chat_message.event_id "
	             "WHERE event.room_id = ? AND chat_message.direction = " +
	                 std::to_string(kIncoming) + " AND chat_message.is_read = 0",
	             roomId);
}

int MessageHistoryStore::count(const std::string &sql, int64_t roomId) {
	Statement query(*mDb, sql);
	query.bind(1, roomId);
	return query.step() ? query.integer(0) : 0;
}

} // namespace tessaron
