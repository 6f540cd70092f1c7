/*
 * Fills its rows in one of two modes: the contents of a message or, without one, the files of the
 * message being written. Attached files take three steps: addFiles checks the paths and reserves
 * their places, prepareFiles builds the contents in the engine thread, and appendFiles, back in
 * the GUI thread, frees the places and lists the files. With a conversation set, edits go to its
 * file list and reach the rows through fileListChanged; without one, the rows themselves hold the
 * files.
 */
#include "ChatMessageContentList.hpp"

#include <QFileInfo>
#include <QJSEngine>
#include <QMimeDatabase>

#include <tessaron/content.hh>
#include <tessaron/core.hh>

#include "ChatMessageContentCore.hpp"
#include "ChatMessageContentGui.hpp"
#include "core/App.hpp"
#include "core/chat/ChatCore.hpp"
#include "core/chat/message/ChatMessageCore.hpp"
#include "core/chat/message/ChatMessageGui.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<ChatMessageContentList> ChatMessageContentList::create() {
	QSharedPointer<ChatMessageContentList> list(new ChatMessageContentList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	// Comes once the shared pointer exists, because the connection to the engine side is made from
	// it; addFiles and prepareFiles both go through that connection.
	list->setSelf(list);
	return list;
}

ChatMessageContentList::ChatMessageContentList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ChatMessageContentList::~ChatMessageContentList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void ChatMessageContentList::setSelf(QSharedPointer<ChatMessageContentList> me) {
	mModelConnection = SafeConnection<ChatMessageContentList, CoreModel>::create(me, CoreModel::getInstance());
	mModelConnection->makeConnectToCore(&ChatMessageContentList::lUpdate, [this]() { rebuild(); });
	mModelConnection->makeConnectToCore(&ChatMessageContentList::lAddFiles,
	                                    [this](QStringList paths) { addFiles(paths); });
	emit lUpdate();
}

void ChatMessageContentList::setChatMessageGui(ChatMessageGui *chat) {
	setChatMessageCore(chat ? chat->getSharedCore() : nullptr);
}

QSharedPointer<ChatMessageCore> ChatMessageContentList::getChatMessageCore() const {
	return mChatMessageCore;
}

void ChatMessageContentList::setChatMessageCore(QSharedPointer<ChatMessageCore> core) {
	if (mChatMessageCore == core) return;
	mChatMessageCore = core;
	emit chatMessageChanged();
	emit lUpdate();
}

ChatMessageGui *ChatMessageContentList::getChatMessage() const {
	return mChatMessageCore ? new ChatMessageGui(mChatMessageCore) : nullptr;
}

void ChatMessageContentList::setChatCore(QSharedPointer<ChatCore> chat) {
	if (mChatCore == chat) return;
	if (mChatCore) disconnect(mChatCore.get(), &ChatCore::fileListChanged, this, nullptr);
	mChatCore = chat;
	if (mChatCore) connect(mChatCore.get(), &ChatCore::fileListChanged, this, [this]() { rebuild(); });
	// A message takes precedence: while one is set, the conversation is noted but the rows stay
	// the message's.
	if (!mChatMessageCore) showFiles(mChatCore ? mChatCore->getFileList() : Files());
}

void ChatMessageContentList::rebuild() {
	if (!mChatMessageCore) {
		// The composer's own files stay across the reloads; a conversation's are its list.
		if (mChatCore) showFiles(mChatCore->getFileList());
		return;
	}
	// The same content objects can come back in the next list; without this, each rebuild would
	// add one more connection and so one more thumbnail request per download.
	for (const auto &content : getSharedList<ChatMessageContentCore>())
		if (content) disconnect(content.get(), nullptr, this, nullptr);
	const auto contents = mChatMessageCore->getChatMessageContentList();
	// A content's rows stay while it changes (its views follow its properties): a voice message plays on through
	// the end of its download and the changes of its message.
	for (const auto &content : contents) {
		ChatMessageContentCore *raw = content.get();
		// Captures the plain pointer: the content is the sender, so it exists whenever this runs,
		// while a shared pointer held in its own connection would keep it alive.
		connect(raw, &ChatMessageContentCore::wasDownloadedChanged, this, [raw](bool downloaded) {
			if (downloaded) emit raw->lCreateThumbnail(false);
		});
	}
	resetData(contents);
}

