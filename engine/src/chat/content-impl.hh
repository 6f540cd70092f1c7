// Implementation side of Content: its values, and what ties it to a stored message (its row, its transfer).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tessaron/content.hh>

#include "chat/message-history-store.hh"

namespace tessaron {

struct Content::Impl {
	std::string type;
	std::string subtype;
	std::string name;
	size_t size = 0;
	std::string filePath;
	std::string text;
	std::string disposition;
	std::vector<std::pair<std::string, std::string>> headers;
	bool voiceRecording = false;
	int durationMs = 0;
	// A file on the transfer server: its address, until when it is kept there, and whether the file at
	// filePath holds it already (always for a file of ours).
	std::string transferUrl;
	int64_t transferExpires = 0;
	bool fileLocal = false;
	int64_t id = 0; // the stored row, 0 before the message is stored
	std::list<std::shared_ptr<Content>> parts;

	static std::shared_ptr<Content> fromRow(const MessageHistoryStore::ContentRow &row);
	static std::shared_ptr<Content> makeText(const std::string &text);
	MessageHistoryStore::ContentRow row() const;
	// "type/subtype".
	std::string contentType() const;
	void setContentType(const std::string &contentType);
	// A file of ours to upload: a local file and no transfer address yet.
	bool isFileToUpload() const {
		return !filePath.empty() && transferUrl.empty();
	}
};

} // namespace tessaron
