/*
 * Wraps one chat room of the engine for the rest of the application: getters read the room on
 * demand through mMonitor without caching, actions call the engine, and the room's callbacks leave
 * as signals, except a new reaction, which is dropped. Some actions emit their signal themselves
 * right after the engine call, while others, such as a change of subject, emit nothing and leave
 * the news to a callback. Pins are not held by the room but in a section of the core's
 * configuration, keyed by the room's identifier. Construction and destruction must happen on the
 * engine thread, and each of them checks it.
 */
#include "ChatModel.hpp"

#include <QDebug>
#include <QSet>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/config.hh>
#include <tessaron/core.hh>
#include <tessaron/factory.hh>

#include "model/chat/message/content/ChatMessageContentModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"

namespace {
// Each key of this section is a room identifier and its value is the time of the pin in seconds
// since the epoch. A missing key, zero or a negative value all read as not pinned.
constexpr const char *PinnedSection = "pinned_chats";

// Capabilities is an enum that does not convert to int implicitly, while hasCapability takes an
// int mask, so the cast is made in one place. Inside ChatModel::hasCapability the parameter of the
// same name hides this helper.
int capability(tessaron::ChatRoom::Capabilities value) {
	return static_cast<int>(value);
}

} // namespace

// Besides the room's own callbacks, the model listens to the core-wide chatRoomRead signal, which
// also covers rooms marked as read by something other than this model. Without a CoreModel the
// connection stays empty and messagesRead comes from markAsRead alone.
ChatModel::ChatModel(const std::shared_ptr<tessaron::ChatRoom> &chatroom) :
    ::Listener<tessaron::ChatRoom, tessaron::ChatRoomListener>(chatroom) {
	mustBeInTessaronThread(getClassName());
	if (auto coreModel = CoreModel::getInstance())
		mChatRoomReadConnection = connect(
		    coreModel.get(), &CoreModel::chatRoomRead, this,
		    [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
			    // The core announces the reading of every room through the same signal, so each
			    // model keeps only its own. The comparison is between pointers: it relies on the
			    // engine handing out the same object for the same room.
			    if (chatRoom == mMonitor) emit messagesRead();
		    });
}

ChatModel::~ChatModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
	// Cut here, before the members and base classes are destroyed; QObject's own destructor would
	// do it only later, when mMonitor may already be gone. Disconnecting a connection that was
	// never made does nothing.
	disconnect(mChatRoomReadConnection);
}

// ---- the room

QString ChatModel::getIdentifier() const {
	return Utils::coreStringToAppString(mMonitor->getIdentifier());
}

QString ChatModel::getPeerAddress() const {
	return Utils::uriOnly(mMonitor->getPeerAddress());
}

// The kind of room decides where the title comes from, and the order of the tests matters: a room
// that is both OneToOne and Conference is named after its participant, since OneToOne is tested
// first. A basic room has its peer's display name, and only a group falls through to its subject.
// A room with none of the three capabilities gets an empty title.
QString ChatModel::getTitle() const {
	if (hasCapability(capability(tessaron::ChatRoom::Capabilities::Basic)))
		return ToolModel::getDisplayName(mMonitor->getPeerAddress());
	if (hasCapability(capability(tessaron::ChatRoom::Capabilities::OneToOne))) {
		// In a one-to-one room the first listed participant is taken as the other side. The list
		// can be empty, and front() on an empty list is undefined, hence the test before it.
		const auto participants = mMonitor->getParticipants();
		if (participants.empty() || !participants.front()) return QStringLiteral("");
		return ToolModel::getDisplayName(participants.front()->getAddress());
	}
	if (hasCapability(capability(tessaron::ChatRoom::Capabilities::Conference)))
		return Utils::coreStringToAppString(mMonitor->getSubject());
	return QString();
}

QDateTime ChatModel::getLastUpdateTime() const {
	// The engine counts in seconds, not milliseconds; the resulting QDateTime is expressed in
	// local time.
	return QDateTime::fromSecsSinceEpoch(mMonitor->getLastUpdateTime());
}

int ChatModel::getCapabilities() const {
	return mMonitor->getCapabilities();
}

