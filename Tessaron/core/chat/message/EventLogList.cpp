/*
 * Keeps the loaded part of a conversation's history as rows, newest at row 0, and extends it on
 * demand. A read starts in the GUI thread, posts a step through mCoreModelConnection to the engine
 * thread, which builds the entries, and then posts back a step that changes the rows, so mList is
 * touched in the GUI thread only. Searches get their hit from the rows or the engine, and load the
 * history back to it when it is not yet a row. While a read is under way, mReading or isUpdating
 * keeps rows from being trimmed.
 */
#include "EventLogList.hpp"

#include <QJSEngine>
#include <algorithm>

#include <tessaron/chat.hh>

#include "ChatMessageCore.hpp"
#include "EventLogCore.hpp"
#include "EventLogGui.hpp"
#include "core/App.hpp"
#include "core/chat/ChatCore.hpp"
#include "core/chat/ChatGui.hpp"
#include "model/chat/ChatModel.hpp"
#include "model/chat/message/ChatMessageModel.hpp"
#include "model/chat/message/EventLogModel.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
// Messages and the room events the history shows, as the engine's history filter names them.
constexpr int SearchLoadFilter = static_cast<int>(tessaron::ChatRoom::HistoryFilter::ChatMessage) |
                                 static_cast<int>(tessaron::ChatRoom::HistoryFilter::InfoNoDevice);

// Null at any stage (no entry, no model) gives a null event, which rowOfEvent answers with -1.
EventLogList::Event eventOf(const QSharedPointer<EventLogCore> &entry) {
	const auto model = entry ? entry->getModel() : nullptr;
	return model ? model->getEventLog() : nullptr;
}
} // namespace

// setSelf comes last because the connection to the engine is made from the shared pointer, which
// does not exist yet inside the constructor.
QSharedPointer<EventLogList> EventLogList::create() {
	QSharedPointer<EventLogList> list(new EventLogList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	list->setSelf(list);
	return list;
}

EventLogList::EventLogList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	// loadNextPage needs the number of rows in the engine thread, where mList must not be read, so
	// a copy follows each change of the row count.
	auto count = [this]() { mRowCount = rowCount(); };
	connect(this, &EventLogList::rowsInserted, this, count);
	connect(this, &EventLogList::rowsRemoved, this, count);
	connect(this, &EventLogList::modelReset, this, count);
}

EventLogList::~EventLogList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void EventLogList::setSelf(QSharedPointer<EventLogList> me) {
	mCoreModelConnection = SafeConnection<EventLogList, CoreModel>::create(me, CoreModel::getInstance());
	mCoreModelConnection->makeConnectToCore(&EventLogList::lUpdate,
	                                        [this]() { whenNotUpdating([this]() { loadFirstPage(); }); });
	// Brings a new list to its settled state: with no conversation set, loadFirstPage leaves it
	// empty and not updating.
	emit lUpdate();
}

// ---- the conversation

QSharedPointer<ChatCore> EventLogList::getChatCore() const {
	return mChatCore;
}

// Follows another conversation, or none if null. The former one is disconnected first, otherwise
// its new events would still be inserted among the rows of the next. The rows themselves change
// when the reload asked for by lUpdate runs.
void EventLogList::setChatCore(QSharedPointer<ChatCore> chatCore) {
	if (mChatCore == chatCore) return;
	if (mChatCore) {
		disconnect(mChatCore.get(), &ChatCore::eventsInserted, this, nullptr);
		disconnect(mChatCore.get(), &ChatCore::eventListCleared, this, nullptr);
	}
	mChatCore = chatCore;
	if (mChatCore) {
		connect(mChatCore.get(), &ChatCore::eventListCleared, this, [this]() { resetData(); });
		connect(mChatCore.get(), &ChatCore::eventsInserted, this, &EventLogList::insertEvents);
	}
	emit lUpdate();
	emit chatGuiChanged();
}

void EventLogList::setChatGui(ChatGui *chat) {
	setChatCore(chat ? chat->getSharedCore() : nullptr);
}

