/*
 * Runs the download of a message's file and answers what is on disk for it. downloadFile reserves
 * an empty file, puts its path on the content and starts the transfer; the end of the transfer
 * comes back through the message's state signal, handled in the constructor, which keeps the file
 * or drops it. mDownloadTarget links the two halves: it is non-empty only while a download started
 * here has not been settled. Opening, saving and the thumbnail all start from the path held by the
 * content.
 */
#include "ChatMessageContentModel.hpp"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "model/chat/message/ChatMessageModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"
#include "tool/providers/ThumbnailProvider.hpp"

namespace {
using State = tessaron::ChatMessage::State;

// A finished transfer may be fetched again, so FileTransferDone is accepted.
// FileTransferInProgress is not listed because downloadFile answers it before asking here. A state
// not listed is refused.
bool canDownloadIn(State state) {
	switch (state) {
		case State::Delivered:
		case State::FileTransferError:
		case State::FileTransferDone:
		case State::DeliveredToUser:
		case State::Displayed:
		case State::FileTransferCancelling:
			return true;
		default:
			return false;
	}
}

// Takes the numbered name free at this moment and creates it empty, so that no other download picks it.
QString reserveFile(const QString &path) {
	// Finding a free name and creating the file are two steps, so another download may take the
	// name in between. NewOnly then makes open fail and the next turn looks for another name.
	// After three failures, an unwritable folder included, the null string tells the caller to
	// give up.
	for (int attempt = 0; attempt < 3; ++attempt) {
		bool ok = false;
		const QString free = Utils::getSafeFilePath(path, &ok);
		if (!ok || free.isEmpty()) return QString();
		QFile file(free);
		// A file received is the user's alone, as the history of the conversation is.
		if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
			return free;
	}
	return QString();
}
} // namespace

ChatMessageContentModel::ChatMessageContentModel(const std::shared_ptr<tessaron::Content> &content,
                                                 const std::shared_ptr<ChatMessageModel> &chatMessageModel) :
    mContent(content),
    mChatMessageModel(chatMessageModel) {
	if (mContent && (mContent->isFile() || mContent->isFileEncrypted() || mContent->isFileTransfer()))
		createThumbnail();
	if (mChatMessageModel)
		connect(mChatMessageModel.get(), &ChatMessageModel::msgStateChanged, this,
		        [this](const std::shared_ptr<tessaron::ChatMessage> &, tessaron::ChatMessage::State) {
			        // Read from the message, not from the signal's argument, so that the handler
			        // acts on the state as it is now.
			        const auto state = mChatMessageModel->getState();
			        if (state == State::FileTransferDone) {
				        // Forgetting the target without removing the file makes it permanent:
				        // dropUnfinishedDownload does nothing while the target is empty.
				        mDownloadTarget.clear();
			        } else if (state == State::FileTransferError || state == State::FileTransferCancelling) {
				        const auto message = mChatMessageModel->getMonitor();
				        const auto info = message ? message->getErrorInfo() : nullptr;
				        // Must come before dropUnfinishedDownload, which clears the target that
				        // shows the download was started here. A cancelled transfer is cleaned up
				        // as well, but reports no failure.
				        if (state == State::FileTransferError && !mDownloadTarget.isEmpty())
					        emit downloadFailed(info ? Utils::coreStringToAppString(info->getPhrase()) : QString());
				        dropUnfinishedDownload();
			        }
			        // Sent for every state and after the cleanup, so a listener that reads the
			        // content's path no longer finds that of a dropped file.
			        emit messageStateChanged(state);
		        });
}

ChatMessageContentModel::~ChatMessageContentModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

const std::shared_ptr<tessaron::Content> &ChatMessageContentModel::getContent() const {
	return mContent;
}

void ChatMessageContentModel::setContent(const std::shared_ptr<tessaron::Content> &content) {
	mContent = content;
}

std::shared_ptr<ChatMessageModel> ChatMessageContentModel::getChatMessageModel() const {
	return mChatMessageModel;
}

