/*
 * Narrows a conversation's shared files to one kind for a QML panel. The conversation is kept by
 * the list, whose chatChanged is relayed as chatGuiChanged, while a sort and filter stage sits
 * between the list and the row limit. A change of filterType only runs that stage again; it is not
 * passed on to the list's own filter.
 */
#include "ChatMessageFileProxy.hpp"

#include "ChatMessageContentCore.hpp"
#include "core/chat/ChatGui.hpp"
#include "tool/Utils.hpp"

// Medias or documents by the file's type, in the list's order.
class ChatMessageFileProxy::SortFilterList : public SortFilterProxy {
public:
	explicit SortFilterList(QAbstractItemModel *list) : SortFilterProxy(list) {}

	bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override {
		const auto type = static_cast<FilterContentType>(getFilterType());
		if (type == FilterContentType::All) return true;
		const auto content = getItemAtSource<ChatMessageFileList, ChatMessageContentCore>(sourceRow);
		if (!content) return false;
		const QString path = content->getFilePath();
		const bool media = Utils::isVideo(path) || Utils::isImage(path) || Utils::isAnimatedImage(path);
		// A value other than All and Medias counts as Documents: with 2, a picture makes media
		// true and its row is refused.
		return type == FilterContentType::Medias ? media : !media;
	}

	bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override {
		// Comparing source rows keeps the list's order under sorting.
		return sourceLeft.row() < sourceRight.row();
	}
};

ChatMessageFileProxy::ChatMessageFileProxy(QObject *parent) : LimitProxy(parent) {
	mList = ChatMessageFileList::create();
	connect(mList.get(), &ChatMessageFileList::chatChanged, this, &ChatMessageFileProxy::chatGuiChanged);
	connect(this, &ChatMessageFileProxy::filterTypeChanged, this, [this]() { invalidate(); });
	auto stage = new SortFilterList(mList.get());
	stage->setParent(this);
	setSourceModels(stage);
}

ChatGui *ChatMessageFileProxy::getChatGui() const {
	const auto chat = mList->getChatCore();
	return chat ? new ChatGui(chat) : nullptr;
}

void ChatMessageFileProxy::setChatGui(ChatGui *chat) {
	mList->setChatCore(chat ? chat->getSharedCore() : nullptr);
}
