// The XML documents chat messages carry: delivery and display notifications (IMDN, RFC 5438), typing
// notifications (is-composing, RFC 3994) and the description of a file left on the file-transfer server.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace tessaron {
namespace chatdoc {

constexpr const char *kImdnType = "message/imdn+xml";
constexpr const char *kIsComposingType = "application/im-iscomposing+xml";
constexpr const char *kFileTransferType = "application/vnd.tessaron.file-transfer+xml";

struct Imdn {
	enum class Kind { Delivery, Display };
	enum class Status { Ok, Error };
	std::string messageId;
	time_t dateTime = 0;
	std::string recipient;
	Kind kind = Kind::Delivery;
	Status status = Status::Ok;
};
std::string encode(const Imdn &imdn);
// False when the text is no IMDN document with a message id and a notification.
bool parse(const std::string &text, Imdn &imdn);

struct IsComposing {
	bool active = false;
	int refresh = 0; // seconds, 0 when absent
};
std::string encode(const IsComposing &state);
bool parse(const std::string &text, IsComposing &state);

struct FileInfo {
	int64_t size = 0;
	std::string name;
	std::string contentType;
	std::string url;
	std::string until; // RFC 3339, "" when none
	int durationMs = 0;
	bool voiceRecording = false;
};
std::string encode(const FileInfo &info);
// False without a data URL.
bool parse(const std::string &text, FileInfo &info);

} // namespace chatdoc
} // namespace tessaron
