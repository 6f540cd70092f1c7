// Chat rooms, chat messages and history events.
#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

class Address;
class ChatMessage;
class ChatMessageReaction;
class ChatRoomListener;
class Conference;
class ConferenceInfo;
class Core;
class EventLog;
class Participant;
class ParticipantImdnState;

// A conversation. Basic rooms (one peer, SIP MESSAGE) are identified by "<local URI>~<peer URI>"; they are
// stored in message-history.db and held by the core until deleted.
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
	enum class HistoryFilter {
		None = 0,
		Call = 1,
		ChatMessage = 2,
		ChatMessageSecurity = 4,
		Info = 8,
		InfoNoDevice = 16
	};

	~ChatRoom() override;
	// Null once the room is deleted.
	std::shared_ptr<Core> getCore() const;
	// Basic rooms: "<local URI-only>~<peer URI-only>".
	std::string getIdentifier() const;
	std::shared_ptr<const Address> getPeerAddress() const;
	// The identity the room uses.
	std::shared_ptr<const Address> getLocalAddress() const;
	// "" for basic rooms.
	std::string getSubject() const;
	int getCapabilities() const;
	// True when every bit of mask is present.
	bool hasCapability(int mask) const;
	State getState() const;
	// Terminated, Deleted or CreationFailed.
	bool isReadOnly() const;
	// The others (basic rooms: the peer), in the order they joined; the same objects on every call.
	std::list<std::shared_ptr<Participant>> getParticipants() const;
	std::shared_ptr<Participant> getMe() const;
	std::shared_ptr<Participant> findParticipant(const std::shared_ptr<const Address> &address) const;
	// None: rooms are not end-to-end encrypted.
	SecurityLevel getSecurityLevel() const;
	// Incoming messages not yet read.
	int getUnreadMessagesCount() const;
	// Message events in the history.
	int getHistorySize() const;
	// Events of every kind in the history.
	int getHistoryEventsSize() const;
	// Time of the newest event (the creation time for a new room).
	time_t getLastUpdateTime() const;
	// Stored per room, no callback.
	bool getMuted() const;
	void setMuted(bool muted);
	bool ephemeralEnabled() const;
	// Seconds; kept while disabled.
	int getEphemeralLifetime() const;
	int getEphemeralNotReadLifetime() const;
	// Enables ephemeral messages: events 15 (enabled) then 14 (lifetime) are added and notified.
	void activateEphemeral(int lifetime, int notReadLifetime);
	// Event 16 added and notified.
	void deactivateEphemeral();
	// The meeting this room belongs to: always null for rooms made by this engine.
	std::shared_ptr<ConferenceInfo> getConferenceInfo() const;
	// Always null: rooms are not attached to a conference here.
	std::shared_ptr<Conference> getConference() const;
	// Basic rooms: TerminationPending -> Terminated (read-only), event 2 added and notified.
	void leave();

	struct Impl;
	explicit ChatRoom(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};
TESSARON_FLAG_OPERATORS(ChatRoom::Capabilities)
TESSARON_FLAG_OPERATORS(ChatRoom::HistoryFilter)

