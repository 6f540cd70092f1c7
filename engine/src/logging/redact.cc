#include "logging/log.hh"

namespace tessaron {
namespace log {

std::string redactUrl(const std::string &url) {
	std::string result = url;
	const auto schemeEnd = result.find("://");
	const size_t authorityStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
	const auto authorityEnd = result.find_first_of("/?#", authorityStart);
	const auto at = result.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd);
	if (schemeEnd != std::string::npos && at != std::string::npos && at >= authorityStart)
		result.replace(authorityStart, at - authorityStart, "***");
	const auto query = result.find('?');
	if (query != std::string::npos) {
		const auto fragment = result.find('#', query);
		result.replace(query + 1, (fragment == std::string::npos ? result.size() : fragment) - query - 1, "***");
	}
	return result;
}

} // namespace log
} // namespace tessaron
