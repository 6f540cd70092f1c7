/*
 * Copies an engine message into values the interface can read, then keeps them current. create()
 * builds the object in the engine thread, joins it to its ChatMessageModel through setSelf() and
 * only then moves it to the GUI thread. From there, requests leave as signals of this object that
 * setSelf() forwards to the model. Engine events arrive as signals of the model: their handlers
 * read the engine message in the engine thread, then hand the results to the GUI thread, where
 * setters store them and notify the views. Reactions are held both as a list and as counts per
 * body, and the counts are rebuilt from the list on messageReactionChanged.
 */
#include "ChatMessageCore.hpp"

#include <QJSEngine>
#include <QQuickWindow>
#include <QTextDocumentFragment>
#include <tuple>
#include <utility>

#include <tessaron/address.hh>
#include <tessaron/chat.hh>
#include <tessaron/conference.hh>
#include <tessaron/content.hh>

#include "content/ChatMessageContentCore.hpp"
#include "content/ChatMessageContentGui.hpp"
#include "core/App.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/chat/message/ChatMessageModel.hpp"
#include "model/chat/message/content/ChatMessageContentModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
// The two keys are a contract: the summary methods below look entries up by "body" and read the
// number back from "count".
QVariantMap createReactionSingletonVariant(const QString &body, int count) {
	return {{QStringLiteral("body"), body}, {QStringLiteral("count"), count}};
}

// The state is stored as the enum type itself, because getImdnStatusListLabels() reads it back
// with value<TessaronEnums::ChatMessageState>().
QVariantMap createImdnStatusSingletonVariant(TessaronEnums::ChatMessageState state, int count) {
	return {{QStringLiteral("state"), QVariant::fromValue(state)}, {QStringLiteral("count"), count}};
}

// A copy of the address, cleaned, as a URI.
QString cleanUri(const std::shared_ptr<const tessaron::Address> &address) {
	if (!address) return QString();
	// clean() alters the address it is called on, so it works on a clone and the engine's own
	// address stays as it was.
	auto copy = address->clone();
	copy->clean();
	return Utils::coreStringToAppString(copy->asStringUriOnly());
}

// Authors go through cleanUri(), the same form the reactionRemoved handler gives to
// removeReaction(). The two must stay alike, since a reaction is found by comparing these strings.
QList<Reaction> reactionsOf(const std::shared_ptr<tessaron::ChatMessage> &message) {
	QList<Reaction> reactions;
	for (const auto &reaction : message->getReactions())
		if (reaction)
			reactions.append(Reaction::createMessageReactionVariant(Utils::coreStringToAppString(reaction->getBody()),
			                                                        cleanUri(reaction->getFromAddress())));
	return reactions;
}

// An empty string means that the user has no reaction on the message.
QString ownReactionOf(const std::shared_ptr<tessaron::ChatMessage> &message) {
	const auto reaction = message->getOwnReaction();
	return reaction ? Utils::coreStringToAppString(reaction->getBody()) : QString();
}

// Whether the user may take the message back and edit it: an own message in a conversation open to writing, as far
// as the engine allows.
std::pair<bool, bool> changeableOf(const std::shared_ptr<tessaron::ChatMessage> &message) {
	const auto chatRoom = message->getChatRoom();
	// A message without a chat room counts as not changeable, whatever the engine says of the
	// message itself. The pair is ordered retractable, then editable, and its users rely on that
	// order.
	const bool own = message->isOutgoing() && chatRoom && !chatRoom->isReadOnly();
	return {own && message->isRetractable(), own && message->isEditable()};
}

// Turns an absolute time into a remaining one. With the clock at 1000, an expiry of 1090 gives 90,
// and an expiry of 990 gives -10: a time already past is not clamped to zero.
int secondsUntil(qint64 epochSeconds) {
	return int(QDateTime::currentDateTime().secsTo(QDateTime::fromSecsSinceEpoch(epochSeconds)));
}
} // namespace

// Qt lets an object be moved only from the thread it lives in and only when it has no parent, so
// the move happens here, in the engine thread, on an object constructed with a null parent. The
// connections are made before the move, so the object is already joined to its model when it
// reaches the GUI thread.
QSharedPointer<ChatMessageCore> ChatMessageCore::create(const std::shared_ptr<tessaron::ChatMessage> &chatmessage) {
	QSharedPointer<ChatMessageCore> core(new ChatMessageCore(chatmessage), &deferDeletion);
	core->setSelf(core);
	core->moveToThread(App::getInstance()->thread());
	return core;
}

