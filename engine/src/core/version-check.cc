/*
 * Downloads a small text feed and tells the listeners whether it names a newer version than the
 * running one. run submits the request; its completion passes the body through parseFeed, then
 * compare, and notifyResult delivers the verdict. A missing URL, a failed request and an
 * unreadable feed all end as Error. Nothing is stored between checks.
 */
#include "core/version-check.hh"

#include <cctype>
#include <sstream>
#include <vector>

#include "core/core-impl.hh"
#include "logging/log.hh"

namespace tessaron {

namespace {
// "1.10.0-rc1" gives {1, 10, 0}; text that does not start with a digit gives an empty list, which
// compare treats as all zeros.
std::vector<unsigned long> fields(const std::string &version) {
	std::vector<unsigned long> result;
	size_t i = 0;
	while (i < version.size() && std::isdigit(static_cast<unsigned char>(version[i]))) {
		unsigned long value = 0;
		while (i < version.size() && std::isdigit(static_cast<unsigned char>(version[i])))
			value = value * 10 + static_cast<unsigned long>(version[i++] - '0');
		result.push_back(value);
		// A dot counts only when a digit follows, so "1.2." ends after {1, 2}.
		if (i + 1 < version.size() && version[i] == '.' && std::isdigit(static_cast<unsigned char>(version[i + 1])))
			++i;
		else
			break;
	}
	return result;
}

void notifyResult(Core::Impl &core,
                  VersionUpdateCheckResult result,
                  const std::string &version,
                  const std::string &url) {
	// Captured by value, so the texts do not depend on the caller's variables when the listeners
	// are called.
	core.notify([result, version, url](const auto &listener, const auto &c) {
		listener->onVersionUpdateCheckResultReceived(c, result, version, url);
	});
}
} // namespace

int VersionCheck::compare(const std::string &a, const std::string &b) {
	const auto left = fields(a), right = fields(b);
	for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
		// The shorter list is padded with zeros, so "1.2" equals "1.2.0" and is below "1.2.1".
		const unsigned long x = i < left.size() ? left[i] : 0, y = i < right.size() ? right[i] : 0;
		if (x != y) return x < y ? -1 : 1;
	}
	return 0;
}

// The first non-blank line decides: if it is malformed, later lines are not tried. version and url
// are written only on success.
bool VersionCheck::parseFeed(const std::string &text, std::string &version, std::string &url) {
	std::istringstream lines(text);
	std::string line;
	while (std::getline(lines, line)) {
		std::istringstream words(line);
		std::string first, second, extra;
		// Extraction skips white space, including the '\r' of a CRLF line end, so such a line is
		// still blank and a '\r' after the URL is no third word.
		if (!(words >> first)) continue;
		// The order matters: the second word has to be read before the attempt at a third, which
		// must fail.
		if (!(words >> second) || (words >> extra) || !std::isdigit(static_cast<unsigned char>(first[0]))) return false;
		version = first;
		url = second;
		return true;
	}
	return false;
}

void VersionCheck::run(Core::Impl &core, const std::string &currentVersion) {
	std::string root = core.cfg().engineString("misc", "version_check_url_root", "");
	// Avoids a double slash before "latest.txt"; a root made of slashes alone becomes empty and is
	// reported as not configured.
	while (!root.empty() && root.back() == '/')
		root.pop_back();
	if (root.empty()) {
		log::warning("core", "no version check URL configured (misc/version_check_url_root)");
		notifyResult(core, VersionUpdateCheckResult::Error, "", "");
		return;
	}
	HttpRequest request;
	request.url = root + "/latest.txt";
	request.maxBodySize = HttpLimits::Reply;
	// The version is copied because the callback outlives this call; core is held by reference and
	// must still exist when the reply arrives.
	request.onDone = [&core, currentVersion](const HttpResponse &response) {
		std::string version, url;
		if (!response.ok() || !parseFeed(response.body, version, url)) {
			log::warning("core",
			             "version check failed: " +
			                 (response.ok() ? std::string("the version feed cannot be parsed") : response.describe()));
			notifyResult(core, VersionUpdateCheckResult::Error, "", "");
		} else if (compare(version, currentVersion) > 0) {
			notifyResult(core, VersionUpdateCheckResult::NewVersionAvailable, version, url);
		} else {
			// Also the answer when the running version is newer than the feed's; listeners get the
			// running version and no URL.
			notifyResult(core, VersionUpdateCheckResult::UpToDate, currentVersion, "");
		}
	};
	core.http.submit(std::move(request));
}

} // namespace tessaron
