// What reaches the rooms by SIP MESSAGE: the network-thread answer (404 for a user that is not ours, 415 for
// a body the rooms cannot read, else 200) and, in the engine thread, the message read and dispatched: a new
// message (its room found or made, duplicates dropped), an edit, a retraction, a reaction, a delivery or
// display notification, a typing notice.
#pragma once

#include <memory>
#include <string>

#include <tessaron/chat.hh>

#include "chat/cpim.hh"
#include "sip/sip-message.hh"

struct sip_msg;

namespace tessaron {

class ChatRoomsService;
class SipStack;

class MessageReceiver {
public:
	MessageReceiver(ChatRoomsService &service, SipStack &stack);

	// Engine thread.
	void received(const SipMessage &request);

private:
	// Network thread.
	bool onRequest(const struct sip_msg *msg);

	void receiveMessage(const std::shared_ptr<ChatRoom> &room,
	                    const cpim::Headers &headers,
	                    const cpim::Part &payload,
	                    bool plain);
	void receiveImdn(const std::shared_ptr<ChatRoom> &room, const std::string &body);
	void receiveComposing(const std::shared_ptr<ChatRoom> &room, const std::string &body);
	void receiveEdit(const std::shared_ptr<ChatRoom> &room, const std::string &id, const cpim::Part &payload);
	void receiveRetraction(const std::shared_ptr<ChatRoom> &room, const std::string &id);
	void receiveReaction(const std::shared_ptr<ChatRoom> &room,
	                     const std::string &id,
	                     const std::string &body,
	                     const std::string &reactionId);
	// The peer's message (incoming) or ours, by IMDN id, in the room.
	std::shared_ptr<ChatMessage>
	findMessage(const std::shared_ptr<ChatRoom> &room, const std::string &id, int direction);

	ChatRoomsService &mService;
	SipStack &mStack;
	// The peer of the request being read (URI-only).
	std::shared_ptr<const Address> mPeer;
};

} // namespace tessaron
