// The core's chat rooms: loaded from message-history.db when the core starts, created and deleted through
// the core, let go when it stops.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "chat/message-history-store.hh"
#include "core/core-impl.hh"

namespace tessaron {

class ChatRoomsService : public CoreService {
public:
	explicit ChatRoomsService(Core::Impl &core);
	bool start(std::string &error) override;
	void stop() override;

	bool started() const {
		return mStore != nullptr;
	}
	const std::list<std::shared_ptr<ChatRoom>> &rooms() const {
		return mRooms;
	}
	// A basic room between the two addresses: the existing one, or a new one (Instantiated, then Created at the
	// next iterate). Null when it cannot be stored.
	std::shared_ptr<ChatRoom> createBasic(const std::shared_ptr<const Address> &local,
	                                      const std::shared_ptr<const Address> &peer,
	                                      const ConferenceParams &params);
	// A server-based room: without a chat conference factory it ends in CreationFailed (never stored).
	std::shared_ptr<ChatRoom> createServerBased(const std::shared_ptr<const Address> &local,
	                                            const std::list<std::shared_ptr<Address>> &participants,
	                                            const ConferenceParams &params);
	// Deletes a room of this core (its row and history when stored): state Deleted, then let go.
	void remove(const std::shared_ptr<ChatRoom> &room);

	// The identity rooms use for an account (null: the default account); filled by the service that knows the
	// accounts. Without it no room can be created.
	std::function<std::shared_ptr<const Address>(const std::shared_ptr<Account> &)> localIdentity;

private:
	Core::Impl &mCore;
	std::unique_ptr<MessageHistoryStore> mStore;
	std::list<std::shared_ptr<ChatRoom>> mRooms;
};

} // namespace tessaron
