// The core's chat rooms: stored in message-history.db, made into objects when asked for (one object per room
// while someone holds it, the most recently asked kept a while), created and deleted through the core, let go
// when the core stops. Holds the parts that carry the rooms' messages (sending, receiving, file
// transfers) and the ephemeral countdowns of stored messages.
#pragma once

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "chat/file-transfers.hh"
#include "chat/message-history-store.hh"
#include "chat/message-receiver.hh"
#include "chat/message-sender.hh"
#include "core/core-impl.hh"

namespace tessaron {

class AccountService;
class SipStack;

class ChatRoomsService : public CoreService {
public:
	ChatRoomsService(Core::Impl &core, SipStack &stack, AccountService &accounts);
	~ChatRoomsService() override;
	bool start(std::string &error) override;
	void stop() override;

	bool started() const {
		return mStore != nullptr;
	}
	Core::Impl &core() const {
		return mCore;
	}
	AccountService &accounts() const {
		return mAccounts;
	}
	// The object of the stored room with this id, made from its row when nobody holds one; null when none.
	std::shared_ptr<ChatRoom> room(int64_t id);
	// The objects of these stored rooms, in the same order.
	std::list<std::shared_ptr<ChatRoom>> rooms(const std::vector<int64_t> &ids);
	// A query for the rooms whose subject, addresses or contacts' names hold the text (case and accents aside; the
	// names of at most 200 contacts); every room for a blank text.
	MessageHistoryStore::RoomQuery textQuery(const std::string &filter) const;
	// Null before the start and after the stop.
	MessageHistoryStore *store() const {
		return mStore.get();
	}
	// A basic room between the two addresses: the existing one, or a new one (Instantiated, then Created at the
	// next iterate). Null when it cannot be stored.
	std::shared_ptr<ChatRoom> createBasic(const std::shared_ptr<const Address> &local,
	                                      const std::shared_ptr<const Address> &peer,
	                                      const ConferenceParams &params);
	// The basic room between the two addresses (URI-only comparison), or null.
	std::shared_ptr<ChatRoom> findBasic(const std::shared_ptr<const Address> &local,
	                                    const std::shared_ptr<const Address> &peer);
	// A server-based room: without a chat conference factory it ends in CreationFailed (never stored).
	std::shared_ptr<ChatRoom> createServerBased(const std::shared_ptr<const Address> &local,
	                                            const std::list<std::shared_ptr<Address>> &participants,
	                                            const ConferenceParams &params);
	// Deletes a room of this core (its row and history when stored): state Deleted, then let go.
	void remove(const std::shared_ptr<ChatRoom> &room);

	// The account whose identity is the room's local address, or null.
	std::shared_ptr<Account> accountOf(const ChatRoom &room) const;
	// Where received files go: the factory's download folder, else "files" beside message-history.db.
	std::string downloadDir() const;
	// "chat"/"ephemeral_time_scale": ephemeral lifetimes are divided by it (tests only).
	int ephemeralTimeScale() const;

	// Starts the countdown of an ephemeral message (outgoing and displayed, or incoming and read).
	void startEphemeral(const std::shared_ptr<ChatMessage> &message);

	MessageSender &sender() {
		return mSender;
	}
	FileTransfers &transfers() {
		return mTransfers;
	}

	// The identity rooms use for an account (null: the default account); filled by the service that knows the
	// accounts. Without it no room can be created.
	std::function<std::shared_ptr<const Address>(const std::shared_ptr<Account> &)> localIdentity;
	// A text/calendar content (a meeting invitation) the identity received from sender: the core wires it to the
	// meetings.
	std::function<void(
	    const std::string &identity, const std::shared_ptr<const Address> &sender, const std::string &calendar)>
	    meetingReceived;

private:
	// What a stopped program left on its way does not stay on its way: unsent messages fail (the user can send
	// them again) and downloads that did not end can be started again.
	void endInterrupted();
	void attach(const std::shared_ptr<ChatRoom> &room);
	// Registers a stored room's object and keeps it among the recent ones.
	void keep(const std::shared_ptr<ChatRoom> &room);
	// The object of a stored room while someone holds it, else null.
	std::shared_ptr<ChatRoom> live(int64_t id) const;
	void armEphemeral(int64_t roomId, int64_t eventId, int64_t expireTime);
	void expire(int64_t roomId, int64_t eventId);

	Core::Impl &mCore;
	AccountService &mAccounts;
	std::unique_ptr<MessageHistoryStore> mStore;
	// The objects of stored rooms by id, while someone holds them; the ones last asked for are held here.
	std::unordered_map<int64_t, std::weak_ptr<ChatRoom>> mLive;
	std::deque<std::shared_ptr<ChatRoom>> mRecent;
	size_t mSweepAt = 256;
	MessageSender mSender;
	MessageReceiver mReceiver;
	FileTransfers mTransfers;
};

} // namespace tessaron