bool ChatModel::hasCapability(int capability) const {
	return mMonitor->hasCapability(capability);
}

int ChatModel::getUnreadMessagesCount() const {
	return mMonitor->getUnreadMessagesCount();
}

std::shared_ptr<tessaron::ChatMessage> ChatModel::getLastChatMessage() const {
	return mMonitor->getLastMessageInHistory();
}

tessaron::ChatRoom::State ChatModel::getState() const {
	return mMonitor->getState();
}

bool ChatModel::isPinned() const {
	return isPinned(mMonitor);
}

// Static so that a room can be tested without building a model for it. A null room or a core that
// does not exist yet counts as not pinned, so it may be called during startup.
bool ChatModel::isPinned(const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	if (!chatRoom) return false;
	auto core = CoreModel::getInstance() ? CoreModel::getInstance()->getCore() : nullptr;
	if (!core) return false;
	// Seconds since the epoch, kept on 64 bits: a pin made after 2038 still reads as one.
	return core->getConfig()->getInt64(PinnedSection, chatRoom->getIdentifier(), 0) > 0;
}

std::list<std::string> ChatModel::pinnedIdentifiers() {
	auto core = CoreModel::getInstance() ? CoreModel::getInstance()->getCore() : nullptr;
	if (!core) return {};
	auto config = core->getConfig();
	auto identifiers = config->getKeysNamesList(PinnedSection);
	// Applies the same rule as isPinned, so the two always agree: a key stored with 0 is listed by
	// the configuration but dropped here, while one holding 1700000000 stays. The order is the
	// configuration's, not that of the pin times.
	identifiers.remove_if(
	    [&](const std::string &identifier) { return config->getInt64(PinnedSection, identifier, 0) <= 0; });
	return identifiers;
}

// ---- history and search

std::list<std::shared_ptr<tessaron::EventLog>> ChatModel::getHistory() const {
	return mMonitor->getHistoryEvents(0);
}

std::list<std::shared_ptr<tessaron::EventLog>> ChatModel::getHistoryRange(int begin, int end) const {
	return mMonitor->getHistoryRangeEvents(begin, end);
}

std::list<std::shared_ptr<tessaron::EventLog>>
ChatModel::getHistoryRangeBetween(const std::shared_ptr<const tessaron::EventLog> &firstEvent,
                                  const std::shared_ptr<const tessaron::EventLog> &lastEvent,
                                  int filters) const {
	return mMonitor->getHistoryRangeBetween(firstEvent, lastEvent, filters);
}

std::list<std::shared_ptr<tessaron::EventLog>> ChatModel::getHistoryRangeNear(
    int before, int after, const std::shared_ptr<const tessaron::EventLog> &event, int filters) const {
	return mMonitor->getHistoryRangeNear(before, after, event, filters);
}

int ChatModel::getHistorySizeEvents() const {
	return mMonitor->getHistoryEventsSize();
}

std::list<std::shared_ptr<tessaron::ChatMessage>> ChatModel::getChatMessageHistory() const {
	std::list<std::shared_ptr<tessaron::ChatMessage>> messages;
	// The filter already asks the engine for chat messages only; the test on getChatMessage
	// additionally guarantees that callers never find a null pointer in the list.
	for (const auto &event : mMonitor->getHistory(0, static_cast<int>(tessaron::ChatRoom::HistoryFilter::ChatMessage)))
		if (auto message = event->getChatMessage()) messages.push_back(message);
	return messages;
}

std::list<std::shared_ptr<tessaron::Content>> ChatModel::getSharedMedias() const {
	return mMonitor->getMediaContents();
}

std::list<std::shared_ptr<tessaron::Content>> ChatModel::getSharedDocuments() const {
	return mMonitor->getDocumentContents();
}

// Searches from the given event, towards Down when forward is true and towards Up otherwise.
std::shared_ptr<tessaron::EventLog> ChatModel::searchMessageByText(
    const QString &text, const std::shared_ptr<const tessaron::EventLog> &from, bool forward) const {
	return mMonitor->searchChatMessageByText(Utils::appStringToCoreString(text), from,
	                                         forward ? tessaron::SearchDirection::Down : tessaron::SearchDirection::Up);
}

