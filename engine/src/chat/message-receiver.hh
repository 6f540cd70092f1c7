// What reaches the rooms by SIP MESSAGE: the network-thread answer (404 for a user that is not ours, 415 for
// a body type the rooms do not take, 400 for a sender, recipient, CPIM envelope or reaction they cannot use,
// else 200) and, in the engine thread, the message dispatched: a new message (its room found or made,
// duplicates dropped), an edit, a retraction, a reaction, a delivery or display notification, a typing notice.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <tessaron/chat.hh>

#include "sip/cpim.hh"
#include "sip/sip-message.hh"

struct sip_msg;

namespace tessaron {

class ChatRoomsService;
class SipStack;

class MessageReceiver {
public:
	MessageReceiver(ChatRoomsService &service, SipStack &stack);

	// A MESSAGE read in the network thread, for the engine thread.
	struct Incoming {
		SipMessage request;
		std::shared_ptr<const Address> peer; // From, without parameters
		std::shared_ptr<const Address> to;   // To, without parameters, of any scheme
		cpim::Message envelope;              // a plain body is its content alone
		bool plain = false;
	};

	// Reads the request's addresses and body into incoming; the fault as a reason phrase, empty when none.
	static std::string read(Incoming &incoming);
	// The contents a received message shows: its payload, or the parts of a multipart/mixed one, that carry text
	// or a file to download (a file name made safe to show and to store); empty when none does.
	static std::vector<std::shared_ptr<Content>> contentsOf(const cpim::Part &payload);

private:
	// Network thread.
	bool onRequest(const struct sip_msg *msg);

	// Engine thread.
	void received(const Incoming &incoming);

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
	// The peer of the request being read (without parameters, with its display name).
	std::shared_ptr<const Address> mPeer;
};

} // namespace tessaron