QString ChatMessageContentModel::filePath() const {
	// Engine paths are brought to "/" separators, the form in which dropUnfinishedDownload
	// compares them with mDownloadTarget.
	return mContent ? QDir::fromNativeSeparators(Utils::coreStringToAppString(mContent->getFilePath())) : QString();
}

QString ChatMessageContentModel::thumbnailAddress(const QString &filePath, const QString &stamp) {
	// Both markers are filled in one call, so that a "%2F" in the encoded path is not taken for a
	// marker. The path "/a b.png" with the stamp "5" ends as "%2Fa%20b.png?5".
	QString address = QStringLiteral("image://%1/%2")
	                      .arg(ThumbnailProvider::ProviderId, QString::fromLatin1(QUrl::toPercentEncoding(filePath)));
	// Tests for null, not for empty: an empty but non-null stamp still adds the "?".
	if (!stamp.isNull()) address += QLatin1Char('?') + stamp;
	return address;
}

QString ChatMessageContentModel::downloadFolder() {
	auto settings = SettingsModel::getInstance();
	QString folder = settings ? settings->getDownloadFolder() : QString();
	if (folder.isEmpty()) folder = Paths::getDownloadDirPath();
	// cleanPath drops a trailing slash and the next line puts one back, so "/d//x/" gives "/d/x/";
	// the root "/" already ends with one and is not doubled.
	folder = QDir::cleanPath(folder);
	if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
	return folder;
}

void ChatMessageContentModel::createThumbnail() {
	const QString path = filePath();
	if (path.isEmpty()) return;
	const QFileInfo info(path);
	// A download names its file when it starts: the file is the content's own once the download has ended well.
	const bool downloaded = mContent->isFile() && info.isFile();
	emit wasDownloadedChanged(mContent, downloaded);
	// The modification time makes the address change when the file is replaced, so a picture
	// cached under the old address is not shown again. A file not downloaded yet has the fixed
	// stamp "0".
	const QString stamp = downloaded ? QString::number(info.lastModified().toMSecsSinceEpoch()) : QStringLiteral("0");
	emit thumbnailChanged(thumbnailAddress(path, stamp));
	emit filePathChanged(mContent, path);
}

bool ChatMessageContentModel::downloadFile(const QString &name, QString *error) {
	auto fail = [error](const QString &text) {
		if (error) *error = text;
		return false;
	};
	const QString folder = downloadFolder();
	// The name comes from the peer: only a bare name inside the download folder is taken.
	const QString target = Utils::getFilePathInFolder(folder, name);
	qDebug() << "try to download" << Utils::getSafeFilePath(target);
	if (!mChatMessageModel) return fail(tr("download_error_object_doesnt_exist"));
	const auto state = mChatMessageModel->getState();
	if (state == State::FileTransferInProgress) return true;
	if (!canDownloadIn(state)) {
		qWarning() << "Wrong message state when requesting downloading, state=" << int(state);
		return fail(tr("download_file_server_error").arg(TessaronEnums::toString(TessaronEnums::fromTessaron(state))));
	}
	bool ok = !target.isEmpty();
	// Only the verdict matters here; the name itself is chosen again in reserveFile, at the moment
	// the file is created.
	if (ok) Utils::getSafeFilePath(target, &ok);
	if (!ok) {
		qWarning() << QStringLiteral("Unable to create safe file path for: %1.").arg(name);
		// The peer chose the name, so it is escaped before it goes into a text that may be shown
		// as HTML: "<b>" becomes "&lt;b&gt;".
		return fail(tr("download_file_error_no_safe_file_path").arg(name.toHtmlEscaped()));
	}
	if (!mContent->isFileTransfer()) {
		qWarning() << "file transfer is not available";
		return fail(tr("download_file_error_file_transfer_unavailable"));
	}
	if (mContent->getName().empty()) {
		qWarning() << "content name is null, can't download it !";
		return fail(tr("download_file_error_null_name"));
	}
	// Comes after all the checks, so that none of the refusals above leaves an empty file in the
	// folder.
	const QString reserved = reserveFile(target);
	if (reserved.isEmpty()) {
		qWarning() << QStringLiteral("Unable to create safe file path for: %1.").arg(name);
		return fail(tr("download_file_error_no_safe_file_path").arg(name.toHtmlEscaped()));
	}
	// The path is the content's only once its download starts.
	mContent->setFilePath(Utils::appStringToCoreString(reserved));
	qDebug().noquote() << log().arg(QStringLiteral("download file : %1").arg(name));
	// Set before the transfer starts: a state change that arrives during downloadContent already
	// finds the target to settle.
	mDownloadTarget = reserved;
	if (mChatMessageModel->getMonitor()->downloadContent(mContent)) return true;
	dropUnfinishedDownload();
	qWarning() << QStringLiteral("Unable to download file of entry %1.").arg(name);
	return fail(tr("download_file_error_unable_to_download").arg(name.toHtmlEscaped()));
}