class ChatRoomListener : public Listener {
public:
	virtual void onIsComposingReceived(const std::shared_ptr<ChatRoom> &chatRoom,
	                                   const std::shared_ptr<const Address> &remoteAddress,
	                                   bool isComposing) {}
	virtual void onMessageReceived(const std::shared_ptr<ChatRoom> &chatRoom,
	                               const std::shared_ptr<ChatMessage> &message) {}
	virtual void onMessagesReceived(const std::shared_ptr<ChatRoom> &chatRoom,
	                                const std::list<std::shared_ptr<ChatMessage>> &chatMessages) {}
	virtual void onNewEvent(const std::shared_ptr<ChatRoom> &chatRoom,
	                        const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onNewEvents(const std::shared_ptr<ChatRoom> &chatRoom,
	                         const std::list<std::shared_ptr<EventLog>> &eventLogs) {}
	virtual void onChatMessageReceived(const std::shared_ptr<ChatRoom> &chatRoom,
	                                   const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onChatMessagesReceived(const std::shared_ptr<ChatRoom> &chatRoom,
	                                    const std::list<std::shared_ptr<EventLog>> &eventLogs) {}
	virtual void onChatMessageSending(const std::shared_ptr<ChatRoom> &chatRoom,
	                                  const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onChatMessageSent(const std::shared_ptr<ChatRoom> &chatRoom,
	                               const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onParticipantAdded(const std::shared_ptr<ChatRoom> &chatRoom,
	                                const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onParticipantRemoved(const std::shared_ptr<ChatRoom> &chatRoom,
	                                  const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onParticipantAdminStatusChanged(const std::shared_ptr<ChatRoom> &chatRoom,
	                                             const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onStateChanged(const std::shared_ptr<ChatRoom> &chatRoom, ChatRoom::State newState) {}
	virtual void onSecurityEvent(const std::shared_ptr<ChatRoom> &chatRoom,
	                             const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onSubjectChanged(const std::shared_ptr<ChatRoom> &chatRoom,
	                              const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onUndecryptableMessageReceived(const std::shared_ptr<ChatRoom> &chatRoom,
	                                            const std::shared_ptr<ChatMessage> &message) {}
	virtual void onParticipantDeviceAdded(const std::shared_ptr<ChatRoom> &chatRoom,
	                                      const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onParticipantDeviceRemoved(const std::shared_ptr<ChatRoom> &chatRoom,
	                                        const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onParticipantDeviceMediaAvailabilityChanged(const std::shared_ptr<ChatRoom> &chatRoom,
	                                                         const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onConferenceJoined(const std::shared_ptr<ChatRoom> &chatRoom,
	                                const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onConferenceLeft(const std::shared_ptr<ChatRoom> &chatRoom,
	                              const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onEphemeralEvent(const std::shared_ptr<ChatRoom> &chatRoom,
	                              const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onEphemeralMessageTimerStarted(const std::shared_ptr<ChatRoom> &chatRoom,
	                                            const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onEphemeralMessageDeleted(const std::shared_ptr<ChatRoom> &chatRoom,
	                                       const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onConferenceAddressGeneration(const std::shared_ptr<ChatRoom> &chatRoom) {}
	virtual void
	onParticipantRegistrationSubscriptionRequested(const std::shared_ptr<ChatRoom> &chatRoom,
	                                               const std::shared_ptr<const Address> &participantAddress) {}
	virtual void
	onParticipantRegistrationUnsubscriptionRequested(const std::shared_ptr<ChatRoom> &chatRoom,
	                                                 const std::shared_ptr<const Address> &participantAddress) {}
	virtual void onChatMessageShouldBeStored(const std::shared_ptr<ChatRoom> &chatRoom,
	                                         const std::shared_ptr<ChatMessage> &message) {}
	virtual void onChatMessageParticipantImdnStateChanged(const std::shared_ptr<ChatRoom> &chatRoom,
	                                                      const std::shared_ptr<ChatMessage> &message,
	                                                      const std::shared_ptr<const ParticipantImdnState> &state) {}
	virtual void onChatRoomRead(const std::shared_ptr<ChatRoom> &chatRoom) {}
	virtual void onNewMessageReaction(const std::shared_ptr<ChatRoom> &chatRoom,
	                                  const std::shared_ptr<ChatMessage> &message,
	                                  const std::shared_ptr<const ChatMessageReaction> &reaction) {}
	virtual void onOperationFailed(const std::shared_ptr<ChatRoom> &chatRoom) {}
	virtual void onMessageEarlyFailure(const std::shared_ptr<ChatRoom> &chatRoom,
	                                   const std::shared_ptr<const EventLog> &eventLog) {}
	virtual void onMessageContentEdited(const std::shared_ptr<ChatRoom> &chatRoom,
	                                    const std::shared_ptr<ChatMessage> &message) {}
	virtual void onMessageRetracted(const std::shared_ptr<ChatRoom> &chatRoom,
	                                const std::shared_ptr<ChatMessage> &message) {}
};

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

// One event of a room's history, read from message-history.db. While the application holds one, the same
// object stands for that event.
class EventLog : public Object {
public:
	enum class Type {
		None = 0,
		ConferenceCreated = 1,
		ConferenceTerminated = 2,
		ConferenceCallStarted = 3,
		ConferenceCallEnded = 4,
		ConferenceChatMessage = 5,
		ConferenceParticipantAdded = 6,
		ConferenceParticipantRemoved = 7,
		ConferenceParticipantSetAdmin = 8,
		ConferenceParticipantUnsetAdmin = 9,
		ConferenceParticipantDeviceAdded = 10,
		ConferenceParticipantDeviceRemoved = 11,
		ConferenceSubjectChanged = 12,
		ConferenceSecurityEvent = 13,
		ConferenceEphemeralMessageLifetimeChanged = 14,
		ConferenceEphemeralMessageEnabled = 15,
		ConferenceEphemeralMessageDisabled = 16,
		ConferenceAvailableMediaChanged = 18,
		ConferenceParticipantDeviceMediaAvailabilityChanged = 23
	};
	enum class SecurityEventType {
		None = 0,
		SecurityLevelDowngraded = 1,
		ParticipantMaxDeviceCountExceeded = 2,
		EncryptionIdentityKeyChanged = 3,
		ManInTheMiddleDetected = 4
	};

	~EventLog() override;
	Type getType() const;
	time_t getCreationTime() const;
	// Types 6 to 9.
	std::shared_ptr<const Address> getParticipantAddress() const;
	// Types 10 and 11.
	std::shared_ptr<const Address> getDeviceAddress() const;
	// Type 12.
	std::string getSubject() const;
	// None: no security events are produced.
	SecurityEventType getSecurityEventType() const;
	std::shared_ptr<const Address> getSecurityEventFaultyDeviceAddress() const;
	// Types 14 and 15.
	int getEphemeralMessageLifetime() const;
	std::shared_ptr<const Address> getPeerAddress() const;
	std::shared_ptr<const Address> getLocalAddress() const;

	struct Impl;
	explicit EventLog(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

} // namespace tessaron
