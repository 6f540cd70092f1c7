// The files shared in one conversation, its medias then its documents as the engine records them (voice messages
// left out), gathered when the conversation is set. GUI thread; the engine's lists are read in the engine thread.
#pragma once

#include <QSharedPointer>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class ChatCore;
class ChatMessageContentCore;
class CoreModel;

class ChatMessageFileList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<ChatMessageFileList> create();
	explicit ChatMessageFileList(QObject *parent = nullptr);
	~ChatMessageFileList() override;
	void setSelf(QSharedPointer<ChatMessageFileList> me);

	QSharedPointer<ChatCore> getChatCore() const;
	void setChatCore(QSharedPointer<ChatCore> chatCore);
	// 1 the medias only, 2 the documents only, another value both.
	int getFilterType() const;
	void setFilterType(int filterType);

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(ChatMessageFileList)

signals:
	void chatChanged();
	void lUpdate();

private:
	void gather();

	int mFilterType = 0;
	QSharedPointer<ChatCore> mChat;
	QSharedPointer<SafeConnection<ChatMessageFileList, CoreModel>> mCoreModelConnection;
};
