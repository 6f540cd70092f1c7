// The conversations of the default account, one ChatCore per row, in the order they came in (ChatProxy sorts
// them). Reloaded from the engine on request (start, default account change, filter text), grown by one row
// when a room the list does not hold shows activity (a received message, a reaction, a room just created),
// shrunk when a room is deleted. GUI thread; the engine work runs in the engine thread.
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

	// The row's conversation in its handle, the same while the row holds it.
	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(ChatList)

signals:
	void lUpdate();
	// Stores the text the engine matches rooms against, then reloads (also for the same text).
	void filterChanged(QString filter);
	void chatAdded(QSharedPointer<ChatCore> chatCore);

private:
	void reload();
	// Engine thread: the default account's rooms matching `filter`.
	void load(const QString &filter);
	void applyLoad(const QList<QSharedPointer<ChatCore>> &chats);
	// Engine thread: adds the room when it belongs to the default account, is no meeting and matches the filter.
	void checkRoom(const std::shared_ptr<tessaron::ChatRoom> &chatRoom, bool emitAddSignal);
	// Tells the views on a later pass that the conversation's row changed.
	void refreshRow(ChatCore *chat);
	// The filter as the engine thread reads it.
	QString filter() const;

	QString mFilter;
	mutable QMutex mFilterLock;
	QSharedPointer<SafeConnection<ChatList, CoreModel>> mModelConnection;
};