ChatMessageCore::ChatMessageCore(const std::shared_ptr<tessaron::ChatMessage> &chatmessage) : QObject(nullptr) {
	mustBeInTessaronThread(getClassName());
	// Without this, the QML engine could take ownership of an object returned to it and collect it
	// while shared pointers still hold it.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	// A null message leaves the defaults of the header and no model; setSelf() and the destructor
	// both test for that.
	if (!chatmessage) return;
	mChatMessageModel = Utils::makeQObject_ptr<ChatMessageModel>(chatmessage);
	mChatMessageModel->setSelf(mChatMessageModel);
	const auto chatRoom = chatmessage->getChatRoom();

	mText = mChatMessageModel->getText();
	mUtf8Text = mChatMessageModel->getUtf8Text();
	mHasTextContent = mChatMessageModel->getHasTextContent();
	mTimestamp = mChatMessageModel->getTimestamp();
	mIsOutgoing = chatmessage->isOutgoing();
	std::tie(mIsRetractable, mIsEditable) = changeableOf(chatmessage);
	mIsRetracted = chatmessage->isRetracted();
	mIsEdited = chatmessage->isEdited();
	mIsRemoteMessage = !mIsOutgoing;
	mPeerAddress = mChatMessageModel->getPeerAddress();
	mPeerName = ToolModel::getDisplayName(chatmessage->getPeerAddress());
	mFromAddress = mChatMessageModel->getFromAddress();
	mFromName = ToolModel::getDisplayName(chatmessage->getFromAddress());
	mToAddress = mChatMessageModel->getToAddress();
	// A group is a room with the conference capability and without the one-to-one one: a room that
	// has both is not a group. This is settled before the reply is read below, which depends on
	// it.
	mIsFromChatGroup = chatRoom &&
	                   chatRoom->hasCapability(static_cast<int>(tessaron::ChatRoom::Capabilities::Conference)) &&
	                   !chatRoom->hasCapability(static_cast<int>(tessaron::ChatRoom::Capabilities::OneToOne));
	mIsRead = chatmessage->isRead();
	mMessageState = TessaronEnums::fromTessaron(chatmessage->getState());

	mIsEphemeral = chatmessage->isEphemeral();
	// An expiry time of 0 falls back to the full lifetime. Otherwise the duration is what remains:
	// a lifetime of 60 with an expiry 45 seconds ahead gives 45.
	if (mIsEphemeral)
		mEphemeralDuration = chatmessage->getEphemeralExpireTime() != 0
		                         ? secondsUntil(chatmessage->getEphemeralExpireTime())
		                         : chatmessage->getEphemeralLifetime();
	mMessageId = mChatMessageModel->getMessageId();
	// One object is appended per engine content, so positions in this list match the engine's
	// order. Nothing changes the list afterwards, which lets the transfer handlers pass a position
	// from one thread to the other.
	for (const auto &content : chatmessage->getContents()) {
		auto contentCore = ChatMessageContentCore::create(content, mChatMessageModel);
		mChatMessageContentList.append(contentCore);
		// A voice recording does not count as file content, even when the engine reports it as a
		// file. If a message held several recordings, the last one would be kept as the voice
		// content.
		if ((content->isFile() || content->isFileTransfer()) && !content->isVoiceRecording()) mHasFileContent = true;
		if (content->isIcalendar()) mIsCalendarInvite = true;
		if (content->isVoiceRecording()) {
			mIsVoiceRecording = true;
			mVoiceRecordingContent = contentCore;
		}
	}
	mTotalReactionsLabel = tr("all_reactions_label");
	mOwnReaction = ownReactionOf(chatmessage);
	mReactions = reactionsOf(chatmessage);
	// The first summary is counted directly, before the connection below exists. Later ones are
	// rebuilt by that connection, so code that changes mReactions has to emit
	// messageReactionChanged for the summary to follow.
	for (const auto &reaction : mReactions)
		addToReactionSummary(reaction.mBody);
	connect(this, &ChatMessageCore::messageReactionChanged, this, &ChatMessageCore::resetReactionsSingleton);

	mIsForward = chatmessage->isForward();
	mIsReply = chatmessage->isReply();
	mReplyMessageId = Utils::coreStringToAppString(chatmessage->getReplyMessageId());
	// The quoted message may not be available: the message then still counts as a reply, with its
	// id but with an empty quote and name. The name is filled only in a group.
	if (mIsReply)
		if (const auto replied = chatmessage->getReplyMessage()) {
			mReplyText = ToolModel::getMessageFromMessage(replied);
			// The quote is plain text: a deleted message's label loses its italic markup.
			if (replied->isRetracted()) mReplyText = QTextDocumentFragment::fromHtml(mReplyText).toPlainText();
			if (mIsFromChatGroup) mRepliedToName = ToolModel::getDisplayName(replied->getFromAddress());
		}
	mImdnStatusList = computeDeliveryStatus(chatmessage);
}

