/*
 * Wraps one engine message, held in mMonitor: the getters read it afresh on each call, the actions
 * run on it, and the engine callbacks at the end turn into Qt signals. Some of these signals come
 * back to the object itself, as the constructor connects the ephemeral ones to the countdown timer
 * and to the deletion of the message. The read state reaches views by two paths, markAsRead on
 * this message and CoreModel::chatRoomRead for its whole room.
 */
#include "ChatMessageModel.hpp"

#include <QDebug>

#include <tessaron/address.hh>

#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"

ChatMessageModel::ChatMessageModel(const std::shared_ptr<tessaron::ChatMessage> &chatMessage) :
    ::Listener<tessaron::ChatMessage, tessaron::ChatMessageListener>(chatMessage) {
	// The timer created with this object belongs to the constructing thread, and Qt lets a timer
	// be started and stopped only from its own thread.
	mustBeInTessaronThread(getClassName());
	// The countdown is shown to the second: one tick per second is all a view needs.
	mEphemeralTimer.setInterval(1000);
	mEphemeralTimer.setSingleShot(false);
	// A countdown that began before this model existed brings no new start callback, so it is
	// picked up here. An expire time of 0 means that none is running.
	if (chatMessage->getEphemeralExpireTime() != 0) mEphemeralTimer.start();
	mChatRoom = chatMessage->getChatRoom();
	// Each tick sends the expire time as the engine holds it, not the time left, which is for the
	// receiver to work out.
	connect(&mEphemeralTimer, &QTimer::timeout, this,
	        [this]() { emit ephemeralMessageTimeUpdated(mMonitor, mMonitor->getEphemeralExpireTime()); });
	connect(this, &ChatMessageModel::ephemeralMessageTimerStarted, this, [this]() { mEphemeralTimer.start(); });
	// Stopping comes first because the deletion returns early when the message has no room, and
	// the ticks must end in that case too. The false tells receivers that the user did not ask for
	// this deletion.
	connect(this, &ChatMessageModel::ephemeralMessageDeleted, this, [this]() {
		mEphemeralTimer.stop();
		deleteMessageFromChatRoom(false);
	});
	// Without a CoreModel the message simply does not follow the reading of its room. Giving this
	// as context drops the connection when the model is destroyed.
	if (auto coreModel = CoreModel::getInstance())
		connect(coreModel.get(), &CoreModel::chatRoomRead, this,
		        [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
			        // mChatRoom does not keep the room alive, so it has to be locked first. The
			        // signal arrives for any room: when room A is read, the models of room B stop
			        // at the comparison, and a message of A still unread stays silent.
			        auto room = mChatRoom.lock();
			        if (room && room == chatRoom && mMonitor->isRead()) emit messageRead(mMonitor);
		        });
}

ChatMessageModel::~ChatMessageModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

// Goes through ToolModel's helper, while getUtf8Text takes the message's own text, so the two can
// differ.
QString ChatMessageModel::getText() const {
	return ToolModel::getMessageFromMessage(mMonitor);
}

QString ChatMessageModel::getUtf8Text() const {
	return Utils::coreStringToAppString(mMonitor->getUtf8Text());
}

bool ChatMessageModel::getHasTextContent() const {
	// Stops at the first text part: an image followed by a text gives true at the second content.
	// A message without contents gives false.
	for (const auto &content : mMonitor->getContents())
		if (content->isText()) return true;
	return false;
}

QDateTime ChatMessageModel::getTimestamp() const {
	// The engine's time counts seconds, not milliseconds: 0 is the start of 1970 in UTC. The
	// resulting QDateTime is in local time.
	return QDateTime::fromSecsSinceEpoch(mMonitor->getTime());
}

QString ChatMessageModel::getPeerAddress() const {
	return Utils::uriOnly(mMonitor->getPeerAddress());
}

QString ChatMessageModel::getFromAddress() const {
	return Utils::uriOnly(mMonitor->getFromAddress());
}

QString ChatMessageModel::getToAddress() const {
	return Utils::uriOnly(mMonitor->getToAddress());
}

QString ChatMessageModel::getMessageId() const {
	return Utils::coreStringToAppString(mMonitor->getMessageId());
}

bool ChatMessageModel::isRead() const {
	return mMonitor->isRead();
}

tessaron::ChatMessage::State ChatMessageModel::getState() const {
	return mMonitor->getState();
}

QString ChatMessageModel::getOwnReaction() const {
	const auto reaction = mMonitor->getOwnReaction();
	// Without a reaction of the user's own the result is a null text.
	return reaction ? Utils::coreStringToAppString(reaction->getBody()) : QString();
}

void ChatMessageModel::markAsRead() {
	mMonitor->markAsRead();
	// Emitted after the engine call, so that a slot asking isRead sees the state that call left.
	// The signal on CoreModel then tells those who follow the room rather than this message.
	emit messageRead(mMonitor);
	if (auto coreModel = CoreModel::getInstance()) emit coreModel->messageReadInChatRoom(mMonitor->getChatRoom());
}

