/*
 * Holds the state of one conversation for the interface. The constructor reads it from the
 * engine's chat room on the engine's thread; create() then wires the connections and moves the
 * object to the application's thread, where setters store new values and emit change signals.
 * Requests are signals whose names start with l: their handlers pass the work to the ChatModel on
 * the engine's thread. Engine events take the opposite way: the handler reads the room first, then
 * posts plain values back. Only the engine side touches the room, and only the interface side runs
 * the setters once the object has moved.
 */
#include "ChatCore.hpp"

#include <QJSEngine>
#include <QQuickWindow>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/chat.hh>
#include <tessaron/conference.hh>
#include <tessaron/friend.hh>

#include "core/App.hpp"
#include "core/chat/message/ChatMessageCore.hpp"
#include "core/chat/message/ChatMessageGui.hpp"
#include "core/chat/message/EventLogCore.hpp"
#include "core/chat/message/content/ChatMessageContentCore.hpp"
#include "core/chat/message/content/ChatMessageContentGui.hpp"
#include "core/participant/ParticipantCore.hpp"
#include "core/participant/ParticipantGui.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/chat/ChatModel.hpp"
#include "model/chat/message/ChatMessageModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/SavedMessages.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
bool has(const std::shared_ptr<tessaron::ChatRoom> &chatRoom, tessaron::ChatRoom::Capabilities capability) {
	return chatRoom->hasCapability(static_cast<int>(capability));
}

} // namespace

// Must be called on the engine's thread, which the constructor checks. The connections need a
// shared pointer to the object, which doesn't exist inside the constructor, so setSelf() is a
// separate step after it.
QSharedPointer<ChatCore> ChatCore::create(const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	QSharedPointer<ChatCore> core(new ChatCore(chatRoom), &deferDeletion);
	core->setSelf(core);
	// Comes last: Qt lets an object be pushed to another thread only from the one it lives in, and
	// only without a parent, hence the null parent given by the constructor.
	core->moveToThread(App::getInstance()->thread());
	return core;
}

// Reads the room, so it belongs on the engine's thread. `known` turns false when a one-to-one room
// has no usable first participant yet, or when the room has none of the three capabilities. A
// group without a subject still counts as known, with an empty title. `known` is written without a
// check and can't be null.
QString ChatCore::titleOf(const std::shared_ptr<tessaron::ChatRoom> &chatRoom, bool *known) {
	*known = true;
	if (has(chatRoom, tessaron::ChatRoom::Capabilities::Basic))
		return ToolModel::getDisplayName(chatRoom->getPeerAddress());
	// Tested before Conference, so a room with both capabilities is named after its participant
	// and not after its subject.
	if (has(chatRoom, tessaron::ChatRoom::Capabilities::OneToOne)) {
		const auto participants = chatRoom->getParticipants();
		if (!participants.empty() && participants.front())
			return ToolModel::getDisplayName(participants.front()->getAddress());
	} else if (has(chatRoom, tessaron::ChatRoom::Capabilities::Conference)) {
		return Utils::coreStringToAppString(chatRoom->getSubject());
	}
	*known = false;
	return QString();
}