ChatGui *EventLogList::getChat() const {
	return mChatCore ? new ChatGui(mChatCore) : nullptr;
}

int EventLogList::getDisplayItemsStep() const {
	return mDisplayItemsStep;
}

// The rows stay as they are: the new step counts from the next page read, and in the number of
// rows keepToPagesRead retains.
void EventLogList::setDisplayItemsStep(int step) {
	if (mDisplayItemsStep == step) return;
	mDisplayItemsStep = step;
	emit displayItemsStepChanged();
}

bool EventLogList::isAtNewestEnd() const {
	return mAtNewestEnd;
}

void EventLogList::setAtNewestEnd(bool atNewestEnd) {
	mAtNewestEnd = atNewestEnd;
}

// ---- pages

QList<QSharedPointer<EventLogCore>>
EventLogList::entriesOf(const std::list<std::shared_ptr<tessaron::EventLog>> &events,
                        const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	// Prepending reverses the engine's order, so events e1, e2, e3 become the rows e3, e2, e1,
	// newest on top.
	QList<QSharedPointer<EventLogCore>> entries;
	for (const auto &event : events) {
		if (!event) continue;
		auto entry = EventLogCore::create(event, chatRoom);
		// The message is tested first because a message entry normally has mHandled false;
		// isHandled only decides for events without a message.
		if (event->getChatMessage() || entry->isHandled()) entries.prepend(entry);
	}
	return entries;
}

// Runs the request at once when no reload is under way, otherwise after it ends. The disconnect
// below covers every connection from isUpdatingChanged to this object, so another use of that
// signal by the list itself would be lost with it.
void EventLogList::whenNotUpdating(std::function<void()> request) {
	if (!isUpdating()) {
		request();
		return;
	}
	// Whatever waits during a reload comes down to one request after it: the first to run drops the others.
	connect(this, &EventLogList::isUpdatingChanged, this, [this, request]() {
		if (isUpdating()) return;
		disconnect(this, &EventLogList::isUpdatingChanged, this, nullptr);
		request();
	});
}

// Replaces all rows by the newest page. The old rows are disconnected first because their messages
// can live on in handles held elsewhere and would go on signalling to this list.
void EventLogList::loadFirstPage() {
	setIsUpdating(true);
	for (const auto &entry : getSharedList<EventLogCore>())
		disconnectItem(entry);
	const auto chatModel = mChatCore ? mChatCore->getModel() : nullptr;
	// Without a conversation, or when the engine step cannot be posted, the list is empty and no longer updating.
	const bool posted = chatModel && mCoreModelConnection->tryLock();
	if (!posted) {
		beginResetModel();
		mList.clear();
		endResetModel();
		setIsUpdating(false);
		emit modelUpdated();
		return;
	}
	mCoreModelConnection->unlock();
	// Copied before the step is posted, so that a change of the setting meanwhile does not affect
	// this page.
	const int step = mDisplayItemsStep;
	mCoreModelConnection->invokeToModel([this, chatModel, step]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		const auto entries = entriesOf(chatModel->getHistoryRange(0, step), chatModel->getMonitor());
		mCoreModelConnection->invokeToCore([this, entries]() {
			beginResetModel();
			mList.clear();
			for (const auto &entry : entries) {
				connectItem(entry);
				mList.append(entry.objectCast<QObject>());
			}
			endResetModel();
			// Pages are counted afresh, as the list now holds just the first one; keepToPagesRead
			// relies on this number.
			mPagesRead = 1;
			setIsUpdating(false);
			emit modelUpdated();
		});
	});
}

void EventLogList::displayMore() {
	whenNotUpdating([this]() { loadNextPage(); });
}