ChatMessageCore::~ChatMessageCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	// The model keeps itself registered on the engine's message, and so both alive, until it is told to stop.
	if (mChatMessageModel) emit mChatMessageModel->removeListener();
}

void ChatMessageCore::setSelf(QSharedPointer<ChatMessageCore> me) {
	if (!mChatMessageModel) return;
	mChatMessageModelConnection = SafeConnection<ChatMessageCore, ChatMessageModel>::create(me, mChatMessageModel);
	// The helpers and handlers run long after this method has returned, so they capture the
	// connection by value; a reference to these locals would dangle.
	auto connection = mChatMessageModelConnection;
	auto toModel = [connection](auto fn) { connection->invokeToModel(std::move(fn)); };
	auto toCore = [connection](auto fn) { connection->invokeToCore(std::move(fn)); };

	// ---- requests
	connection->makeConnectToCore(&ChatMessageCore::lDelete, [this, toModel]() {
		toModel([this]() { mChatMessageModel->deleteMessageFromChatRoom(true); });
	});
	connection->makeConnectToCore(&ChatMessageCore::lRetract, [this, toModel]() {
		toModel([this]() { mChatMessageModel->retractMessageFromChatRoom(); });
	});
	connection->makeConnectToCore(&ChatMessageCore::lMarkAsRead, [this, toModel]() {
		// With no main window, or with an active one, the request goes out at once. Otherwise each
		// call adds a wait: three calls on an inactive window leave three waits, and the first
		// activation removes them all and sends a single request.
		auto *window = AppUtils::getMainWindow();
		if (!window || window->isActive()) {
			toModel([this]() { mChatMessageModel->markAsRead(); });
			return;
		}
		// Read only once the user can see it: the first activation marks it, the other waits go with it.
		connect(window, &QWindow::activeChanged, this, [this, window, toModel]() {
			// The signal fires when the window loses activation as well as when it gains it, so
			// the state is tested before the wait is dropped.
			if (!window->isActive()) return;
			disconnect(window, &QWindow::activeChanged, this, nullptr);
			toModel([this]() { mChatMessageModel->markAsRead(); });
		});
	});
	connection->makeConnectToCore(&ChatMessageCore::lSendReaction, [this, toModel](const QString &reaction) {
		toModel([this, reaction]() { mChatMessageModel->sendReaction(reaction); });
	});
	connection->makeConnectToCore(&ChatMessageCore::lRemoveReaction,
	                              [this, toModel]() { toModel([this]() { mChatMessageModel->removeReaction(); }); });
	connection->makeConnectToCore(&ChatMessageCore::lSend,
	                              [this, toModel]() { toModel([this]() { mChatMessageModel->send(); }); });

	// ---- engine events
	connection->makeConnectToModel(&ChatMessageModel::messageDeleted, [this, toCore](bool deletedByUser) {
		toCore([this, deletedByUser]() {
			// The popup is shown only when the user asked for the deletion, but deleted() is
			// emitted in both cases so that holders of this object can let it go.
			if (deletedByUser)
				AppUtils::showInformationPopup(tr("info_toast_deleted_title"), tr("info_toast_deleted_message"), true);
			emit deleted();
		});
	});
	connection->makeConnectToModel(&ChatMessageModel::messageRead,
	                               [this, toCore](const std::shared_ptr<tessaron::ChatMessage> &message) {
		                               // The value is read here, in the engine thread; only the
		                               // resulting bool crosses to the GUI thread, which does not
		                               // touch the engine message.
		                               const bool read = message->isRead();
		                               toCore([this, read]() { setIsRead(read); });
	                               });
	connection->makeConnectToModel(&ChatMessageModel::newMessageReaction,
	                               [this, toCore](const std::shared_ptr<tessaron::ChatMessage> &message) {
		                               const QString own = ownReactionOf(message);
		                               const QList<Reaction> reactions = reactionsOf(message);
		                               toCore([this, own, reactions]() {
			                               // setOwnReaction() signals only if the value changed,
			                               // and the summary is then counted from the former list.
			                               // setReactions() comes last and always signals, so the
			                               // summary ends up matching the new list.
			                               setOwnReaction(own);
			                               setReactions(reactions);
		                               });
	                               });
	connection->makeConnectToModel(&ChatMessageModel::reactionRemoved,
	                               [this, toCore](const std::shared_ptr<tessaron::ChatMessage> &message,
	                                              const std::shared_ptr<const tessaron::Address> &address) {
		                               const QString own = ownReactionOf(message);
		                               const QString author = cleanUri(address);
		                               toCore([this, own, author]() {
			                               // The event names only the author, so that author's
			                               // reactions are taken out of the list instead of the
			                               // whole list being replaced.
			                               removeReaction(author);
			                               setOwnReaction(own);
		                               });
	                               });
	connection->makeConnectToModel(
	    &ChatMessageModel::msgStateChanged,
	    [this, toCore](const std::shared_ptr<tessaron::ChatMessage> &message, tessaron::ChatMessage::State state) {
		    // All three results come from the engine message and are computed before the hop. A
		    // new state can also change whether the message may be retracted or edited, so that
		    // pair is refreshed along with it.
		    const auto statuses = computeDeliveryStatus(message);
		    const auto converted = TessaronEnums::fromTessaron(state);
		    const auto changeable = changeableOf(message);
		    toCore([this, statuses, converted, changeable]() {
			    setImdnStatusList(statuses);
			    setMessageState(converted);
			    setChangeable(changeable.first, changeable.second);
		    });
	    });
	connection->makeConnectToModel(&ChatMessageModel::participantImdnStateChanged,
	                               [this, toCore](const std::shared_ptr<tessaron::ChatMessage> &message) {
		                               const auto statuses = computeDeliveryStatus(message);
		                               toCore([this, statuses]() { setImdnStatusList(statuses); });
	                               });
	// Transfer events name the engine content: its object is found in the engine thread, by identity.
	connection->makeConnectToModel(
	    &ChatMessageModel::fileTransferProgressIndication,
	    [this, toCore](const std::shared_ptr<tessaron::ChatMessage> &,
	                   const std::shared_ptr<tessaron::Content> &content, size_t offset, size_t) {
		    const int index = indexOfContent(content);
		    // A content with no object in the list is ignored; at() below needs a valid position.
		    if (index < 0) return;
		    toCore([this, index, offset]() { mChatMessageContentList.at(index)->setFileOffset(offset); });
	    });
	connection->makeConnectToModel(&ChatMessageModel::fileTransferTerminated,
	                               [this, toCore](const std::shared_ptr<tessaron::ChatMessage> &,
	                                              const std::shared_ptr<tessaron::Content> &content) {
		                               const int index = indexOfContent(content);
		                               if (index < 0) return;
		                               toCore([this, index, content]() {
			                               // The content object is asked to take the finished
			                               // engine content first, and is flagged as downloaded
			                               // after that.
			                               const auto &contentCore = mChatMessageContentList.at(index);
			                               emit contentCore->lUpdateContent(content);
			                               contentCore->setWasDownloaded(true);
		                               });
	                               });
	connection->makeConnectToModel(&ChatMessageModel::fileTransferRecv,
	                               [this]() { qInfo().noquote() << log().arg(QStringLiteral("transfer received")); });
	connection->makeConnectToModel(&ChatMessageModel::fileTransferSend,
	                               [this]() { qInfo().noquote() << log().arg(QStringLiteral("transfer send")); });
	connection->makeConnectToModel(&ChatMessageModel::fileTransferSendChunk,
	                               [this]() { qInfo().noquote() << log().arg(QStringLiteral("transfer send chunk")); });
	connection->makeConnectToModel(&ChatMessageModel::ephemeralMessageTimeUpdated,
	                               [this, toCore](const std::shared_ptr<tessaron::ChatMessage> &, qint64 expireTime) {
		                               // The engine gives an absolute expiry time, while the
		                               // property holds the seconds left at the time of the event.
		                               const int seconds = secondsUntil(expireTime);
		                               toCore([this, seconds]() { setEphemeralDuration(seconds); });
	                               });
	connection->makeConnectToModel(&ChatMessageModel::retracted,
	                               [this, toCore](const std::shared_ptr<tessaron::ChatMessage> &message) {
		                               const QString text = ToolModel::getMessageFromMessage(message);
		                               // The engine no longer allows a retracted message to be
		                               // changed, so the two permissions are read again with the
		                               // new text.
		                               const auto changeable = changeableOf(message);
		                               toCore([this, text, changeable]() {
			                               setText(text);
			                               setRetracted();
			                               setChangeable(changeable.first, changeable.second);
		                               });
	                               });
	// An edit replaces the message's text in place: every holder of this object reads the new one.
	connection->makeConnectToModel(&ChatMessageModel::contentEdited,
	                               [this, toCore](const std::shared_ptr<tessaron::ChatMessage> &message) {
		                               const QString text = ToolModel::getMessageFromMessage(message);
		                               toCore([this, text]() {
			                               setText(text);
			                               // The flag is set before edited() is emitted, as that
			                               // signal makes bindings read isEdited(). It is emitted
			                               // at every edit, whereas textChanged is emitted only if
			                               // the text differs.
			                               mIsEdited = true;
			                               emit edited();
		                               });
	                               });
}

