// Fuzz target of the update check: the version feed's text (a text up to a NUL), and the running version (the
// rest) it is compared with. A version read starts with a digit, it and its URL are single words, and the
// comparison is an order: a version equals itself, and two compare opposite ways round.
#include "core/version-check.hh"
#include "fuzz-input.hh"

using tessaron::VersionCheck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	fuzz::Input input(data, size);
	const std::string feed = input.text();
	const std::string running = input.rest();
	fuzz::check(VersionCheck::compare(running, running) == 0, "a version equals itself");
	std::string version, url;
	if (!VersionCheck::parseFeed(feed, version, url)) return 0;
	fuzz::check(!version.empty() && version[0] >= '0' && version[0] <= '9', "a version read starts with a digit");
	for (const std::string *word : {&version, &url})
		fuzz::check(!word->empty() && word->find_first_of(" \t\r\n\v\f") == std::string::npos,
		            "a version and its URL are single words");
	fuzz::check(VersionCheck::compare(version, running) == -VersionCheck::compare(running, version),
	            "two versions compare opposite ways round");
	return 0;
}