// Reads the page after the last row. mReading goes up before anything is posted and each way out
// of the engine step ends in endReading; a new early return there must do the same, or trimming
// would stay blocked.
void EventLogList::loadNextPage() {
	const auto chatModel = mChatCore ? mChatCore->getModel() : nullptr;
	if (!chatModel) return;
	++mReading;
	mCoreModelConnection->invokeToModel([this, chatModel]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		const int total = chatModel->getHistorySizeEvents();
		// The number of rows serves as the position in the history. With a step of 20 and 45
		// events, 20 rows ask for 20 to 40, 40 rows for 40 to 45, and 45 rows find nothing left.
		const int begin = mRowCount;
		const int end = std::min(begin + mDisplayItemsStep, total);
		if (begin >= end) {
			mCoreModelConnection->invokeToCore([this]() { endReading(); });
			return;
		}
		const auto entries = entriesOf(chatModel->getHistoryRange(begin, end), chatModel->getMonitor());
		mCoreModelConnection->invokeToCore([this, entries]() {
			// Events the history skips shift the positions: what is already a row is not added twice.
			QList<QSharedPointer<EventLogCore>> older;
			for (const auto &entry : entries)
				if (rowOfEvent(eventOf(entry)) < 0) older.append(entry);
			for (const auto &entry : older)
				connectItem(entry);
			add(older);
			++mPagesRead;
			endReading();
		});
	});
}

void EventLogList::endReading() {
	// A counter rather than a flag, since a page and a search can be reading together: when the
	// first of two ends, 1 remains and trimming still waits.
	--mReading;
}

// ---- changes

void EventLogList::insertEvents(const QList<QSharedPointer<EventLogCore>> &entries) {
	// What the view showed before the new rows: they may move it for a moment.
	const bool newestShown = mAtNewestEnd;
	// Each entry goes on top of the one before, so the batch has to come oldest first: a, b ends
	// as b at row 0 and a at row 1.
	for (const auto &entry : entries) {
		// An event the engine told of while the page that shows it was loading is not shown twice.
		if (!entry || get(entry.get()) || rowOfEvent(eventOf(entry)) >= 0) continue;
		connectItem(entry);
		prepend(entry.objectCast<QObject>());
		const auto message = entry->getChatMessageCore();
		// Emitted inside the loop, while the user's own message is still at row 0; a later entry
		// of the batch would push it down.
		if (message && !message->isRemoteMessage()) emit eventInsertedByUser(0);
	}
	// Only when the view was at the newest end, as trimming elsewhere could remove the rows the
	// user is looking at.
	if (newestShown) keepToPagesRead();
}

void EventLogList::keepToPagesRead() {
	// Two pages of 20 keep 40 rows, so with 43 the rows 40 to 42 go. Rows brought in by a search
	// do not raise mPagesRead and are trimmed as well. Before the first page is read there is
	// nothing to keep to, and the list is left alone.
	const int kept = mPagesRead * mDisplayItemsStep;
	if (mReading > 0 || isUpdating() || kept <= 0 || mList.size() <= kept) return;
	const auto entries = getSharedList<EventLogCore>();
	for (int row = kept; row < entries.size(); ++row)
		disconnectItem(entries[row]);
	removeRows(kept, int(entries.size()) - kept);
}

// Follows the message of a row; an entry without a message has nothing to follow. A signal
// connected here must also be dropped in disconnectItem, or rows that have left would still act on
// the list.
void EventLogList::connectItem(const QSharedPointer<EventLogCore> &item) {
	const auto message = item ? item->getChatMessageCore() : nullptr;
	if (!message) return;
	auto updateUnread = [this]() {
		if (mChatCore) emit mChatCore->lUpdateUnreadCount();
	};
	connect(message.get(), &ChatMessageCore::isReadChanged, this, updateUnread);
	connect(message.get(), &ChatMessageCore::isRetractedChanged, this, updateUnread);
	// Used only to compare identities. A shared pointer captured here would be held by the
	// message's own connection and keep the message alive.
	ChatMessageCore *raw = message.get();
	connect(message.get(), &ChatMessageCore::deleted, this, [this, raw]() {
		if (mChatCore) emit mChatCore->lUpdateLastMessage();
		// The row is looked up when the deletion happens, since insertions and trimming move rows
		// after the connection is made.
		for (const auto &entry : getSharedList<EventLogCore>())
			if (entry && entry->getChatMessageCorePointer() == raw) {
				remove(entry.get());
				return;
			}
	});
	// Weak for the same reason: the entry owns the message, whose connection would otherwise own
	// the entry in a cycle.
	QWeakPointer<EventLogCore> weak = item;
	connect(message.get(), &ChatMessageCore::edited, this, [this, weak]() {
		if (auto entry = weak.toStrongRef()) replaceEdited(entry);
	});
}

