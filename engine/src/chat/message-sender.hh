// What the rooms send by SIP MESSAGE (engine thread): new messages (stored and announced, their files
// uploaded first), edits, retractions, reactions, delivery and display notifications, and typing notices. Each
// goes as CPIM, or as plain text to accounts and peers that do not take CPIM (a 415 to CPIM makes the peer a
// plain-text peer for the session). Messages of an account waiting for its registration are held until it
// registers.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>

#include <tessaron/chat.hh>

#include "chat/chat-documents.hh"
#include "chat/message-history-store.hh"
#include "sip/cpim.hh"
#include "sip/request-channel.hh"

namespace tessaron {

class Account;
class ChatRoomsService;
class SipStack;

class MessageSender {
public:
	MessageSender(ChatRoomsService &service, SipStack &stack);

	// ChatMessage::send(): a new message is stored and announced, its files uploaded, then it is sent; a
	// message that was not delivered is sent again.
	void send(const std::shared_ptr<ChatMessage> &message);
	void retract(const std::shared_ptr<ChatRoom> &room, const std::shared_ptr<ChatMessage> &message);
	// The own reaction to message (empty body: withdrawn).
	void react(const std::shared_ptr<ChatMessage> &message, const std::string &body);
	// A delivery or display notification for a received message that asked for it.
	void notifyImdn(const std::shared_ptr<ChatRoom> &room,
	                const MessageHistoryStore::MessageRow &message,
	                chatdoc::Imdn::Kind kind);
	void compose(const std::shared_ptr<ChatRoom> &room);
	// The upload of the message's files was stopped: the message is not delivered.
	void uploadCancelled(const std::shared_ptr<ChatMessage> &message);
	// Sends what waited for the account's registration.
	void accountRegistered(const std::shared_ptr<Account> &account);
	void stop();

private:
	struct Wire {
		std::string contentType;
		std::string body;
	};
	using Done = std::function<void(const SipResponse &)>;

	void transmit(const std::shared_ptr<ChatMessage> &message);
	void sendEdit(const std::shared_ptr<ChatMessage> &edit);
	void store(const std::shared_ptr<ChatRoom> &room, const std::shared_ptr<ChatMessage> &message);
	// The answer to a message sent from `room`, which the answer's wait holds: nobody else may hold it by then.
	void delivered(const std::shared_ptr<ChatMessage> &message,
	               const std::shared_ptr<ChatRoom> &room,
	               const SipResponse &response,
	               bool plain);
	void failed(const std::shared_ptr<ChatMessage> &message, int code, const std::string &phrase, bool early);
	// The CPIM envelope of a room's message with the given headers and payload.
	Wire cpimWire(const ChatRoom &room, cpim::Headers headers, const std::vector<cpim::Part> &parts) const;
	// The payload parts of the message's contents.
	std::vector<cpim::Part> partsOf(const ChatMessage &message) const;
	// The message as plain text, false when it cannot go so.
	bool plainWire(const ChatMessage &message, Wire &wire) const;
	bool usesCpim(const ChatRoom &room) const;
	// Sends a MESSAGE from the room's account to its peer; done runs with the final answer. False (done not
	// run) when the room has no account to send from or the body is too large.
	bool request(const ChatRoom &room, const Wire &wire, Done done, std::string &error);

	ChatRoomsService &mService;
	SipStack &mStack;
	// Peers that refused CPIM with a 415, as URI-only.
	std::set<std::string> mPlainPeers;
	// Messages waiting for their account's registration, each with its room: a message holds its room only weakly,
	// and the engine lets go of a room nobody holds, so the wait holds it.
	struct Pending {
		std::shared_ptr<ChatMessage> message;
		std::shared_ptr<ChatRoom> room;
	};
	std::list<Pending> mPending;
};

} // namespace tessaron