QList<ImdnStatus> ChatMessageCore::computeDeliveryStatus(const std::shared_ptr<tessaron::ChatMessage> &message) {
	mustBeInTessaronThread(QStringLiteral("ChatMessageCore::computeDeliveryStatus"));
	QList<ImdnStatus> statuses;
	using State = tessaron::ChatMessage::State;
	// This order is the order of the result: participants are grouped by state, not listed in the
	// order of the room.
	for (const auto state : {State::Displayed, State::DeliveredToUser, State::Delivered, State::NotDelivered})
		for (const auto &participantState : message->getParticipantsByImdnState(state)) {
			const auto participant = participantState->getParticipant();
			// An entry without a participant still yields a default status, so the list keeps one
			// item per state entry the engine returned.
			if (!participant) {
				statuses.append(ImdnStatus());
				continue;
			}
			statuses.append(ImdnStatus::createMessageImdnStatusVariant(
			    cleanUri(participant->getAddress()), TessaronEnums::fromTessaron(state),
			    QDateTime::fromSecsSinceEpoch(participantState->getStateChangeTime())));
		}
	return statuses;
}

// ---- values

QDateTime ChatMessageCore::getTimestamp() const {
	return mTimestamp;
}

QString ChatMessageCore::getText() const {
	return mText;
}