// Undoes connectItem for this list only; what other objects connected to the message stays.
void EventLogList::disconnectItem(const QSharedPointer<EventLogCore> &item) {
	const auto message = item ? item->getChatMessageCore() : nullptr;
	if (!message) return;
	disconnect(message.get(), &ChatMessageCore::isReadChanged, this, nullptr);
	disconnect(message.get(), &ChatMessageCore::deleted, this, nullptr);
	disconnect(message.get(), &ChatMessageCore::edited, this, nullptr);
	disconnect(message.get(), &ChatMessageCore::isRetractedChanged, this, nullptr);
}

// An entry does not change once built, so an edit is shown by building a second entry from the
// same event and putting it in place of the first. As the event is the same, rowOfEvent still
// finds the message afterwards.
void EventLogList::replaceEdited(const QSharedPointer<EventLogCore> &entry) {
	const auto chatModel = mChatCore ? mChatCore->getModel() : nullptr;
	const auto event = eventOf(entry);
	if (!chatModel || !event) return;
	mCoreModelConnection->invokeToModel([this, chatModel, entry, event]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		auto rebuilt = EventLogCore::create(event, chatModel->getMonitor());
		const auto message = event->getChatMessage();
		const bool isLast = message && message == chatModel->getLastChatMessage();
		mCoreModelConnection->invokeToCore([this, entry, rebuilt, isLast]() {
			// The old entry leaves: its message's later events are the new entry's business.
			disconnectItem(entry);
			connectItem(rebuilt);
			replace(entry, rebuilt);
			// The conversation keeps its own reference to its last message, which would otherwise
			// remain the core from before the edit.
			if (isLast && mChatCore) mChatCore->setLastMessage(rebuilt->getChatMessageCore());
		});
	});
}

// Goes from the last row, the oldest, towards row 0, so the result is the oldest unread message:
// with rows 0, 1 and 2 unread it gives 2. Only loaded rows count, and -1 means that none of them
// is unread.
int EventLogList::findFirstUnreadIndex() const {
	const auto entries = getSharedList<EventLogCore>();
	for (int row = int(entries.size()) - 1; row >= 0; --row) {
		const auto message = entries[row] ? entries[row]->getChatMessageCore() : nullptr;
		if (message && !message->isRead()) return row;
	}
	return -1;
}

// ---- searches

int EventLogList::rowOfEvent(const Event &event) const {
	if (!event) return -1;
	const auto entries = getSharedList<EventLogCore>();
	for (int row = 0; row < entries.size(); ++row)
		if (eventOf(entries[row]).get() == event.get()) return row;
	return -1;
}

EventLogList::Event EventLogList::oldestEvent() const {
	return mList.isEmpty() ? nullptr : eventOf(mList.last().objectCast<EventLogCore>());
}

