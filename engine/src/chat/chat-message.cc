/*
 * Implements chat messages, their reactions and the delivery states of participants on top of a
 * stored row held in memory. A change goes into the row first, then to the store if the message
 * has an event there, and then to the listeners, either at once or through the room's queue. The
 * room is held weakly and leads to both the service and the store, so each use checks that they
 * are still there. The public calls change the contents only until the message is stored; sending,
 * notifications and file transfers are handed to the service.
 */
#include "chat/chat-message-impl.hh"

#include <tessaron/address.hh>
#include <tessaron/conference.hh>
#include <tessaron/misc.hh>

#include "chat/chat-room-impl.hh"
#include "chat/chat-rooms-service.hh"
#include "chat/content-impl.hh"
#include "core/core-impl.hh"
#include "logging/log.hh"
#include "sip/address-impl.hh"
#include "util/emoji.hh"
#include "util/uuid.hh"

#include <algorithm>

namespace tessaron {

namespace {
// The states that let a message be retracted or edited; one in any other state does not qualify
// yet.
bool isSent(ChatMessage::State state) {
	return state == ChatMessage::State::Delivered || state == ChatMessage::State::DeliveredToUser ||
	       state == ChatMessage::State::Displayed;
}
} // namespace

// ---- implementation side

std::shared_ptr<ChatMessage> ChatMessage::Impl::create(const std::shared_ptr<ChatRoom> &room) {
	auto impl = std::make_unique<Impl>();
	impl->room = room;
	// The id is made here, so it is known before the message is sent.
	impl->row.messageId = uuid::generate();
	impl->row.direction = MessageHistoryStore::kOutgoing;
	impl->row.fromAddress = uriOf(room->getLocalAddress());
	impl->row.toAddress = uriOf(room->getPeerAddress());
	impl->row.time = time(nullptr);
	// Marked read from the start, which makes markRead() leave it alone.
	impl->row.read = true;
	auto message = std::make_shared<ChatMessage>(std::move(impl));
	// Can only be set once the shared pointer exists. It is weak, so the message does not keep
	// itself alive.
	message->impl().self = message;
	return message;
}

std::shared_ptr<ChatMessage> ChatMessage::Impl::fromRow(const std::shared_ptr<ChatRoom> &room,
                                                        const MessageHistoryStore::MessageRow &row,
                                                        const std::vector<MessageHistoryStore::ContentRow> &contents) {
	auto impl = std::make_unique<Impl>();
	impl->room = room;
	impl->row = row;
	for (const auto &content : contents)
		impl->contents.push_back(Content::Impl::fromRow(content));
	// Either a code or a phrase is enough to record an error; a row with neither keeps the default
	// ErrorInfo.
	if (row.errorCode || !row.errorPhrase.empty())
		impl->errorInfo->set("SIP", Reason::Unknown, row.errorCode, row.errorPhrase, "");
	auto message = std::make_shared<ChatMessage>(std::move(impl));
	message->impl().self = message;
	return message;
}

// Looked up through the room at each call instead of being kept, so it follows the room when that
// lets go of its service. Callers check for null before using it.
ChatRoomsService *ChatMessage::Impl::service() const {
	auto owner = room.lock();
	return owner ? owner->impl().service : nullptr;
}

MessageHistoryStore *ChatMessage::Impl::store() const {
	auto owner = room.lock();
	return owner ? owner->impl().store : nullptr;
}

// Same order as contents, which replaceContents relies on to match the ids.
std::vector<MessageHistoryStore::ContentRow> ChatMessage::Impl::contentRows() const {
	std::vector<MessageHistoryStore::ContentRow> rows;
	for (const auto &content : contents)
		rows.push_back(content->impl().row());
	return rows;
}

void ChatMessage::Impl::save() {
	// Before the message is stored, changes live only in the row in memory; there is no event to
	// update yet.
	if (auto *history = store(); history && isStored()) history->updateMessage(row);
}

void ChatMessage::Impl::notify(const std::function<void(const std::shared_ptr<ChatMessageListener> &)> &fn) const {
	if (auto message = self.lock()) message->notifyListeners(fn);
}

// Without the room the function is dropped, not run.
void ChatMessage::Impl::post(std::function<void()> fn) const {
	auto owner = room.lock();
	if (owner) owner->impl().post(std::move(fn));
}

void ChatMessage::Impl::setState(State state) {
	row.state = static_cast<int>(state);
	// Stored before the listeners are told, so a listener that reads the message back finds the
	// new state.
	save();
	auto message = self.lock();
	notify([&](const auto &listener) { listener->onMsgStateChanged(message, state); });
}

void ChatMessage::Impl::postState(State state) {
	row.state = static_cast<int>(state);
	save();
	auto message = self.lock();
	// The message is captured by a strong pointer, so it lives until the notification has run. The
	// state is captured too: two changes before the next iterate() give two notifications, each
	// with its own state, while getState() already returns the last.
	post([message, state] {
		message->impl().notify([&](const auto &listener) { listener->onMsgStateChanged(message, state); });
	});
}

void ChatMessage::Impl::replaceContents(std::vector<std::shared_ptr<Content>> newContents) {
	// The contents in memory are replaced even when the message is not stored or the store is
	// gone.
	contents = std::move(newContents);
	auto *history = store();
	if (!history || !isStored()) return;
	auto rows = contentRows();
	history->replaceContents(row.eventId, rows);
	// The store fills in the rows' new ids; copying them back by index keeps each content tied to
	// its own row.
	for (size_t i = 0; i < rows.size(); ++i)
		contents[i]->impl().id = rows[i].id;
}

void ChatMessage::Impl::edited(std::vector<std::shared_ptr<Content>> newContents) {
	replaceContents(std::move(newContents));
	row.edited = true;
	save();
	auto message = self.lock();
	auto owner = room.lock();
	// With the room gone the store is out of reach too, so only the object in memory has changed
	// and nobody is told.
	if (!owner) return;
	owner->impl().post([message, owner] {
		message->impl().notify([&](const auto &listener) { listener->onContentEdited(message); });
		owner->impl().notify([&](const auto &listener) { listener->onMessageContentEdited(owner, message); });
	});
}

void ChatMessage::Impl::retracted() {
	// The contents go, but the row stays with its retracted flag, so the message keeps its place
	// in the history and cannot be retracted again.
	replaceContents({});
	row.retracted = true;
	save();
	auto message = self.lock();
	auto owner = room.lock();
	if (!owner) return;
	owner->impl().post([message, owner] {
		message->impl().notify([&](const auto &listener) { listener->onRetracted(message); });
		owner->impl().notify([&](const auto &listener) { listener->onMessageRetracted(owner, message); });
	});
}

void ChatMessage::Impl::react(const std::shared_ptr<const Address> &from,
                              const std::string &body,
                              const std::string &reactionId) {
	auto *history = store();
	auto owner = room.lock();
	// Reactions are filed under the message's event, so a message that is not stored cannot take
	// one.
	if (!history || !owner || !isStored() || !from) return;
	if (body.empty())
		history->removeReaction(row.eventId, uriOf(from));
	else
		history->setReaction(row.eventId, {uriOf(from), body, time(nullptr), reactionId});
	auto message = self.lock();
	auto reaction = std::make_shared<ChatMessageReaction>(body, from, row.messageId, message);
	// Message, room and reaction are captured by strong pointers and survive until this runs. The
	// core is asked for only then and may be gone by that time.
	owner->impl().post([message, owner, reaction, from] {
		auto core = owner->getCore();
		// A withdrawal is announced to the listeners of the message and the core only; the room's
		// listeners hear of new reactions.
		if (reaction->getBody().empty()) {
			message->impl().notify([&](const auto &listener) { listener->onReactionRemoved(message, from); });
			if (core)
				core->impl().notifyNow(
				    [&](const auto &listener, const auto &c) { listener->onReactionRemoved(c, owner, message, from); });
			return;
		}
		message->impl().notify([&](const auto &listener) { listener->onNewMessageReaction(message, reaction); });
		owner->impl().notify([&](const auto &listener) { listener->onNewMessageReaction(owner, message, reaction); });
		if (core)
			core->impl().notifyNow([&](const auto &listener, const auto &c) {
				listener->onNewMessageReaction(c, owner, message, reaction);
			});
	});
}

void ChatMessage::Impl::markRead() {
	// This guard makes a second call do nothing, so the display notification is not asked for
	// twice.
	if (isOutgoing() || row.read) return;
	auto owner = room.lock();
	auto *chat = service();
	// Set before postState, whose save writes the flag and the new state together.
	row.read = true;
	postState(State::Displayed);
	if (!owner || !chat) return;
	// Asked for only when the row says that the sender requested it.
	if (row.imdnFlags & MessageHistoryStore::kDisplayRequested)
		chat->sender().notifyImdn(owner, row, chatdoc::Imdn::Kind::Display);
	// An expiry time already set means the countdown has begun, and it is not started over.
	if (row.ephemeralLifetime > 0 && row.ephemeralExpireTime == 0) chat->startEphemeral(self.lock());
}

void ChatMessage::Impl::clearEphemeralTimer() {
	auto *chat = service();
	if (ephemeralTimer && chat) chat->core().timers.cancel(ephemeralTimer);
	// Reset even when the service is gone, so a later call does not cancel an old id.
	ephemeralTimer = 0;
}

std::shared_ptr<EventLog> ChatMessage::Impl::event() const {
	auto owner = room.lock();
	return owner && isStored() ? owner->impl().eventFor(row.eventId) : nullptr;
}

// ---- the message

ChatMessage::ChatMessage(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

// Defined here, where Impl is a complete type, as the unique_ptr needs to delete it.
ChatMessage::~ChatMessage() = default;

ChatMessage::Impl &ChatMessage::impl() const {
	return *mImpl;
}

std::shared_ptr<Core> ChatMessage::getCore() const {
	auto room = getChatRoom();
	return room ? room->getCore() : nullptr;
}

// A deleted room is hidden even while the object still exists. What goes through this call, such
// as getCore() and getReplyMessage(), then gives null.
std::shared_ptr<ChatRoom> ChatMessage::getChatRoom() const {
	auto room = mImpl->room.lock();
	return room && room->getState() != ChatRoom::State::Deleted ? room : nullptr;
}

std::string ChatMessage::getMessageId() const {
	return mImpl->row.messageId;
}

time_t ChatMessage::getTime() const {
	return mImpl->row.time;
}

// For an outgoing message the peer is the recipient, for an incoming one the sender;
// getLocalAddress is the mirror image.
std::shared_ptr<const Address> ChatMessage::getPeerAddress() const {
	return Address::parse(mImpl->isOutgoing() ? mImpl->row.toAddress : mImpl->row.fromAddress);
}

std::shared_ptr<const Address> ChatMessage::getLocalAddress() const {
	return Address::parse(mImpl->isOutgoing() ? mImpl->row.fromAddress : mImpl->row.toAddress);
}

std::shared_ptr<const Address> ChatMessage::getFromAddress() const {
	return Address::parse(mImpl->row.fromAddress);
}

std::shared_ptr<const Address> ChatMessage::getToAddress() const {
	return Address::parse(mImpl->row.toAddress);
}

bool ChatMessage::isOutgoing() const {
	return mImpl->isOutgoing();
}

bool ChatMessage::isRead() const {
	return mImpl->isOutgoing() || mImpl->row.read;
}

ChatMessage::State ChatMessage::getState() const {
	return static_cast<State>(mImpl->row.state);
}

std::shared_ptr<const ErrorInfo> ChatMessage::getErrorInfo() const {
	return mImpl->errorInfo;
}

// The list is a new one, but it holds the message's own Content objects: changing the list leaves
// the message as it is, changing a content does not.
std::list<std::shared_ptr<Content>> ChatMessage::getContents() const {
	return {mImpl->contents.begin(), mImpl->contents.end()};
}

// Text contents are joined without a separator: "Hi " and "all" give "Hi all".
std::string ChatMessage::getUtf8Text() const {
	std::string text;
	for (const auto &content : mImpl->contents)
		if (content->isText()) text += content->getUtf8Text();
	return text;
}

bool ChatMessage::hasTextContent() const {
	for (const auto &content : mImpl->contents)
		if (content->isText()) return true;
	return false;
}

// Only the first file is returned, whether it is a local file or one described for download.
std::shared_ptr<Content> ChatMessage::getFileTransferInformation() const {
	for (const auto &content : mImpl->contents)
		if (content->isFile() || content->isFileTransfer()) return content;
	return nullptr;
}

bool ChatMessage::hasConferenceInvitationContent() const {
	for (const auto &content : mImpl->contents)
		if (content->isIcalendar()) return true;
	return false;
}

bool ChatMessage::isFileTransfer() const {
	return getFileTransferInformation() != nullptr;
}

bool ChatMessage::isRetractable() const {
	return mImpl->isOutgoing() && mImpl->isStored() && !mImpl->row.retracted && isSent(getState());
}

bool ChatMessage::isRetracted() const {
	return mImpl->row.retracted;
}

bool ChatMessage::isEditable() const {
	// The check for empty contents is needed because the loop below would let a message without
	// any pass.
	if (!isRetractable() || mImpl->contents.empty()) return false;
	for (const auto &content : mImpl->contents)
		if (!content->isText()) return false;
	auto *chat = mImpl->service();
	const int window = chat ? chat->core().cfg().engineInt("chat", "edit_window", 86400) : 86400;
	// The window is in seconds, one day by default: a message 86399 seconds old can still be
	// edited, one 86400 seconds old cannot.
	return time(nullptr) - mImpl->row.time < window;
}

bool ChatMessage::isEdited() const {
	return mImpl->row.edited;
}

bool ChatMessage::isForward() const {
	return mImpl->row.forward;
}

std::string ChatMessage::getForwardInfo() const {
	return mImpl->row.forwardInfo;
}

bool ChatMessage::isReply() const {
	return !mImpl->row.replyMessageId.empty();
}

std::string ChatMessage::getReplyMessageId() const {
	return mImpl->row.replyMessageId;
}

std::shared_ptr<ChatMessage> ChatMessage::getReplyMessage() const {
	auto room = getChatRoom();
	// Searched by id at each call; null when this is no reply or the room does not find the
	// original.
	return room && isReply() ? room->findMessage(mImpl->row.replyMessageId) : nullptr;
}

std::shared_ptr<const Address> ChatMessage::getReplyMessageSenderAddress() const {
	return Address::parse(mImpl->row.replySender);
}

bool ChatMessage::isEphemeral() const {
	return mImpl->row.ephemeralLifetime > 0;
}

int ChatMessage::getEphemeralLifetime() const {
	return mImpl->row.ephemeralLifetime;
}

time_t ChatMessage::getEphemeralExpireTime() const {
	return static_cast<time_t>(mImpl->row.ephemeralExpireTime);
}

std::shared_ptr<const ChatMessageReaction> ChatMessage::getOwnReaction() const {
	const auto local = getLocalAddress();
	for (const auto &reaction : getReactions())
		if (local && local->weakEqual(reaction->getFromAddress())) return reaction;
	return nullptr;
}

// Read from the store at each call, so the objects are new each time and should be compared by
// sender and body, not by pointer.
std::list<std::shared_ptr<const ChatMessageReaction>> ChatMessage::getReactions() const {
	std::list<std::shared_ptr<const ChatMessageReaction>> reactions;
	auto *history = mImpl->store();
	if (!history || !mImpl->isStored()) return reactions;
	for (const auto &row : history->reactions(mImpl->row.eventId))
		reactions.push_back(std::make_shared<ChatMessageReaction>(row.body, Address::parse(row.fromAddress),
		                                                          mImpl->row.messageId, mImpl->self));
	return reactions;
}

std::list<std::shared_ptr<ParticipantImdnState>> ChatMessage::getParticipantsByImdnState(State state) const {
	std::list<std::shared_ptr<ParticipantImdnState>> states;
	auto *history = mImpl->store();
	auto room = getChatRoom();
	if (!history || !room || !mImpl->isStored()) return states;
	for (const auto &row : history->participantStates(mImpl->row.eventId)) {
		// Only an exact match counts: a row at Displayed is not listed under DeliveredToUser.
		if (row.state != static_cast<int>(state)) continue;
		const auto address = Address::parse(row.address);
		auto participant = room->findParticipant(address);
		// An address that the room does not find among its participants is still listed, with a
		// Participant made just for the answer.
		if (!participant) participant = std::make_shared<Participant>(address, false, row.time);
		states.push_back(std::make_shared<ParticipantImdnState>(participant, state, row.time));
	}
	return states;
}

void ChatMessage::addUtf8TextContent(const std::string &text) {
	if (!mImpl->isStored()) mImpl->contents.push_back(Content::Impl::makeText(text));
}

// Only a content with a file path is taken; addContent then applies its own conditions.
void ChatMessage::addFileContent(const std::shared_ptr<Content> &content) {
	if (content && !content->getFilePath().empty()) addContent(content);
}

void ChatMessage::addContent(const std::shared_ptr<Content> &content) {
	// An incoming or already stored message ignores the content without telling the caller.
	if (content && !mImpl->isStored() && mImpl->isOutgoing()) mImpl->contents.push_back(content);
}

void ChatMessage::removeContent(const std::shared_ptr<Content> &content) {
	if (mImpl->isStored()) return;
	// Compares pointers, so the very object that was added must be passed; a copy with the same
	// data removes nothing.
	mImpl->contents.erase(std::remove(mImpl->contents.begin(), mImpl->contents.end(), content), mImpl->contents.end());
}

void ChatMessage::send() {
	auto *chat = mImpl->service();
	if (!chat || !mImpl->isOutgoing()) return;
	chat->core().checkThread("ChatMessage::send");
	chat->sender().send(mImpl->self.lock());
}

void ChatMessage::markAsRead() {
	auto *chat = mImpl->service();
	// Calls with nothing to do return before the thread check. markRead() tests the same
	// conditions again for callers that reach it directly.
	if (!chat || mImpl->isOutgoing() || mImpl->row.read) return;
	chat->core().checkThread("ChatMessage::markAsRead");
	mImpl->markRead();
}

// Only makes the object; nothing is stored or sent until its send(). An empty text is allowed and
// stands for withdrawing the reaction.
std::shared_ptr<ChatMessageReaction> ChatMessage::createReaction(const std::string &utf8Reaction) {
	if (!mImpl->service() || !mImpl->isStored() || mImpl->row.retracted) return nullptr;
	if (!utf8Reaction.empty() && !emoji::isSequence(utf8Reaction)) {
		// Logs the length only, which keeps the user's text out of the log.
		log::warning("chat", "a reaction is one emoji: " + std::to_string(utf8Reaction.size()) + " bytes refused");
		return nullptr;
	}
	return std::make_shared<ChatMessageReaction>(utf8Reaction, getLocalAddress(), mImpl->row.messageId, mImpl->self);
}

bool ChatMessage::downloadContent(const std::shared_ptr<Content> &content) {
	auto *chat = mImpl->service();
	return chat && chat->transfers().download(mImpl->self.lock(), content);
}

void ChatMessage::cancelFileTransfer() {
	if (auto *chat = mImpl->service()) chat->transfers().cancel(mImpl->self.lock());
}

// ---- reactions and delivery states

ChatMessageReaction::ChatMessageReaction(std::string body,
                                         std::shared_ptr<const Address> from,
                                         std::string messageId,
                                         std::weak_ptr<ChatMessage> message) :
    mBody(std::move(body)),
    mFrom(std::move(from)), mMessageId(std::move(messageId)), mMessage(std::move(message)) {}

std::string ChatMessageReaction::getBody() const {
	return mBody;
}

std::shared_ptr<const Address> ChatMessageReaction::getFromAddress() const {
	return mFrom;
}

std::string ChatMessageReaction::getMessageId() const {
	return mMessageId;
}

void ChatMessageReaction::send() {
	// The reaction does not keep its message alive; once the message is gone, sending does
	// nothing.
	auto message = mMessage.lock();
	if (!message) return;
	auto *chat = message->impl().service();
	const auto local = message->getLocalAddress();
	// Only the local user's own reactions are sent.
	if (!chat || !local || !local->weakEqual(mFrom)) return;
	chat->core().checkThread("ChatMessageReaction::send");
	chat->sender().react(message, mBody);
}

ParticipantImdnState::ParticipantImdnState(std::shared_ptr<const Participant> participant,
                                           ChatMessage::State state,
                                           time_t time) :
    mParticipant(std::move(participant)),
    mState(state), mTime(time) {}

std::shared_ptr<const Participant> ParticipantImdnState::getParticipant() const {
	return mParticipant;
}

// Fixed when the object was made; to see a later change, ask the message for its participants
// again.
ChatMessage::State ParticipantImdnState::getState() const {
	return mState;
}

time_t ParticipantImdnState::getStateChangeTime() const {
	return mTime;
}

} // namespace tessaron
