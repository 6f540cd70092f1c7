// Files of chat messages through the HTTP file-transfer server ("misc"/"file_transfer_server_url"): uploads
// (multipart/form-data, field "File", answered by the file-transfer document or a plain URL) and downloads
// into a path of their own, with progress reported to the message's listeners.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <tessaron/chat.hh>

namespace tessaron {

class ChatRoomsService;
struct HttpResponse;

class FileTransfers {
public:
	explicit FileTransfers(ChatRoomsService &service);

	// Uploads the message's files that have no transfer address yet, one after the other; done(true) once all
	// have one, done(false, reason) at the first failure.
	void upload(const std::shared_ptr<ChatMessage> &message,
	            std::function<void(bool ok, const std::string &reason)> done);
	// A received file content of the message to its file path, or to a new file of the download folder named
	// after the content. False when a transfer runs for the message or the content has no transfer address.
	bool download(const std::shared_ptr<ChatMessage> &message, const std::shared_ptr<Content> &content);
	// Received file contents no larger than the automatic-download limit are downloaded.
	void downloadAutomatically(const std::shared_ptr<ChatMessage> &message);
	// Stops the running transfer of the message; a partial download is removed.
	void cancel(const std::shared_ptr<ChatMessage> &message);

private:
	using Done = std::function<void(bool ok, const std::string &reason)>;
	// authorization: the answer to the server's challenge, once it asked for one.
	void uploadNext(const std::shared_ptr<ChatMessage> &message, const Done &done, const std::string &authorization);
	void uploaded(const std::shared_ptr<ChatMessage> &message,
	              const std::shared_ptr<Content> &content,
	              const HttpResponse &response,
	              const Done &done,
	              bool authenticated);
	// reserved: the file was made for this download (removed when it fails); cap: the most it could take. A
	// failure's reason goes to the message's error information.
	void downloaded(const std::shared_ptr<ChatMessage> &message,
	                const std::shared_ptr<Content> &content,
	                const HttpResponse &response,
	                bool reserved,
	                size_t cap);

	ChatRoomsService &mService;
};

} // namespace tessaron
