// One content of a chat message as the interface shows it: its kind, name, size, text and rich text, the file's
// path, downloaded state, thumbnail and transfer progress. Built in the engine thread from the engine content, then
// lives in the GUI thread; its requests (download, cancel, open, save a copy) run on its ChatMessageContentModel,
// with a toast when one is refused.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QUrl>
#include <memory>

#include "core/conference/ConferenceInfoGui.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

class ChatMessageContentModel;
class ChatMessageModel;
namespace tessaron {
class Content;
}

class ChatMessageContentCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QString name READ getName CONSTANT)
	Q_PROPERTY(quint64 fileOffset READ getFileOffset WRITE setFileOffset NOTIFY fileOffsetChanged)
	Q_PROPERTY(QUrl thumbnail READ getThumbnail WRITE setThumbnail NOTIFY thumbnailChanged)
	Q_PROPERTY(bool wasDownloaded READ wasDownloaded WRITE setWasDownloaded NOTIFY wasDownloadedChanged)
	Q_PROPERTY(QString filePath READ getFilePath WRITE setFilePath NOTIFY filePathChanged)
	Q_PROPERTY(QString utf8Text READ getUtf8Text CONSTANT)
	Q_PROPERTY(QString richFormatText MEMBER mRichFormatText WRITE setRichFormatText NOTIFY richFormatTextChanged)
	Q_PROPERTY(QString searchTextPart READ getSearchedTextPart WRITE setSearchedTextPart NOTIFY searchedTextPartChanged)
	Q_PROPERTY(bool isFile READ isFile WRITE setIsFile NOTIFY isFileChanged)
	Q_PROPERTY(bool isFileEncrypted READ isFileEncrypted WRITE setIsFileEncrypted NOTIFY isFileEncryptedChanged)
	Q_PROPERTY(bool isFileTransfer READ isFileTransfer WRITE setIsFileTransfer NOTIFY isFileTransferChanged)
	Q_PROPERTY(bool isCalendar READ isCalendar CONSTANT)
	// The meeting of an invitation: the stored one of its address, else the one the text describes; null otherwise.
	Q_PROPERTY(ConferenceInfoGui *conferenceInfo READ getConferenceInfo CONSTANT)
	Q_PROPERTY(bool isMultipart READ isMultipart CONSTANT)
	Q_PROPERTY(bool isText READ isText CONSTANT)
	Q_PROPERTY(bool isVideo READ isVideo NOTIFY isVideoChanged)
	Q_PROPERTY(bool isVoiceRecording READ isVoiceRecording CONSTANT)
	Q_PROPERTY(int fileDuration READ getFileDuration CONSTANT)
	Q_PROPERTY(quint64 fileSize READ getFileSize CONSTANT)
	// Why the last download asked for failed (plain text), empty while none did.
	Q_PROPERTY(QString downloadError READ getDownloadError NOTIFY downloadErrorChanged)

public:
	// Engine thread: the content's object, joined to its model, moved to the GUI thread. `chatMessageModel` is null
	// for a content of no message (a file being composed, a shared file).
	static QSharedPointer<ChatMessageContentCore> create(const std::shared_ptr<tessaron::Content> &content,
	                                                     const std::shared_ptr<ChatMessageModel> &chatMessageModel);
	ChatMessageContentCore(const std::shared_ptr<tessaron::Content> &content,
	                       const std::shared_ptr<ChatMessageModel> &chatMessageModel);
	~ChatMessageContentCore() override;
	void setSelf(QSharedPointer<ChatMessageContentCore> me);

	QString getName() const;
	quint64 getFileOffset() const;
	void setFileOffset(quint64 fileOffset);
	QUrl getThumbnail() const;
	void setThumbnail(const QUrl &thumbnail);
	bool wasDownloaded() const;
	void setWasDownloaded(bool downloaded);
	QString getFilePath() const;
	void setFilePath(QString path);
	QString getUtf8Text() const;
	void setRichFormatText(const QString &text);
	QString getSearchedTextPart() const;
	Q_INVOKABLE void setSearchedTextPart(QString searchedTextPart);
	bool isFile() const;
	void setIsFile(bool isFile);
	bool isFileEncrypted() const;
	void setIsFileEncrypted(bool isFileEncrypted);
	bool isFileTransfer() const;
	void setIsFileTransfer(bool isFileTransfer);
	bool isCalendar() const;
	ConferenceInfoGui *getConferenceInfo() const;
	bool isMultipart() const;
	bool isText() const;
	bool isVideo() const;
	bool isVoiceRecording() const;
	int getFileDuration() const;
	quint64 getFileSize() const;
	QString getDownloadError() const;
	void setDownloadError(const QString &error);
	std::shared_ptr<ChatMessageContentModel> getContentModel() const;

	DECLARE_ABSTRACT_OBJECT(ChatMessageContentCore)

signals:
	void msgStateChanged(TessaronEnums::ChatMessageState state);
	void thumbnailChanged();
	void fileOffsetChanged();
	void filePathChanged();
	void isFileChanged();
	void isFileTransferChanged();
	void isFileEncryptedChanged();
	void wasDownloadedChanged(bool downloaded);
	void isVideoChanged();
	void searchedTextPartChanged();
	void richFormatTextChanged();
	void downloadErrorChanged();
	// The outcome of a copy saved with lSaveAs.
	void fileSavedChanged(bool success);

	void lCreateThumbnail(bool force = false);
	void lUpdateContent(std::shared_ptr<tessaron::Content> content);
	void lRemoveDownloadedFile();
	void lDownloadFile();
	void lCancelDownloadFile();
	void lOpenFile(bool showDirectory = false);
	void lSaveAs(QString path);

private:
	// The file, or the folder holding it, in the desktop's handler.
	void open(const QString &filePath, bool showDirectory);

	bool mIsFile = false;
	bool mIsVideo = false;
	bool mIsFileEncrypted = false;
	bool mIsFileTransfer = false;
	bool mIsCalendar = false;
	QSharedPointer<ConferenceInfoCore> mConferenceInfo;
	mutable QPointer<ConferenceInfoGui> mConferenceInfoHandle;
	bool mIsMultipart = false;
	bool mIsText = false;
	bool mIsVoiceRecording = false;
	int mFileDuration = 0;
	QUrl mThumbnail;
	QString mUtf8Text;
	QString mRichFormatText;
	QString mSearchedTextPart;
	QString mFilePath;
	QString mName;
	quint64 mFileSize = 0;
	QString mDownloadError;
	quint64 mFileOffset = 0;
	bool mWasDownloaded = false;
	std::shared_ptr<ChatMessageContentModel> mChatMessageContentModel;
	QSharedPointer<SafeConnection<ChatMessageContentCore, ChatMessageContentModel>> mChatMessageContentModelConnection;
};
