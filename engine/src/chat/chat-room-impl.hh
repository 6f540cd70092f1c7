// Implementation side of ChatRoom: the stored values of the room, its participants and, while the room is
// registered with a started core, the store it writes to and the service that carries its messages. Keeps the
// objects standing for its history events and messages while someone holds them, so that every query gives
// the same object for the same event.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tessaron/chat.hh>

#include "chat/message-history-store.hh"

namespace tessaron {

class ChatRoomsService;

struct ChatRoom::Impl {
	std::weak_ptr<ChatRoom> self;
	std::weak_ptr<Core> core;
	MessageHistoryStore *store = nullptr; // set while the room is registered with a started core
	ChatRoomsService *service = nullptr;  // the same
	int64_t id = 0;
	std::string identifier;
	Backend backend = Backend::Basic;
	int capabilities = 0;
	std::shared_ptr<const Address> localAddress;
	std::shared_ptr<const Address> peerAddress;
	std::string subject;
	State state = State::None;
	time_t creationTime = 0;
	time_t lastUpdateTime = 0;
	bool muted = false;
	bool ephemeral = false;
	int ephemeralLifetime = 86400;
	int ephemeralNotReadLifetime = 0;
	std::shared_ptr<Participant> me;
	std::list<std::shared_ptr<Participant>> participants;

	// Peers typing now (URI-only) and the timer that ends each notice.
	std::map<std::string, unsigned long> composing;
	// Our own typing notice: when "active" was last sent, and the timer sending "idle".
	time_t composeSentAt = 0;
	unsigned long composeIdleTimer = 0;

	static std::shared_ptr<ChatRoom> create();
	static std::shared_ptr<ChatRoom> fromRow(const MessageHistoryStore::RoomRow &row);
	MessageHistoryStore::RoomRow row() const;
	void storeRow();
	// The peer's display name as the peer gave it last (kept from a message it sent); none changes nothing.
	void namePeer(const std::shared_ptr<const Address> &peer);
	bool isStored() const {
		return store && id;
	}
	using EventCallback = void (ChatRoomListener::*)(const std::shared_ptr<ChatRoom> &,
	                                                 const std::shared_ptr<const EventLog> &);

	// Changes the state at once and queues its notification: room listeners, then core listeners.
	void setState(ChatRoom &room, State newState);
	// Queues the change itself with its notification (skipped when the room is deleted before).
	void scheduleState(ChatRoom &room, State newState);
	// Adds a history event (stored, last update time moved) and gives the object that stands for it.
	std::shared_ptr<EventLog>
	addEvent(ChatRoom &room, EventLog::Type type, int ephemeralLifetime, const std::string &subject = "");
	// Queues, for each event, the specific callback then onNewEvent.
	void announceEvents(ChatRoom &room, EventCallback specific, std::vector<std::shared_ptr<EventLog>> added);
	static void announceState(const std::shared_ptr<ChatRoom> &room, const std::weak_ptr<Core> &core, State state);
	// Runs fn in the next iterate() (for notifications owed by an API call).
	void post(std::function<void()> fn) const;
	void notify(const std::function<void(const std::shared_ptr<ChatRoomListener> &)> &fn) const;

	// ---- objects of the history
	std::shared_ptr<EventLog> eventFor(const MessageHistoryStore::EventRow &row);
	std::shared_ptr<EventLog> eventFor(int64_t eventId);
	std::shared_ptr<ChatMessage> messageFor(int64_t eventId);
	std::list<std::shared_ptr<EventLog>> eventsFor(const std::vector<MessageHistoryStore::EventRow> &rows);
	// A message stored now: it stands for its event from now on.
	std::shared_ptr<EventLog> adopt(const MessageHistoryStore::EventRow &row,
	                                const std::shared_ptr<ChatMessage> &message);
	// The message leaves the history: its transfer and countdown stop, and it stands for no event any more.
	void detach(const std::shared_ptr<ChatMessage> &message);
	// Every message leaves the history.
	void detachAll();
	// Condition on event.type for a HistoryFilter mask ("" for 0: every kind).
	static std::string typeClause(int filters);

private:
	void sweep();
	std::map<int64_t, std::weak_ptr<EventLog>> mEvents;
	std::map<int64_t, std::weak_ptr<ChatMessage>> mMessages;
	size_t mSweepAt = 256;
};

} // namespace tessaron