// Fields are assigned directly rather than through their setters, since nobody can be listening
// yet. The last message is the exception: its setter also connects the message's signals.
ChatCore::ChatCore(const std::shared_ptr<tessaron::ChatRoom> &chatRoom) : QObject(nullptr) {
	qDebug() << "[ChatCore] new" << this;
	mustBeInTessaronThread(getClassName());
	// The shared pointers decide this object's lifetime; without this the QML engine could take
	// ownership of it and collect it while they still hold it.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	mLastUpdatedTime = QDateTime::fromSecsSinceEpoch(chatRoom->getLastUpdateTime());
	mChatRoomAddress = Utils::uriOnly(chatRoom->getPeerAddress());

	bool known = false;
	const QString title = titleOf(chatRoom, &known);
	if (has(chatRoom, tessaron::ChatRoom::Capabilities::Basic)) {
		mIsBasic = true;
		mTitle = mAvatarUri = title;
		mParticipantAddress = mChatRoomAddress;
	} else if (has(chatRoom, tessaron::ChatRoom::Capabilities::OneToOne)) {
		const auto participants = chatRoom->getParticipants();
		// An unknown title leaves both fields empty; the conferenceJoined event fills them in
		// later.
		if (known) mTitle = mAvatarUri = title;
		// The peer is recorded only when it is the sole participant. Otherwise the address stays
		// empty, and updateInfo() then treats the conversation as concerning no contact.
		if (participants.size() == 1 && participants.front())
			mParticipantAddress = Utils::uriOnly(participants.front()->getAddress());
	} else if (has(chatRoom, tessaron::ChatRoom::Capabilities::Conference)) {
		mIsGroupChat = true;
		mTitle = mAvatarUri = title;
		const auto me = chatRoom->getMe();
		mMeAdmin = me && me->isAdmin();
	}
	mUnreadMessagesCount = chatRoom->getUnreadMessagesCount();
	// A group never qualifies. For the others a match on the room, the peer's address or the
	// room's own address is enough.
	mIsSavedMessages = !mIsGroupChat && (SavedMessages::isSavedMessages(chatRoom) ||
	                                     SavedMessages::isSavedMessages(mParticipantAddress) ||
	                                     SavedMessages::isSavedMessages(mChatRoomAddress));
	// Setting the count to zero is also how the interface side asks for the messages to be marked
	// as read. Going from 3 to 0 sends the request; setting 0 again sends none, because the setter
	// stays silent on an equal value.
	connect(this, &ChatCore::unreadMessagesCountChanged, this, [this](int count) {
		if (count == 0) emit lMarkAsRead();
	});

	// The model has to exist before create() calls setSelf(), which ties the connection to it.
	mChatModel = Utils::makeQObject_ptr<ChatModel>(chatRoom);
	mChatModel->setSelf(mChatModel);
	if (const auto last = chatRoom->getLastMessageInHistory()) setLastMessage(ChatMessageCore::create(last));
	mIdentifier = Utils::coreStringToAppString(chatRoom->getIdentifier());
	mChatRoomState = TessaronEnums::fromTessaron(chatRoom->getState());
	mIsEncrypted = has(chatRoom, tessaron::ChatRoom::Capabilities::Encrypted);
	const auto account = ToolModel::findAccount(chatRoom->getLocalAddress());
	mLocalAddress = Utils::uriOnly(chatRoom->getLocalAddress());
	const auto params = account ? account->getParams() : nullptr;
	// An unencrypted room can't be written to when its account makes encryption mandatory, even if
	// the engine doesn't call it read-only. Without a matching account the room's own flag decides
	// alone.
	mIsReadOnly =
	    chatRoom->isReadOnly() || (!mIsEncrypted && params && params->getInstantMessagingEncryptionMandatory());
	// One signal chained to another: whatever inserts events also has the last message looked up
	// again, so the handlers that emit eventsInserted needn't ask for it.
	connect(this, &ChatCore::eventsInserted, this, &ChatCore::lUpdateLastMessage);
	mEphemeralEnabled = chatRoom->ephemeralEnabled();
	// Zero stands for no lifetime while the feature is off, whatever the room has stored.
	mEphemeralLifetime = mEphemeralEnabled ? chatRoom->getEphemeralLifetime() : 0;
	mIsMuted = chatRoom->getMuted();
	mIsPinned = ChatModel::isPinned(chatRoom);
	mParticipants = buildParticipants(chatRoom);
	// Security depends on the participants alone, so it is recomputed whenever they are replaced.
	// The first list was assigned without a signal, which is why the value is also computed
	// directly below.
	connect(this, &ChatCore::participantsChanged, this, [this]() { setIsSecured(computeSecuredStatus()); });
	mIsSecured = computeSecuredStatus();
}

// Built on the engine's thread but destroyed on the main one, where create() moved it. The
// connection is cut before the model is told to remove its listener, and both are tested because a
// conversation may go before setSelf() has run.
ChatCore::~ChatCore() {
	qDebug() << "[ChatCore] delete" << this;
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	if (mChatModelConnection) mChatModelConnection->disconnect();
	if (mChatModel) emit mChatModel->removeListener();
}

// The local user is appended after the engine's participants: a room with two of them gives three
// entries, ours last. The result is therefore never empty, and the local user's own security level
// counts in computeSecuredStatus().
QList<QSharedPointer<ParticipantCore>>
ChatCore::buildParticipants(const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	mustBeInTessaronThread(QStringLiteral("ChatCore::buildParticipants"));
	QList<QSharedPointer<ParticipantCore>> participants;
	for (const auto &participant : chatRoom->getParticipants())
		participants.append(ParticipantCore::create(participant));
	participants.append(ParticipantCore::create(chatRoom->getMe()));
	return participants;
}