// ---- new messages

std::shared_ptr<tessaron::ChatMessage> ChatModel::createTextMessageFromText(const QString &text) {
	return mMonitor->createMessageFromUtf8(Utils::appStringToCoreString(text));
}

// Builds the message but does not send it; that is left to the caller. Returns null when the
// engine creates no message, so the result must be tested before use.
std::shared_ptr<tessaron::ChatMessage>
ChatModel::createMessage(const QString &text, const QList<std::shared_ptr<ChatMessageContentModel>> &filesContent) {
	auto message = mMonitor->createEmptyMessage();
	if (message) addContents(message, text, filesContent);
	return message;
}

// Files go in first and the text last, which fixes the order of the parts in the message. Null
// entries and files without content are skipped, and an empty text adds no part, so a message of
// files only carries no blank text. If everything is skipped the message stays as it was.
void ChatModel::addContents(const std::shared_ptr<tessaron::ChatMessage> &message,
                            const QString &text,
                            const QList<std::shared_ptr<ChatMessageContentModel>> &filesContent) {
	for (const auto &file : filesContent)
		if (file && file->getContent()) message->addFileContent(file->getContent());
	if (!text.isEmpty()) message->addUtf8TextContent(Utils::appStringToCoreString(text));
}

std::shared_ptr<tessaron::ChatMessage>
ChatModel::createReplyMessage(const std::shared_ptr<tessaron::ChatMessage> &message) {
	return mMonitor->createReplyMessage(message);
}

std::shared_ptr<tessaron::ChatMessage>
ChatModel::createReplacesMessage(const std::shared_ptr<tessaron::ChatMessage> &message) {
	return mMonitor->createReplacesMessage(message);
}

std::shared_ptr<tessaron::ChatMessage>
ChatModel::createForwardMessage(const std::shared_ptr<tessaron::ChatMessage> &message) {
	return mMonitor->createForwardMessage(message);
}

// ---- actions

void ChatModel::markAsRead() {
	mMonitor->markAsRead();
	// Emitted directly, without waiting for the core's chatRoomRead, which leads to the same
	// signal through the constructor's connection. Receivers should therefore cope with hearing it
	// more than once.
	emit messagesRead();
}

void ChatModel::compose() {
	mMonitor->composeTextMessage();
}

void ChatModel::setMuted(bool muted) {
	mMonitor->setMuted(muted);
	emit mutedChanged(muted);
}

// Zero means off; any other value switches ephemeral messages on with that lifetime. For example
// 60 activates them and emits 60 then true, while 0 deactivates them and emits 0 then false. The
// lifetime for unread messages is read back from the room and passed unchanged, because
// activateEphemeral sets both at once.
void ChatModel::setEphemeralLifetime(int time) {
	if (time != 0)
		mMonitor->activateEphemeral(time, mMonitor->getEphemeralNotReadLifetime());
	else
		mMonitor->deactivateEphemeral();
	emit ephemeralLifetimeChanged(time);
	emit ephemeralEnableChanged(time != 0);
}

void ChatModel::setSubject(const QString &subject) {
	mMonitor->setSubject(Utils::appStringToCoreString(subject));
}

void ChatModel::deleteMessage(const std::shared_ptr<tessaron::ChatMessage> &message) {
	mMonitor->deleteMessage(message);
}

void ChatModel::deleteHistory() {
	mMonitor->deleteHistory();
	emit historyDeleted();
}

void ChatModel::leave() {
	mMonitor->leave();
}

void ChatModel::deleteChatRoom() {
	if (auto core = CoreModel::getInstance()->getCore()) core->deleteChatRoom(mMonitor);
}

void ChatModel::setPinned(bool pinned) {
	auto config = CoreModel::getInstance()->getCore()->getConfig();
	const std::string identifier = mMonitor->getIdentifier();
	// Pinning stores the current time, so pinning again replaces the older time. Unpinning removes
	// the key instead of writing 0, which keeps the section from filling up with dead entries.
	if (pinned)
		config->setInt64(PinnedSection, identifier, QDateTime::currentSecsSinceEpoch());
	else
		config->cleanEntry(PinnedSection, identifier);
	// Writes the configuration out now, so that the pin does not depend on a later save.
	config->sync();
	emit pinnedChanged(pinned);
}

