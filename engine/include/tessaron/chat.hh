// Chat rooms, chat messages and history events.
#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>

#include "enums.hh"
#include "misc.hh"
#include "object.hh"

namespace tessaron {

class Account;
class Address;
class CallLog;
class ChatMessage;
class ChatMessageListener;
class ChatMessageReaction;
class ChatRoomListener;
class Conference;
class ConferenceInfo;
class Content;
class Core;
class ErrorInfo;
class EventLog;
class Participant;
class ParticipantImdnState;
class Recorder;

// A conversation. Basic rooms (one peer, SIP MESSAGE) are identified by "<local URI>~<peer URI>"; they are
// stored in message-history.db and held by the core until deleted. History positions count from the newest
// event (0), ranges exclude their end, results come oldest first, and while the application holds an event or
// a message every query returns that same object.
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
	// Basic rooms: "<local URI-only>~<peer URI-only>"; server-based rooms: the room's address.
	std::string getIdentifier() const;
	// Basic rooms: the peer; server-based rooms: the room's address (null until created).
	std::shared_ptr<const Address> getPeerAddress() const;
	// The identity the room uses.
	std::shared_ptr<const Address> getLocalAddress() const;
	// The account whose identity is the local address, or null.
	std::shared_ptr<Account> getAccount() const;
	// "" for basic rooms.
	std::string getSubject() const;
	// Server-based rooms only; ignored by basic rooms.
	void setSubject(const std::string &subject);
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
	// The message of the newest message event, or null.
	std::shared_ptr<ChatMessage> getLastMessageInHistory() const;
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
	// Whether a peer is typing now, and which.
	bool isRemoteComposing() const;
	std::list<std::shared_ptr<Address>> getComposingAddresses() const;

	// ---- history
	// The last nbEvents events (0: all).
	std::list<std::shared_ptr<EventLog>> getHistoryEvents(int nbEvents) const;
	// Events at positions [begin, end).
	std::list<std::shared_ptr<EventLog>> getHistoryRangeEvents(int begin, int end) const;
	// The last nbEvents events matching the HistoryFilter mask (0: every kind; nbEvents 0: all).
	std::list<std::shared_ptr<EventLog>> getHistory(int nbEvents, int filters) const;
	std::list<std::shared_ptr<EventLog>> getHistoryRange(int begin, int end, int filters) const;
	int getHistorySizeWithFilters(int filters) const;
	// Events strictly between firstEvent and lastEvent matching filters; null first: from the oldest, null
	// last: to the newest.
	std::list<std::shared_ptr<EventLog>> getHistoryRangeBetween(const std::shared_ptr<const EventLog> &firstEvent,
	                                                            const std::shared_ptr<const EventLog> &lastEvent,
	                                                            int filters) const;
	// Up to `before` older events, the event itself and up to `after` newer ones, all matching filters.
	std::list<std::shared_ptr<EventLog>>
	getHistoryRangeNear(int before, int after, const std::shared_ptr<const EventLog> &event, int filters) const;
	// The next message event after `from` (excluded) whose text contains text, case- and accent-insensitively;
	// Up goes towards older events. A null `from` starts at the newest (Up) or the oldest (Down) event.
	std::shared_ptr<EventLog> searchChatMessageByText(const std::string &text,
	                                                  const std::shared_ptr<const EventLog> &from,
	                                                  SearchDirection direction) const;
	// The message of the history with this IMDN Message-ID, or null.
	std::shared_ptr<ChatMessage> findMessage(const std::string &messageId) const;
	// File contents with an image, video or audio type (voice recordings included), newest first.
	std::list<std::shared_ptr<Content>> getMediaContents() const;
	// The other file contents, newest first.
	std::list<std::shared_ptr<Content>> getDocumentContents() const;

	// ---- new messages: nothing is sent until ChatMessage::send()
	std::shared_ptr<ChatMessage> createMessageFromUtf8(const std::string &text);
	std::shared_ptr<ChatMessage> createEmptyMessage();
	std::shared_ptr<ChatMessage> createFileTransferMessage(const std::shared_ptr<Content> &content);
	// A voice message from a closed recorder: one file content holding its file, flagged as a voice recording,
	// with the recorded duration. Null while the recorder is open, or when it has no file.
	std::shared_ptr<ChatMessage> createVoiceRecordingMessage(const std::shared_ptr<Recorder> &recorder);
	std::shared_ptr<ChatMessage> createReplyMessage(const std::shared_ptr<ChatMessage> &message);
	// An edit of message: null unless it is outgoing, editable and not retracted.
	std::shared_ptr<ChatMessage> createReplacesMessage(const std::shared_ptr<ChatMessage> &message);
	// A copy of message's contents, marked forwarded.
	std::shared_ptr<ChatMessage> createForwardMessage(const std::shared_ptr<ChatMessage> &message);