bool ChatCore::computeSecuredStatus() const {
	// Without this an empty list would pass the loop unchecked and be reported as secured.
	if (mParticipants.isEmpty()) return false;
	for (const auto &participant : mParticipants)
		if (participant->getSecurityLevel() != TessaronEnums::SecurityLevel::EndToEndEncryptedAndVerified) return false;
	return true;
}

// Serves a contact's creation, change and removal alike: the title is read anew from the room each
// time, so it reflects the contacts as they are now. Runs on the engine's thread; only the
// resulting string crosses to the interface side.
void ChatCore::updateInfo(const std::shared_ptr<tessaron::Friend> &updatedFriend, bool isRemoval) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// A conversation without a peer address (a group) concerns no contact.
	const auto peer = mParticipantAddress.isEmpty() ? nullptr : ToolModel::interpretUrl(mParticipantAddress);
	if (!peer || !updatedFriend) return;
	bool concerned = false;
	// A contact can have several addresses; one that matches the peer is enough.
	for (const auto &address : updatedFriend->getAddresses())
		if (address && address->weakEqual(peer)) {
			concerned = true;
			break;
		}
	if (!concerned) return;
	bool known = false;
	const QString title = titleOf(mChatModel->getMonitor(), &known);
	// Keeps the title already shown rather than replacing it with an empty one.
	if (!known) return;
	mChatModelConnection->invokeToCore([this, title]() {
		setTitle(title);
		setAvatarUri(title);
	});
}

// ---- requests and engine events

void ChatCore::setSelf(QSharedPointer<ChatCore> me) {
	// Both functions called next copy this connection, so it must be set before them.
	mChatModelConnection = SafeConnection<ChatCore, ChatModel>::create(me, mChatModel);
	connectRequests();
	connectEngineEvents();
	mCoreModelConnection = SafeConnection<ChatCore, CoreModel>::create(me, CoreModel::getInstance());
	// Looked up once, at wiring time: a peer who already has a contact needs no news of creations,
	// only of changes and removals.
	if (!ToolModel::findFriendByAddress(mParticipantAddress))
		mCoreModelConnection->makeConnectToModel(
		    &CoreModel::friendCreated,
		    [this](const std::shared_ptr<tessaron::Friend> &contact) { updateInfo(contact, false); });
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::friendUpdated,
	    [this](const std::shared_ptr<tessaron::Friend> &contact) { updateInfo(contact, false); });
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::friendRemoved,
	    [this](const std::shared_ptr<tessaron::Friend> &contact) { updateInfo(contact, true); });
}

