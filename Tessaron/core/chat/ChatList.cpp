/*
 * Keeps the rows in the GUI thread while the room searches run in the engine thread. A request
 * goes through lUpdate to reload, which posts load; the result comes back to applyLoad, which
 * replaces the rows. loadMore posts the same load, but its result goes to appendLoad, which adds
 * what is missing. Engine events take another path: checkRoom tests the room, then addChatInList
 * appends it. The window and loading flags stay in the GUI thread; the filter text is read from
 * both threads, under its lock.
 */
#include "ChatList.hpp"

#include <QJSEngine>
#include <QSet>
#include <QTimer>

#include <tessaron/account.hh>
#include <tessaron/chat.hh>
#include <tessaron/core.hh>

#include "ChatCore.hpp"
#include "ChatGui.hpp"
#include "core/App.hpp"
#include "core/account/AccountCore.hpp"
#include "core/account/AccountList.hpp"
#include "model/chat/ChatModel.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/SavedMessages.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/CoreRegistry.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
// The rooms a window first holds; each wider window holds twice as many.
constexpr int WindowRooms = 50;

// Engine thread: the first `count` rooms matching the filter, those the views put first ahead (the conversation
// with oneself, the pinned ones).
tessaron::Account::ChatRoomSearch windowSearch(const QString &filter, int count) {
	tessaron::Account::ChatRoomSearch search;
	search.filter = Utils::appStringToCoreString(filter);
	search.firstPeerUser = SavedMessages::mUsername;
	search.firstIdentifiers = ChatModel::pinnedIdentifiers();
	search.count = count;
	return search;
}
} // namespace

QSharedPointer<ChatList> ChatList::create() {
	// The destructor insists on the GUI thread, so the last reference goes through deferDeletion
	// instead of a plain delete.
	QSharedPointer<ChatList> list(new ChatList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	// Joined only now: the connection needs the shared pointer, which does not exist yet inside
	// the constructor.
	list->setSelf(list);
	return list;
}

ChatList::ChatList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ChatList::~ChatList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	// The handlers capture a bare `this`, so they are cut before the members they use go away.
	if (mModelConnection) mModelConnection->disconnect();
	mModelConnection = nullptr;
}

void ChatList::setSelf(QSharedPointer<ChatList> me) {
	mModelConnection = SafeConnection<ChatList, CoreModel>::create(me, CoreModel::getInstance());
	// Weak, because a strong pointer captured by a handler of this same connection would keep the
	// connection alive as long as the handler.
	QWeakPointer<SafeConnection<ChatList, CoreModel>> connection = mModelConnection;
	mModelConnection->makeConnectToCore(&ChatList::lUpdate, [this]() { reload(); });
	mModelConnection->makeConnectToModel(&CoreModel::defaultAccountChanged, [this, connection]() {
		if (auto locked = connection.toStrongRef()) locked->invokeToCore([this]() { emit lUpdate(); });
	});
	// For a room already listed, this and the next two handlers change nothing: addChatInList
	// finds its identifier and returns. Its row is refreshed by the signals of its own ChatCore.
	mModelConnection->makeConnectToModel(
	    &CoreModel::messageReceived,
	    [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	           const std::shared_ptr<tessaron::ChatMessage> &) { checkRoom(chatRoom, false); });
	mModelConnection->makeConnectToModel(
	    &CoreModel::messagesReceived,
	    [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	           const std::list<std::shared_ptr<tessaron::ChatMessage>> &) { checkRoom(chatRoom, false); });
	mModelConnection->makeConnectToModel(
	    &CoreModel::newMessageReaction,
	    [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	           const std::shared_ptr<tessaron::ChatMessage> &,
	           const std::shared_ptr<const tessaron::ChatMessageReaction> &) { checkRoom(chatRoom, false); });
	mModelConnection->makeConnectToModel(&CoreModel::chatRoomStateChanged,
	                                     [this](const std::shared_ptr<tessaron::Core> &,
	                                            const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                                            tessaron::ChatRoom::State state) {
		                                     if (state != tessaron::ChatRoom::State::Created) return;
		                                     auto coreModel = CoreModel::getInstance();
		                                     // Only the room this application asked for is selected once created; any
		                                     // creation ends the wait.
		                                     const bool ours = coreModel->mChatRoomBeingCreated == chatRoom;
		                                     coreModel->mChatRoomBeingCreated = nullptr;
		                                     // `ours` becomes emitAddSignal, so chatAdded goes out
		                                     // for that room alone, and only if it passes
		                                     // checkRoom and was not listed yet.
		                                     checkRoom(chatRoom, ours);
	                                     });
	mModelConnection->makeConnectToCore(&ChatList::filterChanged, [this](QString filter) {
		{
			// The inner block frees the lock before lUpdate is emitted: reload reads the text
			// through filter(), and this mutex cannot be locked twice by one thread.
			QMutexLocker locker(&mFilterLock);
			mFilter = filter;
		}
		emit lUpdate();
	});
	// The first load. It must follow the connections above, or no handler would hear it.
	emit lUpdate();
}

