// The engine-thread side of one conversation: listens to its engine chat room and re-emits each callback as
// the signal of the same name, and runs on the room what the conversation's interface asks: history reads
// and searches, new messages, read marking, muting, pinning (section "pinned_chats" of the configuration),
// ephemeral lifetime, subject, members, deletion. Owned by its ChatCore. Engine thread only.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <list>
#include <memory>

#include <tessaron/chat.hh>
#include <tessaron/conference.hh>
#include <tessaron/content.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"

// Named here only inside shared pointers in parameter lists, so the declaration is enough; code
// that looks into an attachment needs the full type.
class ChatMessageContentModel;

// The listener template must stay the first base: Qt's moc expects the QObject side of a class
// with several bases to come first. The class names tessaron::ChatRoomListener twice, once as the
// template's argument and once as a base, because it implements that interface itself.
class ChatModel : public ::Listener<tessaron::ChatRoom, tessaron::ChatRoomListener>,
                  public tessaron::ChatRoomListener,
                  public AbstractObject {
	Q_OBJECT
public:
	// Explicit, so a room pointer is not silently turned into a new model where a ChatModel is
	// expected.
	explicit ChatModel(const std::shared_ptr<tessaron::ChatRoom> &chatroom);
	// The override compiles only because a base has a virtual destructor, so deleting the model
	// through a pointer to that base also runs this one.
	~ChatModel() override;

	// ---- the room
	QString getIdentifier() const;
	QString getPeerAddress() const;
	// The peer's name (basic room), the first participant's (one-to-one), the subject (group); a null text
	// for another kind.
	QString getTitle() const;
	QDateTime getLastUpdateTime() const;
	int getCapabilities() const;
	// The capability is a plain int, as in getCapabilities, so the compiler does not reject a
	// number that is no capability at all.
	bool hasCapability(int capability) const;
	int getUnreadMessagesCount() const;
	// Test the pointer before use: a room without messages has no last one to give.
	std::shared_ptr<tessaron::ChatMessage> getLastChatMessage() const;
	// Reads the state at the moment of the call. To follow its changes, connect to stateChanged,
	// which carries the new value with it.
	tessaron::ChatRoom::State getState() const;
	// Answers for this model's own room. The static overload asks the same for an engine room that
	// has no model at hand.
	bool isPinned() const;
	// Pinned: the room's identifier holds a time above 0 in "pinned_chats".
	static bool isPinned(const std::shared_ptr<tessaron::ChatRoom> &chatRoom);
	// Engine thread: the identifiers of the pinned rooms.
	static std::list<std::string> pinnedIdentifiers();

	// ---- history and search, in the engine's order
	std::list<std::shared_ptr<tessaron::EventLog>> getHistory() const;
	// The bounds are positions in the history, not identifiers or times, so the same pair can
	// cover other events once some were added or deleted.
	std::list<std::shared_ptr<tessaron::EventLog>> getHistoryRange(int begin, int end) const;
	// Bounded by two events instead of two positions, which keeps the meaning of the bounds when
	// the history grows. Both are pointers to const: the read does not alter them.
	std::list<std::shared_ptr<tessaron::EventLog>>
	getHistoryRangeBetween(const std::shared_ptr<const tessaron::EventLog> &firstEvent,
	                       const std::shared_ptr<const tessaron::EventLog> &lastEvent,
	                       int filters) const;
	// before and after are neighbouring ints, so swapping them compiles without a word; the part
	// that comes before the event is given first.
	std::list<std::shared_ptr<tessaron::EventLog>> getHistoryRangeNear(
	    int before, int after, const std::shared_ptr<const tessaron::EventLog> &event, int filters) const;
	// Spares a caller who needs only the number from receiving the whole list of getHistory.
	int getHistorySizeEvents() const;
	// The elements are messages, not event logs, so an event that carries no message has no place
	// in this list.
	std::list<std::shared_ptr<tessaron::ChatMessage>> getChatMessageHistory() const;
	// This read and the next return contents, the parts a message is made of, rather than events
	// or whole messages.
	std::list<std::shared_ptr<tessaron::Content>> getSharedMedias() const;
	std::list<std::shared_ptr<tessaron::Content>> getSharedDocuments() const;
	// Gives one event per call. To step on to the next match, pass the event found as the new from
	// and keep the same direction. Be ready for a null result when nothing matches.
	std::shared_ptr<tessaron::EventLog>
	searchMessageByText(const QString &text, const std::shared_ptr<const tessaron::EventLog> &from, bool forward) const;

	// ---- new messages (not sent here)
	std::shared_ptr<tessaron::ChatMessage> createTextMessageFromText(const QString &text);
	// The attachments in their order, then the text unless it is empty.
	std::shared_ptr<tessaron::ChatMessage>
	createMessage(const QString &text, const QList<std::shared_ptr<ChatMessageContentModel>> &filesContent);
	// Adds the attachments in their order, then the text unless it is empty, to a message being made.
	static void addContents(const std::shared_ptr<tessaron::ChatMessage> &message,
	                        const QString &text,
	                        const QList<std::shared_ptr<ChatMessageContentModel>> &filesContent);
	// Like the other create methods, this only prepares a message. Attachments and text can be put
	// in with addContents before the message is sent, for instance through ChatMessageModel::send.
	std::shared_ptr<tessaron::ChatMessage> createReplyMessage(const std::shared_ptr<tessaron::ChatMessage> &message);
	// The argument is the message to be replaced; the result is a separate object, which has to be
	// sent in its turn.
	std::shared_ptr<tessaron::ChatMessage> createReplacesMessage(const std::shared_ptr<tessaron::ChatMessage> &message);
	// New messages are made on this model's room, so call it on the model of the conversation that
	// is to receive the forwarded message.
	std::shared_ptr<tessaron::ChatMessage> createForwardMessage(const std::shared_ptr<tessaron::ChatMessage> &message);

	// ---- actions
	void markAsRead();
	// The outgoing counterpart of onIsComposingReceived, which reports the same activity of a
	// remote address.
	void compose();
	void setMuted(bool muted);
	// 0 switches ephemeral messages off; another value switches them on with the room's not-read lifetime.
	void setEphemeralLifetime(int time);
	// Returns nothing. The engine reports a change of subject through onSubjectChanged, so a view
	// should follow subjectChanged and not take the new text as settled when this call returns.
	void setSubject(const QString &subject);
	// ChatMessageModel::deleteMessageFromChatRoom does not come through here: it calls the engine
	// room directly and emits messageDeleted itself. A step added to this method is therefore not
	// run for deletions started from a message model.
	void deleteMessage(const std::shared_ptr<tessaron::ChatMessage> &message);
	// Concerns the content of the room, not the room itself, which is the matter of
	// deleteChatRoom. The signal that goes with it is historyDeleted.
	void deleteHistory();
	void leave();
	void deleteChatRoom();
	// The state is kept in the configuration under the room's identifier and not in the model, so
	// another model of the same room finds it again. An entry of 1700000000 reads as pinned, an
	// entry of 0 as not pinned.
	void setPinned(bool pinned);
	// Makes the members those of the list: the others leave first, then the new ones join.
	void setParticipantAddresses(const QStringList &addresses);
	void removeParticipant(const QString &sipAddress);
	// Flips the present status instead of setting a given one: two calls in a row cancel out, so
	// call it once per request of the user. The engine reports the change through
	// onParticipantAdminStatusChanged.
	void toggleParticipantAdminStatus(const QString &sipAddress);

	// ---- engine callbacks
	void onIsComposingReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                           const std::shared_ptr<const tessaron::Address> &remoteAddress,
	                           bool isComposing) override;
	void onMessageReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                       const std::shared_ptr<tessaron::ChatMessage> &message) override;
	// A batch is passed on as one signal and not unrolled into messageReceived, so code that
	// follows only one of the two forms does not see what arrives by the other.
	void onMessagesReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                        const std::list<std::shared_ptr<tessaron::ChatMessage>> &chatMessages) override;
	void onNewEvent(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	// The events of the list are not const, unlike the single event of onNewEvent. Both signatures
	// must match the engine's interface exactly, or override stops the build.
	void onNewEvents(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                 const std::list<std::shared_ptr<tessaron::EventLog>> &eventLogs) override;
	// Hands over the event log entry, where the similarly named onMessageReceived hands over the
	// message itself.
	void onChatMessageReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                           const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	void onChatMessagesReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                            const std::list<std::shared_ptr<tessaron::EventLog>> &eventLogs) override;
	// Sending and sent are two separate steps, each with its own callback; this one does not yet
	// mean that the message has left.
	void onChatMessageSending(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                          const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	void onChatMessageSent(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                       const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	// The member concerned is not an argument of its own; a receiver has to turn to the event or
	// read the members again. The same holds for the removal and the admin status.
	void onParticipantAdded(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                        const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	void onParticipantRemoved(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                          const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	void onParticipantAdminStatusChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                     const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	// newState is the state at the time of the callback. A receiver on a queued connection may
	// find that getState has already moved on.
	void onStateChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                    tessaron::ChatRoom::State newState) override;
	void onSecurityEvent(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                     const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	// The new text is not an argument. For a group, getTitle gives the subject.
	void onSubjectChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                      const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	void onUndecryptableMessageReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                    const std::shared_ptr<tessaron::ChatMessage> &message) override;
	// Devices are reported apart from participants: one member can use several, so a device that
	// comes or goes does not by itself change the list of members.
	void onParticipantDeviceAdded(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                              const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	void onParticipantDeviceRemoved(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	void
	onParticipantDeviceMediaAvailabilityChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                            const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	void onConferenceJoined(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                        const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	void onConferenceLeft(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                      const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	void onEphemeralEvent(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                      const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	// ChatMessageModel has a callback of the same name for its own message and runs the countdown
	// there; this one informs those who watch the whole room.
	void onEphemeralMessageTimerStarted(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                    const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	// The stopping of the countdown and the deletion are done in ChatMessageModel, on its callback
	// of the same name. Receivers of this one need not delete the message again.
	void onEphemeralMessageDeleted(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                               const std::shared_ptr<const tessaron::EventLog> &eventLog) override;
	void onConferenceAddressGeneration(const std::shared_ptr<tessaron::ChatRoom> &chatRoom) override;
	void onParticipantRegistrationSubscriptionRequested(
	    const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	    const std::shared_ptr<const tessaron::Address> &participantAddress) override;
	void onParticipantRegistrationUnsubscriptionRequested(
	    const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	    const std::shared_ptr<const tessaron::Address> &participantAddress) override;
	// Returns nothing, so a receiver can only act on the message object. A slot connected directly
	// runs before this callback returns, a queued one after it.
	void onChatMessageShouldBeStored(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                 const std::shared_ptr<tessaron::ChatMessage> &message) override;
	// The room-wide form of ChatMessageModel::onParticipantImdnStateChanged; here the message
	// argument tells which message is meant.
	void onChatMessageParticipantImdnStateChanged(
	    const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	    const std::shared_ptr<tessaron::ChatMessage> &message,
	    const std::shared_ptr<const tessaron::ParticipantImdnState> &state) override;
	// Message models do not listen to this model for it: they connect to CoreModel::chatRoomRead
	// and compare the room themselves.
	void onChatRoomRead(const std::shared_ptr<tessaron::ChatRoom> &chatRoom) override;
	// Covers new reactions only. The removal of a reaction has no callback in this class;
	// ChatMessageModel reports it with reactionRemoved.
	void onNewMessageReaction(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                          const std::shared_ptr<tessaron::ChatMessage> &message,
	                          const std::shared_ptr<const tessaron::ChatMessageReaction> &reaction) override;

	DECLARE_ABSTRACT_OBJECT(ChatModel)

signals:
	// This signal and those down to participantAddressesChanged have no engine callback of the
	// same name above. They tell of the model's own actions, so a new action has to emit its
	// signal explicitly.
	void historyDeleted();
	// Not the same as chatRoomRead, which passes on the engine's callback.
	void messagesRead();
	void mutedChanged(bool muted);
	void pinnedChanged(bool pinned);
	// The switch and the duration are reported apart, although setEphemeralLifetime steers both; a
	// view that shows both must follow both signals.
	void ephemeralEnableChanged(bool enable);
	void ephemeralLifetimeChanged(int time);
	// success carries the outcome that setParticipantAddresses, being void, cannot return. Since
	// members leave before others join, a view that reads the list in between can find it shorter
	// than either the old or the new one.
	void participantAddressesChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom, bool success);

	// From here on each signal has the parameters of its callback, so the two must be changed
	// together. On a queued connection Qt copies the arguments: the shared pointers keep the
	// engine objects alive until the slot runs, but the types must be known to Qt's meta-type
	// system.
	void isComposingReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                         const std::shared_ptr<const tessaron::Address> &remoteAddress,
	                         bool isComposing);
	void messageReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                     const std::shared_ptr<tessaron::ChatMessage> &message);
	void messagesReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                      const std::list<std::shared_ptr<tessaron::ChatMessage>> &chatMessages);
	void newEvent(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	              const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void newEvents(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	               const std::list<std::shared_ptr<tessaron::EventLog>> &eventLogs);
	void chatMessageReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                         const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void chatMessagesReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                          const std::list<std::shared_ptr<tessaron::EventLog>> &eventLogs);
	void chatMessageSending(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                        const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void chatMessageSent(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                     const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void participantAdded(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                      const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void participantRemoved(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                        const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void participantAdminStatusChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                   const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void stateChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom, tessaron::ChatRoom::State newState);
	void securityEvent(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                   const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void subjectChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                    const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void undecryptableMessageReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                  const std::shared_ptr<tessaron::ChatMessage> &message);
	void participantDeviceAdded(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                            const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void participantDeviceRemoved(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                              const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void participantDeviceMediaAvailabilityChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                               const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void conferenceJoined(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                      const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void conferenceLeft(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                    const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void ephemeralEvent(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                    const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void ephemeralMessageTimerStarted(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                  const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void ephemeralMessageDeleted(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                             const std::shared_ptr<const tessaron::EventLog> &eventLog);
	void conferenceAddressGeneration(const std::shared_ptr<tessaron::ChatRoom> &chatRoom);
	void
	participantRegistrationSubscriptionRequested(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                             const std::shared_ptr<const tessaron::Address> &participantAddress);
	void
	participantRegistrationUnsubscriptionRequested(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                               const std::shared_ptr<const tessaron::Address> &participantAddress);
	void chatMessageShouldBeStored(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                               const std::shared_ptr<tessaron::ChatMessage> &message);
	void chatMessageParticipantImdnStateChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                            const std::shared_ptr<tessaron::ChatMessage> &message,
	                                            const std::shared_ptr<const tessaron::ParticipantImdnState> &state);
	void chatRoomRead(const std::shared_ptr<tessaron::ChatRoom> &chatRoom);

private:
	// A handle that lets this one connection be cut without touching the others. Destroying or
	// overwriting the handle does not disconnect anything; that takes an explicit disconnect.
	QMetaObject::Connection mChatRoomReadConnection;
};
