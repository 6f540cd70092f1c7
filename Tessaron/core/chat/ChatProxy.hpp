// The conversation list as a view shows it: the conversation with oneself first, then pinned conversations,
// then the others, each group newest first. The search text goes to the list, whose engine picks the matching
// rooms. Created by QML over a list of its own, or over the application's list set as `model`. GUI thread.
#pragma once

#include <QSharedPointer>

#include "core/proxy/SortFilterProxy.hpp"
#include "tool/AbstractObject.hpp"

class ChatGui;
class ChatList;

class ChatProxy : public SortFilterProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/chat/ChatGui.hpp")
	Q_PROPERTY(QAbstractItemModel *model READ sourceModel WRITE setSourceModel NOTIFY modelChanged)
	Q_PROPERTY(bool haveMore READ getHaveMore NOTIFY haveMoreChanged)

public:
	explicit ChatProxy(QObject *parent = nullptr);
	~ChatProxy() override;

	void setSourceModel(QAbstractItemModel *model) override;
	bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override;

	// The row shown for that conversation, or -1.
	Q_INVOKABLE int findChatIndex(ChatGui *chatGui) const;
	// Adds the conversation to the list when it is not listed; the list then announces it (chatAdded).
	Q_INVOKABLE bool addChatInList(ChatGui *chatGui);
	// The list has matching conversations it does not hold yet; displayMore asks for them.
	bool getHaveMore() const;
	Q_INVOKABLE void displayMore();
	// Every matching conversation read, listed or not.
	Q_INVOKABLE void markAllAsRead();

	DECLARE_ABSTRACT_OBJECT(ChatProxy)

signals:
	void chatAdded(ChatGui *chat);
	void modelChanged();
	void haveMoreChanged();

private:
	QSharedPointer<ChatList> mList;
	QList<QMetaObject::Connection> mListConnections;
};
