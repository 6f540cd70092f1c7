/*
 * Presents one content of a message (text, file, voice recording or calendar invitation) to the
 * GUI. The values are read once in the engine thread by the constructor, then the object moves to
 * the GUI thread. From there setSelf carries both directions: request signals are posted to the
 * content model, and the model's signals are posted back to the setters, which notify on a change.
 * State that crosses is copied first, so neither thread reads the other's fields.
 */
#include "ChatMessageContentCore.hpp"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QJSEngine>

#include <tessaron/chat.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/content.hh>
#include <tessaron/core.hh>

#include "core/App.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/chat/message/ChatMessageModel.hpp"
#include "model/chat/message/content/ChatMessageContentModel.hpp"
#include "model/conference/ConferenceInfoModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

// Call it in the engine thread, where the content may be read. setSelf comes after construction
// because the connection needs the shared pointer, and the move to the GUI thread comes last, once
// the connections are made.
QSharedPointer<ChatMessageContentCore>
ChatMessageContentCore::create(const std::shared_ptr<tessaron::Content> &content,
                               const std::shared_ptr<ChatMessageModel> &chatMessageModel) {
	QSharedPointer<ChatMessageContentCore> core(new ChatMessageContentCore(content, chatMessageModel), &deferDeletion);
	core->setSelf(core);
	core->moveToThread(App::getInstance()->thread());
	return core;
}

ChatMessageContentCore::ChatMessageContentCore(const std::shared_ptr<tessaron::Content> &content,
                                               const std::shared_ptr<ChatMessageModel> &chatMessageModel) :
    QObject(nullptr) {
	mustBeInTessaronThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	// Without a content the fields keep their defaults and no model is made, so setSelf connects
	// nothing and the requests have no effect.
	if (!content) return;
	mFilePath = QDir::fromNativeSeparators(Utils::coreStringToAppString(content->getFilePath()));
	mName = Utils::coreStringToAppString(content->getName());
	// baseName stops at the first dot: "/tmp/photo.old.png" gives "photo".
	if (mName.isEmpty() && !mFilePath.isEmpty()) mName = QFileInfo(mFilePath).baseName();
	mIsFile = content->isFile();
	mIsFileEncrypted = content->isFileEncrypted();
	mIsFileTransfer = content->isFileTransfer();
	mIsCalendar = content->isIcalendar();
	if (mIsCalendar) {
		const auto core = CoreModel::getInstance()->getCore();
		auto described = tessaron::ConferenceInfo::createFromIcalendarContent(content);
		// The meeting already stored takes precedence over the one described in the message, which
		// is used only when none is found. If the calendar content cannot be turned into a
		// meeting, mConferenceInfo stays null although mIsCalendar is true.
		auto stored = ToolModel::findStoredMeeting(described);
		if (described) {
			mConferenceInfo = ConferenceInfoCore::create(stored ? stored : described);
			// The card shows the meeting as it is now: a later change or cancellation, from another message or
			// made here, reaches it.
			mConferenceInfo->getModel()->followStoredMeeting(core ? core->getDefaultAccount() : nullptr);
		}
	}
	mIsMultipart = content->isMultipart();
	mIsText = content->isText();
	mIsVoiceRecording = content->isVoiceRecording();
	// Judged from the path, not from the content's declared type.
	mIsVideo = Utils::isVideo(mFilePath);
	// A received file not downloaded yet has the size its sender announced.
	mFileSize = content->getFileSize() ? content->getFileSize() : content->getSize();
	mFileDuration = content->getFileDuration();
	mUtf8Text = Utils::coreStringToAppString(content->getUtf8Text());
	const auto message = chatMessageModel ? chatMessageModel->getMonitor() : nullptr;
	// Nothing is searched yet, so the searched part is empty; the conversation is passed when the
	// message is known, null otherwise.
	mRichFormatText =
	    ToolModel::encodeTextToQmlRichFormat(mUtf8Text, QString(), {}, message ? message->getChatRoom() : nullptr);
	// Both conditions are needed: a file whose copy has since gone from the disk does not count as
	// downloaded.
	mWasDownloaded = mIsFile && QFileInfo(mFilePath).isFile();
	if (!mFilePath.isEmpty()) mThumbnail = QUrl(ChatMessageContentModel::thumbnailAddress(mFilePath));
	mChatMessageContentModel = Utils::makeQObject_ptr<ChatMessageContentModel>(content, chatMessageModel);
}

ChatMessageContentCore::~ChatMessageContentCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

