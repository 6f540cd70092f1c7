// The history of one conversation, newest first (row 0): the first page when the conversation is set, older
// pages on request, new entries in front as the conversation announces them (while the view shows the newest rows,
// no more rows than the pages read: the oldest go), an edited message replaced in place, a deleted one removed.
// Searches the history by text and by message identifier, loading older history down to the hit so that it gets a row.
// GUI thread; the engine reads run in the engine thread.
#pragma once

#include <QSharedPointer>
#include <atomic>
#include <memory>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class ChatCore;
class ChatGui;
class ChatModel;
class CoreModel;
class EventLogCore;
namespace tessaron {
class ChatRoom;
class EventLog;
} // namespace tessaron

class EventLogList : public ListProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/chat/ChatGui.hpp")
public:
	using Event = std::shared_ptr<const tessaron::EventLog>;

	static QSharedPointer<EventLogList> create();
	explicit EventLogList(QObject *parent = nullptr);
	~EventLogList() override;
	void setSelf(QSharedPointer<EventLogList> me);

	QSharedPointer<ChatCore> getChatCore() const;
	void setChatCore(QSharedPointer<ChatCore> chatCore);
	void setChatGui(ChatGui *chat);
	// A new handle on the conversation; null without one.
	ChatGui *getChat() const;

	int getDisplayItemsStep() const;
	void setDisplayItemsStep(int step);
	// Whether the view shows the newest rows: only then do the oldest rows go as new ones come.
	bool isAtNewestEnd() const;
	void setAtNewestEnd(bool atNewestEnd);
	// The next older page, after the last row.
	void displayMore();
	// The row of the oldest unread message; -1 when every message is read.
	int findFirstUnreadIndex() const;

	// The next message holding `filter` from row `startIndex` (forward: toward newer ones); answered by
	// messageWithFilterFound.
	void findChatMessageWithFilter(QString filter, int startIndex, bool forward = true, bool isFirstResearch = true);
	// Answered by foundMessagById.
	void findChatMessageById(const QString &messageId);

	void connectItem(const QSharedPointer<EventLogCore> &item);
	void disconnectItem(const QSharedPointer<EventLogCore> &item);

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
	QHash<int, QByteArray> roleNames() const override;

	DECLARE_ABSTRACT_OBJECT(EventLogList)

signals:
	void lUpdate();
	void modelUpdated();
	void eventInsertedByUser(int index);
	// The row of the hit; -1 for none, or for the same hit as the last time.
	void messageWithFilterFound(int index);
	// The row of the message; -1 when the history does not hold it.
	void foundMessagById(int index);
	// The rows now reach this event; null when nothing could be loaded.
	void messagesLoadedUpTo(Event event);
	void chatGuiChanged();
	void displayItemsStepChanged();

private:
	// Engine thread: the entries the history shows for these events (oldest first), newest first.
	static QList<QSharedPointer<EventLogCore>> entriesOf(const std::list<std::shared_ptr<tessaron::EventLog>> &events,
	                                                     const std::shared_ptr<tessaron::ChatRoom> &chatRoom);
	void loadFirstPage();
	void loadNextPage();
	// Runs `request` once no reload is under way.
	void whenNotUpdating(std::function<void()> request);
	void insertEvents(const QList<QSharedPointer<EventLogCore>> &entries);
	// A conversation left open all day receives many messages: the rows stay as many as the pages read, the oldest
	// going (read again as the next page). Not while older rows are being read: they follow the present ones.
	void keepToPagesRead();
	// The rows of a read of older history came (or nothing will): the rows may be cut again.
	void endReading();
	void replaceEdited(const QSharedPointer<EventLogCore> &entry);
	// The row whose entry stands for this engine event; -1 when none.
	int rowOfEvent(const Event &event) const;
	Event oldestEvent() const;
	// Engine thread: appends the history down to `event` (and a few older events), then messagesLoadedUpTo.
	void loadMessagesUpTo(const std::shared_ptr<ChatModel> &chatModel, const Event &event, const Event &oldest);
	// Runs `answer` with the row of `event` once the rows reach it (-1 when they never will).
	void
	afterLoadingUpTo(const std::shared_ptr<ChatModel> &chatModel, const Event &event, std::function<void(int)> answer);
	void reportFilterHit(int row);

	QSharedPointer<ChatCore> mChatCore;
	QSharedPointer<SafeConnection<EventLogList, CoreModel>> mCoreModelConnection;
	// Read by the engine-thread steps of a next page: the page size and the rows at that moment.
	std::atomic<int> mDisplayItemsStep{0};
	std::atomic<int> mRowCount{0};
	int mItemsToLoadBeforeSearchResult = 3;
	int mPagesRead = 0;
	// Reads of older history under way.
	int mReading = 0;
	bool mAtNewestEnd = false;
	QSharedPointer<EventLogCore> mLastFoundResult;
};