// Makes the room's membership match the list by working out the difference. With members B and C
// and the list [local user, B, D], wanted starts as B and D; B is found and taken out of it, C is
// removed from the room, and D, the only one left, is added. An empty list therefore removes every
// participant.
void ChatModel::setParticipantAddresses(const QStringList &addresses) {
	// The interface lists the local user too: that entry is neither a member to add nor one to keep. Addresses
	// are compared as addresses, so a member written in another form stays.
	const auto local = mMonitor->getLocalAddress();
	std::list<std::shared_ptr<tessaron::Address>> wanted;
	// The set drops entries with identical text before they are parsed, and its iteration order is
	// unspecified, so additions do not follow the order of the list.
	for (const auto &text : QSet<QString>(addresses.begin(), addresses.end())) {
		auto address = ToolModel::interpretUrl(text);
		if (!address || (local && address->weakEqual(local))) continue;
		// Two different texts can still name the same address, which the set cannot see; without
		// this test that person would be added twice.
		if (std::none_of(wanted.begin(), wanted.end(), [&](const auto &other) { return other->weakEqual(address); }))
			wanted.push_back(address);
	}
	for (const auto &participant : mMonitor->getParticipants()) {
		const auto address = participant->getAddress();
		auto kept = std::find_if(wanted.begin(), wanted.end(),
		                         [&](const auto &other) { return address && other->weakEqual(address); });
		// Erasing a member who stays is what turns wanted into the list of people still to add. It
		// is safe for the loop, which runs over the participants and not over wanted.
		if (kept != wanted.end())
			wanted.erase(kept);
		else
			mMonitor->removeParticipants({participant});
	}
	bool success = true;
	for (const auto &address : wanted)
		success = mMonitor->addParticipants({address}) && success;
	emit participantAddressesChanged(mMonitor, success);
}

// Compares text, unlike setParticipantAddresses: sipAddress must be written exactly as
// Utils::uriOnly writes it, otherwise nothing matches and the call silently does nothing. Only the
// first match is removed.
void ChatModel::removeParticipant(const QString &sipAddress) {
	if (!mMonitor) return;
	for (const auto &participant : mMonitor->getParticipants())
		if (Utils::uriOnly(participant->getAddress()) == sipAddress) {
			mMonitor->removeParticipant(participant);
			return;
		}
}

// The new status is the opposite of what the participant reports at this moment, so the caller
// cannot ask for a given status, only for a change. The address is matched as text, as in
// removeParticipant.
void ChatModel::toggleParticipantAdminStatus(const QString &sipAddress) {
	if (!mMonitor) return;
	for (const auto &participant : mMonitor->getParticipants())
		if (Utils::uriOnly(participant->getAddress()) == sipAddress) {
			mMonitor->setParticipantAdminStatus(participant, !participant->isAdmin());
			return;
		}
}

// ---- engine callbacks

void ChatModel::onIsComposingReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                      const std::shared_ptr<const tessaron::Address> &remoteAddress,
                                      bool isComposing) {
	emit isComposingReceived(chatRoom, remoteAddress, isComposing);
}

// Single messages and batches arrive through separate callbacks and leave as separate signals;
// neither is converted into the other here, so a receiver that wants all messages connects to
// both. The same holds for newEvent and newEvents, and for chatMessageReceived and
// chatMessagesReceived.
void ChatModel::onMessageReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                  const std::shared_ptr<tessaron::ChatMessage> &message) {
	emit messageReceived(chatRoom, message);
}

void ChatModel::onMessagesReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                   const std::list<std::shared_ptr<tessaron::ChatMessage>> &chatMessages) {
	emit messagesReceived(chatRoom, chatMessages);
}

void ChatModel::onNewEvent(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                           const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit newEvent(chatRoom, eventLog);
}

void ChatModel::onNewEvents(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                            const std::list<std::shared_ptr<tessaron::EventLog>> &eventLogs) {
	emit newEvents(chatRoom, eventLogs);
}

void ChatModel::onChatMessageReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                      const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit chatMessageReceived(chatRoom, eventLog);
}