// Handlers of this object's signals read its fields in the GUI thread and post the work with
// toModel; handlers of the model's signals run in the engine thread and post the result with
// toCore. Keep that split when adding one: a field read inside a toModel step would race with the
// GUI.
void ChatMessageContentCore::setSelf(QSharedPointer<ChatMessageContentCore> me) {
	if (!mChatMessageContentModel) return;
	mChatMessageContentModelConnection =
	    SafeConnection<ChatMessageContentCore, ChatMessageContentModel>::create(me, mChatMessageContentModel);
	auto connection = mChatMessageContentModelConnection;
	auto toModel = [connection](auto fn) { connection->invokeToModel(std::move(fn)); };
	auto toCore = [connection](auto fn) { connection->invokeToCore(std::move(fn)); };
	auto model = mChatMessageContentModel.get();

	// ---- requests
	connection->makeConnectToCore(&ChatMessageContentCore::lCreateThumbnail,
	                              [toModel, model](bool) { toModel([model]() { model->createThumbnail(); }); });
	connection->makeConnectToCore(&ChatMessageContentCore::lUpdateContent,
	                              [toModel, model](std::shared_ptr<tessaron::Content> content) {
		                              // Both calls share one engine step, so the thumbnail is made
		                              // from the new content.
		                              toModel([model, content]() {
			                              model->setContent(content);
			                              model->createThumbnail();
		                              });
	                              });
	// Clears the previous error, then asks for the download under a copy of the name. A false
	// return means that it could not start: a toast shows the model's reason, or a default text
	// with the file name when the reason is empty. A failure after the start arrives through
	// downloadFailed instead, which also fills the error property.
	connection->makeConnectToCore(&ChatMessageContentCore::lDownloadFile, [this, toModel, toCore, model]() {
		const QString name = mName;
		setDownloadError(QString());
		toModel([this, toCore, model, name]() {
			QString error;
			if (model->downloadFile(name, &error)) return;
			toCore([this, error, name]() {
				// Popups belong to the GUI thread, hence the way back through toCore; the name is
				// escaped so that markup characters in it show as text.
				AppUtils::showInformationPopup(
				    tr("info_popup_error_title"),
				    error.isEmpty() ? tr("download_file_default_error").arg(name.toHtmlEscaped()) : error, false);
			});
		});
	});
	connection->makeConnectToCore(&ChatMessageContentCore::lCancelDownloadFile,
	                              [toModel, model]() { toModel([model]() { model->cancelDownloadFile(); }); });
	connection->makeConnectToCore(&ChatMessageContentCore::lOpenFile, [this, toModel, model](bool showDirectory) {
		// A missing file is an error unless it is a transfer still to be downloaded. A sent file
		// deleted from the disk gives the popup, and so does a downloaded one that was removed; a
		// received file not fetched yet goes on to the model.
		if (!QFileInfo::exists(mFilePath) && !(mIsFileTransfer && !mWasDownloaded)) {
			AppUtils::showInformationPopup(
			    tr("popup_error_title"),
			    tr("popup_open_file_error_does_not_exist_message").arg(mFilePath.toHtmlEscaped()), false);
			return;
		}
		// Copied here because the engine step runs later, when these fields may have changed.
		const QString name = mName;
		const bool downloaded = mWasDownloaded;
		toModel([model, name, downloaded, showDirectory]() { model->openFile(name, downloaded, showDirectory); });
	});
	connection->makeConnectToCore(&ChatMessageContentCore::lSaveAs, [toModel, model](QString path) {
		toModel([model, path]() { model->saveAs(path); });
	});
	connection->makeConnectToCore(&ChatMessageContentCore::lRemoveDownloadedFile, [this, toModel, model]() {
		// The path is taken at the time of the request, so a later change of mFilePath does not
		// redirect the removal.
		const QString path = mFilePath;
		toModel([model, path]() { model->removeDownloadedFile(path); });
	});
	// The rich text follows the searched part; the mentions are the conversation's, read in the engine thread.
	connection->makeConnectToCore(&ChatMessageContentCore::searchedTextPartChanged, [this, toModel, toCore, model]() {
		// Text and searched part are copied in the GUI thread, the rich text is built in the
		// engine thread, and the result returns to setRichFormatText. Until then the view keeps
		// showing the previous rich text.
		const QString text = mUtf8Text;
		const QString part = mSearchedTextPart;
		toModel([this, toCore, model, text, part]() {
			const auto messageModel = model->getChatMessageModel();
			const auto message = messageModel ? messageModel->getMonitor() : nullptr;
			const QString rich =
			    ToolModel::encodeTextToQmlRichFormat(text, part, {}, message ? message->getChatRoom() : nullptr);
			toCore([this, rich]() { setRichFormatText(rich); });
		});
	});

	// ---- engine events
	connection->makeConnectToModel(&ChatMessageContentModel::thumbnailChanged, [this, toCore](QString thumbnail) {
		toCore([this, thumbnail]() { setThumbnail(QUrl(thumbnail)); });
	});
	connection->makeConnectToModel(&ChatMessageContentModel::wasDownloadedChanged,
	                               [this, toCore](const std::shared_ptr<tessaron::Content> &, bool downloaded) {
		                               toCore([this, downloaded]() { setWasDownloaded(downloaded); });
	                               });
	connection->makeConnectToModel(&ChatMessageContentModel::filePathChanged,
	                               [this, toCore](const std::shared_ptr<tessaron::Content> &content, QString filePath) {
		                               // The content is an engine object, so its flags are read
		                               // here and only plain values cross to the GUI thread.
		                               const bool file = content->isFile();
		                               const bool transfer = content->isFileTransfer();
		                               const bool encrypted = content->isFileEncrypted();
		                               toCore([this, file, transfer, encrypted, filePath]() {
			                               setIsFile(file);
			                               setIsFileTransfer(transfer);
			                               setIsFileEncrypted(encrypted);
			                               // The path comes last: whoever reacts to
			                               // filePathChanged already finds the three flags up to
			                               // date.
			                               setFilePath(filePath);
		                               });
	                               });
	connection->makeConnectToModel(&ChatMessageContentModel::messageStateChanged,
	                               [this, toCore](tessaron::ChatMessage::State state) {
		                               // Converted before crossing, so the GUI side handles only
		                               // the application's own enum.
		                               const auto converted = TessaronEnums::fromTessaron(state);
		                               toCore([this, converted]() { emit msgStateChanged(converted); });
	                               });
	// A download that failed after it started: the card and a toast say why.
	connection->makeConnectToModel(&ChatMessageContentModel::downloadFailed, [this, toCore](QString reason) {
		toCore([this, reason]() {
			// The property keeps the reason as received; only the toast gets the escaped form.
			// mName is read inside the GUI step, where it belongs.
			setDownloadError(reason);
			AppUtils::showInformationPopup(
			    tr("info_popup_error_title"),
			    tr("download_file_failed_message").arg(mName.toHtmlEscaped(), reason.toHtmlEscaped()), false);
		});
	});
	connection->makeConnectToModel(&ChatMessageContentModel::fileSavedChanged, [this, toCore](bool success) {
		toCore([this, success]() { emit fileSavedChanged(success); });
	});
	connection->makeConnectToModel(&ChatMessageContentModel::openRequested,
	                               [this, toCore](QString filePath, bool showDirectory) {
		                               // The model decides which file to open, but the desktop
		                               // service has to be called from the GUI thread.
		                               toCore([this, filePath, showDirectory]() { open(filePath, showDirectory); });
	                               });

	// A received file not on the disk yet tells its state, path and address through the connection.
	if (mIsFileTransfer && !mWasDownloaded) toModel([model]() { model->createThumbnail(); });
}