void ChatMessageContentList::showFiles(const Files &files) {
	for (const auto &content : getSharedList<ChatMessageContentCore>())
		if (content) disconnect(content.get(), nullptr, this, nullptr);
	// A file's row is drawn again when its thumbnail comes.
	for (const auto &content : files) {
		ChatMessageContentCore *raw = content.get();
		connect(raw, &ChatMessageContentCore::isFileChanged, this, [this, raw]() {
			int row = -1;
			get(raw, &row);
			if (row >= 0) emit dataChanged(index(row, 0), index(row, 0));
		});
	}
	resetData(files);
}

ChatMessageContentList::Files ChatMessageContentList::files() const {
	return mChatCore ? mChatCore->getFileList() : getSharedList<ChatMessageContentCore>();
}

void ChatMessageContentList::setFiles(const Files &files) {
	if (mChatCore)
		mChatCore->resetFileList(files);
	else
		showFiles(files);
}

void ChatMessageContentList::removeFile(const QSharedPointer<ChatMessageContentCore> &file) {
	Files kept = files();
	// Shared pointers compare by object, not by path: a file attached twice loses only the chosen
	// entry, and a content that is not listed changes nothing.
	if (kept.removeAll(file) > 0) setFiles(kept);
}

void ChatMessageContentList::clearFiles() {
	setFiles({});
}

void ChatMessageContentList::addFiles(const QStringList &paths) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	// Files still being prepared take their place too.
	const int count = int(files().size()) + mPendingFiles.value(mChatCore.get());
	QStringList taken;
	QString lastMissing;
	QString lastNotFile;
	int missing = 0;
	int notFiles = 0;
	int excess = 0;
	// The limit is tested last, so missing paths and folders use up no place. With 9 files
	// attached and 2 being prepared, count is 11: of three good paths the first is taken (0 + 11
	// is under 12) and the other two are excess (1 + 11 reaches 12).
	for (const auto &path : paths) {
		const QFileInfo info(path);
		if (!info.exists()) {
			++missing;
			lastMissing = path;
		} else if (!info.isFile()) {
			++notFiles;
			lastNotFile = path;
		} else if (taken.size() + count >= MaxFilesPerMessage) {
			++excess;
		} else {
			taken.append(path);
		}
	}
	// A single bad path is named, several are only counted; escaping keeps characters such as < or
	// & in a path from being read as markup.
	if (missing == 1)
		AppUtils::showInformationPopup(tr("popup_error_title"),
		                               tr("popup_error_path_does_not_exist_message").arg(lastMissing.toHtmlEscaped()),
		                               false);
	else if (missing > 1)
		AppUtils::showInformationPopup(tr("popup_error_title"),
		                               tr("popup_error_nb_files_not_found_message").arg(missing), false);
	if (notFiles == 1)
		AppUtils::showInformationPopup(tr("popup_error_title"),
		                               tr("popup_error_path_is_not_a_file_message").arg(lastNotFile.toHtmlEscaped()),
		                               false);
	else if (notFiles > 1)
		AppUtils::showInformationPopup(tr("popup_error_title"),
		                               tr("popup_error_nb_paths_not_files_message").arg(notFiles), false);
	if (excess > 0)
		AppUtils::showInformationPopup(tr("popup_error_title"), tr("popup_error_max_files_count_message", "", excess),
		                               false);
	// Tested before the places are reserved: only appendFiles gives them back, so reserving
	// without the trip to the engine side would shrink this conversation's limit.
	if (!mModelConnection->tryLock()) return;
	mModelConnection->unlock();
	mPendingFiles[mChatCore.get()] += int(taken.size());
	// The weak reference does not keep the conversation alive while its files are prepared; the
	// raw pointer serves only as a hash key and is never followed, so it may outlive the object.
	mModelConnection->invokeToModel(
	    [this, taken, chat = mChatCore.toWeakRef(), key = mChatCore.get()]() { prepareFiles(taken, chat, key); });
}

