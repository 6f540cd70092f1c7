// Chat rooms, chat messages and history events.
#pragma once

#include <memory>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

class ChatRoomListener : public Listener {};

class ChatRoom : public Object, public Listenable<ChatRoomListener> {
public:
	enum class State {
		None = 0,
		Instantiated = 1,
		CreationPending = 2,
		Created = 3,
		CreationFailed = 4,
		TerminationPending = 5,
		Terminated = 6,
		TerminationFailed = 7,
		Deleted = 8
	};
	enum class Backend { Basic = 1, ServerBased = 2 };
	enum class Capabilities {
		None = 0,
		Basic = 1,
		RealTimeText = 2,
		Conference = 4,
		Proxy = 8,
		Migratable = 16,
		OneToOne = 32,
		Encrypted = 64,
		Ephemeral = 128
	};
	enum class HistoryFilter { None = 0, Call = 1, ChatMessage = 2, ChatMessageSecurity = 4, Info = 8, InfoNoDevice = 16 };
};
TESSARON_FLAG_OPERATORS(ChatRoom::Capabilities)
TESSARON_FLAG_OPERATORS(ChatRoom::HistoryFilter)

class ChatMessageListener : public Listener {};

class ChatMessage : public Object, public Listenable<ChatMessageListener> {
public:
	enum class State {
		Idle = 0,
		InProgress = 1,
		Delivered = 2,
		NotDelivered = 3,
		FileTransferError = 4,
		FileTransferDone = 5,
		DeliveredToUser = 6,
		Displayed = 7,
		FileTransferInProgress = 8,
		PendingDelivery = 9,
		FileTransferCancelling = 10
	};
};

} // namespace tessaron
