/*
 * Gathers the file contents of one conversation and serves them as list rows. A new conversation
 * or filter emits lUpdate, which the core connection turns into gather(); that reads the chat
 * model in the engine thread and brings the finished cores back to the GUI thread, where resetData
 * replaces the rows. The connection is made by setSelf, so until create() has called it a change
 * gathers nothing.
 */
#include "ChatMessageFileList.hpp"

#include <QJSEngine>

#include <tessaron/content.hh>

#include "ChatMessageContentCore.hpp"
#include "ChatMessageContentGui.hpp"
#include "core/App.hpp"
#include "core/chat/ChatCore.hpp"
#include "model/chat/ChatModel.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<ChatMessageFileList> ChatMessageFileList::create() {
	QSharedPointer<ChatMessageFileList> list(new ChatMessageFileList(nullptr), &deferDeletion);
	list->setSelf(list);
	list->moveToThread(App::getInstance()->thread());
	return list;
}

ChatMessageFileList::ChatMessageFileList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	// The shared pointer decides how long the list lives, so the QML engine must not
	// garbage-collect it.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ChatMessageFileList::~ChatMessageFileList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void ChatMessageFileList::setSelf(QSharedPointer<ChatMessageFileList> me) {
	mCoreModelConnection = SafeConnection<ChatMessageFileList, CoreModel>::create(me, CoreModel::getInstance());
	mCoreModelConnection->makeConnectToCore(&ChatMessageFileList::lUpdate, [this]() { gather(); });
}

QSharedPointer<ChatCore> ChatMessageFileList::getChatCore() const {
	return mChat;
}

void ChatMessageFileList::setChatCore(QSharedPointer<ChatCore> chatCore) {
	if (mChat == chatCore) return;
	mChat = chatCore;
	emit lUpdate();
	emit chatChanged();
}

int ChatMessageFileList::getFilterType() const {
	return mFilterType;
}

void ChatMessageFileList::setFilterType(int filterType) {
	if (mFilterType == filterType) return;
	mFilterType = filterType;
	emit lUpdate();
}

void ChatMessageFileList::gather() {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	const auto chatModel = mChat ? mChat->getModel() : nullptr;
	if (!chatModel) {
		resetData();
		return;
	}
	// Copied here so that the engine thread does not read a member which setFilterType may change
	// meanwhile.
	const int filterType = mFilterType;
	mCoreModelConnection->invokeToModel([this, chatModel, filterType]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		std::list<std::shared_ptr<tessaron::Content>> contents;
		if (filterType != 2) contents = chatModel->getSharedMedias();
		// splice moves the documents behind the medias, which fixes the order of the rows.
		if (filterType != 1) contents.splice(contents.end(), chatModel->getSharedDocuments());
		QList<QSharedPointer<ChatMessageContentCore>> files;
		for (const auto &content : contents)
			if (content && !content->isVoiceRecording()) files.append(ChatMessageContentCore::create(content, nullptr));
		// Only finished cores cross over: the rows are replaced in the GUI thread, where the views
		// read them.
		mCoreModelConnection->invokeToCore([this, files]() { resetData(files); });
	});
}

QVariant ChatMessageFileList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role) || index.column() != 0) return QVariant();
	return handleAt<ChatMessageContentGui, ChatMessageContentCore>(index.row());
}