	// ---- actions
	// Every unread incoming message is read (display notifications sent); notifies onChatRoomRead, then the
	// core's onChatRoomRead.
	void markAsRead();
	// Tells the peers that the user types (refreshed at most every 15 s; idle sent after "chat"/
	// "is_composing_idle" seconds without a call).
	void composeTextMessage();
	// Server-based rooms only: false for basic and read-only rooms.
	bool addParticipants(const std::list<std::shared_ptr<Address>> &addresses);
	bool addParticipant(const std::shared_ptr<const Address> &address);
	void removeParticipant(const std::shared_ptr<Participant> &participant);
	void removeParticipants(const std::list<std::shared_ptr<Participant>> &participants);
	void setParticipantAdminStatus(const std::shared_ptr<Participant> &participant, bool isAdmin);
	// Removes the message from the history (its downloaded file is kept); no callback.
	void deleteMessage(const std::shared_ptr<ChatMessage> &message);
	// An outgoing retractable message is withdrawn at the peer too: message onRetracted, room
	// onMessageRetracted.
	void retractMessage(const std::shared_ptr<ChatMessage> &message);
	// Every event of the room is deleted; no callback.
	void deleteHistory();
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

// One message of a room: made by the room (not sent until send()), or received. Stored messages are read
// from message-history.db; while the application holds one, the same object stands for that message.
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

	~ChatMessage() override;
	std::shared_ptr<Core> getCore() const;
	// Null once its room is deleted.
	std::shared_ptr<ChatRoom> getChatRoom() const;
	// IMDN Message-ID (unique, ASCII).
	std::string getMessageId() const;
	// Creation (outgoing), CPIM DateTime or reception (incoming).
	time_t getTime() const;
	std::shared_ptr<const Address> getPeerAddress() const;
	std::shared_ptr<const Address> getLocalAddress() const;
	std::shared_ptr<const Address> getFromAddress() const;
	std::shared_ptr<const Address> getToAddress() const;
	bool isOutgoing() const;
	// Outgoing messages are always read.
	bool isRead() const;
	State getState() const;
	// Why the message was not delivered.
	std::shared_ptr<const ErrorInfo> getErrorInfo() const;
	// In order; the same objects each time.
	std::list<std::shared_ptr<Content>> getContents() const;
	// The text contents put together ("" when none).
	std::string getUtf8Text() const;
	bool hasTextContent() const;
	// The first file content, or null.
	std::shared_ptr<Content> getFileTransferInformation() const;
	// A text/calendar content.
	bool hasConferenceInvitationContent() const;
	bool isFileTransfer() const;
	// Outgoing, sent (Delivered or later), not retracted.
	bool isRetractable() const;
	bool isRetracted() const;
	// Outgoing, sent, not retracted, text only, younger than "chat"/"edit_window" (24 h).
	bool isEditable() const;
	bool isEdited() const;
	bool isForward() const;
	// The original sender's URI.
	std::string getForwardInfo() const;
	bool isReply() const;
	std::string getReplyMessageId() const;
	// Null when not in the local history.
	std::shared_ptr<ChatMessage> getReplyMessage() const;
	std::shared_ptr<const Address> getReplyMessageSenderAddress() const;
	bool isEphemeral() const;
	// Seconds.
	int getEphemeralLifetime() const;
	// 0 until the countdown starts.
	time_t getEphemeralExpireTime() const;
	// Null when none.
	std::shared_ptr<const ChatMessageReaction> getOwnReaction() const;
	// One per sender, newest last.
	std::list<std::shared_ptr<const ChatMessageReaction>> getReactions() const;
	// Participants whose last delivery state for this message is state (Delivered, DeliveredToUser,
	// Displayed, NotDelivered).
	std::list<std::shared_ptr<ParticipantImdnState>> getParticipantsByImdnState(State state) const;

