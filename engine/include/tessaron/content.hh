// One part of a chat message: a text, a file to send or received (on the file-transfer server until it is
// downloaded), a voice recording, a meeting invitation, or a multipart container of those.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "object.hh"

namespace tessaron {

class Content : public Object {
public:
	Content();
	~Content() override;

	// "text", "image", ...
	std::string getType() const;
	void setType(const std::string &type);
	// "plain", "png", ...
	std::string getSubtype() const;
	void setSubtype(const std::string &subtype);
	// File name, without folders.
	std::string getName() const;
	void setName(const std::string &name);
	// Declared size in bytes.
	size_t getSize() const;
	void setSize(size_t size);
	// Size of the local file (0 when none).
	size_t getFileSize() const;
	// "" until downloaded.
	std::string getFilePath() const;
	void setFilePath(const std::string &path);
	std::string getUtf8Text() const;
	void setUtf8Text(const std::string &text);
	std::string getDisposition() const;
	void setDisposition(const std::string &disposition);
	std::string getCustomHeader(const std::string &name) const;
	void addCustomHeader(const std::string &name, const std::string &value);
	// text/plain.
	bool isText() const;
	// Its body is a local file (an attachment, or a downloaded transfer).
	bool isFile() const;
	// A received file still on the transfer server.
	bool isFileTransfer() const;
	// Never: contents are not encrypted here.
	bool isFileEncrypted() const;
	// text/calendar.
	bool isIcalendar() const;
	// multipart/*.
	bool isMultipart() const;
	bool isVoiceRecording() const;
	void setVoiceRecording(bool voiceRecording);
	// Milliseconds for voice recordings and audio files, 0 unknown.
	int getFileDuration() const;
	void setFileDuration(int durationMs);
	// Multipart only.
	std::list<std::shared_ptr<Content>> getParts() const;
	// "": contents are never encrypted, the file path is the file.
	std::string exportPlainFile() const;

	struct Impl;
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

} // namespace tessaron
