// message-history.db: chat rooms, their participants and history events, messages and what belongs to them
// (contents, delivery states, reactions). Used by the chat-room service and the rooms and messages it holds.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/database.hh"

namespace tessaron {

class MessageHistoryStore {
public:
	// chat_message.direction values.
	static constexpr int kOutgoing = 0;
	static constexpr int kIncoming = 1;
	// chat_message.imdn_flags bits: what the sender asked for, and whether the message went as plain text.
	static constexpr int kDeliveryRequested = 1;
	static constexpr int kDisplayRequested = 2;
	static constexpr int kPlainText = 4;
	// chat_room.backend and chat_room.state values the store itself writes.
	static constexpr int kBasicBackend = 1;
	static constexpr int kRoomInstantiated = 1;
	static constexpr int kRoomCreated = 3;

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
		std::string peerAddress;  // without parameters, with the peer's display name when it gave one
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
	// Which rooms findRooms gives; keys are weakKey()s of addresses.
	struct RoomQuery {
		std::string localKey; // empty: every local address
		std::string peerKey;  // rooms whose peer or a participant has it; empty: any
		// A folded text (strings::fold) the room's subject, peer or participants hold, or, for textKeys, the peer
		// or a participant whose address has one of them; empty: any room.
		std::string text;
		std::vector<std::string> textKeys;
		bool unreadOnly = false;
		// These come first: the rooms whose peer has this user (ASCII case aside), then the rooms with these
		// identifiers; the others follow, newest first.
		std::string firstPeerUser;
		std::vector<std::string> firstIdentifiers;
		int limit = -1; // negative: no limit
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
	struct MessageRow {
		int64_t eventId = 0;
		std::string messageId;
		int direction = kOutgoing;
		std::string fromAddress; // without parameters, with the sender's display name when it gave one
		std::string toAddress;   // URI-only
		time_t time = 0;
		int state = 0;
		bool read = false;
		int imdnFlags = 0;
		bool forward = false;
		std::string forwardInfo;
		std::string replyMessageId;
		std::string replySender;
		bool edited = false;
		bool retracted = false;
		int ephemeralLifetime = 0;
		int64_t ephemeralExpireTime = 0;
		int errorCode = 0;
		std::string errorPhrase;
	};
	struct ContentRow {
		int64_t id = 0;
		int position = 0;
		std::string contentType; // "type/subtype"
		std::string name;
		int64_t size = 0;
		std::string filePath; // set once the file is local
		std::string body;
		bool voiceRecording = false;
		int durationMs = 0;
		std::string transferUrl;
		int64_t transferExpires = 0;
		std::string disposition;
	};
	struct StateRow {
		std::string address; // URI-only
		int state = 0;
		time_t time = 0;
	};
	struct ReactionRow {
		std::string fromAddress; // URI-only
		std::string body;
		time_t time = 0;
		std::string reactionMessageId;
	};
	struct EphemeralRow {
		int64_t roomId = 0;
		int64_t eventId = 0;
		int64_t expireTime = 0;
	};

	// Null with error set when the file cannot be opened or migrated.
	static std::unique_ptr<MessageHistoryStore> open(const std::string &path, std::string &error);

	// ---- rooms
	// The room with its participants; false when none has the id.
	bool loadRoom(int64_t id, RoomRow &row);
	// The id of the room with this identifier, 0 when none.
	int64_t findRoom(const std::string &identifier);
	// The ids of the matching rooms, in the query's order.
	std::vector<int64_t> findRooms(const RoomQuery &query);
	// Unread incoming messages in the rooms of these local addresses (keys).
	int countUnreadMessages(const std::vector<std::string> &localKeys);
	// Basic rooms stored before their creation was notified are created (they need nothing from the network);
	// answers how many.
	int createBasicRooms();
	// The new row id (participants written too), 0 on failure.
	int64_t insertRoom(const RoomRow &row);
	// Writes the room's own columns (not its participants).
	bool updateRoom(const RoomRow &row);
	// Removes the room with its whole history.
	bool deleteRoom(int64_t id);

