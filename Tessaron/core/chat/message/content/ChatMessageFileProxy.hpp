// The files shared in one conversation as its medias panel or its documents panel shows them: pictures, animated
// pictures and videos, or every other file. Created by QML; GUI thread.
#pragma once

#include <QSharedPointer>

#include "ChatMessageFileList.hpp"
#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class ChatGui;

class ChatMessageFileProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/chat/ChatGui.hpp")
	Q_PROPERTY(ChatGui *chat READ getChatGui WRITE setChatGui NOTIFY chatGuiChanged)

public:
	enum class FilterContentType { All = 0, Medias = 1, Documents = 2 };
	Q_ENUM(FilterContentType)

	explicit ChatMessageFileProxy(QObject *parent = nullptr);

	// A new handle on the conversation; null without one.
	ChatGui *getChatGui() const;
	void setChatGui(ChatGui *chat);

	DECLARE_ABSTRACT_OBJECT(ChatMessageFileProxy)

signals:
	void chatGuiChanged();

private:
	class SortFilterList;
	QSharedPointer<ChatMessageFileList> mList;
};