// Changes the text held here and notifies the views; nothing is sent to the engine. The equality
// test avoids a needless signal when the same text comes back.
void ChatMessageCore::setText(QString text) {
	if (mText == text) return;
	mText = text;
	emit textChanged(text);
}

QString ChatMessageCore::getPeerAddress() const {
	return mPeerAddress;
}

QString ChatMessageCore::getFromAddress() const {
	return mFromAddress;
}

QString ChatMessageCore::getToAddress() const {
	return mToAddress;
}

QString ChatMessageCore::getPeerName() const {
	return mPeerName;
}

QString ChatMessageCore::getFromName() const {
	return mFromName;
}

QString ChatMessageCore::getTotalReactionsLabel() const {
	return mTotalReactionsLabel;
}

QString ChatMessageCore::getMessageId() const {
	return mMessageId;
}

TessaronEnums::ChatMessageState ChatMessageCore::getMessageState() const {
	return mMessageState;
}

void ChatMessageCore::setMessageState(TessaronEnums::ChatMessageState state) {
	if (mMessageState == state) return;
	mMessageState = state;
	emit messageStateChanged();
}

bool ChatMessageCore::isRemoteMessage() const {
	return mIsRemoteMessage;
}

bool ChatMessageCore::isFromChatGroup() const {
	return mIsFromChatGroup;
}

bool ChatMessageCore::isEphemeral() const {
	return mIsEphemeral;
}

