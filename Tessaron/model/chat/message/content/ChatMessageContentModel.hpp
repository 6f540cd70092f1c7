// The engine-thread side of one content of a chat message (a text, a file, a voice recording, an invitation):
// where a received file goes and its download, cancelling a transfer, the thumbnail address and downloaded state
// read from the disk, what opening the file means, and a copy saved elsewhere. Files being composed and shared-file
// lists have no message. Engine thread only; the desktop is asked to open files from the GUI thread.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include <tessaron/chat.hh>
#include <tessaron/content.hh>

#include "tool/AbstractObject.hpp"

class ChatMessageModel;

class ChatMessageContentModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	ChatMessageContentModel(const std::shared_ptr<tessaron::Content> &content,
	                        const std::shared_ptr<ChatMessageModel> &chatMessageModel);
	~ChatMessageContentModel() override;

	const std::shared_ptr<tessaron::Content> &getContent() const;
	void setContent(const std::shared_ptr<tessaron::Content> &content);
	std::shared_ptr<ChatMessageModel> getChatMessageModel() const;

	// Reports the downloaded state, the thumbnail address and the path of the content's file.
	void createThumbnail();
	// Starts the download of the content into the download folder under a name of its own; true also when a
	// transfer runs already. A refusal writes its text to *error.
	bool downloadFile(const QString &name, QString *error = nullptr);
	void cancelDownloadFile();
	// Downloads a received file not downloaded yet; otherwise asks for the file (or its folder) to be shown.
	void openFile(const QString &name, bool wasDownloaded, bool showDirectory);
	// Copies the file to `path` (a local path or a file URL): a file already there is replaced only once the
	// whole copy is written.
	bool saveAs(const QString &path);
	void removeDownloadedFile(const QString &path);

	// "image://thumbnail/<path>?<stamp>", the path encoded so that no character of a name is taken for a
	// delimiter (the thumbnail provider decodes it); no stamp gives the address without version.
	static QString thumbnailAddress(const QString &filePath, const QString &stamp = QString());
	// The download folder of the settings, ending with "/".
	static QString downloadFolder();

	DECLARE_ABSTRACT_OBJECT(ChatMessageContentModel)

signals:
	void thumbnailChanged(QString thumbnail);
	void fileOffsetChanged();
	void wasDownloadedChanged(const std::shared_ptr<tessaron::Content> &content, bool downloaded);
	void fileSavedChanged(bool success);
	void filePathChanged(const std::shared_ptr<tessaron::Content> &content, QString filePath);
	void messageStateChanged(tessaron::ChatMessage::State state);
	// A download this object started stopped short; reason: the engine's (plain text).
	void downloadFailed(QString reason);
	// The desktop is to show this file (or the folder holding it); emitted in the engine thread.
	void openRequested(QString filePath, bool showDirectory);

private:
	QString filePath() const;
	// A transfer that stopped leaves no file of ours behind, and no path on the content.
	void dropUnfinishedDownload();

	std::shared_ptr<tessaron::Content> mContent;
	std::shared_ptr<ChatMessageModel> mChatMessageModel;
	// The file reserved for the running download.
	QString mDownloadTarget;
};