	// ---- events; typeClause is a condition on event.type ("" for every kind)
	int64_t insertEvent(const EventRow &row);
	bool loadEvent(int64_t id, EventRow &row);
	int countEvents(int64_t roomId, const std::string &typeClause = "");
	// Newest first, skipping the `offset` newest; limit < 0 takes all.
	std::vector<EventRow> events(int64_t roomId, int offset, int limit, const std::string &typeClause = "");
	// Strictly between the two ids (0: no bound), oldest first.
	std::vector<EventRow>
	eventsBetween(int64_t roomId, int64_t afterId, int64_t beforeId, const std::string &typeClause);
	// Up to `count` events older than id (newest first) or newer than it (oldest first).
	std::vector<EventRow> eventsBefore(int64_t roomId, int64_t id, int count, const std::string &typeClause);
	std::vector<EventRow> eventsAfter(int64_t roomId, int64_t id, int count, const std::string &typeClause);
	bool deleteEvent(int64_t id);
	bool deleteHistory(int64_t roomId);

	// ---- messages
	// Stores the event, its message and its contents in one transaction; the content ids are written back.
	int64_t insertMessage(EventRow &event, MessageRow &message, std::vector<ContentRow> &contents);
	bool loadMessage(int64_t eventId, MessageRow &message, std::vector<ContentRow> &contents);
	bool updateMessage(const MessageRow &message);
	// Replaces every content of the message; the new ids are written back.
	bool replaceContents(int64_t eventId, std::vector<ContentRow> &contents);
	bool updateContent(const ContentRow &content);
	int countMessages(int64_t roomId);
	int countUnreadMessages(int64_t roomId);
	std::vector<int64_t> unreadMessages(int64_t roomId);
	// The event id of the message with this IMDN id (direction -1: either), 0 when none.
	int64_t findMessage(int64_t roomId, const std::string &messageId, int direction);
	int64_t lastMessageEvent(int64_t roomId);
	// The nearest message event after (up: before) fromId whose text contains foldedText (strings::fold); 0
	// fromId starts at the newest (up) or the oldest event.
	int64_t searchText(int64_t roomId, const std::string &foldedText, int64_t fromId, bool up);
	// File contents of the room's messages with the event holding each, newest first.
	std::vector<std::pair<int64_t, ContentRow>> fileContents(int64_t roomId);
	std::vector<EphemeralRow> pendingEphemeral();
	// The messages of this direction in one of the states `from` take the state `to`, with the error phrase when
	// one is given; answers how many changed.
	int moveStates(int direction, const std::vector<int> &from, int to, const std::string &errorPhrase);

	// ---- delivery states and reactions
	std::vector<StateRow> participantStates(int64_t eventId);
	bool setParticipantState(int64_t eventId, const StateRow &row);
	// Oldest first.
	std::vector<ReactionRow> reactions(int64_t eventId);
	// A sender's new reaction replaces the earlier one and becomes the newest.
	bool setReaction(int64_t eventId, const ReactionRow &row);
	bool removeReaction(int64_t eventId, const std::string &fromAddress);

	Database &database() {
		return *mDb;
	}

private:
	explicit MessageHistoryStore(std::unique_ptr<Database> db);
	int count(const std::string &sql, int64_t roomId);
	std::vector<ParticipantRow> participants(int64_t roomId);
	// Writes the keys and folded texts of rooms and participants stored without them (by an older engine or
	// another program).
	void fillKeys();
	// The query of chat_room_gram that finds the rooms that may hold this folded text, "" when none does; nothing
	// when many rooms may (among the newest `limit` rooms, when positive), or when the index cannot tell.
	std::optional<std::string> gramQuery(const std::string &text, int limit);
	// At most this many rooms found through chat_room_gram are read and sorted; more, and the rooms are walked
	// newest first. A text shorter than a trigram is looked for through at most kShortTextTerms trigrams.
	static constexpr int kSparseRooms = 1000;
	static constexpr int kShortTextTerms = 256;
	std::vector<EventRow> queryEvents(const std::string &sql, const std::vector<int64_t> &arguments);
	bool insertContents(int64_t eventId, std::vector<ContentRow> &contents);
	std::unique_ptr<Database> mDb;
};

} // namespace tessaron