// Each handler runs on the interface side, takes what it needs from its arguments there, and hands
// a second function to the engine's thread. Arguments are captured by copy, because the signal's
// own are gone by the time that function runs.
void ChatCore::connectRequests() {
	auto connection = mChatModelConnection;
	auto toModel = [connection](auto fn) { connection->invokeToModel(std::move(fn)); };
	connection->makeConnectToCore(&ChatCore::lDeleteHistory,
	                              [this, toModel]() { toModel([this]() { mChatModel->deleteHistory(); }); });
	// The message's model is fetched before crossing, so the engine's side never touches the
	// interface object, which may have been deleted meanwhile. A null at any step drops the
	// request.
	connection->makeConnectToCore(&ChatCore::lDeleteMessage, [this, toModel](ChatMessageGui *message) {
		auto core = message ? message->getSharedCore() : nullptr;
		auto messageModel = core ? core->getModel() : nullptr;
		if (!messageModel) return;
		toModel([this, messageModel]() { mChatModel->deleteMessage(messageModel->getMonitor()); });
	});
	connection->makeConnectToCore(&ChatCore::lLeave, [this, toModel]() { toModel([this]() { mChatModel->leave(); }); });
	// A round trip: the count is read on the engine's thread, then comes back as a plain number to
	// be stored by the setter.
	connection->makeConnectToCore(&ChatCore::lUpdateUnreadCount, [this, connection]() {
		connection->invokeToModel([this, connection]() {
			const int count = mChatModel->getUnreadMessagesCount();
			connection->invokeToCore([this, count]() { setUnreadMessagesCount(count); });
		});
	});
	connection->makeConnectToCore(&ChatCore::lUpdateLastUpdatedTime, [this, connection]() {
		connection->invokeToModel([this, connection]() {
			const QDateTime time = mChatModel->getLastUpdateTime();
			connection->invokeToCore([this, time]() { setLastUpdatedTime(time); });
		});
	});
	connection->makeConnectToCore(&ChatCore::lDelete,
	                              [this, toModel]() { toModel([this]() { mChatModel->deleteChatRoom(); }); });
	// Marks at once when the last active window is in front, waits for its activation when it
	// isn't, and drops the request when there is no window at all.
	connection->makeConnectToCore(&ChatCore::lMarkAsRead, [this, toModel]() {
		auto *window = AppUtils::getLastActiveWindow();
		if (window && window->isActive()) {
			toModel([this]() { mChatModel->markAsRead(); });
			return;
		}
		if (!window) return;
		// Read once the user can see it: the first activation marks it, the other waits go with it.
		connect(window, &QWindow::activeChanged, this, [this, window, toModel]() {
			// The signal also fires when the window loses activation; that must not mark anything.
			if (!window->isActive()) return;
			disconnect(window, &QWindow::activeChanged, this, nullptr);
			toModel([this]() { mChatModel->markAsRead(); });
		});
	});
	// The shown message is taken here, on the side that owns it, and compared with the engine's
	// latest one over there. When they are the same message no new core is made, so the object on
	// display stays in place. An empty history changes nothing.
	connection->makeConnectToCore(&ChatCore::lUpdateLastMessage, [this, connection]() {
		auto shownModel = mLastMessage ? mLastMessage->getModel() : nullptr;
		connection->invokeToModel([this, connection, shownModel]() {
			const auto last = mChatModel->getLastChatMessage();
			if (!last || (shownModel && shownModel->getMonitor() == last)) return;
			auto core = ChatMessageCore::create(last);
			connection->invokeToCore([this, core]() { setLastMessage(core); });
		});
	});
	// Blank text is refused before crossing; a message the model couldn't create is simply not
	// sent.
	connection->makeConnectToCore(&ChatCore::lSendTextMessage, [this, toModel](QString message) {
		if (Utils::isEmptyMessage(message)) return;
		toModel([this, message]() {
			if (auto created = mChatModel->createTextMessageFromText(message)) created->send();
		});
	});
	// Files may go without text and text without files; only when both are missing is the request
	// dropped. The files' models are collected here, before crossing.
	connection->makeConnectToCore(&ChatCore::lSendMessage, [this, toModel](QString message, QVariantList files) {
		const auto contents = ChatMessageContentGui::contentModels(files);
		if (Utils::isEmptyMessage(message) && contents.isEmpty()) return;
		toModel([this, message, contents]() {
			if (auto created = mChatModel->createMessage(message, contents)) created->send();
		});
	});
	connection->makeConnectToCore(&ChatCore::lCompose,
	                              [this, toModel]() { toModel([this]() { mChatModel->compose(); }); });
	connection->makeConnectToCore(&ChatCore::lSetMuted, [this, toModel](bool muted) {
		toModel([this, muted]() { mChatModel->setMuted(muted); });
	});
	connection->makeConnectToCore(&ChatCore::lSetPinned, [this, toModel](bool pinned) {
		toModel([this, pinned]() { mChatModel->setPinned(pinned); });
	});
	connection->makeConnectToCore(&ChatCore::lSetEphemeralLifetime, [this, toModel](int time) {
		toModel([this, time]() { mChatModel->setEphemeralLifetime(time); });
	});
	connection->makeConnectToCore(&ChatCore::lSetSubject, [this, toModel](QString subject) {
		toModel([this, subject]() { mChatModel->setSubject(subject); });
	});
	connection->makeConnectToCore(&ChatCore::lRemoveParticipant, [this, toModel](QString sipAddress) {
		toModel([this, sipAddress]() { mChatModel->removeParticipant(sipAddress); });
	});
	connection->makeConnectToCore(&ChatCore::lSetParticipantsAddresses, [this, toModel](QStringList addresses) {
		toModel([this, addresses]() { mChatModel->setParticipantAddresses(addresses); });
	});
	connection->makeConnectToCore(&ChatCore::lToggleParticipantAdminStatus, [this, toModel](QString sipAddress) {
		toModel([this, sipAddress]() { mChatModel->toggleParticipantAdminStatus(sipAddress); });
	});
}

