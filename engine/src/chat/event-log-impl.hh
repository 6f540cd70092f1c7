// Implementation side of EventLog: the event's row and the addresses of its room.
#pragma once

#include <tessaron/chat.hh>

#include "chat/message-history-store.hh"

namespace tessaron {

struct EventLog::Impl {
	MessageHistoryStore::EventRow row;
	std::shared_ptr<const Address> peerAddress;
	std::shared_ptr<const Address> localAddress;
};

} // namespace tessaron