// Searches from the given row in the given direction; an index outside the rows gives a null
// starting event. The answer comes later through messageWithFilterFound, as a row or -1.
void EventLogList::findChatMessageWithFilter(QString filter, int startIndex, bool forward, bool isFirstResearch) {
	const auto chatModel = mChatCore ? mChatCore->getModel() : nullptr;
	if (!chatModel) return;
	// A new search forgets the last hit, so that it may report the same message again.
	if (isFirstResearch) mLastFoundResult = nullptr;
	const auto start = startIndex >= 0 && startIndex < mList.size() ? mList.at(startIndex).objectCast<EventLogCore>()
	                                                                : QSharedPointer<EventLogCore>();
	const auto startMessage = start ? start->getChatMessageCore() : nullptr;
	qInfo().noquote() << log().arg(QStringLiteral("searching event starting from index")) << startIndex
	                  << "| event :" << (startMessage ? startMessage->getText() : QStringLiteral("null"))
	                  << "| filter :" << filter << "forward =" << (forward ? "true" : "false");
	const Event startEvent = eventOf(start);
	mCoreModelConnection->invokeToModel([this, chatModel, startEvent, filter, forward, isFirstResearch]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		Event hit = chatModel->searchMessageByText(filter, startEvent, forward);
		// Only the first search widens its scope: the other direction, then the whole history
		// without a starting event. A later one that finds nothing in its direction answers -1 at
		// once.
		if (!hit && isFirstResearch) {
			qInfo().noquote() << log().arg(QStringLiteral("not found, search backward"));
			hit = chatModel->searchMessageByText(filter, startEvent, !forward);
			if (!hit) {
				qInfo().noquote() << log().arg(QStringLiteral("not found, search in entire history"));
				hit = chatModel->searchMessageByText(filter, nullptr, forward);
			}
		}
		if (!hit) {
			qInfo().noquote() << log().arg(QStringLiteral("event not found at all in history"));
			mCoreModelConnection->invokeToCore([this]() { emit messageWithFilterFound(-1); });
			return;
		}
		qInfo().noquote() << log().arg(QStringLiteral("event with filter found")) << hit.get();
		mCoreModelConnection->invokeToCore([this, chatModel, hit]() {
			// The row is looked up after the return to the GUI thread, as rows may have changed
			// during the search.
			const int row = rowOfEvent(hit);
			if (row >= 0)
				reportFilterHit(row);
			else
				afterLoadingUpTo(chatModel, hit, [this](int loaded) { reportFilterHit(loaded); });
		});
	});
}

void EventLogList::reportFilterHit(int row) {
	if (row < 0) {
		emit messageWithFilterFound(-1);
		return;
	}
	const auto entry = mList.at(row).objectCast<EventLogCore>();
	// The same hit again means there is nothing further in that direction.
	const int result = entry == mLastFoundResult ? -1 : row;
	// Kept even when the answer was -1: if row 7 was reported and is hit twice more, both of those
	// answers are -1.
	mLastFoundResult = entry;
	emit messageWithFilterFound(result);
}

// Looks among the loaded rows first, which needs no engine step, and goes through the whole
// history only if that fails. Each outcome is told through foundMessagById, with -1 for a message
// not found or a list without conversation.
void EventLogList::findChatMessageById(const QString &messageId) {
	qInfo().noquote() << log().arg(QStringLiteral("Try to find message by id :")) << messageId;
	const auto entries = getSharedList<EventLogCore>();
	for (int row = 0; row < entries.size(); ++row) {
		const auto message = entries[row] ? entries[row]->getChatMessageCore() : nullptr;
		if (message && message->getMessageId() == messageId) {
			emit foundMessagById(row);
			return;
		}
	}
	const auto chatModel = mChatCore ? mChatCore->getModel() : nullptr;
	if (!chatModel) {
		emit foundMessagById(-1);
		return;
	}
	qInfo().noquote() << log().arg(QStringLiteral("Not found in displayed messages, search in entire history"));
	mCoreModelConnection->invokeToModel([this, chatModel, messageId]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		Event found;
		for (const auto &event : chatModel->getHistory()) {
			const auto message = event ? event->getChatMessage() : nullptr;
			if (message && Utils::coreStringToAppString(message->getMessageId()) == messageId) {
				found = event;
				break;
			}
		}
		if (!found) {
			qInfo().noquote() << log().arg(QStringLiteral("Not found in entire history, event must have been deleted"));
			mCoreModelConnection->invokeToCore([this]() { emit foundMessagById(-1); });
			return;
		}
		qInfo().noquote() << log().arg(QStringLiteral("Found in entire history, load messages up to it"));
		// The message exists but was not a row, so the history is loaded back to it before its row
		// can be given.
		mCoreModelConnection->invokeToCore([this, chatModel, found]() {
			afterLoadingUpTo(chatModel, found, [this](int row) {
				qInfo().noquote() << log().arg(QStringLiteral("Index corresponding to chat message id :")) << row;
				emit foundMessagById(row);
			});
		});
	});
}