int ChatMessageCore::getEphemeralDuration() const {
	return mEphemeralDuration;
}

void ChatMessageCore::setEphemeralDuration(int duration) {
	if (mEphemeralDuration == duration) return;
	mEphemeralDuration = duration;
	emit ephemeralDurationChanged(duration);
}

bool ChatMessageCore::isRead() const {
	return mIsRead;
}

// Records what the engine reported. To have the message marked as read, emit lMarkAsRead, which
// goes to the model.
void ChatMessageCore::setIsRead(bool read) {
	if (mIsRead == read) return;
	mIsRead = read;
	emit isReadChanged(read);
}

QString ChatMessageCore::getOwnReaction() const {
	return mOwnReaction;
}

void ChatMessageCore::setOwnReaction(const QString &reaction) {
	if (mOwnReaction == reaction) return;
	mOwnReaction = reaction;
	emit messageReactionChanged();
}

QList<Reaction> ChatMessageCore::getReactions() const {
	return mReactions;
}

// Signals even when the list is the same, and that signal is what recounts the summary.
void ChatMessageCore::setReactions(const QList<Reaction> &reactions) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	mReactions = reactions;
	emit messageReactionChanged();
}

void ChatMessageCore::removeReaction(const QString &address) {
	bool removed = false;
	// Going backwards keeps the positions still to visit valid after a removal.
	for (int i = int(mReactions.size()) - 1; i >= 0; --i) {
		if (mReactions.at(i).mAddress != address) continue;
		const QString body = mReactions.at(i).mBody;
		// The reaction must leave mReactions before the summary is touched: the call below emits
		// messageReactionChanged, whose slot counts mReactions again and would otherwise bring the
		// removed reaction back into the summary.
		mReactions.removeAt(i);
		removed = true;
		removeOneReactionFromSingletonMap(body);
	}
	if (removed) emit messageReactionChanged();
}

// Adds one to the entry of that body, or creates it with a count of 1. A repeated body moves to
// the end: for reactions A, B, A the list goes from A 1, to A 1 and B 1, to B 1 and A 2. The
// summary is thus ordered by the last occurrence of each body.
void ChatMessageCore::addToReactionSummary(const QString &body) {
	for (int i = 0; i < mReactionsSingletonMap.size(); ++i) {
		auto entry = mReactionsSingletonMap.at(i).toMap();
		if (entry.value(QStringLiteral("body")).toString() != body) continue;
		const int count = entry.value(QStringLiteral("count")).toInt() + 1;
		mReactionsSingletonMap.removeAt(i);
		mReactionsSingletonMap.append(createReactionSingletonVariant(body, count));
		return;
	}
	mReactionsSingletonMap.append(createReactionSingletonVariant(body, 1));
}

void ChatMessageCore::removeOneReactionFromSingletonMap(const QString &body) {
	for (int i = 0; i < mReactionsSingletonMap.size(); ++i) {
		auto entry = mReactionsSingletonMap.at(i).toMap();
		if (entry.value(QStringLiteral("body")).toString() != body) continue;
		const int count = entry.value(QStringLiteral("count")).toInt();
		// The last reaction with that body removes the entry, so the summary never shows a count
		// of zero; a count of 3 becomes 2 in place. A body that is not in the summary changes
		// nothing and emits nothing.
		if (count < 2)
			mReactionsSingletonMap.removeAt(i);
		else
			mReactionsSingletonMap[i] = createReactionSingletonVariant(body, count - 1);
		emit messageReactionChanged();
		return;
	}
}

// Starts from an empty summary and replays the whole list, so the result depends on mReactions
// alone. It emits its own signal rather than messageReactionChanged, which would call this slot
// again without end.
void ChatMessageCore::resetReactionsSingleton() {
	mReactionsSingletonMap.clear();
	for (const auto &reaction : mReactions)
		addToReactionSummary(reaction.mBody);
	emit singletonReactionMapChanged();
}

QList<QVariant> ChatMessageCore::getReactionsSingleton() const {
	return mReactionsSingletonMap;
}

