// The engine's own records: domain "tessaron", text starting with the area in brackets ("[core] ...").
#pragma once

#include <sstream>
#include <string>

#include <tessaron/logging.hh>

namespace tessaron {
namespace log {

inline void write(LogLevel level, const std::string &area, const std::string &text) {
	LoggingService::get()->log("tessaron", level, "[" + area + "] " + text);
}
inline void debug(const std::string &area, const std::string &text) {
	write(LogLevel::Debug, area, text);
}
inline void message(const std::string &area, const std::string &text) {
	write(LogLevel::Message, area, text);
}
inline void warning(const std::string &area, const std::string &text) {
	write(LogLevel::Warning, area, text);
}
inline void error(const std::string &area, const std::string &text) {
	write(LogLevel::Error, area, text);
}

// "scheme://user:pass@host/path?query" -> "scheme://***@host/path?***": URLs are logged without secrets.
std::string redactUrl(const std::string &url);

} // namespace log
} // namespace tessaron
