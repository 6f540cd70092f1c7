// The contents of one message, in its order, kept fresh while files download and thumbnails come; or, with no
// message, the files attached to the message being written: checked against the limits (12 files, 524,288,000
// bytes per file) and made ready to send, each refusal told by a toast. Those files are the conversation's (its
// fileList, kept as its draft is) when the composer has one: files still being prepared when another conversation
// opens go to the conversation they were chosen for. GUI thread; the file checks that read the disk and the engine
// contents run in the engine thread.
#pragma once

#include <QHash>
#include <QSharedPointer>
#include <QWeakPointer>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class ChatCore;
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

	// Composer mode: the conversation whose files the rows show; null for files of no conversation.
	void setChatCore(QSharedPointer<ChatCore> chat);
	// Attaches these local files (composer mode); the rows appear once the engine side has prepared them.
	void addFiles(const QStringList &paths);
	void removeFile(const QSharedPointer<ChatMessageContentCore> &file);
	void clearFiles();

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(ChatMessageContentList)

signals:
	void lAddFiles(QStringList paths);
	void lUpdate();
	void chatMessageChanged();

private:
	using Files = QList<QSharedPointer<ChatMessageContentCore>>;

	void rebuild();
	void showFiles(const Files &files);
	// The composer's files: the conversation's, else the rows'.
	Files files() const;
	void setFiles(const Files &files);
	// Engine thread: the engine contents of these files, the refused ones told.
	// `chat` is the conversation they were chosen for, `key` the same while it may be gone (null for none).
	void prepareFiles(const QStringList &paths, QWeakPointer<ChatCore> chat, const ChatCore *key);
	void appendFiles(const Files &contents, int taken, const QWeakPointer<ChatCore> &chat, const ChatCore *key);

	QSharedPointer<ChatMessageCore> mChatMessageCore;
	QSharedPointer<ChatCore> mChatCore;
	QSharedPointer<SafeConnection<ChatMessageContentList, CoreModel>> mModelConnection;
	// Files taken by addFiles whose engine side has not answered yet, by the conversation they were chosen for
	// (null: none): they count toward its limit.
	QHash<const ChatCore *, int> mPendingFiles;
};