	// A text/plain content ("" allowed).
	void addUtf8TextContent(const std::string &text);
	// A file to send (its path set).
	void addFileContent(const std::shared_ptr<Content> &content);
	void addContent(const std::shared_ptr<Content> &content);
	void removeContent(const std::shared_ptr<Content> &content);
	// An outgoing message never sent is sent; a NotDelivered one is sent again.
	void send();
	// Incoming: read, display notification sent, the room's unread count updated.
	void markAsRead();
	// A reaction of the local user; "" withdraws the own reaction. Null for a message that cannot take one.
	std::shared_ptr<ChatMessageReaction> createReaction(const std::string &utf8Reaction);
	// One of this message's received file contents is fetched to its file path (or into the download folder
	// under a name of its own). False when already downloading or when the content has no transfer address.
	bool downloadContent(const std::shared_ptr<Content> &content);
	// Stops the running upload or download.
	void cancelFileTransfer();

	struct Impl;
	explicit ChatMessage(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

class ChatMessageListener : public Listener {
public:
	virtual void onMsgStateChanged(const std::shared_ptr<ChatMessage> &message, ChatMessage::State state) {}
	virtual void onNewMessageReaction(const std::shared_ptr<ChatMessage> &message,
	                                  const std::shared_ptr<const ChatMessageReaction> &reaction) {}
	virtual void onReactionRemoved(const std::shared_ptr<ChatMessage> &message,
	                               const std::shared_ptr<const Address> &address) {}
	virtual void onContentEdited(const std::shared_ptr<ChatMessage> &message) {}
	virtual void onRetracted(const std::shared_ptr<ChatMessage> &message) {}
	virtual void onFileTransferTerminated(const std::shared_ptr<ChatMessage> &message,
	                                      const std::shared_ptr<Content> &content) {}
	// Never called: the engine reads and writes file contents by path.
	virtual void onFileTransferRecv(const std::shared_ptr<ChatMessage> &message,
	                                const std::shared_ptr<Content> &content,
	                                const std::shared_ptr<const Buffer> &buffer) {}
	virtual std::shared_ptr<Buffer> onFileTransferSend(const std::shared_ptr<ChatMessage> &message,
	                                                   const std::shared_ptr<Content> &content,
	                                                   size_t offset,
	                                                   size_t size) {
		return nullptr;
	}
	virtual void onFileTransferSendChunk(const std::shared_ptr<ChatMessage> &message,
	                                     const std::shared_ptr<Content> &content,
	                                     size_t offset,
	                                     size_t size,
	                                     const std::shared_ptr<Buffer> &buffer) {}
	virtual void onFileTransferProgressIndication(const std::shared_ptr<ChatMessage> &message,
	                                              const std::shared_ptr<Content> &content,
	                                              size_t offset,
	                                              size_t total) {}
	virtual void onParticipantImdnStateChanged(const std::shared_ptr<ChatMessage> &message,
	                                           const std::shared_ptr<const ParticipantImdnState> &state) {}
	virtual void onEphemeralMessageTimerStarted(const std::shared_ptr<ChatMessage> &message) {}
	virtual void onEphemeralMessageDeleted(const std::shared_ptr<ChatMessage> &message) {}
};

// An emoji reaction of someone to a message.
class ChatMessageReaction : public Object {
public:
	ChatMessageReaction(std::string body,
	                    std::shared_ptr<const Address> from,
	                    std::string messageId,
	                    std::weak_ptr<ChatMessage> message);
	// The emoji, UTF-8; "" for a withdrawal.
	std::string getBody() const;
	std::shared_ptr<const Address> getFromAddress() const;
	// Id of the message reacted to.
	std::string getMessageId() const;
	// Sends a reaction made by ChatMessage::createReaction (others are not sent).
	void send();

private:
	std::string mBody;
	std::shared_ptr<const Address> mFrom;
	std::string mMessageId;
	std::weak_ptr<ChatMessage> mMessage;
};

// The delivery state of a message for one participant.
class ParticipantImdnState : public Object {
public:
	ParticipantImdnState(std::shared_ptr<const Participant> participant, ChatMessage::State state, time_t time);
	std::shared_ptr<const Participant> getParticipant() const;
	ChatMessage::State getState() const;
	time_t getStateChangeTime() const;

private:
	std::shared_ptr<const Participant> mParticipant;
	ChatMessage::State mState;
	time_t mTime;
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
	// Type 5 only, else null.
	std::shared_ptr<ChatMessage> getChatMessage() const;
	// Type 4 only: no call events are produced, always null.
	std::shared_ptr<CallLog> getCallLog() const;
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
