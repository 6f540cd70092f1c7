// The contents of one message, in its order, kept fresh while files download and thumbnails come; or, with no
// message, the files attached to the message being written: checked against the limits (12 files, 524,288,000
// bytes per file) and made ready to send, each refusal told by a toast. GUI thread; the file checks that read the
// disk and the engine contents run in the engine thread.
#pragma once

#include <QSharedPointer>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class ChatMessageContentCore;
class ChatMessageCore;
class ChatMessageGui;
class CoreModel;

class ChatMessageContentList : public ListProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/chat/message/ChatMessageGui.hpp")
public:
	static constexpr int MaxFilesPerMessage = 12;
	static constexpr qint64 MaxFileSize = 524288000;

	static QSharedPointer<ChatMessageContentList> create();
	explicit ChatMessageContentList(QObject *parent = nullptr);
	~ChatMessageContentList() override;
	void setSelf(QSharedPointer<ChatMessageContentList> me);

	void setChatMessageGui(ChatMessageGui *chat);
	QSharedPointer<ChatMessageCore> getChatMessageCore() const;
	void setChatMessageCore(QSharedPointer<ChatMessageCore> core);
	// A new handle on the message; null without one.
	ChatMessageGui *getChatMessage() const;

	// Attaches these local files (composer mode); the rows appear once the engine side has prepared them.
	void addFiles(const QStringList &paths);

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(ChatMessageContentList)

signals:
	void lAddFiles(QStringList paths);
	void lUpdate();
	void chatMessageChanged();

private:
	void rebuild();
	// Engine thread: the engine contents of these files, the refused ones told.
	void prepareFiles(const QStringList &paths);
	void appendFiles(const QList<QSharedPointer<ChatMessageContentCore>> &contents, int taken);

	QSharedPointer<ChatMessageCore> mChatMessageCore;
	QSharedPointer<SafeConnection<ChatMessageContentList, CoreModel>> mModelConnection;
	// Files taken by addFiles whose engine side has not answered yet: they count toward the limit.
	int mPendingFiles = 0;
};
