// The update check behind Core::checkForUpdate: reads "<misc/version_check_url_root>/latest.txt" (first
// non-empty line "<version> <url>") and compares that version with the running one.
#pragma once

#include <string>

#include <tessaron/core.hh>

namespace tessaron {

class VersionCheck {
public:
	// Compares dot-separated numeric fields ("1.10.0" > "1.9.3"); whatever follows the numeric part
	// ("-rc1", "-12-gabc") is ignored and a missing field counts as 0. Negative, 0 or positive.
	static int compare(const std::string &a, const std::string &b);
	// False when the text holds no "<version> <url>" line.
	static bool parseFeed(const std::string &text, std::string &version, std::string &url);
	// Notifies onVersionUpdateCheckResultReceived once.
	static void run(Core::Impl &core, const std::string &currentVersion);
};

} // namespace tessaron