// Each handler runs on the engine's thread and reads the room there, before posting. The functions
// given to toCore run later on the main thread, so they must work from the captured values and not
// go back to the room.
void ChatCore::connectEngineEvents() {
	auto connection = mChatModelConnection;
	auto toCore = [connection](auto fn) { connection->invokeToCore(std::move(fn)); };
	using Room = std::shared_ptr<tessaron::ChatRoom>;
	using Event = std::shared_ptr<const tessaron::EventLog>;
	// The list is cleared and the user informed when the engine reports the deletion, not when it
	// was requested.
	connection->makeConnectToModel(&ChatModel::historyDeleted, [this, toCore]() {
		toCore([this]() {
			emit eventListCleared();
			AppUtils::showInformationPopup(tr("info_toast_deleted_title"), tr("info_toast_deleted_message_history"),
			                               true);
		});
	});
	connection->makeConnectToModel(&ChatModel::stateChanged,
	                               [this, toCore](const Room &chatRoom, tessaron::ChatRoom::State newState) {
		                               const auto state = TessaronEnums::fromTessaron(newState);
		                               const bool readOnly = chatRoom->isReadOnly();
		                               // Emitted straight from the engine's thread, ahead of the
		                               // new state, which is only posted below. With Qt's default
		                               // connection type a receiver living on the main thread gets
		                               // it queued.
		                               if (newState == tessaron::ChatRoom::State::Deleted) emit deleted();
		                               toCore([this, state, readOnly]() {
			                               setChatRoomState(state);
			                               setIsReadOnly(readOnly);
		                               });
	                               });
	// A one-to-one room may have had no participants when this object was built, so its title and
	// peer are settled here. They are posted before the participants. The conversation's own
	// conferenceJoined signal is emitted for one-to-one rooms only.
	connection->makeConnectToModel(&ChatModel::conferenceJoined, [this, toCore](const Room &chatRoom, const Event &) {
		const auto participants = buildParticipants(chatRoom);
		if (has(chatRoom, tessaron::ChatRoom::Capabilities::OneToOne)) {
			QString title;
			QString peer;
			const auto members = chatRoom->getParticipants();
			if (!members.empty()) title = ToolModel::getDisplayName(members.front()->getAddress());
			if (members.size() == 1 && members.front()->getAddress())
				peer = Utils::uriOnly(members.front()->getAddress());
			toCore([this, title, peer]() {
				setTitle(title);
				setAvatarUri(title);
				// An empty result, from no member or more than one, keeps the address already
				// known. No signal announces this change.
				if (!peer.isEmpty()) mParticipantAddress = peer;
				mConferenceJoined = true;
				emit conferenceJoined();
			});
		}
		const auto me = chatRoom->getMe();
		const bool admin = me && me->isAdmin();
		toCore([this, participants, admin]() {
			setParticipants(participants);
			setMeAdmin(admin);
		});
	});
	// Events of another room are ignored. One that isn't handled adds no entry to the list, but
	// still refreshes the time of the last update.
	connection->makeConnectToModel(&ChatModel::newEvent, [this, toCore](const Room &chatRoom, const Event &event) {
		if (chatRoom != mChatModel->getMonitor() || !event) return;
		qDebug().noquote() << "EVENT LOG RECEIVED IN CHATROOM" << this << mChatModel->getTitle();
		auto entry = EventLogCore::create(event, chatRoom);
		if (entry->isHandled()) toCore([this, entry]() { emit eventsInserted({entry}); });
		toCore([this]() { emit lUpdateLastUpdatedTime(); });
	});
	// The batch goes out in a single eventsInserted, so ten messages cause one lookup of the last
	// message and one refresh of the count and the time, instead of ten. Null events are skipped
	// without losing the rest.
	connection->makeConnectToModel(
	    &ChatModel::chatMessagesReceived,
	    [this, toCore](const Room &chatRoom, const std::list<std::shared_ptr<tessaron::EventLog>> &events) {
		    if (!mChatModel) {
			    qWarning().noquote() << log().arg(QStringLiteral("Chat model is null !"));
			    return;
		    }
		    if (chatRoom != mChatModel->getMonitor()) return;
		    qInfo().noquote() << log().arg(QStringLiteral("Chat message received in chatroom")) << this
		                      << mChatModel->getTitle();
		    QList<QSharedPointer<EventLogCore>> entries;
		    for (const auto &event : events) {
			    if (!event) {
				    qWarning().noquote() << log().arg(QStringLiteral("Event log is null, continue"));
				    continue;
			    }
			    entries.append(EventLogCore::create(event, chatRoom));
		    }
		    toCore([this, entries]() {
			    emit eventsInserted(entries);
			    emit lUpdateUnreadCount();
			    emit lUpdateLastUpdatedTime();
		    });
	    });
	connection->makeConnectToModel(&ChatModel::messagesRead, [this, toCore]() {
		const int count = mChatModel->getUnreadMessagesCount();
		toCore([this, count]() { setUnreadMessagesCount(count); });
	});
	// The message enters the list as soon as sending starts, and through eventsInserted it can
	// become the last message too.
	connection->makeConnectToModel(&ChatModel::chatMessageSending,
	                               [this, toCore](const Room &chatRoom, const Event &event) {
		                               auto entry = EventLogCore::create(event, chatRoom);
		                               toCore([this, entry]() { emit eventsInserted({entry}); });
	                               });
	connection->makeConnectToModel(
	    &ChatModel::isComposingReceived,
	    [this, toCore](const Room &chatRoom, const std::shared_ptr<const tessaron::Address> &remote, bool isComposing) {
		    if (chatRoom != mChatModel->getMonitor()) return;
		    // An empty name means that nobody is composing; the address is passed in both cases.
		    const QString name = isComposing ? ToolModel::getDisplayName(remote) : QString();
		    const QString address = Utils::uriOnly(remote);
		    toCore([this, name, address]() {
			    setComposingName(name);
			    setComposingAddress(address);
		    });
	    });
	// The stored value changes only here, on the model's word: lSetPinned merely asks. The muted
	// and ephemeral values below follow the same rule.
	connection->makeConnectToModel(&ChatModel::pinnedChanged, [this, toCore](bool pinned) {
		toCore([this, pinned]() {
			if (mIsPinned == pinned) return;
			mIsPinned = pinned;
			emit pinnedChanged();
		});
	});
	connection->makeConnectToModel(&ChatModel::mutedChanged, [this, toCore](bool muted) {
		toCore([this, muted]() {
			if (mIsMuted == muted) return;
			mIsMuted = muted;
			emit mutedChanged();
		});
	});
	connection->makeConnectToModel(&ChatModel::ephemeralEnableChanged, [this, toCore](bool enable) {
		toCore([this, enable]() {
			if (mEphemeralEnabled == enable) return;
			mEphemeralEnabled = enable;
			emit ephemeralEnabledChanged();
		});
	});
	connection->makeConnectToModel(&ChatModel::ephemeralLifetimeChanged, [this, toCore](int time) {
		toCore([this, time]() {
			if (mEphemeralLifetime == time) return;
			mEphemeralLifetime = time;
			emit ephemeralLifetimeChanged();
		});
	});
	connection->makeConnectToModel(&ChatModel::subjectChanged, [this, toCore](const Room &chatRoom, const Event &) {
		const QString subject = Utils::coreStringToAppString(chatRoom->getSubject());
		toCore([this, subject]() { setTitle(subject); });
	});
	// The list is rebuilt whole from the room instead of being patched with the one participant of
	// the event, so it can't drift from the engine's.
	auto rebuildParticipants = [this, toCore](const Room &chatRoom, const Event &) {
		const auto participants = buildParticipants(chatRoom);
		toCore([this, participants]() { setParticipants(participants); });
	};
	connection->makeConnectToModel(&ChatModel::participantAdded, rebuildParticipants);
	connection->makeConnectToModel(&ChatModel::participantRemoved, rebuildParticipants);
	// The participant concerned may be the local user, so our own admin right is read again along
	// with the list.
	connection->makeConnectToModel(&ChatModel::participantAdminStatusChanged,
	                               [this, toCore](const Room &chatRoom, const Event &) {
		                               const auto participants = buildParticipants(chatRoom);
		                               const auto me = chatRoom->getMe();
		                               const bool admin = me && me->isAdmin();
		                               toCore([this, participants, admin]() {
			                               setParticipants(participants);
			                               setMeAdmin(admin);
		                               });
	                               });
	connection->makeConnectToModel(&ChatModel::participantAddressesChanged,
	                               [this, toCore](const Room &chatRoom, bool success) {
		                               // A failed change leaves the interface with addresses the
		                               // engine didn't accept; the rebuilt list restores the real
		                               // ones and is posted before the result. After a success the
		                               // added and removed events bring the changes.
		                               if (!success) {
			                               const auto participants = buildParticipants(chatRoom);
			                               toCore([this, participants]() { setParticipants(participants); });
		                               }
		                               toCore([this, success]() { emit participantAddressesChanged(success); });
	                               });
}