QString ChatList::filter() const {
	QMutexLocker locker(&mFilterLock);
	return mFilter;
}

void ChatList::reload() {
	if (isUpdating()) {
		// Every request made during a reload comes down to one more reload after it.
		connect(this, &ChatList::isUpdatingChanged, this, [this]() {
			if (isUpdating()) return;
			// Removes all the waiting handlers at once: three requests during one reload leave
			// three of them, and the first to run drops the others and emits lUpdate once.
			disconnect(this, &ChatList::isUpdatingChanged, this, nullptr);
			emit lUpdate();
		});
		return;
	}
	setIsUpdating(true);
	// A load that cannot be posted would leave the list marked as updating for good.
	if (!mModelConnection || !mModelConnection->tryLock()) {
		setIsUpdating(false);
		return;
	}
	mModelConnection->unlock();
	const QString text = filter();
	mWindow = WindowRooms;
	// Makes appendLoad drop a wider window still on its way, whose rows belong to the list being
	// replaced.
	mLoadingMore = false;
	mModelConnection->invokeToModel([this, text, window = mWindow]() { load(text, window, false); });
}

bool ChatList::getHaveMore() const {
	return mHaveMore;
}

void ChatList::loadMore() {
	// Refused during a reload, which is about to replace the rows and has already set the window
	// back.
	if (!mHaveMore || mLoadingMore || isUpdating() || !mModelConnection) return;
	mLoadingMore = true;
	// The whole wider window is searched again, not just its new part: 50 becomes 100, the first
	// 100 rooms come back, and appendLoad skips those already listed.
	mWindow *= 2;
	mModelConnection->invokeToModel([this, text = filter(), window = mWindow]() { load(text, window, true); });
}

void ChatList::markAllAsRead() {
	if (!mModelConnection) return;
	// The text is read here, at the time of the request, so a filter changed before the engine
	// thread gets to it does not alter which rooms are marked.
	mModelConnection->invokeToModel([text = filter()]() {
		auto core = CoreModel::getInstance()->getCore();
		const auto account = core ? core->getDefaultAccount() : nullptr;
		if (!account) return;
		tessaron::Account::ChatRoomSearch unread;
		unread.filter = Utils::appStringToCoreString(text);
		unread.unreadOnly = true;
		for (const auto &room : account->findChatRooms(unread))
			room->markAsRead();
	});
}

void ChatList::load(const QString &filter, int window, bool more) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::getInstance()->getCore();
	const auto account = core ? core->getDefaultAccount() : nullptr;
	QList<QSharedPointer<ChatCore>> chats;
	bool haveMore = false;
	if (account)
		for (const auto &chatRoom : account->findChatRooms(windowSearch(filter, window), &haveMore))
			chats.append(createChatCore(chatRoom));
	// Posted even without a default account: the empty result then clears the rows and ends the
	// updating state, which would otherwise hold back every later reload.
	mModelConnection->invokeToCore([this, chats, haveMore, more]() {
		if (more)
			appendLoad(chats, haveMore);
		else
			applyLoad(chats, haveMore);
	});
}

