#include "ChatProxy.hpp"

#include "ChatCore.hpp"
#include "ChatGui.hpp"
#include "ChatList.hpp"

ChatProxy::ChatProxy(QObject *parent) : SortFilterProxy() {
	Q_UNUSED(parent)
	connect(this, &ChatProxy::rowsInserted, this, &ChatProxy::countChanged);
	connect(this, &ChatProxy::rowsRemoved, this, &ChatProxy::countChanged);
	connect(this, &ChatProxy::modelReset, this, &ChatProxy::countChanged);
	// A changed row sorts the rows again (below), as a layout change of the sort kind that views follow by updating
	// their rows in place; an invalidation would make them build every row again, at every message received.
	setDynamicSortFilter(false);
	mList = ChatList::create();
	setSourceModel(mList.get());
}

ChatProxy::~ChatProxy() {
	for (const auto &connection : mListConnections)
		disconnect(connection);
}

void ChatProxy::setSourceModel(QAbstractItemModel *model) {
	for (const auto &connection : mListConnections)
		disconnect(connection);
	mListConnections.clear();
	if (auto list = qobject_cast<ChatList *>(model)) {
		mListConnections.append(connect(this, &ChatProxy::filterTextChanged, list,
		                                [this, list]() { emit list->filterChanged(getFilterText()); }));
		mListConnections.append(connect(list, &ChatList::chatAdded, this, [this](QSharedPointer<ChatCore> chatCore) {
			if (!chatCore) return;
			invalidate();
			emit chatAdded(new ChatGui(chatCore));
		}));
		mListConnections.append(connect(list, &ChatList::dataChanged, this, [this]() { sort(0, Qt::AscendingOrder); }));
		mListConnections.append(connect(list, &ChatList::haveMoreChanged, this, &ChatProxy::haveMoreChanged));
		// The list outlives its views: it reloads with this view's filter, not with the one a former view left.
		emit list->filterChanged(getFilterText());
	}
	SortFilterProxy::setSourceModel(model);
	sort(0, Qt::AscendingOrder);
	emit modelChanged();
	emit haveMoreChanged();
}

bool ChatProxy::getHaveMore() const {
	auto list = qobject_cast<ChatList *>(sourceModel());
	return list && list->getHaveMore();
}

void ChatProxy::displayMore() {
	if (auto list = qobject_cast<ChatList *>(sourceModel())) list->loadMore();
}

void ChatProxy::markAllAsRead() {
	if (auto list = qobject_cast<ChatList *>(sourceModel())) list->markAllAsRead();
}

bool ChatProxy::lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const {
	const auto left = getItemAtSource<ChatList, ChatCore>(sourceLeft.row());
	const auto right = getItemAtSource<ChatList, ChatCore>(sourceRight.row());
	if (!left || !right) return false;
	const auto rank = [](const ChatCore &chat) {
		return ChatList::Rank{chat.isSavedMessages(), chat.isPinned(), chat.getLastUpdatedTime().toMSecsSinceEpoch()};
	};
	return rank(*left) < rank(*right);
}

int ChatProxy::findChatIndex(ChatGui *chatGui) const {
	auto list = qobject_cast<ChatList *>(sourceModel());
	if (!list) return -1;
	const int row = list->findChatIndex(chatGui);
	return row < 0 ? -1 : mapFromSource(list->index(row, 0)).row();
}

bool ChatProxy::addChatInList(ChatGui *chatGui) {
	auto list = qobject_cast<ChatList *>(sourceModel());
	if (!list || !chatGui || !chatGui->getCore()) return false;
	return list->addChatInList(chatGui->getSharedCore(), true);
}