void ChatMessageModel::deleteMessageFromChatRoom(bool deletedByUser) {
	auto chatRoom = mMonitor->getChatRoom();
	// Without a room nothing is deleted and messageDeleted is not emitted.
	if (!chatRoom) return;
	chatRoom->deleteMessage(mMonitor);
	emit messageDeleted(deletedByUser);
}

void ChatMessageModel::retractMessageFromChatRoom() {
	// No signal is emitted here; retracted follows from the engine's onRetracted.
	if (auto chatRoom = mMonitor->getChatRoom()) chatRoom->retractMessage(mMonitor);
}

void ChatMessageModel::sendReaction(const QString &reaction) {
	// The engine may give no reaction object, in which case nothing is sent.
	if (auto created = mMonitor->createReaction(Utils::appStringToCoreString(reaction))) created->send();
}

void ChatMessageModel::removeReaction() {
	// Taking a reaction back is sending an empty one, by the same path as setting it.
	sendReaction(QString());
}

void ChatMessageModel::send() {
	// Returns before the outcome is known; progress comes back through onMsgStateChanged.
	mMonitor->send();
}

// ---- engine callbacks

void ChatMessageModel::onMsgStateChanged(const std::shared_ptr<tessaron::ChatMessage> &message,
                                         tessaron::ChatMessage::State state) {
	emit msgStateChanged(message, state);
}

void ChatMessageModel::onNewMessageReaction(const std::shared_ptr<tessaron::ChatMessage> &message,
                                            const std::shared_ptr<const tessaron::ChatMessageReaction> &reaction) {
	emit newMessageReaction(message, reaction);
}

void ChatMessageModel::onReactionRemoved(const std::shared_ptr<tessaron::ChatMessage> &message,
                                         const std::shared_ptr<const tessaron::Address> &address) {
	emit reactionRemoved(message, address);
}

void ChatMessageModel::onFileTransferTerminated(const std::shared_ptr<tessaron::ChatMessage> &message,
                                                const std::shared_ptr<tessaron::Content> &content) {
	emit fileTransferTerminated(message, content);
}

void ChatMessageModel::onFileTransferRecv(const std::shared_ptr<tessaron::ChatMessage> &message,
                                          const std::shared_ptr<tessaron::Content> &content,
                                          const std::shared_ptr<const tessaron::Buffer> &buffer) {
	emit fileTransferRecv(message, content, buffer);
}

std::shared_ptr<tessaron::Buffer>
ChatMessageModel::onFileTransferSend(const std::shared_ptr<tessaron::ChatMessage> &message,
                                     const std::shared_ptr<tessaron::Content> &content,
                                     size_t offset,
                                     size_t size) {
	emit fileTransferSend(message, content, offset, size);
	// A signal has no way to hand data back, so this form never supplies a buffer. The chunk form
	// below passes one that a directly connected receiver can write to before the callback
	// returns.
	return nullptr;
}

void ChatMessageModel::onFileTransferSendChunk(const std::shared_ptr<tessaron::ChatMessage> &message,
                                               const std::shared_ptr<tessaron::Content> &content,
                                               size_t offset,
                                               size_t size,
                                               const std::shared_ptr<tessaron::Buffer> &buffer) {
	emit fileTransferSendChunk(message, content, offset, size, buffer);
}

void ChatMessageModel::onFileTransferProgressIndication(const std::shared_ptr<tessaron::ChatMessage> &message,
                                                        const std::shared_ptr<tessaron::Content> &content,
                                                        size_t offset,
                                                        size_t total) {
	// A failing handler must not end the program: it is reported and the transfer goes on.
	try {
		emit fileTransferProgressIndication(message, content, offset, total);
	} catch (const std::exception &e) {
		// Reached only for exceptions derived from std::exception and thrown by directly connected
		// slots. The receivers after the failing one miss this progress step.
		qCritical().noquote() << log().arg(
		    QStringLiteral("Exception has been catch in signal fileTransferProgressIndication : %1").arg(e.what()));
	}
}

void ChatMessageModel::onParticipantImdnStateChanged(
    const std::shared_ptr<tessaron::ChatMessage> &message,
    const std::shared_ptr<const tessaron::ParticipantImdnState> &state) {
	emit participantImdnStateChanged(message, state);
}

void ChatMessageModel::onEphemeralMessageTimerStarted(const std::shared_ptr<tessaron::ChatMessage> &message) {
	emit ephemeralMessageTimerStarted(message);
}

void ChatMessageModel::onEphemeralMessageDeleted(const std::shared_ptr<tessaron::ChatMessage> &message) {
	// The constructor's own slot was connected first and runs first, so other directly connected
	// receivers get this signal when the message has already been deleted from its room.
	emit ephemeralMessageDeleted(message);
}

void ChatMessageModel::onRetracted(const std::shared_ptr<tessaron::ChatMessage> &message) {
	emit retracted(message);
}

void ChatMessageModel::onContentEdited(const std::shared_ptr<tessaron::ChatMessage> &message) {
	// Nothing is cached in the model, so receivers get the new text by calling the getters again.
	emit contentEdited(message);
}