void ChatList::appendLoad(const QList<QSharedPointer<ChatCore>> &chats, bool haveMore) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	// A reload started since replaces the rows: this wider window is not wanted.
	if (!mLoadingMore) return;
	mLoadingMore = false;
	// Rows may also have come from checkRoom, outside any window, so new rooms are told by
	// identifier and not by position.
	QSet<QString> listed;
	for (const auto &chat : getSharedList<ChatCore>())
		if (chat) listed.insert(chat->getIdentifier());
	QList<QSharedPointer<ChatCore>> added;
	for (const auto &chat : chats) {
		if (!chat || chat->getIdentifier().isEmpty() || listed.contains(chat->getIdentifier())) continue;
		connectItem(chat);
		added.append(chat);
	}
	add<ChatCore>(added);
	setHaveMore(haveMore);
}

void ChatList::setHaveMore(bool haveMore) {
	if (haveMore == mHaveMore) return;
	mHaveMore = haveMore;
	emit haveMoreChanged();
}

// True when this conversation goes above the other. A pinned one updated at 100 precedes an
// unpinned one updated at 900; of two unpinned ones, 900 precedes 100. Full equality gives false
// both ways, as sorting requires.
bool ChatList::Rank::operator<(const Rank &other) const {
	if (savedMessages != other.savedMessages) return savedMessages;
	if (pinned != other.pinned) return pinned;
	return updatedMs > other.updatedMs;
}

void ChatList::applyLoad(const QList<QSharedPointer<ChatCore>> &chats, bool haveMore) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	beginResetModel();
	// Conversation objects are shared, so a room present before and after the reload is the same
	// object. Without this step it would be connected twice and each of its signals handled twice.
	for (const auto &chat : getSharedList<ChatCore>())
		if (chat) disconnectItem(chat);
	mList.clear();
	for (const auto &chat : chats) {
		connectItem(chat);
		mList.append(chat.objectCast<QObject>());
	}
	endResetModel();
	setHaveMore(haveMore);
	// Comes last: the reload requests waiting for this change are answered from here and must find
	// the rows complete.
	setIsUpdating(false);
}

void ChatList::checkRoom(const std::shared_ptr<tessaron::ChatRoom> &chatRoom, bool emitAddSignal) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::getInstance()->getCore();
	const auto account = core ? core->getDefaultAccount() : nullptr;
	if (!account || !chatRoom) return;
	if (chatRoom->getAccount() != account) {
		qInfo().noquote() << log().arg(QStringLiteral("Chat room to add does not refer to current account, return"));
		return;
	}
	if (chatRoom->getConferenceInfo()) {
		qWarning().noquote() << log().arg(QStringLiteral("Chatroom to add is a conference, return"));
		return;
	}
	const auto identifier = chatRoom->getIdentifier();
	// Without a filter every room of the account matches; with one, the room comes first among the matching ones
	// when it is one of them.
	const QString text = filter();
	tessaron::Account::ChatRoomSearch search;
	search.filter = Utils::appStringToCoreString(text);
	search.firstIdentifiers = {identifier};
	// One result decides: a matching room heads the list, so another identifier in front, or an
	// empty list, means that it does not match.
	search.count = 1;
	const auto first =
	    text.isEmpty() ? std::list<std::shared_ptr<tessaron::ChatRoom>>{chatRoom} : account->findChatRooms(search);
	if (first.empty() || first.front()->getIdentifier() != identifier) {
		qInfo().noquote() << log().arg(QStringLiteral("Chat room to add does not match the current filter, return"));
		return;
	}
	auto chat = createChatCore(chatRoom);
	// Duplicates are looked for in the GUI thread, where the rows live.
	mModelConnection->invokeToCore([this, chat, emitAddSignal]() { addChatInList(chat, emitAddSignal); });
}

