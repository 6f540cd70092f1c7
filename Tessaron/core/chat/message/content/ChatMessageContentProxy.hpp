// The contents of one message of one kind (files, texts, voice recordings, invitations), or the files attached to
// the message being written in a conversation (`chat`), in the list's order; with the composer's add, remove and
// clear. Created by QML; GUI thread.
#pragma once

#include <QPointer>
#include <QSharedPointer>

#include "ChatMessageContentList.hpp"
#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class ChatGui;
class ChatMessageContentGui;
class ChatMessageGui;

class ChatMessageContentProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/chat/message/ChatMessageGui.hpp")
	Q_MOC_INCLUDE("core/chat/message/content/ChatMessageContentGui.hpp")
	Q_MOC_INCLUDE("core/chat/ChatGui.hpp")
	Q_PROPERTY(ChatMessageGui *chatMessageGui READ getChatMessageGui WRITE setChatMessageGui NOTIFY chatChanged)
	Q_PROPERTY(ChatGui *chat READ getChatGui WRITE setChatGui NOTIFY conversationChanged)

public:
	enum class FilterContentType { Unknown = 0, File = 1, Text = 2, Voice = 3, Conference = 4, All = 5 };
	Q_ENUM(FilterContentType)

	explicit ChatMessageContentProxy(QObject *parent = nullptr);

	void setSourceModel(QAbstractItemModel *sourceModel) override;
	ChatMessageGui *getChatMessageGui() const;
	void setChatMessageGui(ChatMessageGui *chat);
	ChatGui *getChatGui() const;
	void setChatGui(ChatGui *chat);

	// A new handle on the content shown at that row; null outside the rows.
	Q_INVOKABLE ChatMessageContentGui *getChatMessageContentAtIndex(int i) const;
	Q_INVOKABLE void addFiles(const QStringList &paths);
	Q_INVOKABLE void removeContent(ChatMessageContentGui *contentGui);
	Q_INVOKABLE void clear();

	DECLARE_ABSTRACT_OBJECT(ChatMessageContentProxy)

signals:
	void chatChanged();
	void conversationChanged();

private:
	class SortFilterList;
	QSharedPointer<ChatMessageContentList> mList;
	// The handle QML gave: the list holds its conversation.
	QPointer<ChatGui> mChatGui;
};
