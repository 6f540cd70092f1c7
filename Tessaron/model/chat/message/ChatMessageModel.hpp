// The engine-thread side of one chat message: listens to the engine message and re-emits each callback as
// the signal of the same name, carries out what the interface asks of the message (mark as read, delete,
// retract, react, send) and ticks the countdown of an ephemeral message. Owned by its ChatMessageCore; several
// may listen to the same message. Engine thread only.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include <tessaron/chat.hh>
#include <tessaron/content.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"

// Listener comes first in the base list because moc requires the QObject-derived base to be the
// first one. The class also implements the engine's listener interface itself, so the callbacks
// arrive as overrides on this object and leave it as Qt signals.
class ChatMessageModel : public ::Listener<tessaron::ChatMessage, tessaron::ChatMessageListener>,
                         public tessaron::ChatMessageListener,
                         public AbstractObject {
	Q_OBJECT
public:
	// Marked explicit so that an engine message pointer never turns into a listening model through
	// an implicit conversion.
	explicit ChatMessageModel(const std::shared_ptr<tessaron::ChatMessage> &chatMessage);
	~ChatMessageModel() override;

	// The text shown: the deleted-message text for a retracted message, else the text of its contents.
	QString getText() const;
	QString getUtf8Text() const;
	bool getHasTextContent() const;
	QDateTime getTimestamp() const;
	QString getPeerAddress() const;
	QString getFromAddress() const;
	QString getToAddress() const;
	QString getMessageId() const;
	bool isRead() const;
	// ChatMessageContentModel reads the state here, both in its handler of msgStateChanged and
	// before it starts a download, instead of trusting the state carried by the signal.
	tessaron::ChatMessage::State getState() const;
	// The emoji of the user's own reaction, empty when none.
	QString getOwnReaction() const;

	void markAsRead();
	// Removes the message from its conversation; deletedByUser is false for an expired ephemeral message.
	void deleteMessageFromChatRoom(bool deletedByUser);
	void retractMessageFromChatRoom();
	void sendReaction(const QString &reaction);
	void removeReaction();
	void send();

	// ---- engine callbacks
	void onMsgStateChanged(const std::shared_ptr<tessaron::ChatMessage> &message,
	                       tessaron::ChatMessage::State state) override;
	// The reaction is handed over as const: a listener can read it but changes the user's own
	// reaction only through sendReaction and removeReaction.
	void onNewMessageReaction(const std::shared_ptr<tessaron::ChatMessage> &message,
	                          const std::shared_ptr<const tessaron::ChatMessageReaction> &reaction) override;
	void onReactionRemoved(const std::shared_ptr<tessaron::ChatMessage> &message,
	                       const std::shared_ptr<const tessaron::Address> &address) override;
	void onFileTransferTerminated(const std::shared_ptr<tessaron::ChatMessage> &message,
	                              const std::shared_ptr<tessaron::Content> &content) override;
	// The buffer is const here: the received bytes can be read or copied, not changed.
	void onFileTransferRecv(const std::shared_ptr<tessaron::ChatMessage> &message,
	                        const std::shared_ptr<tessaron::Content> &content,
	                        const std::shared_ptr<const tessaron::Buffer> &buffer) override;
	// The one callback here with a result. The signal of the same name returns void, so a slot
	// connected to it cannot supply the bytes; what the engine gets is only what this override
	// returns.
	std::shared_ptr<tessaron::Buffer> onFileTransferSend(const std::shared_ptr<tessaron::ChatMessage> &message,
	                                                     const std::shared_ptr<tessaron::Content> &content,
	                                                     size_t offset,
	                                                     size_t size) override;
	// Unlike the callback above, this one returns nothing and gets a non-const buffer: the pointer
	// cannot be replaced, but the buffer behind it can be filled.
	void onFileTransferSendChunk(const std::shared_ptr<tessaron::ChatMessage> &message,
	                             const std::shared_ptr<tessaron::Content> &content,
	                             size_t offset,
	                             size_t size,
	                             const std::shared_ptr<tessaron::Buffer> &buffer) override;
	// A listener that turns the pair into a percentage divides by total and so has to handle a
	// total of 0 first; an offset of 512 out of 2048 gives 25 %.
	void onFileTransferProgressIndication(const std::shared_ptr<tessaron::ChatMessage> &message,
	                                      const std::shared_ptr<tessaron::Content> &content,
	                                      size_t offset,
	                                      size_t total) override;
	void onParticipantImdnStateChanged(const std::shared_ptr<tessaron::ChatMessage> &message,
	                                   const std::shared_ptr<const tessaron::ParticipantImdnState> &state) override;
	void onEphemeralMessageTimerStarted(const std::shared_ptr<tessaron::ChatMessage> &message) override;
	void onEphemeralMessageDeleted(const std::shared_ptr<tessaron::ChatMessage> &message) override;
	void onRetracted(const std::shared_ptr<tessaron::ChatMessage> &message) override;
	void onContentEdited(const std::shared_ptr<tessaron::ChatMessage> &message) override;

	// The macro takes the class name by hand: a class copied from this one has to change the
	// argument.
	DECLARE_ABSTRACT_OBJECT(ChatMessageModel)

signals:
	// The only signal here that does not carry the message: a slot serving several messages has to
	// tell by its sender or its own captures which one is gone.
	void messageDeleted(bool deletedByUser);
	// No engine callback declared above corresponds to this signal, so it reports an action taken
	// on this side rather than one re-emitted from the engine.
	void messageRead(const std::shared_ptr<tessaron::ChatMessage> &message);
	// ChatMessageContentModel hangs the cleanup of its downloads on this signal: without it, the
	// file reserved for a failed or cancelled transfer would stay on disk.
	void msgStateChanged(const std::shared_ptr<tessaron::ChatMessage> &message, tessaron::ChatMessage::State state);
	void newMessageReaction(const std::shared_ptr<tessaron::ChatMessage> &message,
	                        const std::shared_ptr<const tessaron::ChatMessageReaction> &reaction);
	void reactionRemoved(const std::shared_ptr<tessaron::ChatMessage> &message,
	                     const std::shared_ptr<const tessaron::Address> &address);
	void fileTransferTerminated(const std::shared_ptr<tessaron::ChatMessage> &message,
	                            const std::shared_ptr<tessaron::Content> &content);
	void fileTransferRecv(const std::shared_ptr<tessaron::ChatMessage> &message,
	                      const std::shared_ptr<tessaron::Content> &content,
	                      const std::shared_ptr<const tessaron::Buffer> &buffer);
	// Carries the requested range only; it has no buffer, unlike fileTransferSendChunk.
	void fileTransferSend(const std::shared_ptr<tessaron::ChatMessage> &message,
	                      const std::shared_ptr<tessaron::Content> &content,
	                      size_t offset,
	                      size_t size);
	void fileTransferSendChunk(const std::shared_ptr<tessaron::ChatMessage> &message,
	                           const std::shared_ptr<tessaron::Content> &content,
	                           size_t offset,
	                           size_t size,
	                           const std::shared_ptr<tessaron::Buffer> &buffer);
	void fileTransferProgressIndication(const std::shared_ptr<tessaron::ChatMessage> &message,
	                                    const std::shared_ptr<tessaron::Content> &content,
	                                    size_t offset,
	                                    size_t total);
	void participantImdnStateChanged(const std::shared_ptr<tessaron::ChatMessage> &message,
	                                 const std::shared_ptr<const tessaron::ParticipantImdnState> &state);
	// Tells only that the countdown began; the instant at which it ends comes with
	// ephemeralMessageTimeUpdated.
	void ephemeralMessageTimerStarted(const std::shared_ptr<tessaron::ChatMessage> &message);
	void ephemeralMessageDeleted(const std::shared_ptr<tessaron::ChatMessage> &message);
	// The expiry instant, in seconds since the epoch, once per second while the countdown runs.
	void ephemeralMessageTimeUpdated(const std::shared_ptr<tessaron::ChatMessage> &message, qint64 expireTime);
	void retracted(const std::shared_ptr<tessaron::ChatMessage> &message);
	void contentEdited(const std::shared_ptr<tessaron::ChatMessage> &message);

private:
	// A QTimer must be started and stopped in the thread it lives in. Held by value, it dies with
	// the model, so no tick can arrive after the destruction.
	QTimer mEphemeralTimer;
	// Weak, so that a message model does not keep its conversation alive; lock it and test the
	// result before each use, as the conversation may be gone.
	std::weak_ptr<tessaron::ChatRoom> mChatRoom;
};