// Calls answer in the GUI thread with the row of the event once it is loaded, or with -1. The
// connection is made before the engine step is posted, so the signal cannot come too early, and it
// is dropped before answering, so each search is answered once.
void EventLogList::afterLoadingUpTo(const std::shared_ptr<ChatModel> &chatModel,
                                    const Event &event,
                                    std::function<void(int)> answer) {
	// Each waiting search takes the answer about its own event only (or the answer that nothing could load).
	auto connection = std::make_shared<QMetaObject::Connection>();
	*connection =
	    connect(this, &EventLogList::messagesLoadedUpTo, this, [this, event, answer, connection](Event loaded) {
		    if (loaded && loaded.get() != event.get()) return;
		    disconnect(*connection);
		    answer(loaded ? rowOfEvent(loaded) : -1);
	    });
	// Taken here because the rows belong to the GUI thread; the engine step receives it as the
	// limit of what is already loaded.
	const Event oldest = oldestEvent();
	++mReading;
	mCoreModelConnection->invokeToModel(
	    [this, chatModel, event, oldest]() { loadMessagesUpTo(chatModel, event, oldest); });
}

// Loads what lies between the hit and the oldest row, plus some events around the hit so that it
// is not shown without context. It must be called with mReading already raised, since both of its
// ways out lower it.
void EventLogList::loadMessagesUpTo(const std::shared_ptr<ChatModel> &chatModel,
                                    const Event &event,
                                    const Event &oldest) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!chatModel) {
		// The null answer releases every waiting search, whichever event it was for.
		mCoreModelConnection->invokeToCore([this]() {
			endReading();
			emit messagesLoadedUpTo(nullptr);
		});
		return;
	}
	const auto chatRoom = chatModel->getMonitor();
	auto near = chatModel->getHistoryRangeNear(mItemsToLoadBeforeSearchResult, 0, event, SearchLoadFilter);
	const auto between = chatModel->getHistoryRangeBetween(event, oldest, SearchLoadFilter);
	// The stretch next to the existing rows goes first and the one around the hit after it, which
	// keeps the newest-first order when both are added below the rows.
	auto entries = entriesOf(between, chatRoom);
	entries.append(entriesOf(near, chatRoom));
	mCoreModelConnection->invokeToCore([this, entries, event]() {
		QList<QSharedPointer<EventLogCore>> older;
		for (const auto &entry : entries) {
			const auto entryEvent = eventOf(entry);
			// The two ranges can overlap each other or the rows, so an event is checked against
			// both the list and what was gathered so far.
			const bool known = rowOfEvent(entryEvent) >= 0 ||
			                   std::any_of(older.begin(), older.end(),
			                               [&](const auto &other) { return eventOf(other).get() == entryEvent.get(); });
			if (!known) older.append(entry);
		}
		for (const auto &entry : older)
			connectItem(entry);
		add(older);
		endReading();
		// Emitted after the rows are added, because the waiting answers look up the row of the
		// event right away.
		emit messagesLoadedUpTo(event);
	});
}

// ---- rows

QVariant EventLogList::data(const QModelIndex &index, int role) const {
	if (!index.isValid() || index.row() < 0 || index.row() >= mList.size()) return QVariant();
	const auto entry = mList.at(index.row()).objectCast<EventLogCore>();
	if (!entry) return QVariant();
	if (role == Qt::DisplayRole) return handleAt<EventLogGui, EventLogCore>(index.row());
	if (role == Qt::DisplayRole + 1) {
		if (entry->getChatMessageCore()) return QStringLiteral("chatMessage");
		if (entry->getCallHistoryCore()) return QStringLiteral("callLog");
		return entry->isEphemeralRelated() ? QStringLiteral("ephemeralEvent") : QStringLiteral("event");
	}
	return QVariant();
}

// QML reads the roles by these names, so they must stay in step with the role numbers tested in
// data.
QHash<int, QByteArray> EventLogList::roleNames() const {
	return {{Qt::DisplayRole, "modelData"}, {Qt::DisplayRole + 1, "eventType"}};
}
