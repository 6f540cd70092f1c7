// Implementation side of ChatRoom: the stored values of the room, its participants and, while the room is
// registered with a started core, the store it writes to.
#pragma once

#include <cstdint>
#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <tessaron/chat.hh>

#include "chat/message-history-store.hh"

namespace tessaron {

struct ChatRoom::Impl {
	std::weak_ptr<Core> core;
	MessageHistoryStore *store = nullptr; // set while the room is registered with a started core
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

	static std::shared_ptr<ChatRoom> create();
	static std::shared_ptr<ChatRoom> fromRow(const MessageHistoryStore::RoomRow &row);
	MessageHistoryStore::RoomRow row() const;
	void storeRow();
	using EventCallback = void (ChatRoomListener::*)(const std::shared_ptr<ChatRoom> &,
	                                                 const std::shared_ptr<const EventLog> &);

	// Changes the state at once and queues its notification: room listeners, then core listeners.
	void setState(ChatRoom &room, State newState);
	// Queues the change itself with its notification (skipped when the room is deleted before).
	void scheduleState(ChatRoom &room, State newState);
	// Adds a history event (stored, last update time moved) and gives the object that stands for it.
	std::shared_ptr<EventLog> addEvent(ChatRoom &room, EventLog::Type type, int ephemeralLifetime);
	// Queues, for each event, the specific callback then onNewEvent.
	void announceEvents(ChatRoom &room, EventCallback specific, std::vector<std::shared_ptr<EventLog>> added);
	static void announceState(const std::shared_ptr<ChatRoom> &room, const std::weak_ptr<Core> &core, State state);
};

} // namespace tessaron