// ---- values

QString ChatCore::getTitle() const {
	return mTitle;
}

// Like most setters here, silent on an equal value, so engine events that repeat what is known
// cause no redraw and no chain of further requests.
void ChatCore::setTitle(QString title) {
	if (mTitle == title) return;
	mTitle = title;
	emit titleChanged(title);
}

QString ChatCore::getIdentifier() const {
	return mIdentifier;
}

QString ChatCore::getParticipantAddress() const {
	return mParticipantAddress;
}

QString ChatCore::getChatRoomAddress() const {
	return mChatRoomAddress;
}

QString ChatCore::getAvatarUri() const {
	return mAvatarUri;
}

void ChatCore::setAvatarUri(QString avatarUri) {
	if (mAvatarUri == avatarUri) return;
	mAvatarUri = avatarUri;
	emit avatarUriChanged();
}

QDateTime ChatCore::getLastUpdatedTime() const {
	return mLastUpdatedTime;
}

void ChatCore::setLastUpdatedTime(QDateTime time) {
	if (mLastUpdatedTime == time) return;
	mLastUpdatedTime = time;
	emit lastUpdatedTimeChanged(time);
}

QString ChatCore::getLastMessageText() const {
	return mLastMessage ? mLastMessage->getText() : QString();
}

// The wrapper is made on first read and dropped by setLastMessage(), so a caller shouldn't keep
// the pointer beyond the next lastMessageChanged.
ChatMessageGui *ChatCore::getLastMessage() const {
	if (!mLastMessage) return nullptr;
	// Held by this conversation, so that the garbage collector never takes it and each read is the same object.
	if (!mLastMessageGui) {
		mLastMessageGui = new ChatMessageGui(mLastMessage);
		// Qt requires parent and child to live in the same thread, so this has to be called on the
		// one the conversation was moved to.
		mLastMessageGui->setParent(const_cast<ChatCore *>(this));
	}
	return mLastMessageGui;
}

