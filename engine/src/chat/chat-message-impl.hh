// Implementation side of ChatMessage: its stored row and contents, its room, and what runs for it (a request,
// a file transfer, an edit it carries). Listeners are notified from here, inside iterate().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tessaron/chat.hh>
#include <tessaron/content.hh>

#include "chat/message-history-store.hh"

namespace tessaron {

class ChatRoomsService;

struct ChatMessage::Impl {
	std::weak_ptr<ChatMessage> self;
	std::weak_ptr<ChatRoom> room;
	MessageHistoryStore::MessageRow row;
	std::vector<std::shared_ptr<Content>> contents;
	std::shared_ptr<ErrorInfo> errorInfo = std::make_shared<ErrorInfo>();
	// A message made by createReplacesMessage: the message it edits (it is itself never stored).
	std::shared_ptr<ChatMessage> replaces;
	// The file transfer running for the message, its content, its direction, whether its file was made for
	// it, and whether further received files are fetched automatically after it.
	uint64_t transfer = 0;
	std::shared_ptr<Content> transferContent;
	bool uploading = false;
	bool reservedFile = false;
	bool autoDownload = false;
	// The ephemeral countdown's timer.
	unsigned long ephemeralTimer = 0;

	// A new outgoing message of the room, not stored until sent.
	static std::shared_ptr<ChatMessage> create(const std::shared_ptr<ChatRoom> &room);
	static std::shared_ptr<ChatMessage> fromRow(const std::shared_ptr<ChatRoom> &room,
	                                            const MessageHistoryStore::MessageRow &row,
	                                            const std::vector<MessageHistoryStore::ContentRow> &contents);
	bool isStored() const {
		return row.eventId != 0;
	}
	bool isOutgoing() const {
		return row.direction == MessageHistoryStore::kOutgoing;
	}
	// The service of its room's core; null once the room is deleted or the core stopped.
	ChatRoomsService *service() const;
	MessageHistoryStore *store() const;
	std::vector<MessageHistoryStore::ContentRow> contentRows() const;
	// Writes the row when the message is stored.
	void save();
	// Sets the state, stores it and notifies onMsgStateChanged now (the caller runs inside iterate()).
	void setState(State state);
	// The same for an API call: the notification comes with the next iterate().
	void postState(State state);
	void post(std::function<void()> fn) const;
	void notify(const std::function<void(const std::shared_ptr<ChatMessageListener> &)> &fn) const;
	// Contents replaced, stored, with their new ids.
	void replaceContents(std::vector<std::shared_ptr<Content>> newContents);
	// An edit (text contents) or a retraction (contents cleared), stored and announced with the next iterate():
	// the message's onContentEdited or onRetracted, then the room's.
	void edited(std::vector<std::shared_ptr<Content>> newContents);
	void retracted();
	// The reaction of `from` stored (an empty body withdraws it) and announced with the next iterate(): the
	// message's listeners, the room's (new reactions) and the core's.
	void react(const std::shared_ptr<const Address> &from, const std::string &body, const std::string &reactionId);
	// An unread incoming message is read: stored, Displayed, display notification sent when asked, ephemeral
	// countdown started; listeners told now.
	void markRead();
	void clearEphemeralTimer();
	// The event standing for the message (stored messages only).
	std::shared_ptr<EventLog> event() const;
};

struct EventLog::Impl {
	MessageHistoryStore::EventRow row;
	std::shared_ptr<const Address> peerAddress;
	std::shared_ptr<const Address> localAddress;
	std::shared_ptr<ChatMessage> message; // type 5 only
};

} // namespace tessaron
