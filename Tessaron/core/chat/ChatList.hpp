// The conversations of the default account, one ChatCore per row, in the order they came in (ChatProxy sorts
// them). The rows are a window of the matching rooms in the order the views show them: the first ones at a
// (re)load, twice as many each time a view asks for more (loadMore), so that a long list of rooms is never made
// into objects whole. Reloaded from the engine on request (start, default account change, filter text), grown by
// one row when a room the list does not hold shows activity (a received message, a reaction, a room just
// created), shrunk when a room is deleted. GUI thread; the engine work runs in the engine thread.
#pragma once

#include <QMutex>
#include <QSharedPointer>
#include <memory>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class ChatCore;
class ChatGui;
class CoreModel;
namespace tessaron {
class ChatRoom;
}

class ChatList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	// The list in the GUI thread, joined to the engine side and asked for its first load.
	static QSharedPointer<ChatList> create();
	explicit ChatList(QObject *parent = nullptr);
	~ChatList() override;
	void setSelf(QSharedPointer<ChatList> me);

	// The row of the conversation with the same room identifier as the handle's; -1 when none (or no handle).
	int findChatIndex(ChatGui *chatGui) const;
	// Appends the conversation unless its room is listed already (or has no identifier).
	bool addChatInList(QSharedPointer<ChatCore> chatCore, bool emitAddSignal);
	// Engine thread: the room's one conversation object, shared by every list, the notifications and whoever holds
	// it; made when nobody holds one.
	static QSharedPointer<ChatCore> createChatCore(const std::shared_ptr<tessaron::ChatRoom> &chatRoom);
	void connectItem(QSharedPointer<ChatCore> chat);
	void disconnectItem(QSharedPointer<ChatCore> chat);

	// Matching rooms beyond the window.
	bool getHaveMore() const;
	// Widens the window and appends the rooms it gains (once at a time).
	void loadMore();
	// Marks every matching room read, in the window or beyond it.
	void markAllAsRead();
	// Where a conversation stands in the views: the conversation with oneself first, then the pinned ones, then the
	// others, each group newest first. The engine picks a window's rooms in the same order.
	struct Rank {
		bool savedMessages = false;
		bool pinned = false;
		qint64 updatedMs = 0;
		bool operator<(const Rank &other) const;
	};

	// The row's conversation in its handle, the same while the row holds it.
	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(ChatList)

signals:
	void lUpdate();
	// Stores the text the engine matches rooms against, then reloads (also for the same text).
	void filterChanged(QString filter);
	void chatAdded(QSharedPointer<ChatCore> chatCore);
	void haveMoreChanged();

private:
	void reload();
	// Engine thread: the first `window` of the default account's rooms matching `filter`; `more`: appended to the
	// rows, not in their place.
	void load(const QString &filter, int window, bool more);
	void applyLoad(const QList<QSharedPointer<ChatCore>> &chats, bool haveMore);
	void appendLoad(const QList<QSharedPointer<ChatCore>> &chats, bool haveMore);
	void setHaveMore(bool haveMore);
	// Engine thread: adds the room when it belongs to the default account, is no meeting and matches the filter.
	void checkRoom(const std::shared_ptr<tessaron::ChatRoom> &chatRoom, bool emitAddSignal);
	// Tells the views on a later pass that the conversation's row changed.
	void refreshRow(ChatCore *chat);
	// The filter as the engine thread reads it.
	QString filter() const;

	QString mFilter;
	mutable QMutex mFilterLock;
	// GUI thread: the rooms a load asks for, whether more match, and a wider window on its way.
	int mWindow = 0;
	bool mHaveMore = false;
	bool mLoadingMore = false;
	QSharedPointer<SafeConnection<ChatList, CoreModel>> mModelConnection;
};