QSharedPointer<ChatMessageCore> ChatCore::getLastMessageCore() const {
	return mLastMessage;
}

TessaronEnums::ChatMessageState ChatCore::getLastMessageState() const {
	return mLastMessage ? mLastMessage->getMessageState() : TessaronEnums::ChatMessageState::StateIdle;
}

// The signal comes last, after the old wrapper is forgotten, so a listener that calls
// getLastMessage() at once gets one for the new message.
void ChatCore::setLastMessage(QSharedPointer<ChatMessageCore> lastMessage) {
	if (mLastMessage == lastMessage) return;
	// Otherwise a later edit of the replaced message would still announce a change of the last
	// one.
	if (mLastMessage) disconnect(mLastMessage.get(), nullptr, this, nullptr);
	// Deferred, because QML may be using the wrapper while this runs.
	if (mLastMessageGui) mLastMessageGui->deleteLater();
	mLastMessageGui = nullptr;
	mLastMessage = lastMessage;
	if (mLastMessage) {
		connect(mLastMessage.get(), &ChatMessageCore::messageStateChanged, this, &ChatCore::lastMessageChanged);
		// An edit or a retraction changes the text the conversation shows of it.
		connect(mLastMessage.get(), &ChatMessageCore::textChanged, this, &ChatCore::lastMessageChanged);
	}
	emit lastMessageChanged();
}

TessaronEnums::ChatRoomState ChatCore::getChatRoomState() const {
	return mChatRoomState;
}