void ChatModel::onChatMessagesReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                       const std::list<std::shared_ptr<tessaron::EventLog>> &eventLogs) {
	emit chatMessagesReceived(chatRoom, eventLogs);
}

void ChatModel::onChatMessageSending(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                     const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit chatMessageSending(chatRoom, eventLog);
}

void ChatModel::onChatMessageSent(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                  const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit chatMessageSent(chatRoom, eventLog);
}

void ChatModel::onParticipantAdded(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                   const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit participantAdded(chatRoom, eventLog);
}

void ChatModel::onParticipantRemoved(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                     const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit participantRemoved(chatRoom, eventLog);
}

void ChatModel::onParticipantAdminStatusChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                                const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit participantAdminStatusChanged(chatRoom, eventLog);
}

// Passes on the state given by the callback rather than reading getState, so a receiver sees the
// state this notification is about.
void ChatModel::onStateChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                               tessaron::ChatRoom::State newState) {
	emit stateChanged(chatRoom, newState);
}

void ChatModel::onSecurityEvent(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit securityEvent(chatRoom, eventLog);
}

void ChatModel::onSubjectChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                 const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit subjectChanged(chatRoom, eventLog);
}

void ChatModel::onUndecryptableMessageReceived(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                               const std::shared_ptr<tessaron::ChatMessage> &message) {
	emit undecryptableMessageReceived(chatRoom, message);
}

void ChatModel::onParticipantDeviceAdded(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                         const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit participantDeviceAdded(chatRoom, eventLog);
}

void ChatModel::onParticipantDeviceRemoved(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                           const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit participantDeviceRemoved(chatRoom, eventLog);
}

void ChatModel::onParticipantDeviceMediaAvailabilityChanged(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                                            const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit participantDeviceMediaAvailabilityChanged(chatRoom, eventLog);
}

void ChatModel::onConferenceJoined(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                   const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit conferenceJoined(chatRoom, eventLog);
}

void ChatModel::onConferenceLeft(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                 const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit conferenceLeft(chatRoom, eventLog);
}

void ChatModel::onEphemeralEvent(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                 const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit ephemeralEvent(chatRoom, eventLog);
}

void ChatModel::onEphemeralMessageTimerStarted(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                               const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit ephemeralMessageTimerStarted(chatRoom, eventLog);
}

void ChatModel::onEphemeralMessageDeleted(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                          const std::shared_ptr<const tessaron::EventLog> &eventLog) {
	emit ephemeralMessageDeleted(chatRoom, eventLog);
}

void ChatModel::onConferenceAddressGeneration(const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	emit conferenceAddressGeneration(chatRoom);
}

void ChatModel::onParticipantRegistrationSubscriptionRequested(
    const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
    const std::shared_ptr<const tessaron::Address> &participantAddress) {
	emit participantRegistrationSubscriptionRequested(chatRoom, participantAddress);
}

void ChatModel::onParticipantRegistrationUnsubscriptionRequested(
    const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
    const std::shared_ptr<const tessaron::Address> &participantAddress) {
	emit participantRegistrationUnsubscriptionRequested(chatRoom, participantAddress);
}

void ChatModel::onChatMessageShouldBeStored(const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                            const std::shared_ptr<tessaron::ChatMessage> &message) {
	emit chatMessageShouldBeStored(chatRoom, message);
}

void ChatModel::onChatMessageParticipantImdnStateChanged(
    const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
    const std::shared_ptr<tessaron::ChatMessage> &message,
    const std::shared_ptr<const tessaron::ParticipantImdnState> &state) {
	emit chatMessageParticipantImdnStateChanged(chatRoom, message, state);
}

// This is the room's own notification and emits chatRoomRead only; messagesRead comes from the
// core's signal or from markAsRead, so the two signals are not interchangeable.
void ChatModel::onChatRoomRead(const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	emit chatRoomRead(chatRoom);
}

void ChatModel::onNewMessageReaction(const std::shared_ptr<tessaron::ChatRoom> &,
                                     const std::shared_ptr<tessaron::ChatMessage> &,
                                     const std::shared_ptr<const tessaron::ChatMessageReaction> &) {}