void ChatMessageContentModel::dropUnfinishedDownload() {
	// An empty target means that no download of ours is pending. Stopping here protects a finished
	// download or a file the user is sending from being removed.
	if (mDownloadTarget.isEmpty()) return;
	QFile::remove(mDownloadTarget);
	// The path is cleared only if it is still the reserved one; a path set by someone else in the
	// meantime stays.
	if (mContent && filePath() == mDownloadTarget) mContent->setFilePath(std::string());
	mDownloadTarget.clear();
}

void ChatMessageContentModel::cancelDownloadFile() {
	// Only asks the engine to stop. The reserved file is removed later, when the message reports
	// FileTransferCancelling or FileTransferError.
	if (mChatMessageModel && mChatMessageModel->getMonitor()) mChatMessageModel->getMonitor()->cancelFileTransfer();
}

void ChatMessageContentModel::openFile(const QString &name, bool wasDownloaded, bool showDirectory) {
	if (mChatMessageModel) {
		const auto message = mChatMessageModel->getMonitor();
		// An outgoing file is opened from its own path without any download; a received one not
		// downloaded yet, or any content without a path, is fetched first and not opened. Here the
		// text of a refused download is not passed on.
		if ((!wasDownloaded && !message->isOutgoing()) || mContent->getFilePath().empty()) {
			downloadFile(name);
			return;
		}
	}
	emit openRequested(filePath(), showDirectory);
}

bool ChatMessageContentModel::saveAs(const QString &path) {
	// An exported copy is preferred as the source; when the engine gives none, the content's own
	// file is read. The exported copy is temporary and is removed below whether or not the saving
	// succeeds.
	const QString exported = mContent ? Utils::coreStringToAppString(mContent->exportPlainFile()) : QString();
	const QString source = exported.isEmpty() ? filePath() : exported;
	const QUrl url(path);
	const QString destination = url.isLocalFile() ? url.toLocalFile() : path;
	bool success = false;
	if (!source.isEmpty() && !destination.isEmpty()) {
		QFile input(source);
		QSaveFile output(destination);
		if (input.open(QIODevice::ReadOnly) && output.open(QIODevice::WriteOnly)) {
			success = true;
			// Copies in pieces of 65536 bytes: a file of 150000 bytes goes as 65536, 65536 and
			// 18928. An empty piece before the end means a read error and stops the copy. An empty
			// source skips the loop and is saved as an empty file.
			while (success && !input.atEnd()) {
				const QByteArray chunk = input.read(1 << 16);
				success = !chunk.isEmpty() && output.write(chunk) == chunk.size();
			}
			success = success && output.commit();
		}
		if (!success) output.cancelWriting();
	}
	if (!exported.isEmpty()) QFile::remove(exported);
	// On success the request to open comes before the result; fileSavedChanged is sent in both
	// outcomes.
	if (success) emit openRequested(destination, false);
	emit fileSavedChanged(success);
	return success;
}

void ChatMessageContentModel::removeDownloadedFile(const QString &path) {
	// Only the file goes: the content keeps its path and no signal is sent, so the downloaded
	// state is reported anew only by a later createThumbnail.
	if (!path.isEmpty()) QFile::remove(path);
}