void ChatCore::setChatRoomState(TessaronEnums::ChatRoomState state) {
	if (mChatRoomState == state) return;
	mChatRoomState = state;
	emit chatRoomStateChanged();
}

int ChatCore::getUnreadMessagesCount() const {
	return mUnreadMessagesCount;
}

void ChatCore::setUnreadMessagesCount(int count) {
	if (mUnreadMessagesCount == count) return;
	mUnreadMessagesCount = count;
	emit unreadMessagesCountChanged(count);
}

QString ChatCore::getComposingName() const {
	return mComposingName;
}

// Name and address share one signal. When both change it fires twice, and at the first the address
// is still the previous one.
void ChatCore::setComposingName(QString composingName) {
	if (mComposingName == composingName) return;
	mComposingName = composingName;
	emit composingUserChanged();
}

QString ChatCore::getComposingAddress() const {
	return mComposingAddress;
}

void ChatCore::setComposingAddress(QString composingAddress) {
	if (mComposingAddress == composingAddress) return;
	mComposingAddress = composingAddress;
	emit composingUserChanged();
}

bool ChatCore::isGroupChat() const {
	return mIsGroupChat;
}

bool ChatCore::isSavedMessages() const {
	return mIsSavedMessages;
}

bool ChatCore::isEncrypted() const {
	return mIsEncrypted;
}

bool ChatCore::getIsReadOnly() const {
	return mIsReadOnly;
}

void ChatCore::setIsReadOnly(bool readOnly) {
	if (mIsReadOnly == readOnly) return;
	mIsReadOnly = readOnly;
	emit readOnlyChanged();
}

bool ChatCore::isSecured() const {
	return mIsSecured;
}

void ChatCore::setIsSecured(bool secured) {
	if (mIsSecured == secured) return;
	mIsSecured = secured;
	emit isSecuredChanged();
}

bool ChatCore::isBasic() const {
	return mIsBasic;
}

QString ChatCore::getSendingText() const {
	return mSendingText;
}

// A draft kept on this side: nothing passes it to the model, and sending takes its text from the
// request's argument.
void ChatCore::setSendingText(const QString &text) {
	if (mSendingText == text) return;
	mSendingText = text;
	emit sendingTextChanged(text);
}

QList<QSharedPointer<ChatMessageContentCore>> ChatCore::getFileList() const {
	return mFileList;
}

// Emits even for an identical list, unlike the setters that compare first.
void ChatCore::resetFileList(QList<QSharedPointer<ChatMessageContentCore>> files) {
	mFileList = files;
	emit fileListChanged();
}

bool ChatCore::isEphemeralEnabled() const {
	return mEphemeralEnabled;
}

int ChatCore::getEphemeralLifetime() const {
	return mEphemeralLifetime;
}

bool ChatCore::isMuted() const {
	return mIsMuted;
}

bool ChatCore::isPinned() const {
	return mIsPinned;
}

bool ChatCore::getMeAdmin() const {
	return mMeAdmin;
}

void ChatCore::setMeAdmin(bool admin) {
	if (mMeAdmin == admin) return;
	mMeAdmin = admin;
	emit meAdminChanged();
}

// Each call makes new wrappers, so two reads give different pointers for the same participant;
// compare participants by address instead.
QVariantList ChatCore::getParticipantsGui() const {
	QVariantList participants;
	for (const auto &participant : mParticipants)
		participants.append(QVariant::fromValue(new ParticipantGui(participant)));
	return participants;
}

// Includes the local user's own address, last in the order buildParticipants() gives.
QStringList ChatCore::getParticipantsAddresses() const {
	QStringList addresses;
	for (const auto &participant : mParticipants)
		addresses.append(participant->getSipAddress());
	return addresses;
}

QList<QSharedPointer<ParticipantCore>> ChatCore::getParticipants() const {
	return mParticipants;
}

// No comparison with the old list: a rebuilt one holds new objects anyway. The signal also
// triggers the security check connected in the constructor.
void ChatCore::setParticipants(QList<QSharedPointer<ParticipantCore>> participants) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	mParticipants = participants;
	emit participantsChanged();
}

QString ChatCore::getLocalAddress() const {
	return mLocalAddress;
}

// The caller shares ownership, so the model can outlive this conversation.
std::shared_ptr<ChatModel> ChatCore::getModel() const {
	return mChatModel;
}