// Opens the file with the desktop's application, or its folder when that is asked for, when the
// file does not exist, or when the desktop refuses the file. For "/tmp/a/report.pdf" the folder is
// "/tmp/a".
void ChatMessageContentCore::open(const QString &filePath, bool showDirectory) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	const QFileInfo info(filePath);
	const QUrl folder = QUrl::fromLocalFile(info.absolutePath());
	if (showDirectory || !info.exists()) {
		QDesktopServices::openUrl(folder);
		return;
	}
	if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) QDesktopServices::openUrl(folder);
}

// ---- values

QString ChatMessageContentCore::getName() const {
	return mName;
}

quint64 ChatMessageContentCore::getFileOffset() const {
	return mFileOffset;
}

// Like the setters below, it returns early on an equal value, so bindings are not evaluated again
// for nothing and a handler that writes the same value back cannot loop.
void ChatMessageContentCore::setFileOffset(quint64 fileOffset) {
	if (mFileOffset == fileOffset) return;
	mFileOffset = fileOffset;
	emit fileOffsetChanged();
}

QUrl ChatMessageContentCore::getThumbnail() const {
	return mThumbnail;
}

void ChatMessageContentCore::setThumbnail(const QUrl &thumbnail) {
	if (mThumbnail == thumbnail) return;
	mThumbnail = thumbnail;
	emit thumbnailChanged();
}