bool ChatList::addChatInList(QSharedPointer<ChatCore> chatCore, bool emitAddSignal) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	if (!chatCore || chatCore->getIdentifier().isEmpty()) {
		qWarning().noquote() << log().arg(
		    QStringLiteral("ChatRoom with invalid identifier cannot be added to the list, return"));
		return false;
	}
	const QString identifier = chatCore->getIdentifier();
	// Two events can each post the same new room before either is handled; the second one stops
	// here.
	for (const auto &chat : getSharedList<ChatCore>())
		if (chat && chat->getIdentifier() == identifier) return false;
	connectItem(chatCore);
	qInfo().noquote() << log().arg(QStringLiteral("Add ChatRoom")) << chatCore->getTitle();
	add(chatCore);
	// Emitted after the row exists, so a receiver can already find it with findChatIndex.
	if (emitAddSignal) emit chatAdded(chatCore);
	return true;
}

QSharedPointer<ChatCore> ChatList::createChatCore(const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	mustBeInTessaronThread(QStringLiteral("ChatList::createChatCore"));
	// Engine thread: the conversation objects made so far, by room.
	static CoreRegistry<tessaron::ChatRoom, ChatCore> cores;
	return cores.coreOf(chatRoom,
	                    [](const std::shared_ptr<tessaron::ChatRoom> &room) { return ChatCore::create(room); });
}

void ChatList::connectItem(QSharedPointer<ChatCore> chat) {
	// The handlers capture the bare pointer; a shared one, held by the object's own connections,
	// would keep the conversation alive.
	ChatCore *raw = chat.get();
	// `deleted` comes from the engine thread: the removal waits for the GUI thread.
	connect(
	    raw, &ChatCore::deleted, this,
	    [this, raw]() {
		    // Does nothing when the conversation has left the list. Otherwise `listed` holds it
		    // alive while its row and connections are removed.
		    if (auto listed = get(raw).objectCast<ChatCore>()) {
			    disconnectItem(listed);
			    remove(raw);
		    }
	    },
	    static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::SingleShotConnection));
	connect(raw, &ChatCore::unreadMessagesCountChanged, this, [this, raw]() {
		refreshRow(raw);
		auto accounts = App::getInstance()->getAccountList();
		if (auto account = accounts ? accounts->getDefaultAccountCore() : nullptr)
			emit account->lRefreshNotifications();
	});
	connect(raw, &ChatCore::lastUpdatedTimeChanged, this, [this, raw]() { refreshRow(raw); });
	connect(raw, &ChatCore::lastMessageChanged, this, [this, raw]() { refreshRow(raw); });
	connect(raw, &ChatCore::pinnedChanged, this, [this, raw]() { refreshRow(raw); });
}

// Must name the same signals as connectItem: one added there and forgotten here would stay
// connected after the row is gone. Only this list's connections are cut, not those of other
// holders.
void ChatList::disconnectItem(QSharedPointer<ChatCore> chat) {
	ChatCore *raw = chat.get();
	disconnect(raw, &ChatCore::deleted, this, nullptr);
	disconnect(raw, &ChatCore::unreadMessagesCountChanged, this, nullptr);
	disconnect(raw, &ChatCore::lastUpdatedTimeChanged, this, nullptr);
	disconnect(raw, &ChatCore::lastMessageChanged, this, nullptr);
	disconnect(raw, &ChatCore::pinnedChanged, this, nullptr);
}

void ChatList::refreshRow(ChatCore *chat) {
	// The row is looked up when the timer fires, as rows may have moved by then; -1 means it was
	// removed and nothing is told. The empty role list stands for all roles.
	QTimer::singleShot(0, this, [this, chat]() {
		int row = -1;
		get(chat, &row);
		if (row >= 0) emit dataChanged(index(row, 0), index(row, 0), {});
	});
}

int ChatList::findChatIndex(ChatGui *chatGui) const {
	const auto core = chatGui ? chatGui->getCore() : nullptr;
	if (!core) return -1;
	// Identifiers are compared, not pointers, so a handle on another object of the same room still
	// finds the row.
	const QString identifier = core->getIdentifier();
	const auto chats = getSharedList<ChatCore>();
	for (int row = 0; row < chats.size(); ++row)
		if (chats[row] && chats[row]->getIdentifier() == identifier) return row;
	return -1;
}

QVariant ChatList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role)) return QVariant();
	return handleAt<ChatGui, ChatCore>(index.row());
}
