// message-history.db: chat rooms, their participants and history events, messages and what belongs to them.
// Used by the chat-room service and the rooms it holds.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "storage/database.hh"

namespace tessaron {

class MessageHistoryStore {
public:
	struct ParticipantRow {
		std::string address; // URI-only
		bool admin = false;
		time_t creationTime = 0;
	};
	struct RoomRow {
		int64_t id = 0;
		std::string identifier;
		int backend = 1;
		int capabilities = 0;
		std::string localAddress; // URI-only
		std::string peerAddress;  // URI-only
		std::string subject;
		int state = 0;
		time_t creationTime = 0;
		time_t lastUpdateTime = 0;
		bool muted = false;
		bool ephemeralEnabled = false;
		int ephemeralLifetime = 86400;
		int ephemeralNotReadLifetime = 0;
		std::vector<ParticipantRow> participants;
	};
	struct EventRow {
		int64_t id = 0;
		int64_t roomId = 0;
		int type = 0;
		time_t creationTime = 0;
		std::string participantAddress;
		std::string deviceAddress;
		std::string subject;
		int ephemeralLifetime = 0;
	};

	// Null with error set when the file cannot be opened or migrated.
	static std::unique_ptr<MessageHistoryStore> open(const std::string &path, std::string &error);

	std::vector<RoomRow> loadRooms();
	// The new row id (participants written too), 0 on failure.
	int64_t insertRoom(const RoomRow &row);
	// Writes the room's own columns (not its participants).
	bool updateRoom(const RoomRow &row);
	// Removes the room with its whole history.
	bool deleteRoom(int64_t id);
	int64_t insertEvent(const EventRow &row);
	int countEvents(int64_t roomId);
	int countMessages(int64_t roomId);
	int countUnreadMessages(int64_t roomId);

private:
	explicit MessageHistoryStore(std::unique_ptr<Database> db);
	int count(const std::string &sql, int64_t roomId);
	std::unique_ptr<Database> mDb;
};

} // namespace tessaron
