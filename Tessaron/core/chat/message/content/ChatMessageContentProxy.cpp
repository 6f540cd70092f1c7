/*
 * Serves the list to QML through two layers: a SortFilterList keeps the contents of the kind asked
 * for, and the proxy itself, a LimitProxy, sits on top of it. Each proxy makes its own list and
 * forwards the message, the conversation and the file requests to it. A row number seen from
 * outside has to be mapped through both layers before it is used on the list.
 */
#include "ChatMessageContentProxy.hpp"

#include "ChatMessageContentCore.hpp"
#include "ChatMessageContentGui.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/chat/message/ChatMessageGui.hpp"

// The contents of the kind chosen by the filter type, in the list's order.
class ChatMessageContentProxy::SortFilterList : public SortFilterProxy {
public:
	explicit SortFilterList(QAbstractItemModel *list) : SortFilterProxy(list, Qt::AscendingOrder) {}

	bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override {
		const auto content = getItemAtSource<ChatMessageContentList, ChatMessageContentCore>(sourceRow);
		if (!content) return false;
		switch (static_cast<FilterContentType>(getFilterType())) {
			case FilterContentType::File:
				// A voice recording that is also a file is left to the Voice filter, so it never
				// shows under both.
				return (content->isFile() || content->isFileTransfer()) && !content->isVoiceRecording();
			case FilterContentType::Text:
				return content->isText();
			case FilterContentType::Voice:
				return content->isVoiceRecording();
			case FilterContentType::Conference:
				return content->isCalendar();
			case FilterContentType::All:
				return true;
			default:
				return false;
		}
	}

	bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override {
		return sourceLeft.row() < sourceRight.row();
	}
};

ChatMessageContentProxy::ChatMessageContentProxy(QObject *parent) : LimitProxy(parent) {
	mList = ChatMessageContentList::create();
	setSourceModel(mList.get());
}

void ChatMessageContentProxy::setSourceModel(QAbstractItemModel *model) {
	auto stage = new SortFilterList(model);
	// The list goes with the proxy that made it: the stage is the proxy's.
	stage->setParent(this);
	setSourceModels(stage);
}

ChatMessageGui *ChatMessageContentProxy::getChatMessageGui() const {
	return mList->getChatMessage();
}

void ChatMessageContentProxy::setChatMessageGui(ChatMessageGui *chat) {
	mList->setChatMessageGui(chat);
}

ChatGui *ChatMessageContentProxy::getChatGui() const {
	return mChatGui;
}

void ChatMessageContentProxy::setChatGui(ChatGui *chat) {
	// Compares handles, while the list compares conversations: a new handle on the same
	// conversation is stored and signalled, but the rows stay as they are.
	if (mChatGui == chat) return;
	mChatGui = chat;
	mList->setChatCore(chat ? chat->getSharedCore() : nullptr);
	emit conversationChanged();
}

ChatMessageContentGui *ChatMessageContentProxy::getChatMessageContentAtIndex(int i) const {
	if (i < 0 || i >= rowCount()) return nullptr;
	auto stage = qobject_cast<SortFilterProxy *>(sourceModel());
	// With the File filter over text, file, voice, file, i = 1 is the second file and maps to list
	// row 3.
	const int row = stage->mapToSource(mapToSource(index(i, 0))).row();
	const auto content = mList->getAt(row).objectCast<ChatMessageContentCore>();
	return content ? new ChatMessageContentGui(content) : nullptr;
}

void ChatMessageContentProxy::addFiles(const QStringList &paths) {
	emit mList->lAddFiles(paths);
}

void ChatMessageContentProxy::removeContent(ChatMessageContentGui *contentGui) {
	if (contentGui) mList->removeFile(contentGui->getSharedCore());
}

void ChatMessageContentProxy::clear() {
	mList->clearFiles();
}
