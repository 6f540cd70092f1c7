/*
 * Moves the files of chat messages to and from an HTTP server. An upload goes in rounds:
 * uploadNext posts the first file still to be sent, uploaded records the address the server
 * answered with and calls uploadNext again, until no file is left or one fails. A download is
 * checked, given a path and streamed to disk, and ends in downloaded, which may start the next
 * automatic one. The message's own fields (transfer, transferContent, uploading, reservedFile,
 * autoDownload) describe the running transfer, and cancel relies on them to undo it.
 */
#include "chat/file-transfers.hh"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/misc.hh>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#include "auth/http-authorization.hh"
#include "chat/chat-documents.hh"
#include "chat/chat-message-impl.hh"
#include "chat/chat-room-impl.hh"
#include "chat/chat-rooms-service.hh"
#include "chat/content-impl.hh"
#include "logging/log.hh"
#include "net/http-worker.hh"
#include "net/url.hh"
#include "sip/reason.hh"
#include "util/files.hh"
#include "util/strings.hh"
#include "util/timestamps.hh"

namespace tessaron {

namespace {
using State = ChatMessage::State;
using Done = std::function<void(bool ok, const std::string &reason)>;

// States in which a received file may be fetched.
bool canDownload(State state) {
	// The error and cancelling states are in the list so that a download can be tried again.
	// FileTransferDone is there because a message can hold several files: the next one is fetched
	// when the state already says done.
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

// A file that cannot be read counts as 0 bytes, so callers cannot tell it from an empty one.
int64_t fileSize(const std::string &path) {
	struct stat info {};
	return ::stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
}

// "/tmp/a/photo.jpg" gives "photo.jpg"; a path without a slash is returned whole, and one ending
// in a slash gives an empty name.
std::string baseName(const std::string &path) {
	const size_t slash = path.find_last_of('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

void progress(const std::shared_ptr<ChatMessage> &message,
              const std::shared_ptr<Content> &content,
              size_t offset,
              size_t total) {
	message->impl().notify(
	    [&](const auto &listener) { listener->onFileTransferProgressIndication(message, content, offset, total); });
}
} // namespace

FileTransfers::FileTransfers(ChatRoomsService &service) : mService(service) {}

// ---- uploads

void FileTransfers::upload(const std::shared_ptr<ChatMessage> &message, Done done) {
	uploadNext(message, done, "");
}

// Looks for the next file afresh on each call instead of keeping an index. A retry after a 401
// therefore picks the same file, whose address was not recorded, and the rounds end because
// isFileToUpload stops choosing a file once uploaded has updated it.
void FileTransfers::uploadNext(const std::shared_ptr<ChatMessage> &message,
                               const Done &done,
                               const std::string &authorization) {
	auto &impl = message->impl();
	std::shared_ptr<Content> next;
	for (const auto &content : impl.contents)
		if (!next && content->impl().isFileToUpload()) next = content;
	// A message with nothing to send gets its done call before upload returns.
	if (!next) return done(true, "");
	const std::string server = mService.core().cfg().engineString("misc", "file_transfer_server_url", "");
	if (server.empty()) return done(false, "no file transfer server configured");
	const std::string scheme = url::scheme(server);
	if (scheme != "http" && scheme != "https") return done(false, "the file transfer server must be an http(s) URL");

	HttpRequest request;
	request.method = "POST";
	request.url = server;
	request.kind = HttpRequest::Kind::Transfer;
	auto &content = next->impl();
	// The name taken from the path is also stored in the content, so the row written after the
	// upload carries the name the server was given.
	const std::string name = content.name.empty() ? baseName(content.filePath) : content.name;
	if (content.name.empty()) content.name = name;
	request.formFile = HttpRequest::FormFile{"File", name, content.filePath, content.contentType()};
	if (!authorization.empty()) request.headers.push_back("Authorization: " + authorization);
	std::weak_ptr<ChatMessage> weak = message;
	request.onProgress = [weak, next](size_t offset, size_t total) {
		if (auto sending = weak.lock()) progress(sending, next, offset, total);
	};
	// Remembers whether this attempt carried credentials, so that a second 401 ends as a failure
	// instead of another retry.
	const bool authenticated = !authorization.empty();
	// The transfer holds its message until it ends, as a request on the wire does: the application may have let
	// the message go, and its end must still be recorded and the message sent.
	request.onDone = [this, message, next, done, authenticated](const HttpResponse &response) {
		// Both fields are cleared before uploaded runs, because it may submit the next file and
		// set them again; clearing them afterwards would lose the new transfer.
		message->impl().transfer = 0;
		message->impl().transferContent = nullptr;
		uploaded(message, next, response, done, authenticated);
	};
	impl.transferContent = next;
	// Tells cancel that the file is the sender's own and must stay on disk, and that the sending
	// side has to hear of the cancellation.
	impl.uploading = true;
	impl.transfer = mService.core().http.submit(std::move(request));
}

void FileTransfers::uploaded(const std::shared_ptr<ChatMessage> &message,
                             const std::shared_ptr<Content> &content,
                             const HttpResponse &response,
                             const Done &done,
                             bool authenticated) {
	if (response.status == 401 && !authenticated) {
		// The server wants the account's credentials.
		auto room = message->impl().room.lock();
		const auto identity = room ? room->getLocalAddress() : nullptr;
		const std::string server = mService.core().cfg().engineString("misc", "file_transfer_server_url", "");
		// The method and target given here must stay those of the request uploadNext sends, as the
		// answer to the challenge is made for them.
		const std::string authorization =
		    identity ? httpAuthorization(mService.core().httpCredentials, identity->getUsername(),
		                                 identity->getDomain(), response, "POST", url::requestTarget(server))
		             : "";
		// Without a room, an identity or an answer to the challenge, the 401 goes on to be
		// reported as a failed upload.
		if (!authorization.empty()) return uploadNext(message, done, authorization);
	}
	if (!response.ok()) return done(false, "file upload failed: " + response.describe());
	chatdoc::FileInfo info;
	const std::string body = strings::trim(response.body);
	// A body that is not the file-transfer document is taken as the address itself; the scheme
	// check below turns down anything that is not an http(s) URL.
	if (!chatdoc::parse(body, info)) info.url = body;
	const std::string scheme = url::scheme(info.url);
	if (scheme != "http" && scheme != "https") return done(false, "the file transfer server gave no file address");
	auto &impl = content->impl();
	impl.transferUrl = info.url;
	time_t until = 0;
	if (!info.until.empty() && timestamps::parse(info.until, until)) impl.transferExpires = until;
	impl.fileLocal = true;
	if (impl.size == 0) impl.size = static_cast<size_t>(fileSize(impl.filePath));
	// A content without a row yet keeps its new address in memory only.
	if (auto *store = message->impl().store(); store && impl.id) store->updateContent(impl.row());
	// The next file starts without credentials and answers a challenge of its own.
	uploadNext(message, done, "");
}

// ---- downloads

bool FileTransfers::download(const std::shared_ptr<ChatMessage> &message, const std::shared_ptr<Content> &content) {
	if (!message || !content) return false;
	auto &impl = message->impl();
	const auto &contents = impl.contents;
	if (impl.transfer || !content->isFileTransfer() || !canDownload(message->getState()) ||
	    std::find(contents.begin(), contents.end(), content) == contents.end())
		return false;
	const std::string scheme = url::scheme(content->impl().transferUrl);
	if (scheme != "http" && scheme != "https") return false;
	auto &file = content->impl();
	// A path the application chose is its own; otherwise the file gets a name of its own in the download
	// folder, reserved at once so that two downloads never share it.
	const bool reserved = file.filePath.empty();
	if (reserved) {
		file.filePath = files::reserveFile(mService.downloadDir(), file.name.empty() ? "file" : file.name);
		if (file.filePath.empty()) {
			log::error("chat", "no file can be made in " + mService.downloadDir() + " for a download");
			return false;
		}
	}
	HttpRequest request;
	request.url = file.transferUrl;
	request.responseFile = file.filePath;
	request.kind = HttpRequest::Kind::Transfer;
	// The file streams to the disk, bounded by the size its sender announced, else by the largest file a message
	// carries; a download nobody asked for also by the automatic-download limit.
	request.maxBodySize = file.size > 0 ? file.size : HttpLimits::File;
	// With 5000000 bytes announced and a limit of 1000000, an automatic download stops at 1000000.
	// A limit of 0 adds no bound.
	const int automatic = mService.core().cfg().engineInt("app", "auto_download_incoming_files_max_size", -1);
	if (impl.autoDownload && automatic > 0)
		request.maxBodySize = std::min(request.maxBodySize, static_cast<size_t>(automatic));
	std::weak_ptr<ChatMessage> weak = message;
	request.onProgress = [weak, content](size_t offset, size_t total) {
		if (auto receiving = weak.lock()) progress(receiving, content, offset, total);
	};
	request.onDone = [this, message, content, reserved, cap = request.maxBodySize](const HttpResponse &response) {
		message->impl().transfer = 0;
		message->impl().transferContent = nullptr;
		downloaded(message, content, response, reserved, cap);
	};
	// Clears the reason of an earlier failure, so that a new attempt does not show it.
	impl.errorInfo->set("", Reason::None, 0, "", "");
	impl.transferContent = content;
	impl.uploading = false;
	impl.reservedFile = reserved;
	impl.transfer = mService.core().http.submit(std::move(request));
	impl.postState(State::FileTransferInProgress);
	return true;
}

void FileTransfers::downloaded(const std::shared_ptr<ChatMessage> &message,
                               const std::shared_ptr<Content> &content,
                               const HttpResponse &response,
                               bool reserved,
                               size_t cap) {
	auto &file = content->impl();
	if (!response.ok()) {
		// The message's error tells the application why.
		const std::string why =
		    response.tooLarge ? "the file is larger than " + std::to_string(cap) + " bytes" : response.describe();
		log::warning("chat", "download of " + file.name + " failed: " + why);
		// A status of 0 means that no HTTP answer explains the failure, so it is reported as an
		// I/O error.
		message->impl().errorInfo->set("HTTP", response.status ? reasonFromStatus(response.status) : Reason::IOError,
		                               response.status, why, "");
		// Only a file reserved by download is removed; clearing its path makes the next attempt
		// reserve a new one.
		if (reserved) {
			std::remove(file.filePath.c_str());
			file.filePath.clear();
		}
		message->impl().setState(State::FileTransferError);
		return;
	}
	file.fileLocal = true;
	// The size on disk replaces the announced one, which may have been missing.
	file.size = static_cast<size_t>(fileSize(file.filePath));
	if (auto *store = message->impl().store(); store && file.id) store->updateContent(file.row());
	message->impl().notify([&](const auto &listener) { listener->onFileTransferTerminated(message, content); });
	message->impl().setState(State::FileTransferDone);
	if (message->impl().autoDownload) downloadAutomatically(message);
}

// Starts at most one download per call; downloaded calls it again after each success. A negative
// limit turns automatic downloads off, 0 lets every size through.
void FileTransfers::downloadAutomatically(const std::shared_ptr<ChatMessage> &message) {
	const int limit = mService.core().cfg().engineInt("app", "auto_download_incoming_files_max_size", -1);
	if (limit < 0) return;
	for (const auto &content : message->impl().contents) {
		if (!content->isFileTransfer() || (limit > 0 && content->getSize() > static_cast<size_t>(limit))) continue;
		// Set before download, which reads it to bound the size, and reset below when nothing was
		// started, so that a download asked for later is not held to the limit.
		message->impl().autoDownload = true;
		if (download(message, content)) return;
	}
	message->impl().autoDownload = false;
}

void FileTransfers::cancel(const std::shared_ptr<ChatMessage> &message) {
	auto &impl = message->impl();
	if (!impl.transfer) return;
	mService.core().http.cancel(impl.transfer);
	impl.transfer = 0;
	impl.autoDownload = false;
	// Moved out so that the message no longer points to the content while the clean-up below still
	// holds it.
	auto content = std::move(impl.transferContent);
	if (!impl.uploading && content && impl.reservedFile) {
		std::remove(content->impl().filePath.c_str());
		content->impl().filePath.clear();
	}
	impl.postState(State::FileTransferCancelling);
	if (impl.uploading) mService.sender().uploadCancelled(message);
}

} // namespace tessaron