bool ChatMessageContentCore::wasDownloaded() const {
	return mWasDownloaded;
}

void ChatMessageContentCore::setWasDownloaded(bool downloaded) {
	if (mWasDownloaded == downloaded) return;
	mWasDownloaded = downloaded;
	// The new value travels with the signal, so a handler need not read it back.
	emit wasDownloadedChanged(downloaded);
}

QString ChatMessageContentCore::getFilePath() const {
	return mFilePath;
}

void ChatMessageContentCore::setFilePath(QString path) {
	if (mFilePath == path) return;
	mFilePath = path;
	emit filePathChanged();
}

QString ChatMessageContentCore::getUtf8Text() const {
	return mUtf8Text;
}

// Reached from the engine's answer to a change of the searched part; the plain text in mUtf8Text
// never changes with it.
void ChatMessageContentCore::setRichFormatText(const QString &text) {
	if (mRichFormatText == text) return;
	mRichFormatText = text;
	emit richFormatTextChanged();
}

QString ChatMessageContentCore::getSearchedTextPart() const {
	return mSearchedTextPart;
}

// The signal also starts the rebuilding of the rich text connected in setSelf, so
// getSearchedTextPart is up to date on return while the rich text follows later.
void ChatMessageContentCore::setSearchedTextPart(QString searchedTextPart) {
	if (mSearchedTextPart == searchedTextPart) return;
	mSearchedTextPart = searchedTextPart;
	emit searchedTextPartChanged();
}

bool ChatMessageContentCore::isFile() const {
	return mIsFile;
}

void ChatMessageContentCore::setIsFile(bool isFile) {
	if (mIsFile == isFile) return;
	mIsFile = isFile;
	emit isFileChanged();
}

bool ChatMessageContentCore::isFileEncrypted() const {
	return mIsFileEncrypted;
}

void ChatMessageContentCore::setIsFileEncrypted(bool isFileEncrypted) {
	if (mIsFileEncrypted == isFileEncrypted) return;
	mIsFileEncrypted = isFileEncrypted;
	emit isFileEncryptedChanged();
}

bool ChatMessageContentCore::isFileTransfer() const {
	return mIsFileTransfer;
}

void ChatMessageContentCore::setIsFileTransfer(bool isFileTransfer) {
	if (mIsFileTransfer == isFileTransfer) return;
	mIsFileTransfer = isFileTransfer;
	emit isFileTransferChanged();
}

// True does not guarantee a meeting: getConferenceInfo may still return null.
bool ChatMessageContentCore::isCalendar() const {
	return mIsCalendar;
}

// Makes the handle on first use and returns the same one afterwards, so repeated reads from a view
// do not pile up handles. Null when there is no meeting.
ConferenceInfoGui *ChatMessageContentCore::getConferenceInfo() const {
	if (!mConferenceInfo) return nullptr;
	if (!mConferenceInfoHandle) {
		mConferenceInfoHandle = new ConferenceInfoGui(mConferenceInfo);
		// The handle stays cached here, so the QML engine must not delete it; the parent set next
		// destroys it together with this object. Setting a parent requires both objects in the
		// same thread, so the first call has to come from the GUI thread.
		QJSEngine::setObjectOwnership(mConferenceInfoHandle, QJSEngine::CppOwnership);
		mConferenceInfoHandle->setParent(const_cast<ChatMessageContentCore *>(this));
	}
	return mConferenceInfoHandle;
}

bool ChatMessageContentCore::isMultipart() const {
	return mIsMultipart;
}

bool ChatMessageContentCore::isText() const {
	return mIsText;
}

bool ChatMessageContentCore::isVideo() const {
	return mIsVideo;
}

bool ChatMessageContentCore::isVoiceRecording() const {
	return mIsVoiceRecording;
}

int ChatMessageContentCore::getFileDuration() const {
	return mFileDuration;
}

// Read once at construction, like the duration: a later download does not refresh it.
quint64 ChatMessageContentCore::getFileSize() const {
	return mFileSize;
}

QString ChatMessageContentCore::getDownloadError() const {
	return mDownloadError;
}

// An empty string means no error; a new download request sets it first, which takes the old
// message off the card.
void ChatMessageContentCore::setDownloadError(const QString &error) {
	if (mDownloadError == error) return;
	mDownloadError = error;
	emit downloadErrorChanged();
}

// Null when the object was built without a content, so callers have to check it.
std::shared_ptr<ChatMessageContentModel> ChatMessageContentCore::getContentModel() const {
	return mChatMessageContentModel;
}