QStringList ChatMessageCore::getReactionsSingletonAsStrings() const {
	int total = 0;
	QStringList labels;
	for (const auto &entry : mReactionsSingletonMap) {
		const auto map = entry.toMap();
		total += map.value(QStringLiteral("count")).toInt();
		labels.append(QStringLiteral("%1 %2")
		                  .arg(map.value(QStringLiteral("body")).toString())
		                  .arg(map.value(QStringLiteral("count")).toInt()));
	}
	// The total is known only after the loop, so its line is put in front at the end. Counts of 2
	// and 1 give three lines: the label with 3, then each body with its own count.
	labels.prepend(QStringLiteral("%1 %2").arg(mTotalReactionsLabel).arg(total));
	return labels;
}

QList<ImdnStatus> ChatMessageCore::getImdnStatusList() const {
	return mImdnStatusList;
}

void ChatMessageCore::setImdnStatusList(QList<ImdnStatus> status) {
	mImdnStatusList = status;
	emit imdnStatusListChanged();
}

QVariantList ChatMessageCore::getImdnStatusAsSingletons() const {
	using State = TessaronEnums::ChatMessageState;
	// These four entries are present even at zero, so the views get them in a fixed order. Two
	// displayed and one delivered give 2, 0, 1, 0.
	QList<QPair<State, int>> counts = {{State::StateDisplayed, 0},
	                                   {State::StateDeliveredToUser, 0},
	                                   {State::StateDelivered, 0},
	                                   {State::StateNotDelivered, 0}};
	for (const auto &status : mImdnStatusList) {
		auto found =
		    std::find_if(counts.begin(), counts.end(), [&](const auto &entry) { return entry.first == status.mState; });
		if (found != counts.end())
			++found->second;
		else if (!status.mAddress.isEmpty())
			counts.append({status.mState, 1});
	}
	QVariantList singletons;
	for (const auto &[state, count] : counts)
		singletons.append(createImdnStatusSingletonVariant(state, count));
	return singletons;
}

// Built from the counts above, so the labels keep the same order and include the states at zero.
QStringList ChatMessageCore::getImdnStatusListLabels() const {
	QStringList labels;
	for (const auto &entry : getImdnStatusAsSingletons()) {
		const auto map = entry.toMap();
		labels.append(QStringLiteral("%1 %2")
		                  .arg(TessaronEnums::toString(
		                      map.value(QStringLiteral("state")).value<TessaronEnums::ChatMessageState>()))
		                  .arg(map.value(QStringLiteral("count")).toInt()));
	}
	return labels;
}

bool ChatMessageCore::hasFileContent() const {
	return mHasFileContent;
}

bool ChatMessageCore::isRetracted() const {
	return mIsRetracted;
}

// Goes one way: nothing here clears the flag. messageStateChanged is emitted too, although
// mMessageState is untouched, so that what is bound to the state is evaluated again.
void ChatMessageCore::setRetracted() {
	if (mIsRetracted) return;
	mIsRetracted = true;
	emit isRetractedChanged();
	emit messageStateChanged();
}

bool ChatMessageCore::isRetractable() const {
	return mIsRetractable;
}

bool ChatMessageCore::isEditable() const {
	return mIsEditable;
}

// Both properties share one notification, so they are set together and a change of both is
// signalled once.
void ChatMessageCore::setChangeable(bool retractable, bool editable) {
	if (retractable == mIsRetractable && editable == mIsEditable) return;
	mIsRetractable = retractable;
	mIsEditable = editable;
	emit changeableChanged();
}

bool ChatMessageCore::isEdited() const {
	return mIsEdited;
}

// Null when the object was built from a null message.
std::shared_ptr<ChatMessageModel> ChatMessageCore::getModel() const {
	return mChatMessageModel;
}

QList<QSharedPointer<ChatMessageContentCore>> ChatMessageCore::getChatMessageContentList() const {
	return mChatMessageContentList;
}

// Each call allocates another handle, so two calls return different pointers for the same
// recording.
ChatMessageContentGui *ChatMessageCore::getVoiceRecordingContent() const {
	return new ChatMessageContentGui(mVoiceRecordingContent);
}

int ChatMessageCore::indexOfContent(const std::shared_ptr<tessaron::Content> &content) const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	for (int index = 0; index < mChatMessageContentList.size(); ++index) {
		const auto model = mChatMessageContentList.at(index)->getContentModel();
		// Compares pointers, not values: two contents with equal data remain distinct, and only
		// the very object held by the content model matches.
		if (model && model->getContent() == content) return index;
	}
	return -1;
}
