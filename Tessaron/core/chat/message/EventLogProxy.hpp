// The model of a conversation's message list: the rows of its own EventLogList, unchanged and in their order,
// with the view's requests (conversation, page size, more pages, searches, marking read) passed on and the
// rows the list reports turned into its own. Tells the user when a quoted message is no longer in the
// history. GUI thread only.
#pragma once

#include <QSharedPointer>
#include <QSortFilterProxyModel>

#include "EventLogList.hpp"
#include "tool/AbstractObject.hpp"

class ChatGui;
class EventLogCore;
class EventLogGui;

class EventLogProxy : public QSortFilterProxyModel, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/chat/ChatGui.hpp")
	Q_MOC_INCLUDE("core/chat/message/EventLogGui.hpp")
	Q_PROPERTY(int count READ getCount NOTIFY countChanged)
	Q_PROPERTY(ChatGui *chatGui READ getChatGui WRITE setChatGui NOTIFY chatGuiChanged)
	Q_PROPERTY(int initialDisplayItems READ getInitialDisplayItems WRITE setInitialDisplayItems NOTIFY
	               initialDisplayItemsChanged)
	Q_PROPERTY(int maxDisplayItems READ getMaxDisplayItems WRITE setMaxDisplayItems NOTIFY maxDisplayItemsChanged)
	Q_PROPERTY(int displayItemsStep READ getDisplayItemsStep WRITE setDisplayItemsStep NOTIFY displayItemsStepChanged)
	Q_PROPERTY(QString filterText READ getFilterText WRITE setFilterText NOTIFY filterTextChanged)
	// Set by the view while it shows the newest rows: new rows then push the oldest out beyond the pages read.
	Q_PROPERTY(bool atNewestEnd READ isAtNewestEnd WRITE setAtNewestEnd NOTIFY atNewestEndChanged)

public:
	explicit EventLogProxy(QObject *parent = nullptr);
	~EventLogProxy() override;

	void setSourceModel(QAbstractItemModel *sourceModel) override;

	ChatGui *getChatGui() const;
	void setChatGui(ChatGui *chat);
	virtual int getCount() const;
	int getInitialDisplayItems() const;
	void setInitialDisplayItems(int initialItems);
	int getMaxDisplayItems() const;
	void setMaxDisplayItems(int maxItems);
	int getDisplayItemsStep() const;
	void setDisplayItemsStep(int step);
	QString getFilterText() const;
	void setFilterText(const QString &filter);
	bool isAtNewestEnd() const;
	void setAtNewestEnd(bool atNewestEnd);
	// `maxCount` when it is not negative and below `listCount`, else `listCount`.
	static int getDisplayCount(int listCount, int maxCount);
	int getDisplayCount(int listCount) const;

	Q_INVOKABLE void displayMore();
	// Raises the display limit so that this row counts as shown.
	Q_INVOKABLE void loadUntil(int index);
	// A new handle on the entry of that row; null outside the rows.
	Q_INVOKABLE EventLogGui *getEventAtIndex(int i);
	// The row of the oldest unread message, 0 when none.
	Q_INVOKABLE int findFirstUnreadIndex();
	Q_INVOKABLE void markIndexAsRead(int proxyIndex);
	// The next row holding the filter text from `startIndex` (forward: toward newer messages), answered by
	// indexWithFilterFound.
	Q_INVOKABLE void findIndexCorrespondingToFilter(int startIndex, bool forward = true, bool isFirstResearch = true);
	// Answered by foundMessagById, or by an error toast when the history no longer holds it.
	Q_INVOKABLE void findChatMessageById(QString messageId);

	QSharedPointer<EventLogCore> getAt(int i) const;
	QSharedPointer<EventLogCore> getEventCoreAtIndex(int i) const;

	DECLARE_ABSTRACT_OBJECT(EventLogProxy)

signals:
	void countChanged();
	void chatGuiChanged();
	void initialDisplayItemsChanged();
	void maxDisplayItemsChanged();
	void displayItemsStepChanged();
	void filterTextChanged();
	void atNewestEndChanged();
	void eventInsertedByUser(int index);
	void indexWithFilterFound(int index);
	void foundMessagById(int index);
	void modelUpdated();

private:
	EventLogList *list() const;
	int toProxyRow(int listRow) const;

	QSharedPointer<EventLogList> mList;
	QList<QMetaObject::Connection> mListConnections;
	int mInitialDisplayItems = -1;
	int mMaxDisplayItems = -1;
	int mDisplayItemsStep = 5;
	QString mFilterText;
};