void ChatMessageContentList::prepareFiles(const QStringList &paths, QWeakPointer<ChatCore> chat, const ChatCore *key) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::getInstance()->getCore();
	QList<QSharedPointer<ChatMessageContentCore>> contents;
	int tooBig = 0;
	int unsupported = 0;
	QString lastUnsupported;
	const QMimeDatabase mimeTypes;
	for (const auto &path : paths) {
		const QFileInfo info(path);
		if (info.size() > MaxFileSize) {
			++tooBig;
			qWarning().noquote() << log().arg(QStringLiteral("Unable to send file. (Size limit=%1)").arg(MaxFileSize));
			continue;
		}
		// A type such as image/png gives the two parts set on the content below; a name that does
		// not split in two counts as unsupported, as does any file when there is no engine core.
		const QStringList type = mimeTypes.mimeTypeForFile(path).name().split(QLatin1Char('/'));
		if (type.size() != 2 || !core) {
			++unsupported;
			lastUnsupported = path;
			qWarning().noquote() << log().arg(QStringLiteral("Unable to get supported mime type for: `%1`.").arg(path));
			continue;
		}
		auto content = core->createContent();
		content->setType(Utils::appStringToCoreString(type.at(0)));
		content->setSubtype(Utils::appStringToCoreString(type.at(1)));
		content->setSize(size_t(info.size()));
		content->setName(Utils::appStringToCoreString(info.fileName()));
		content->setFilePath(Utils::appStringToCoreString(path));
		contents.append(ChatMessageContentCore::create(content, nullptr));
	}
	QStringList refusals;
	if (tooBig > 0) refusals.append(tr("popup_error_file_too_big_message", "", tooBig).arg(MaxFileSize));
	if (unsupported == 1)
		refusals.append(tr("popup_error_unsupported_file_message").arg(lastUnsupported.toHtmlEscaped()));
	else if (unsupported > 1)
		refusals.append(tr("popup_error_unsupported_files_message").arg(unsupported));
	// Includes the refused files, since addFiles reserved a place for each: of 5 paths with 1 too
	// big, 4 contents come back but 5 places are freed.
	const int taken = int(paths.size());
	mModelConnection->invokeToCore([this, refusals, contents, taken, chat, key]() {
		for (const auto &refusal : refusals)
			AppUtils::showInformationPopup(tr("popup_error_title"), refusal, false);
		appendFiles(contents, taken, chat, key);
	});
}

void ChatMessageContentList::appendFiles(const Files &contents,
                                         int taken,
                                         const QWeakPointer<ChatCore> &chat,
                                         const ChatCore *key) {
	// Done before the target is looked at, so the places are freed even when the conversation is
	// gone.
	if ((mPendingFiles[key] -= taken) <= 0) mPendingFiles.remove(key);
	// The files go to the conversation they were chosen for, shown or not; files of no conversation only to a
	// composer still without one.
	const auto target = chat.toStrongRef();
	if (target)
		target->resetFileList(target->getFileList() + contents);
	else if (!key && !mChatCore)
		showFiles(files() + contents);
	else
		return;
	// Comes after the listing: for files shown directly, showFiles has by then connected
	// isFileChanged, which redraws the row.
	for (const auto &content : contents)
		emit content->lCreateThumbnail(true);
}

QVariant ChatMessageContentList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role) || index.column() != 0) return QVariant();
	return handleAt<ChatMessageContentGui, ChatMessageContentCore>(index.row());
}
